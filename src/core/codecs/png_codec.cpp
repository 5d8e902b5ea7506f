// SPDX-License-Identifier: MIT
#include "codecs/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/file_handle.h"
#include "codecs/parallel_bands.h"
#include "codecs/picture_read.h"
#include "codecs/png_image_data.h"
#include "codecs/png_image_read.h"
#include "codecs/read_budget.h"

namespace quillon {

namespace {

// deflate cannot expand one byte into more than 1032, so a file of n bytes
// holds at most 1032 n bytes of filtered rows. Larger claims are a damaged
// file, refused before anything is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Text chunks kept: the first 16 of at most 256 KiB each once inflated, 1 MiB
// in all. The library reads no further text chunk, and inflates none beyond
// its size, so compressed text cannot cost more than that.
constexpr int kMaxTextChunks = 16;
constexpr size_t kMaxTextChunkBytes = size_t{256} << 10;
constexpr size_t kMaxTextBytes = size_t{1} << 20;

// The library's allocations never need more than the file's rows at the
// deflate ratio, plus room for fixed tables. A larger request comes from a
// length field the file cannot back (libpng only warns about an oversized
// chunk): refusing it fails the read as a damaged file.
constexpr size_t kPngTableAllowance = size_t{1} << 20;

// The library's allocations, counted against the read's budget: each block
// carries its size in front, so freeing gives it back.
struct PngMemory {
  ReadBudget budget;
  uint64_t plausible = 0;  // the largest request the file can back
  bool exhausted = false;  // a plausible request passed the budget
};
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp PngAllocate(png_structp png, png_alloc_size_t size) {
  PngMemory& memory = *static_cast<PngMemory*>(png_get_mem_ptr(png));
  if (size > memory.plausible) return nullptr;
  if (size > SIZE_MAX - kBlockHeader || !memory.budget.Take(size + kBlockHeader)) {
    memory.exhausted = true;
    return nullptr;
  }
  auto* block = static_cast<uint8_t*>(std::malloc(size + kBlockHeader));
  if (!block) {
    memory.budget.Give(size + kBlockHeader);
    memory.exhausted = true;
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  return block + kBlockHeader;
}

void PngRelease(png_structp png, png_voidp pointer) {
  if (!pointer) return;
  uint8_t* block = static_cast<uint8_t*>(pointer) - kBlockHeader;
  png_alloc_size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  static_cast<PngMemory*>(png_get_mem_ptr(png))->budget.Give(size + kBlockHeader);
  std::free(block);
}

// Where a read takes the file's bytes from: the file itself, or all of it already
// in memory (or a stand-in made from it, see ReadPlainRgb).
struct PngSource {
  std::FILE* file = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;

  size_t Read(uint8_t* to, size_t n) {
    if (file) return std::fread(to, 1, n, file);
    n = std::min(n, size - at);
    if (n > 0) std::memcpy(to, data + at, n);
    at += n;
    return n;
  }
  bool Seek(size_t offset) {
    if (file) return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    at = std::min(offset, size);
    return true;
  }
};

// The declared size, from the header chunk that must come first; nothing when
// the file does not start with one (the library then says why).
bool DeclaredPngSize(PngSource& source, uint64_t& width, uint64_t& height) {
  uint8_t head[24];
  const bool read = source.Read(head, sizeof head) == sizeof head &&
                    std::memcmp(head + 12, "IHDR", 4) == 0;
  source.Seek(0);
  if (!read) return false;
  width = png_get_uint_32(head + 16);
  height = png_get_uint_32(head + 20);
  return true;
}

[[noreturn]] void PngFatalError(png_structp png, png_const_charp text) {
  KeepLibraryMessage(text);
  png_longjmp(png, 1);
}

// Warnings are ignored.
void PngWarning(png_structp, png_const_charp) {}

png_color_16 ToPngColour(const PngBackgroundColour& c) {
  png_color_16 out{};
  out.index = c.index;
  out.red = c.red;
  out.green = c.green;
  out.blue = c.blue;
  out.gray = c.grey;
  return out;
}

// Whether a gAMA chunk comes before the image data. libpng 1.6 reports the
// gamma that an sRGB chunk (or a recognised sRGB profile) implies as if the file
// had a gAMA chunk; only files with one are corrected. Leaves the source at its start.
bool HasGammaChunk(PngSource& source) {
  bool found = false;
  uint8_t head[8];
  size_t at = 8;
  while (source.Seek(at) && source.Read(head, sizeof head) == sizeof head) {
    const uint32_t length = png_get_uint_32(head);
    if (std::memcmp(head + 4, "gAMA", 4) == 0) found = true;
    if (found || std::memcmp(head + 4, "IDAT", 4) == 0 || length > 0x7FFFFFFFu) break;
    at += size_t{length} + 12;
  }
  source.Seek(0);
  return found;
}

// Everything a read holds. The functions that call setjmp reach it by
// reference and hold nothing with a destructor themselves.
struct PngReadJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngSource* source = nullptr;
  uint64_t fileLength = 0;
  bool hasGammaChunk = false;
  PngBackgroundColour background;
  double screenGamma = 0;
  PngMemory memory;  // for PngAllocate
  PixelBlock pixels;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  size_t rowBytes = 0;  // a row as delivered
  int err = kCodecOk;   // why a callback stopped the read
  bool ended = false;   // the library reached IEND

  PngReadJob() = default;
  PngReadJob(const PngReadJob&) = delete;
  PngReadJob& operator=(const PngReadJob&) = delete;
  ~PngReadJob() {
    if (png) png_destroy_read_struct(&png, &info, nullptr);
  }
};

PngReadJob& JobOf(png_structp png) { return *static_cast<PngReadJob*>(png_get_progressive_ptr(png)); }

[[noreturn]] void StopRead(png_structp png, int err) {
  JobOf(png).err = err;
  png_longjmp(png, 1);
}

// Once the chunks before the image data are read: sets the transformations that
// bring every file down to 8-bit RGB and makes room for the rows.
void PngHeaderRead(png_structp png, png_infop info) {
  PngReadJob& job = JobOf(png);
  int depth = 0;
  int type = 0;
  png_get_IHDR(png, info, &job.width, &job.height, &depth, &type, nullptr, nullptr, nullptr);
  // Refuse sizes the program cannot hold or the file cannot back before the
  // library sets up its row buffers.
  if (ImageBytes(job.width, job.height, 3) == 0 || !ReadPixelsAllowed(job.width, job.height))
    StopRead(png, kCodecNoMemory);
  if ((png_get_rowbytes(png, info) + 1) * job.height > job.fileLength * kMaxDeflateRatio)
    StopRead(png, kCodecPngRead);

  if (type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (depth == 16) png_set_strip_16(png);
  png_color_16p fileBackground = nullptr;
  if (png_get_bKGD(png, info, &fileBackground)) {
    png_set_background(png, fileBackground, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
  } else {
    png_color_16 own = ToPngColour(job.background);
    png_set_background(png, &own, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  // Without gAMA the file is taken to be in screen gamma already.
  double fileGamma = 0;
  if (!job.hasGammaChunk || !png_get_gAMA(png, info, &fileGamma))
    fileGamma = 1.0 / job.screenGamma;
  png_set_gamma(png, job.screenGamma, fileGamma);

  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  job.rowBytes = png_get_rowbytes(png, info);
  if (job.rowBytes != static_cast<size_t>(job.width) * 3) StopRead(png, kCodecInternal);
  const size_t bytes = ImageBytes(job.width, job.height, 3);
  if (!job.memory.budget.Take(bytes)) StopRead(png, kCodecNoMemory);
  try {
    job.pixels = AllocatePixels(bytes);
  } catch (const std::bad_alloc&) {
    StopRead(png, kCodecNoMemory);
  }
}

// Each row of each pass goes to its place (interlaced files are assembled in place).
void PngRowRead(png_structp png, png_bytep row, png_uint_32 y, int) {
  PngReadJob& job = JobOf(png);
  if (!row || y >= job.height) return;
  png_progressive_combine_row(png, job.pixels.get() + y * job.rowBytes, row);
  if (!CodecProgress(static_cast<int>(y), static_cast<int>(job.height)))
    StopRead(png, kCodecCancelled);
}

void PngEndRead(png_structp png, png_infop) { JobOf(png).ended = true; }

// Hands the file to the library piece by piece until it has read IEND. Once the rows
// are complete the library inflates no more image data: what follows them is skipped.
int FeedPng(PngReadJob& job) {
  if (setjmp(png_jmpbuf(job.png))) return job.err != kCodecOk ? job.err : kCodecPngRead;
  png_set_progressive_read_fn(job.png, &job, PngHeaderRead, PngRowRead, PngEndRead);
  uint8_t piece[64 << 10];
  while (!job.ended) {
    const size_t n = job.source->Read(piece, sizeof piece);
    if (n == 0) return kCodecPngRead;
    png_process_data(job.png, job.info, piece, n);
  }
  return kCodecOk;
}

void KeepPngMetadata(const PngReadJob& job, CodecThreadState& state) {
  png_textp text = nullptr;
  const int count = png_get_text(job.png, job.info, &text, nullptr);
  size_t kept = 0;
  for (int i = 0; i < count && i < kMaxTextChunks; ++i) {
    const std::string_view body = text[i].text ? text[i].text : "";
    kept += std::strlen(text[i].key) + body.size();
    if (kept > kMaxTextBytes) break;
    const bool compressed = text[i].compression == PNG_TEXT_COMPRESSION_zTXt ||
                            text[i].compression == PNG_ITXT_COMPRESSION_zTXt;
    state.pngReadText.push_back({text[i].key, std::string(body), compressed ? 1 : 0});
  }
  png_uint_32 x = 0;
  png_uint_32 y = 0;
  int unit = 0;
  if (png_get_pHYs(job.png, job.info, &x, &y, &unit))
    state.pngReadResolution = {static_cast<int>(x), static_cast<int>(y), unit};
}

struct PngWriteJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t rowBytes = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  png_color palette[256] = {};
  int colours = 0;
  double gamma = 0;
  std::vector<PngTextChunk> textSource;
  std::vector<png_text> text;  // points into textSource

  PngWriteJob() = default;
  PngWriteJob(const PngWriteJob&) = delete;
  PngWriteJob& operator=(const PngWriteJob&) = delete;
  ~PngWriteJob() {
    if (png) png_destroy_write_struct(&png, &info);
  }
};

// The time the tIME chunk carries: SOURCE_DATE_EPOCH when it holds a plain count of
// seconds, so repeated runs give identical files; otherwise now.
std::time_t StampTime() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (errno == 0 && *end == '\0' && seconds >= 0 && std::isdigit(static_cast<unsigned char>(*epoch)))
      return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

// Writes the signature and the chunks before the image data through libpng, which
// orders them.
int WritePngHeader(PngWriteJob& job, const CodecThreadState& state) {
  png_structp png = job.png;
  png_infop info = job.info;
  if (setjmp(png_jmpbuf(png))) return kCodecPngCreate;
  png_init_io(png, job.file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
               8, job.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (job.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, job.palette, job.colours);

  const std::time_t stamped = StampTime();
  std::tm utc{};
  gmtime_r(&stamped, &utc);
  png_time stamp{};
  png_convert_from_struct_tm(&stamp, &utc);
  png_set_tIME(png, info, &stamp);
  png_color_16 background = ToPngColour(state.pngBackground);
  png_set_bKGD(png, info, &background);
  png_set_pHYs(png, info, static_cast<png_uint_32>(state.pngWriteResolution.x),
               static_cast<png_uint_32>(state.pngWriteResolution.y), state.pngWriteResolution.unit);
  if (job.gamma > 0) png_set_gAMA(png, info, job.gamma);
  if (!job.text.empty())
    png_set_text(png, info, job.text.data(), static_cast<int>(job.text.size()));
  png_write_info(png, info);

  return kCodecOk;
}

// What goes around a chunk's data: its length and type before it, the CRC of type
// and data after it.
struct ChunkFrame {
  uint8_t head[8];
  uint8_t tail[4];
};

ChunkFrame FrameChunk(const char* type, const uint8_t* data, size_t size) {
  ChunkFrame frame;
  png_save_uint_32(frame.head, static_cast<png_uint_32>(size));
  std::memcpy(frame.head + 4, type, 4);
  uLong crc = crc32(0, frame.head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  png_save_uint_32(frame.tail, static_cast<png_uint_32>(crc));
  return frame;
}

// One chunk: length, type, data and the CRC of type and data.
bool WriteChunk(std::FILE* file, const char* type, const uint8_t* data, size_t size) {
  const ChunkFrame frame = FrameChunk(type, data, size);
  return std::fwrite(frame.head, 1, sizeof frame.head, file) == sizeof frame.head &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(frame.tail, 1, sizeof frame.tail, file) == sizeof frame.tail;
}

// The image data of our own writer as IDAT chunks, one per strip, as the strips are
// done, reporting the rows each carries; then, when there are several strips, the chunk
// that records where each starts (readers that do not know it skip it); then IEND.
int WritePngImage(const PngWriteJob& job) {
  int err = kCodecOk;
  PngStripLayout layout;
  uint64_t streamBytes = 0;
  const PngImageDataResult result = WritePngImageData(
      job.pixels, job.height, job.rowBytes, job.colourType == PNG_COLOR_TYPE_PALETTE ? 1 : 3,
      job.colourType != PNG_COLOR_TYPE_PALETTE,
      [&](const std::vector<uint8_t>& piece, int firstRow, int endRow) {
        if (!WriteChunk(job.file, "IDAT", piece.data(), piece.size())) {
          err = kCodecPngCreate;
          return false;
        }
        if (firstRow == 0) layout.rowsPerStrip = static_cast<uint32_t>(endRow);
        layout.starts.push_back(firstRow == 0 ? 2 : static_cast<uint32_t>(streamBytes));
        streamBytes += piece.size();
        for (int y = firstRow; y < endRow; ++y) {
          if (!CodecProgress(y, job.height)) {
            err = kCodecCancelled;
            return false;
          }
        }
        return true;
      });
  if (result == PngImageDataResult::kCompressorFailed) return kCodecPngCreate;
  if (result == PngImageDataResult::kStopped) return err;
  if (layout.starts.size() > 1 && streamBytes <= UINT32_MAX) {
    const std::vector<uint8_t> body = PngStripChunkBody(layout);
    if (!WriteChunk(job.file, kPngStripChunk, body.data(), body.size())) return kCodecPngCreate;
  }
  return WriteChunk(job.file, "IEND", nullptr, 0) ? kCodecOk : kCodecPngCreate;
}

// The writer both entry points share. `palette` is null for truecolour.
bool WritePngFile(const std::string& path, const uint8_t* pixels, int w, int h, int channels,
                  int colours, const uint8_t* palette, double gamma) {
  CodecCall call;
  if (!pixels || path.empty()) return call.Fail(kCodecBadParam);
  if (palette && (colours < 1 || colours > 256)) return call.Fail(kCodecBadParam);
  CodecThreadState& state = GetCodecThreadState();

  FileHandle file = OpenFile(path, "wb");
  if (!file) return call.FailWithSystemReason(kCodecOpenFailed);
  PngWriteJob job;
  // Every entry is written once only, whatever becomes of this write.
  job.textSource = std::move(state.pngWriteText);
  state.pngWriteText.clear();
  job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFatalError, PngWarning);
  if (job.png) job.info = png_create_info_struct(job.png);
  if (!job.png || !job.info) return call.Fail(kCodecPngCreate);

  job.file = file.get();
  job.pixels = pixels;
  job.width = w;
  job.height = h;
  job.rowBytes = w > 0 ? static_cast<size_t>(w) * static_cast<size_t>(channels) : 0;
  job.gamma = gamma;
  if (palette) {
    job.colourType = PNG_COLOR_TYPE_PALETTE;
    job.colours = colours;
    for (int i = 0; i < colours; ++i)
      job.palette[i] = {palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]};
  }
  try {
    for (PngTextChunk& chunk : job.textSource) {
      png_text t{};
      t.compression = chunk.compressed ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
      t.key = chunk.key.data();
      t.text = chunk.text.data();
      t.text_length = chunk.text.size();
      job.text.push_back(t);
    }
  } catch (const std::bad_alloc&) {
    return call.Fail(kCodecNoMemory);
  }
  // An index the palette does not have is refused, as libpng refuses it.
  const size_t bytes = ImageBytes(w, h, channels);
  if (palette && bytes != 0 && *std::max_element(pixels, pixels + bytes) >= colours)
    return call.Fail(kCodecPngCreate);

  int err = WritePngHeader(job, state);
  // The image data is written outside libpng's jump target: nothing with a destructor
  // may be left behind by a jump.
  if (err == kCodecOk) {
    try {
      err = bytes == 0 ? kCodecPngCreate : WritePngImage(job);
    } catch (const std::bad_alloc&) {
      err = kCodecNoMemory;
    }
  }
  // A write the system refused (a full disk) is a write failure with its reason;
  // errno is still the failed write's, nothing ran in between but the jump back
  // or the return.
  if (err != kCodecOk && std::ferror(file.get()))
    return call.FailWithSystemReason(kCodecWriteFailed);
  if (err != kCodecOk) return call.Fail(err);
  png_destroy_write_struct(&job.png, &job.info);
  if (std::fclose(file.release()) != 0) return call.FailWithSystemReason(kCodecWriteFailed);
  return true;
}

}  // namespace

namespace {

// Reads `source` (of `length` bytes) through libpng, with every transformation.
int ReadWithLibpng(PngSource& source, uint64_t length, RgbBuffer& out) {
  CodecThreadState& state = GetCodecThreadState();
  PngReadJob job;
  job.source = &source;
  job.fileLength = length;
  job.hasGammaChunk = HasGammaChunk(source);
  job.background = state.pngBackground;
  job.screenGamma = state.pngScreenGamma;
  job.memory.plausible = job.fileLength * kMaxDeflateRatio + kPngTableAllowance;
  uint64_t width = 0;
  uint64_t height = 0;
  if (DeclaredPngSize(source, width, height))
    job.memory.budget.SetLimit(ReadBudgetFor(width, height));
  job.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngFatalError, PngWarning,
                                     &job.memory, PngAllocate, PngRelease);
  if (job.png) job.info = png_create_info_struct(job.png);
  if (!job.png || !job.info) return job.memory.exhausted ? kCodecNoMemory : kCodecPngCreate;
  png_set_chunk_cache_max(job.png, kMaxTextChunks + 2);  // the library keeps N - 2
  png_set_chunk_malloc_max(job.png, kMaxTextChunkBytes);

  const int err = FeedPng(job);
  // A read the budget stopped is out of memory, not a damaged file.
  if (err == kCodecPngRead && job.memory.exhausted) return kCodecNoMemory;
  if (err != kCodecOk) return err;
  if (!job.pixels) return kCodecPngRead;  // IEND before any image data
  KeepPngMetadata(job, state);
  out = RgbBuffer{static_cast<int>(job.width), static_cast<int>(job.height), std::move(job.pixels)};
  return kCodecOk;
}

// One chunk appended to `out`, as WriteChunk writes it.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  const ChunkFrame frame = FrameChunk(type, data, size);
  out.insert(out.end(), std::begin(frame.head), std::end(frame.head));
  if (size > 0) out.insert(out.end(), data, data + size);
  out.insert(out.end(), std::begin(frame.tail), std::end(frame.tail));
}

// Where a chunk lies in the file.
struct ChunkPlace {
  size_t start = 0;  // its length field
  size_t length = 0;
};

// A plain truecolour file (8-bit RGB, not interlaced, no tRNS) as its chunks lie,
// when its structure and the CRCs of its header and image data are sound.
struct PlainPng {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<ChunkPlace> chunks;  // every chunk after IHDR, IEND included
  std::vector<ChunkPlace> imageData;
  std::optional<ChunkPlace> strips;
};

bool ChunkCrcHolds(const std::vector<uint8_t>& bytes, const ChunkPlace& chunk) {
  const uint8_t* typeAndData = bytes.data() + chunk.start + 4;
  const uLong crc = crc32_z(0, typeAndData, chunk.length + 4);
  return crc == png_get_uint_32(typeAndData + 4 + chunk.length);
}

std::optional<PlainPng> FindPlainPng(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 + 25 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
  PlainPng plain;
  bool ended = false;
  bool imageDataDone = false;
  for (size_t at = 8; !ended;) {
    if (bytes.size() - at < 12) return std::nullopt;
    ChunkPlace chunk{at, png_get_uint_32(bytes.data() + at)};
    if (chunk.length > 0x7FFFFFFFu || bytes.size() - at - 12 < chunk.length) return std::nullopt;
    const uint8_t* type = bytes.data() + at + 4;
    const uint8_t* data = type + 4;
    auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
    if (at == 8) {
      if (!is("IHDR") || chunk.length != 13 || !ChunkCrcHolds(bytes, chunk)) return std::nullopt;
      plain.width = png_get_uint_32(data);
      plain.height = png_get_uint_32(data + 4);
      // 8-bit truecolour, deflate, adaptive filters, no interlacing; a size within
      // libpng's own limits.
      if (data[8] != 8 || data[9] != PNG_COLOR_TYPE_RGB || data[10] != 0 || data[11] != 0 ||
          data[12] != 0 || plain.width == 0 || plain.height == 0 ||
          plain.width > PNG_USER_WIDTH_MAX || plain.height > PNG_USER_HEIGHT_MAX)
        return std::nullopt;
    } else if (is("IHDR") || is("tRNS")) {
      return std::nullopt;
    } else if (is("IDAT")) {
      // The image data must be one run of chunks, each sound.
      if (imageDataDone || !ChunkCrcHolds(bytes, chunk)) return std::nullopt;
      plain.imageData.push_back(chunk);
    } else {
      imageDataDone = !plain.imageData.empty();
      if (std::memcmp(type, kPngStripChunk, 4) == 0 && !plain.strips) plain.strips = chunk;
      ended = is("IEND");
    }
    if (at != 8) plain.chunks.push_back(chunk);
    at += chunk.length + 12;
  }
  if (plain.imageData.empty()) return std::nullopt;
  return plain;
}

// The file with a one-row picture of every sample value (0 to 255, grey) in place of
// its header and image data: libpng reads its chunks, checks and transformations from
// it exactly as from the file, and the row tells what each value becomes.
std::vector<uint8_t> StandIn(const std::vector<uint8_t>& bytes, const PlainPng& plain) {
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + 8);
  uint8_t header[13] = {};
  png_save_uint_32(header, 256);
  png_save_uint_32(header + 4, 1);
  header[8] = 8;
  header[9] = PNG_COLOR_TYPE_RGB;
  AppendChunk(out, "IHDR", header, sizeof header);
  uint8_t row[1 + 256 * 3] = {};
  for (int v = 0; v < 256; ++v) std::memset(row + 1 + 3 * v, v, 3);
  uint8_t packed[1024];
  uLongf packedSize = sizeof packed;
  compress2(packed, &packedSize, row, sizeof row, 1);
  for (const ChunkPlace& chunk : plain.chunks) {
    if (chunk.start == plain.imageData.front().start)
      AppendChunk(out, "IDAT", packed, packedSize);
    else if (std::memcmp(bytes.data() + chunk.start + 4, "IDAT", 4) != 0)
      out.insert(out.end(), bytes.begin() + chunk.start,
                 bytes.begin() + chunk.start + chunk.length + 12);
  }
  return out;
}

// Reads a plain truecolour file held whole in `bytes`; nothing for any other file.
std::optional<int> ReadPlainRgb(const std::vector<uint8_t>& bytes, RgbBuffer& out) {
  const std::optional<PlainPng> plain = FindPlainPng(bytes);
  if (!plain) return std::nullopt;
  const uint32_t w = plain->width;
  const uint32_t h = plain->height;
  if (ImageBytes(w, h, 3) == 0 || !ReadPixelsAllowed(w, h)) return kCodecNoMemory;
  const size_t rowBytes = static_cast<size_t>(w) * 3;
  if ((uint64_t{rowBytes} + 1) * h > bytes.size() * kMaxDeflateRatio) return kCodecPngRead;

  std::vector<uint8_t> standIn = StandIn(bytes, *plain);
  PngSource source;
  source.data = standIn.data();
  source.size = standIn.size();
  RgbBuffer values;
  if (const int err = ReadWithLibpng(source, standIn.size(), values); err != kCodecOk) return err;

  ReadBudget budget(ReadBudgetFor(w, h));
  size_t streamBytes = 0;
  for (const ChunkPlace& chunk : plain->imageData) streamBytes += chunk.length;
  const size_t blockBytes = static_cast<size_t>(h) * (rowBytes + 1);
  if (!budget.Take(bytes.size()) || !budget.Take(blockBytes) ||
      (plain->imageData.size() > 1 && !budget.Take(streamBytes)))
    return kCodecNoMemory;
  std::vector<uint8_t> joined;
  const uint8_t* stream = bytes.data() + plain->imageData.front().start + 8;
  if (plain->imageData.size() > 1) {
    joined.reserve(streamBytes);
    for (const ChunkPlace& chunk : plain->imageData)
      joined.insert(joined.end(), bytes.begin() + chunk.start + 8,
                    bytes.begin() + chunk.start + 8 + chunk.length);
    stream = joined.data();
  }
  std::optional<PngStripLayout> layout;
  if (plain->strips)
    layout = ParsePngStripChunk(bytes.data() + plain->strips->start + 8, plain->strips->length, h,
                                streamBytes);
  PixelBlock block = AllocateUninitialisedPixels(blockBytes);
  switch (ReadPngRows(stream, streamBytes, h, rowBytes, 3, layout ? &*layout : nullptr,
                      block.get())) {
    case PngRowsResult::kDamaged:
      return kCodecPngRead;
    case PngRowsResult::kCancelled:
      return kCodecCancelled;
    case PngRowsResult::kDone:
      break;
  }
  // What libpng made of each value (the gamma correction); most files keep them all.
  uint8_t table[3][256];
  bool same = true;
  for (int v = 0; v < 256; ++v) {
    for (int c = 0; c < 3; ++c) {
      table[c][v] = values.row(0)[3 * v + c];
      same &= table[c][v] == v;
    }
  }
  if (!same) {
    uint8_t* pixels = block.get();
    ForEachRowBand(static_cast<int>(h), rowBytes, [&](int first, int end) {
      for (size_t i = first * rowBytes; i < end * rowBytes; i += 3) {
        pixels[i] = table[0][pixels[i]];
        pixels[i + 1] = table[1][pixels[i + 1]];
        pixels[i + 2] = table[2][pixels[i + 2]];
      }
    });
  }
  out = RgbBuffer{static_cast<int>(w), static_cast<int>(h), std::move(block)};
  return kCodecOk;
}

int ReadPng(const std::string& path, RgbBuffer& out) {
  FileHandle file = OpenPictureFile(path);
  if (!file) return WithSystemReason(kCodecOpenFailed);
  const int64_t fileLength = FileLength(file.get());
  if (fileLength < 0) return kCodecReadFailed;
  const auto length = static_cast<uint64_t>(fileLength);
  PngSource source;
  source.file = file.get();
  uint64_t width = 0;
  uint64_t height = 0;
  // A file that fits the read's budget is read whole: plain truecolour pictures are
  // then decoded without libpng's row by row work.
  if (DeclaredPngSize(source, width, height) && length <= ReadBudgetFor(width, height) / 2) {
    std::vector<uint8_t> bytes;
    try {
      bytes.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
      return kCodecNoMemory;
    }
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
      return WithSystemReason(kCodecReadFailed);
    if (std::optional<int> plain = ReadPlainRgb(bytes, out)) return *plain;
    PngSource memory;
    memory.data = bytes.data();
    memory.size = bytes.size();
    return ReadWithLibpng(memory, length, out);
  }
  return ReadWithLibpng(source, length, out);
}

}  // namespace

RgbBuffer PngFileToRgb(const std::string& path) {
  GetCodecThreadState().pngReadText.clear();
  return ReadPicture(path, &ReadPng);
}

bool RgbToPngFile(const std::string& path, const uint8_t* rgb, int w, int h, double gamma) {
  return WritePngFile(path, rgb, w, h, 3, 0, nullptr, gamma);
}

bool IndexedToPngFile(const std::string& path, const uint8_t* idx, int w, int h, int colours,
                      const uint8_t* palette, double gamma) {
  if (!palette) {
    CodecCall call;
    return call.Fail(kCodecBadParam);
  }
  return WritePngFile(path, idx, w, h, 1, colours, palette, gamma);
}

}  // namespace quillon
