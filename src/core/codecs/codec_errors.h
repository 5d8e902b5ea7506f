// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quillon {

// Error codes left in the calling thread's codec state. Stored numbers: never renumber.
enum CodecError : int {
  kCodecOk = 0,
  kCodecNoMemory = 1,
  kCodecOpenFailed = 2,
  kCodecReadFailed = 3,
  kCodecWriteFailed = 4,
  kCodecBadParam = 5,
  kCodecBadBmp = 6,
  kCodecRleBmp = 7,
  kCodecBadGif = 8,
  kCodecBadJpeg = 9,
  kCodecNoDevice = 10,
  kCodecGetDibits = 11,
  kCodecNoGif = 12,
  kCodecNoResource = 13,
  kCodecCancelled = 14,
  kCodecPngRead = 15,
  kCodecPngCreate = 16,
  kCodecInternal = 17,
  kCodecFont = 18,
  kCodecBadTiff = 20,
  kCodecBadPcx = 22,
  kCodecDibitsFailed = 25,
  kCodecNoDeviceCaps = 26,
};

// The text of a code, or nullptr for a code without one.
const char* CodecErrorText(int code);

// The message shown for a code: its text, or "错误 #N " for a code without one.
std::string FormatCodecError(int code);

}  // namespace quillon
