// SPDX-License-Identifier: MIT
#include "support/hostile_files.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <zlib.h>
#include <cstddef>
#include <cstdio>

#include <random>
#include <stdexcept>

#include "core/codecs/png_reference.h"

namespace quillon::test {

namespace {

using Bytes = std::vector<uint8_t>;

void PutLe16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(Bytes& b, uint32_t v) {
  PutLe16(b, v & 0xFFFF);
  PutLe16(b, v >> 16);
}

void PutBe32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

Bytes Deflated(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("compress2");
  packed.resize(size);
  return packed;
}

// A 16 x 16 progressive JPEG of noise, no chroma subsampling.
Bytes SmallProgressiveJpeg() {
  constexpr int kSide = 16;
  std::mt19937 random(7);
  Bytes pixels(kSide * kSide * 3);
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(random());
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = cinfo.image_height = kSide;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  for (int c = 0; c < 3; ++c)
    cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = pixels.data() + cinfo.next_scanline * kSide * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes file(out, out + size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return file;
}

// A GIF87a of w x h with a 256-entry map and the given LZW codes (minimum
// code size 8) as sub-blocks.
Bytes Gif(int w, int h, const std::vector<std::pair<uint32_t, int>>& codes) {
  Bytes b = {'G', 'I', 'F', '8', '7', 'a'};
  PutLe16(b, static_cast<uint32_t>(w));
  PutLe16(b, static_cast<uint32_t>(h));
  b.insert(b.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  b.push_back(0x2C);
  PutLe16(b, 0);
  PutLe16(b, 0);
  PutLe16(b, static_cast<uint32_t>(w));
  PutLe16(b, static_cast<uint32_t>(h));
  b.push_back(0);
  b.push_back(8);
  Bytes data;
  uint64_t bits = 0;
  int count = 0;
  for (auto [code, width] : codes) {
    bits |= uint64_t{code} << count;
    count += width;
    while (count >= 8) {
      data.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data.push_back(static_cast<uint8_t>(bits));
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), data.begin() + static_cast<ptrdiff_t>(at),
             data.begin() + static_cast<ptrdiff_t>(at + n));
  }
  b.insert(b.end(), {0, 0x3B});
  return b;
}

// LZW codes that build ever longer strings of one pixel value (each new code
// is the one the decoder is about to define), then send the longest one, in
// `bytes` of data at most.
std::vector<std::pair<uint32_t, int>> LongStrings(size_t bytes) {
  std::vector<std::pair<uint32_t, int>> codes = {{256, 9}, {0, 9}};
  uint32_t next = 258;
  int width = 9;
  size_t bits = 18;
  while (next < 4096) {
    codes.push_back({next, width});
    bits += width;
    if (++next == (1u << width) && width < 12) ++width;
  }
  while (bits + 12 <= bytes * 8) {
    codes.push_back({4095, 12});
    bits += 12;
  }
  return codes;
}

}  // namespace

Bytes PngTextBomb() {
  const Bytes text = Deflated(Bytes(2'300'000, 'x'));
  Bytes ihdr;
  PutBe32(ihdr, 1);
  PutBe32(ihdr, 1);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  std::vector<std::pair<std::string, Bytes>> chunks = {{"IHDR", ihdr}};
  for (int i = 0; i < 1000; ++i) {
    Bytes z = {'k', 0, 0};  // keyword "k", compression method 0
    z.insert(z.end(), text.begin(), text.end());
    chunks.push_back({"zTXt", z});
  }
  chunks.push_back({"IDAT", Deflated({0, 0, 0, 0})});
  chunks.push_back({"IEND", {}});
  return MakePng(chunks);
}

Bytes ProgressiveJpegBomb() {
  Bytes small = SmallProgressiveJpeg();
  // The frame header claims 16384 x 16384.
  for (size_t i = 2; i + 9 < small.size(); i += 2 + ((small[i + 2] << 8) | small[i + 3])) {
    if (small[i + 1] == 0xC2) {
      small[i + 5] = small[i + 7] = 0x40;
      small[i + 6] = small[i + 8] = 0;
      break;
    }
  }
  // The last scan over and over, up to 480 scans, and comments up to 1.75 MB.
  size_t last = 0;
  for (size_t i = 0; i + 1 < small.size(); ++i)
    if (small[i] == 0xFF && small[i + 1] == 0xDA) last = i;
  const Bytes scan(small.begin() + static_cast<ptrdiff_t>(last), small.end() - 2);
  Bytes file(small.begin(), small.begin() + 2);
  while (file.size() + small.size() + 480 * scan.size() < 1'750'000) {
    const size_t n =
        std::min<size_t>(65533, 1'750'000 - file.size() - small.size() - 480 * scan.size());
    file.insert(file.end(),
                {0xFF, 0xFE, static_cast<uint8_t>((n + 2) >> 8), static_cast<uint8_t>(n + 2)});
    file.insert(file.end(), n, 'c');
  }
  file.insert(file.end(), small.begin() + 2, small.end() - 2);
  for (int i = 0; i < 480; ++i) file.insert(file.end(), scan.begin(), scan.end());
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

Bytes RleBmpBomb() {
  Bytes b = {'B', 'M'};
  PutLe32(b, 120);
  PutLe32(b, 0);
  PutLe32(b, 62);  // pixels after the 2-entry colour table
  PutLe32(b, 40);
  PutLe32(b, 16384);
  PutLe32(b, 16384);
  PutLe16(b, 1);
  PutLe16(b, 8);
  PutLe32(b, 1);  // RLE8
  PutLe32(b, 58);
  PutLe32(b, 0);
  PutLe32(b, 0);
  PutLe32(b, 2);
  PutLe32(b, 2);
  b.insert(b.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  // Runs of white, deltas down the picture, then the end of the bitmap.
  while (b.size() < 116) b.insert(b.end(), {255, 1, 0, 2, 255, 255});
  b.resize(118);
  b.insert(b.end(), {0, 1});
  return b;
}

Bytes FaxTiffBomb() {
  std::mt19937 random(1);
  Bytes data(2100);
  for (uint8_t& d : data) d = static_cast<uint8_t>(random());
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  const uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
  const Entry entries[] = {{256, 4, 16384}, {257, 4, 16384}, {258, 3, 1},
                           {259, 3, 4},     {262, 3, 0},     {273, 4, dataAt},
                           {277, 3, 1},     {278, 4, 16384}, {279, 4, uint32_t(data.size())}};
  Bytes b = {'I', 'I', 42, 0};
  PutLe32(b, 8);
  PutLe16(b, 9);
  for (const Entry& e : entries) {
    PutLe16(b, e.tag);
    PutLe16(b, e.type);
    PutLe32(b, 1);
    PutLe32(b, e.value);  // short values sit in the low half, little-endian
  }
  PutLe32(b, 0);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes GifSizeBomb() { return Gif(14934, 14934, LongStrings(14'000)); }

Bytes GifLzwBomb() {
  std::vector<std::pair<uint32_t, int>> codes = LongStrings(14'000);
  // A clear, then a code past the next free one: the data break.
  codes.push_back({256, 12});
  codes.push_back({1, 9});
  codes.push_back({300, 9});
  return Gif(6000, 6000, codes);
}

const std::vector<HostileFile>& HostileFiles() {
  static const std::vector<HostileFile> files = {
      {"png-text", ".png", "2.3 kB text chunks inflating to 2.3 MB, 1000 of them", &PngTextBomb},
      {"jpeg-progressive", ".jpg", "progressive 16384 x 16384, 480 scans", &ProgressiveJpegBomb},
      {"bmp-rle", ".bmp", "120-byte RLE8 claiming 16384 x 16384", &RleBmpBomb},
      {"tiff-fax", ".tif", "2 kB fax-coded 16384 x 16384 that does not decode", &FaxTiffBomb},
      {"gif-size", ".gif", "14 kB claiming 14934 x 14934", &GifSizeBomb},
      {"gif-lzw", ".gif", "14 kB decoding 29 M pixels, then broken", &GifLzwBomb},
  };
  return files;
}

}  // namespace quillon::test
