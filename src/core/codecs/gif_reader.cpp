// SPDX-License-Identifier: MIT
#include "codecs/gif_reader.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "codecs/buffered_file_reader.h"
#include "codecs/byte_order.h"
#include "codecs/codec_state.h"
#include "codecs/file_handle.h"
#include "codecs/gif_lzw_decoder.h"

namespace quillon {

namespace {

// A colour map as three planes; entries the file does not give stay black.
struct ColourMap {
  std::array<uint8_t, 256> red{};
  std::array<uint8_t, 256> green{};
  std::array<uint8_t, 256> blue{};
};

// The most pixels one code of the data can stand for: a code of w bits is
// read while the table holds fewer than 2^w entries, so its string is shorter
// than 2^w. Per bit that is most for the widest codes, 12 bits.
constexpr uint64_t kMaxPixelsPerCode = 4096;
constexpr uint64_t kWidestCodeBits = 12;
// Code sizes accepted. The format allows 2..8, but some writers use 1 for
// two-colour pictures and larger sizes up to 11 (the codes stay within 12
// bits); common decoders read those files, and so do we.
constexpr int kMinCodeSize = 1;
constexpr int kMaxCodeSize = 11;

// Reads `entries` R, G, B triples into the map; false when the file ends first.
bool ReadColourMap(BufferedFileReader& file, int entries, ColourMap& map) {
  uint8_t rgb[256 * 3];
  if (!file.Read(rgb, static_cast<size_t>(entries) * 3)) return false;
  for (int i = 0; i < entries; ++i) {
    map.red[i] = rgb[3 * i];
    map.green[i] = rgb[3 * i + 1];
    map.blue[i] = rgb[3 * i + 2];
  }
  return true;
}

// Skips sub-blocks up to the empty one or the end of the file.
void SkipSubBlocks(BufferedFileReader& file) {
  uint8_t length;
  while (file.Byte(length) && length != 0 && file.Skip(length)) {
  }
}

// Rows of an image in storage order: in four passes when interlaced (every 8th
// row from 0, every 8th from 4, every 4th from 2, every 2nd from 1); a pass
// whose first row is below the image is skipped.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : m_height(height), m_interlaced(interlaced) {}
  int row() const { return m_row; }
  bool done() const { return m_row >= m_height; }
  void Advance() {
    if (!m_interlaced) {
      ++m_row;
      return;
    }
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    m_row += kStep[m_pass];
    while (m_row >= m_height && m_pass < 3) {
      ++m_pass;
      m_row = kStart[m_pass];
    }
  }

 private:
  int m_height;
  bool m_interlaced;
  int m_pass = 0;
  int m_row = 0;
};

// Decodes one image's data at pos into the zero-filled picture. False when the
// data are corrupt; data that end early leave the remaining pixels black.
bool DecodeImage(BufferedFileReader& file, const ColourMap& map, bool interlaced,
                 RgbBuffer& picture) {
  uint8_t minCodeSize;
  if (!file.Byte(minCodeSize) || minCodeSize < kMinCodeSize || minCodeSize > kMaxCodeSize)
    return false;
  GifCodeReader reader(file);
  auto decoder = std::make_unique<GifLzwDecoder>(reader, minCodeSize);
  RowOrder rows(picture.height, interlaced);
  int column = 0;
  uint8_t* out = picture.row(0);
  while (!rows.done()) {
    const int v = decoder->Next();
    if (v == GifLzwDecoder::kCorrupt) return false;
    if (v < 0) break;
    if (v < 256) {  // values past the 256 map entries stay black
      out[0] = map.red[v];
      out[1] = map.green[v];
      out[2] = map.blue[v];
    }
    out += 3;
    if (++column == picture.width) {
      column = 0;
      rows.Advance();
      if (!rows.done()) out = picture.row(rows.row());
    }
  }
  return true;
}

// Reads the first image into result.picture, or returns the message that says
// why it could not be read.
const char* ReadGif(const std::string& path, GifReadResult& result, std::string& detail) {
  if (path.empty()) return kGifNoName;
  FileHandle file = OpenPictureFile(path);
  detail = path;
  if (!file) return kGifCannotOpen;
  BufferedFileReader in(file.get(), FileLength(file.get()));

  uint8_t magic[6];
  if (!in.Read(magic, sizeof magic)) return kGifMagicReadError;
  if (std::memcmp(magic, "GIF", 3) != 0) return kGifNotGifBefore;
  detail.clear();
  if (std::memcmp(magic + 3, "87a", 3) != 0 && std::memcmp(magic + 3, "89a", 3) != 0)
    return kGifBadVersion;

  uint8_t screen[7];
  if (!in.Read(screen, sizeof screen)) return kGifScreenReadError;
  const uint8_t screenPacked = screen[4];
  const uint8_t aspect = screen[6];
  ColourMap globalMap;
  if ((screenPacked & 0x80) && !ReadColourMap(in, 2 << (screenPacked & 7), globalMap))
    return kGifColourMapReadError;
  if (aspect != 0 && aspect != 49) result.message = kGifNonSquarePixels;

  while (true) {
    uint8_t introducer;
    if (!in.Byte(introducer)) return kGifUnexpectedEnd;
    if (introducer == 0x21) {
      uint8_t label;  // every extension is skipped, none shapes the picture
      if (!in.Byte(label)) return kGifExtensionReadError;
      SkipSubBlocks(in);
      continue;
    }
    if (introducer != 0x2C) continue;

    uint8_t descriptor[9];
    if (!in.Read(descriptor, sizeof descriptor)) return kGifSizeReadError;
    const int width = ReadLe16(descriptor + 4);
    const int height = ReadLe16(descriptor + 6);
    const uint8_t packed = descriptor[8];
    const bool interlaced = (packed & 0x40) != 0;
    const bool local = (packed & 0x80) != 0;
    if (width == 0 || height == 0) return kGifSizeReadError;
    if (ImageBytes(width, height, 3) == 0) return kGifOutOfMemory;
    ColourMap localMap;
    if (local && !ReadColourMap(in, 1 << ((packed & 7) + 1), localMap))
      return kGifLocalMapReadError;
    const char* decodeError = local ? kGifLocalMapDecodeError : kGifGlobalMapDecodeError;
    // Data that could not fill the picture even at the LZW code's best are a
    // damaged file, refused before the picture is allocated.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > in.Remaining() * 8 / kWidestCodeBits * kMaxPixelsPerCode ||
        !ReadPixelsAllowed(width, height))
      return decodeError;
    result.picture = RgbBuffer::Allocate(width, height);
    if (!DecodeImage(in, local ? localMap : globalMap, interlaced, result.picture))
      return decodeError;
    return nullptr;
  }
}

}  // namespace

GifReadResult GIFRead(const std::string& path) {
  CodecCall call;
  GifReadResult result;
  std::string detail;
  const char* message = nullptr;
  try {
    message = ReadGif(path, result, detail);
  } catch (const std::bad_alloc&) {
    message = kGifOutOfMemory;
    detail.clear();
  }
  if (!message) return result;
  result.picture = RgbBuffer{};
  if (message == kGifNotGifBefore)
    result.message = std::string(kGifNotGifBefore) + detail + kGifNotGifAfter;
  else
    result.message = message + detail;
  return result;
}

}  // namespace quillon
