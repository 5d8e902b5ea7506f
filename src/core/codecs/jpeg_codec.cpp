// SPDX-License-Identifier: MIT
#include "codecs/jpeg_codec.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/file_handle.h"
#include "codecs/picture_read.h"
#include "codecs/read_budget.h"
#include "platform/debug_output.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

constexpr const char* kJpegFatalTitle = "JPEG 严重错误";
constexpr const char* kJpegWarningTitle = "JPEG Error";

// Each scan of a progressive file is a pass over the whole coefficient buffer,
// so a small file with thousands of scans would decode for minutes. Encoders
// write about ten: a file may have 500, and no more scans than make 2^34 pixels
// in all (64 scans of a 16384 x 16384 picture).
constexpr int kMaxScans = 500;
constexpr uint64_t kMaxScannedPixels = uint64_t{1} << 34;
constexpr int kScanLimitMessage = 1000;
const char* const kAddonMessages[] = {"Progressive JPEG image has more than %d scans", nullptr};

// Comments kept: the first 16, 1 MiB in all.
constexpr size_t kMaxComments = 16;
constexpr size_t kMaxCommentBytes = size_t{1} << 20;

// Every scan that carries DC coefficients spends at least one bit per 8 x 8
// block of the full-resolution component, so a file of n bytes cannot hold more
// than 512 n pixels. Larger claims are refused before anything is allocated.
constexpr uint64_t kMaxPixelsPerFileByte = 512;

// The library's standard error manager with the fatal exit and the message
// output replaced; the jump buffer brings a fatal error back to the codec call.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  int showMessageBoxes;
  UserMessages* messages;
  int systemError;  // errno when the fatal error came (a failed write's reason)
};

JpegErrorManager& ErrorManagerOf(j_common_ptr cinfo) {
  return *reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

// Sends a library message to the debugger output and, when the thread asked
// for them, to a message box. Nothing may escape into the C library.
void SendJpegMessage(const JpegErrorManager& err, const char* title, const char* text) noexcept {
  try {
    DebugOutput(std::string(text) + "\n");
    if (err.showMessageBoxes != 0 && err.messages != nullptr)
      err.messages->ShowMessage(std::string(title) + ": " + text);
  } catch (...) {
  }
}

[[noreturn]] void JpegFatalError(j_common_ptr cinfo) {
  JpegErrorManager& err = ErrorManagerOf(cinfo);
  err.systemError = errno;
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  KeepLibraryMessage(text);
  SendJpegMessage(err, kJpegFatalTitle, text);
  std::longjmp(err.jump, 1);
}

void JpegOutputMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  SendJpegMessage(ErrorManagerOf(cinfo), kJpegWarningTitle, text);
}

// Installs the error manager, taking the thread's show-message-boxes flag.
jpeg_error_mgr* InitErrorManager(JpegErrorManager& err) {
  const CodecThreadState& state = GetCodecThreadState();
  jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegFatalError;
  err.pub.output_message = JpegOutputMessage;
  err.pub.addon_message_table = kAddonMessages;
  err.pub.first_addon_message = kScanLimitMessage;
  err.pub.last_addon_message = kScanLimitMessage;
  err.showMessageBoxes = state.showMessageBoxes;
  err.messages = state.messages;
  return &err.pub;
}

// The scans a picture of this size may have.
int ScanLimit(const jpeg_decompress_struct& cinfo) {
  const uint64_t pixels = uint64_t{cinfo.image_width} * cinfo.image_height;
  const uint64_t byWork = pixels == 0 ? kMaxScans : kMaxScannedPixels / pixels;
  return static_cast<int>(std::clamp<uint64_t>(byWork, 1, kMaxScans));
}

void LimitScans(j_common_ptr cinfo) {
  auto dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  const int limit = ScanLimit(*dinfo);
  if (dinfo->input_scan_number <= limit) return;
  cinfo->err->msg_code = kScanLimitMessage;
  cinfo->err->msg_parm.i[0] = limit;
  (*cinfo->err->error_exit)(cinfo);
}

// The bytes of the whole-picture coefficient buffer a file read in several
// scans (progressive or not interleaved) needs, 0 for a single-scan file:
// 64 coefficients of 2 bytes per 8 x 8 block of each component, its rows and
// columns of blocks rounded up to its sampling factors.
uint64_t CoefficientBytes(j_decompress_ptr cinfo) {
  if (!jpeg_has_multiple_scans(cinfo)) return 0;
  uint64_t bytes = 0;
  for (int c = 0; c < cinfo->num_components; ++c) {
    const jpeg_component_info& comp = cinfo->comp_info[c];
    const uint64_t h = comp.h_samp_factor > 0 ? static_cast<uint64_t>(comp.h_samp_factor) : 1;
    const uint64_t v = comp.v_samp_factor > 0 ? static_cast<uint64_t>(comp.v_samp_factor) : 1;
    const uint64_t columns = (uint64_t{comp.width_in_blocks} + h - 1) / h * h;
    const uint64_t rows = (uint64_t{comp.height_in_blocks} + v - 1) / v * v;
    bytes += columns * rows * DCTSIZE2 * sizeof(JCOEF);
  }
  return bytes;
}

// Errors of the library that mean memory, not a damaged file: an allocation
// that failed, or a buffer larger than the read's budget (the library would
// need a backing store, which it has not).
bool IsMemoryError(int code) { return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE; }

// Everything a read holds. The functions that call setjmp reach it by
// reference and hold nothing with a destructor themselves.
struct JpegReadJob {
  JpegErrorManager err{};
  jpeg_decompress_struct cinfo{};
  jpeg_progress_mgr progress{};
  std::FILE* file = nullptr;
  PixelBlock pixels;

  JpegReadJob() = default;
  JpegReadJob(const JpegReadJob&) = delete;
  JpegReadJob& operator=(const JpegReadJob&) = delete;
  // Safe on a never-created object: the library frees only what it allocated.
  ~JpegReadJob() { jpeg_destroy_decompress(&cinfo); }
};

int ReadJpegHeader(JpegReadJob& job) {
  job.cinfo.err = InitErrorManager(job.err);
  if (setjmp(job.err.jump)) return kCodecBadJpeg;
  jpeg_create_decompress(&job.cinfo);
  job.progress.progress_monitor = LimitScans;
  job.cinfo.progress = &job.progress;
  jpeg_stdio_src(&job.cinfo, job.file);
  jpeg_save_markers(&job.cinfo, JPEG_COM, 0xFFFF);
  jpeg_read_header(&job.cinfo, TRUE);
  jpeg_calc_output_dimensions(&job.cinfo);
  return kCodecOk;
}

// Whether the library decodes the file to samples the reader converts: grey,
// RGB or CMYK (also YCCK, which it converts to CMYK). Other colour spaces (two
// components, five …) have no colours to show and are refused.
bool ReadableColourSpace(const jpeg_decompress_struct& cinfo) {
  return cinfo.out_color_space == JCS_GRAYSCALE || cinfo.out_color_space == JCS_RGB ||
         cinfo.out_color_space == JCS_CMYK;
}

// Decodes into job.pixels, which holds output_width x output_height x 3 bytes.
int ReadJpegPixels(JpegReadJob& job) {
  if (setjmp(job.err.jump)) return kCodecBadJpeg;
  j_decompress_ptr cinfo = &job.cinfo;
  jpeg_start_decompress(cinfo);
  const JDIMENSION width = cinfo->output_width;
  const JDIMENSION height = cinfo->output_height;
  const int components = cinfo->output_components;
  // Colour rows decode straight into the result; grey and CMYK rows go
  // through one scratch row (the library gives YCCK files as CMYK).
  JSAMPARRAY scratch = nullptr;
  if (components != 3)
    scratch = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                          width * static_cast<JDIMENSION>(components), 1);
  while (cinfo->output_scanline < height) {
    if (!CodecProgress(static_cast<int>(cinfo->output_scanline), static_cast<int>(height)))
      return kCodecCancelled;
    uint8_t* out = job.pixels.get() + static_cast<size_t>(cinfo->output_scanline) * width * 3;
    if (components == 3) {
      JSAMPROW row = out;
      jpeg_read_scanlines(cinfo, &row, 1);
    } else {
      jpeg_read_scanlines(cinfo, scratch, 1);
      if (components == 1) {
        const JSAMPLE* grey = scratch[0];
        for (JDIMENSION x = 0; x < width; ++x)
          out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey[x];
      } else {
        CmykRowToRgb(scratch[0], width, out);
      }
    }
  }
  jpeg_finish_decompress(cinfo);
  return kCodecOk;
}

void KeepHeaderMetadata(const jpeg_decompress_struct& cinfo, CodecThreadState& state) {
  size_t kept = 0;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_COM || m->data_length == 0) continue;
    const char* text = reinterpret_cast<const char*>(m->data);
    const size_t length = strnlen(text, m->data_length);
    kept += length;
    if (kept > kMaxCommentBytes || state.jpegReadComments.size() == kMaxComments) break;
    state.jpegReadComments.emplace_back(text, length);
  }
  state.jpegReadDensity = {cinfo.X_density, cinfo.Y_density, cinfo.density_unit};
}

struct JpegWriteJob {
  JpegErrorManager err{};
  jpeg_compress_struct cinfo{};
  std::FILE* file = nullptr;
  const uint8_t* pixels = nullptr;  // w x h x 3 colour or w x h grey
  int components = 3;

  JpegWriteJob() = default;
  JpegWriteJob(const JpegWriteJob&) = delete;
  JpegWriteJob& operator=(const JpegWriteJob&) = delete;
  ~JpegWriteJob() { jpeg_destroy_compress(&cinfo); }
};

int WriteJpeg(JpegWriteJob& job, int w, int h, int quality, int progressive) {
  job.cinfo.err = InitErrorManager(job.err);
  if (setjmp(job.err.jump)) return kCodecBadJpeg;
  j_compress_ptr cinfo = &job.cinfo;
  jpeg_create_compress(cinfo);
  jpeg_stdio_dest(cinfo, job.file);
  cinfo->image_width = static_cast<JDIMENSION>(w);
  cinfo->image_height = static_cast<JDIMENSION>(h);
  cinfo->input_components = job.components;
  cinfo->in_color_space = job.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(cinfo);

  const CodecThreadState& state = GetCodecThreadState();
  cinfo->density_unit = static_cast<UINT8>(state.jpegWriteDensity.unit);
  cinfo->X_density = static_cast<UINT16>(state.jpegWriteDensity.x);
  cinfo->Y_density = static_cast<UINT16>(state.jpegWriteDensity.y);
  switch (state.jpegDctMethod) {
    case 1:
      cinfo->dct_method = JDCT_ISLOW;
      break;
    case 2:
      cinfo->dct_method = JDCT_IFAST;
      break;
    case 3:
      cinfo->dct_method = JDCT_FLOAT;
      break;
    default:
      break;
  }

  jpeg_start_compress(cinfo, TRUE);
  for (const std::string& comment : state.jpegWriteComments) {
    const size_t length = strnlen(comment.c_str(), comment.size());
    if (length == 0) continue;
    // A marker holds at most 65533 bytes: a longer comment is a library error.
    jpeg_write_marker(cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                      static_cast<unsigned>(length));
  }
  const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(job.components);
  while (cinfo->next_scanline < cinfo->image_height) {
    if (!CodecProgress(static_cast<int>(cinfo->next_scanline), h)) return kCodecCancelled;
    JSAMPROW row = const_cast<JSAMPROW>(job.pixels + cinfo->next_scanline * rowBytes);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return kCodecOk;
}

}  // namespace

void CmykRowToRgb(const uint8_t* cmyk, size_t pixels, uint8_t* rgb) {
  for (size_t x = 0; x < pixels; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = cmyk[3];
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>((cmyk[c] * k + 127) / 255);
  }
}

uint8_t JpegGreyValue(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint8_t>(0.299 * r + 0.587 * g + 0.114 * b);
}

namespace {

int ReadJpeg(const std::string& path, RgbBuffer& out) {
  CodecThreadState& state = GetCodecThreadState();
  FileHandle file = OpenPictureFile(path);
  if (!file) return WithSystemReason(kCodecOpenFailed);
  JpegReadJob job;
  job.file = file.get();
  int err = ReadJpegHeader(job);
  if (err != kCodecOk) return IsMemoryError(job.err.pub.msg_code) ? kCodecNoMemory : err;
  KeepHeaderMetadata(job.cinfo, state);
  if (!ReadableColourSpace(job.cinfo)) return kCodecBadJpeg;

  const JDIMENSION w = job.cinfo.output_width;
  const JDIMENSION h = job.cinfo.output_height;
  const size_t bytes = ImageBytes(w, h, 3);
  const int64_t fileLength = FileLength(file.get());
  if (fileLength < 0) return kCodecReadFailed;
  if (bytes == 0 || !ReadPixelsAllowed(w, h)) return kCodecNoMemory;
  if (uint64_t{w} * h > static_cast<uint64_t>(fileLength) * kMaxPixelsPerFileByte)
    return kCodecBadJpeg;
  // The picture and, for a file in several scans, the coefficients of the
  // whole picture: refused when they pass the read's budget, before either is
  // allocated. The library's own allocations share what is left.
  ReadBudget budget(ReadBudgetFor(w, h));
  if (!budget.Take(bytes) || CoefficientBytes(&job.cinfo) > budget.left()) return kCodecNoMemory;
  job.cinfo.mem->max_memory_to_use = static_cast<long>(budget.left());
  job.pixels = AllocatePixels(bytes);
  err = ReadJpegPixels(job);
  if (err != kCodecOk) return IsMemoryError(job.err.pub.msg_code) ? kCodecNoMemory : err;
  out = RgbBuffer{static_cast<int>(w), static_cast<int>(h), std::move(job.pixels)};
  return kCodecOk;
}

}  // namespace

RgbBuffer JpegFileToRgb(const std::string& path) {
  GetCodecThreadState().jpegReadComments.clear();
  return ReadPicture(path, &ReadJpeg);
}

bool RgbToJpegFile(const std::string& path, const uint8_t* rgb, int w, int h, int quality,
                   int colour, int progressive) {
  CodecCall call;
  if (!rgb || path.empty()) return call.Fail(kCodecBadParam);
  const size_t pixels = ImageBytes(w, h, 1);
  if (pixels == 0) return call.Fail(kCodecBadParam);

  JpegWriteJob job;
  PixelBlock grey;
  if (colour) {
    job.pixels = rgb;
  } else {
    try {
      grey = AllocateUninitialisedPixels(pixels);
    } catch (const std::bad_alloc&) {
      return call.Fail(kCodecNoMemory);
    }
    for (size_t i = 0; i < pixels; ++i)
      grey[i] = JpegGreyValue(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    job.pixels = grey.get();
    job.components = 1;
  }

  FileHandle file = OpenFile(path, "wb");
  if (!file) return call.FailWithSystemReason(kCodecOpenFailed);
  job.file = file.get();
  const int err = WriteJpeg(job, w, h, quality, progressive);
  if (err != kCodecOk && std::ferror(file.get())) {
    // The library's failed write is a write failure, with the system's reason.
    errno = job.err.systemError;
    return call.FailWithSystemReason(kCodecWriteFailed);
  }
  if (err != kCodecOk) return call.Fail(err);
  if (std::fclose(file.release()) != 0) return call.FailWithSystemReason(kCodecWriteFailed);
  return true;
}

}  // namespace quillon
