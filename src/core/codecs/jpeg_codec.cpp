// SPDX-License-Identifier: MIT
#include "codecs/jpeg_codec.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <jpeglib.h>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/file_handle.h"
#include "platform/debug_output.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

constexpr const char* kJpegFatalTitle = "JPEG 严重错误";
constexpr const char* kJpegWarningTitle = "JPEG Error";

// Each scan of a progressive file is a pass over the whole coefficient buffer,
// so a small file with thousands of scans would decode for minutes. Encoders
// write about ten.
constexpr int kMaxScans = 500;
constexpr int kScanLimitMessage = 1000;
const char* const kAddonMessages[] = {"Progressive JPEG image has more than %d scans", nullptr};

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

void LimitScans(j_common_ptr cinfo) {
  auto dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number <= kMaxScans) return;
  cinfo->err->msg_code = kScanLimitMessage;
  cinfo->err->msg_parm.i[0] = kMaxScans;
  (*cinfo->err->error_exit)(cinfo);
}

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

// Decodes into job.pixels, which holds output_width x output_height x 3 bytes.
int ReadJpegPixels(JpegReadJob& job) {
  if (setjmp(job.err.jump)) return kCodecBadJpeg;
  j_decompress_ptr cinfo = &job.cinfo;
  jpeg_start_decompress(cinfo);
  const JDIMENSION width = cinfo->output_width;
  const JDIMENSION height = cinfo->output_height;
  const int components = cinfo->output_components;
  // Colour rows decode straight into the result; grey and CMYK rows go
  // through one scratch row.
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
      // Other component counts (CMYK) keep the zero fill: such files read black.
      if (components == 1) {
        const JSAMPLE* grey = scratch[0];
        for (JDIMENSION x = 0; x < width; ++x)
          out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey[x];
      }
    }
  }
  jpeg_finish_decompress(cinfo);
  return kCodecOk;
}

void KeepHeaderMetadata(const jpeg_decompress_struct& cinfo, CodecThreadState& state) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_COM || m->data_length == 0) continue;
    const char* text = reinterpret_cast<const char*>(m->data);
    state.jpegReadComments.emplace_back(text, strnlen(text, m->data_length));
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

uint8_t JpegGreyValue(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint8_t>(0.299 * r + 0.587 * g + 0.114 * b);
}

RgbBuffer JpegFileToRgb(const std::string& path) {
  CodecCall call;
  CodecThreadState& state = GetCodecThreadState();
  state.jpegReadComments.clear();
  if (path.empty()) {
    call.Fail(kCodecBadParam);
    return {};
  }
  FileHandle file = OpenFile(path, "rb");
  if (!file) {
    call.Fail(kCodecOpenFailed);
    return {};
  }
  JpegReadJob job;
  job.file = file.get();
  int err = ReadJpegHeader(job);
  if (err != kCodecOk) {
    call.Fail(err);
    return {};
  }
  KeepHeaderMetadata(job.cinfo, state);

  const int w = static_cast<int>(job.cinfo.output_width);
  const int h = static_cast<int>(job.cinfo.output_height);
  const size_t bytes = ImageBytes(job.cinfo.output_width, job.cinfo.output_height, 3);
  const int64_t fileLength = FileLength(file.get());
  if (fileLength < 0) {
    call.Fail(kCodecReadFailed);
    return {};
  }
  if (bytes == 0 || uint64_t{job.cinfo.output_width} * job.cinfo.output_height >
                        static_cast<uint64_t>(fileLength) * kMaxPixelsPerFileByte) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  try {
    job.pixels = AllocatePixels(bytes);
  } catch (const std::bad_alloc&) {
    call.Fail(kCodecNoMemory);
    return {};
  }
  err = ReadJpegPixels(job);
  if (err != kCodecOk) {
    call.Fail(err);
    return {};
  }
  return RgbBuffer{w, h, std::move(job.pixels)};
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
    errno = job.err.systemError;  // the library's failed write
    return call.FailWithSystemReason(err);
  }
  if (err != kCodecOk) return call.Fail(err);
  if (std::fclose(file.release()) != 0) return call.FailWithSystemReason(kCodecWriteFailed);
  return true;
}

}  // namespace quillon
