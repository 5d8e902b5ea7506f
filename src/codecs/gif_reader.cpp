// SPDX-License-Identifier: MIT
#include "codecs/gif_reader.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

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

// The longest string one code can stand for: the deepest chain the table holds.
constexpr uint64_t kMaxPixelsPerCode = 4096;
// The narrowest code, with the smallest code size accepted (2).
constexpr uint64_t kMinCodeBits = 3;

bool ReadWholeFile(std::FILE* f, std::vector<uint8_t>& out) {
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
  return !std::ferror(f);
}

// Reads `entries` R, G, B triples at pos into the map; false when the file ends first.
bool ReadColourMap(const std::vector<uint8_t>& data, size_t& pos, int entries, ColourMap& map) {
  const size_t bytes = static_cast<size_t>(entries) * 3;
  if (data.size() - pos < bytes) return false;
  for (int i = 0; i < entries; ++i) {
    map.red[i] = data[pos + 3 * i];
    map.green[i] = data[pos + 3 * i + 1];
    map.blue[i] = data[pos + 3 * i + 2];
  }
  pos += bytes;
  return true;
}

// Skips sub-blocks up to the empty one or the end of the file.
void SkipSubBlocks(const std::vector<uint8_t>& data, size_t& pos) {
  while (pos < data.size()) {
    const size_t length = data[pos++];
    if (length == 0) return;
    pos = length < data.size() - pos ? pos + length : data.size();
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
bool DecodeImage(const std::vector<uint8_t>& data, size_t& pos, const ColourMap& map,
                 bool interlaced, RgbBuffer& picture) {
  if (pos >= data.size()) return false;
  const int minCodeSize = data[pos++];
  if (minCodeSize < 2 || minCodeSize > 8) return false;
  GifCodeReader reader(data.data(), data.size(), pos);
  auto decoder = std::make_unique<GifLzwDecoder>(reader, minCodeSize);
  RowOrder rows(picture.height, interlaced);
  int column = 0;
  uint8_t* out = picture.row(0);
  while (!rows.done()) {
    const int v = decoder->Next();
    if (v == GifLzwDecoder::kCorrupt) return false;
    if (v < 0) break;
    out[0] = map.red[v];
    out[1] = map.green[v];
    out[2] = map.blue[v];
    out += 3;
    if (++column == picture.width) {
      column = 0;
      rows.Advance();
      if (!rows.done()) out = picture.row(rows.row());
    }
  }
  return true;
}

GifReadResult Fail(GifReadResult& result, std::string message) {
  result.picture = RgbBuffer{};
  result.message = std::move(message);
  return std::move(result);
}

}  // namespace

GifReadResult GIFRead(const std::string& path) {
  CodecCall call;
  GifReadResult result;
  if (path.empty()) return Fail(result, kGifNoName);
  FileHandle file = OpenFile(path, "rb");
  if (!file) return Fail(result, std::string(kGifCannotOpen) + path);
  std::vector<uint8_t> data;
  if (!ReadWholeFile(file.get(), data)) data.clear();
  file.reset();

  if (data.size() < 6) return Fail(result, std::string(kGifMagicReadError) + path);
  if (std::memcmp(data.data(), "GIF", 3) != 0)
    return Fail(result, std::string(kGifNotGifBefore) + path + kGifNotGifAfter);
  if (std::memcmp(data.data() + 3, "87a", 3) != 0 && std::memcmp(data.data() + 3, "89a", 3) != 0)
    return Fail(result, kGifBadVersion);
  size_t pos = 6;

  if (data.size() - pos < 7) return Fail(result, kGifScreenReadError);
  const uint8_t* screen = data.data() + pos;
  const uint8_t screenPacked = screen[4];
  const uint8_t aspect = screen[6];
  pos += 7;
  ColourMap globalMap;
  if ((screenPacked & 0x80) && !ReadColourMap(data, pos, 2 << (screenPacked & 7), globalMap))
    return Fail(result, kGifColourMapReadError);
  if (aspect != 0 && aspect != 49) result.message = kGifNonSquarePixels;

  while (true) {
    if (pos >= data.size()) return Fail(result, kGifUnexpectedEnd);
    const uint8_t introducer = data[pos++];
    if (introducer == 0x21) {
      if (pos >= data.size()) return Fail(result, kGifExtensionReadError);
      ++pos;  // the label: every extension is skipped, none shapes the picture
      SkipSubBlocks(data, pos);
      continue;
    }
    if (introducer != 0x2C) continue;

    if (data.size() - pos < 9) return Fail(result, kGifSizeReadError);
    const uint8_t* descriptor = data.data() + pos;
    pos += 9;
    const int width = ReadLe16(descriptor + 4);
    const int height = ReadLe16(descriptor + 6);
    const uint8_t packed = descriptor[8];
    const bool interlaced = (packed & 0x40) != 0;
    if (width == 0 || height == 0) return Fail(result, kGifSizeReadError);
    // Refuse sizes the program does not take, or that the rest of the file
    // could not fill, before allocating.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t reachable = (data.size() - pos) * 8 / kMinCodeBits * kMaxPixelsPerCode;
    if (ImageBytes(width, height, 3) == 0 || pixels > reachable) return Fail(result, kGifOutOfMemory);
    try {
      result.picture = RgbBuffer::Allocate(width, height);
    } catch (const std::bad_alloc&) {
      return Fail(result, kGifOutOfMemory);
    }
    if (!(packed & 0x80)) {
      if (!DecodeImage(data, pos, globalMap, interlaced, result.picture))
        return Fail(result, kGifGlobalMapDecodeError);
      return result;
    }
    ColourMap localMap;
    if (!ReadColourMap(data, pos, 1 << ((packed & 7) + 1), localMap))
      return Fail(result, kGifLocalMapReadError);
    if (!DecodeImage(data, pos, localMap, interlaced, result.picture))
      return Fail(result, kGifLocalMapDecodeError);
    return result;
  }
}

}  // namespace quillon
