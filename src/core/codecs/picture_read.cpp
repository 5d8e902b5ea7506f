// SPDX-License-Identifier: MIT
#include "codecs/picture_read.h"

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"

namespace quillon {

RgbBuffer ReadPicture(const std::string& path, int (*read)(const std::string&, RgbBuffer&),
                      EmptyPath empty) {
  CodecCall call;
  RgbBuffer out;
  const int err = path.empty() && empty == EmptyPath::kBadParam
                      ? kCodecBadParam
                      : WithoutAllocationFailure([&] { return read(path, out); });
  if (err != kCodecOk) {
    call.Fail(err);
    // `out` may already be allocated and partly filled, as when ReadPcx meets a scanline that ends
    // early, so a fresh empty buffer is returned and `out` is freed on leaving.
    return {};
  }
  SetCodecError(kCodecOk);  // inner operations may have left their own
  return out;
}

}  // namespace quillon
