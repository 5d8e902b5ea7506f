// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pixel_buffer.h"

namespace quillon::test {

// A PNG decoded without any colour policy: samples expanded to RGBA at the
// file's depth (8 or 16 bits), transparency as alpha, plus the chunks that
// decide how the program composites and corrects it.
struct RawPng {
  int width = 0;
  int height = 0;
  int maxValue = 255;          // 255 or 65535
  std::vector<uint16_t> rgba;  // width x height x 4
  bool hasBackground = false;
  uint16_t background[3] = {};  // bKGD as RGB at the same depth
  bool hasGamma = false;
  double gamma = 0;
};

// Decodes with the PNG library's plain row interface, no gamma and no
// compositing. Throws std::runtime_error on a bad file.
RawPng DecodeRawPng(const std::string& path);

// Where one 8-bit output sample may lie: what compositing on the background
// and the screen-gamma rule give, allowing for the library's table precision.
struct SampleRange {
  int low;
  int high;
};

// The expected range of sample c (0..2) of pixel i of a decoded file, for the
// given screen gamma.
SampleRange ExpectedSample(const RawPng& png, size_t pixel, int c, double screenGamma);

// The chunk types of a PNG file in order, and the data of the first chunk of a type.
std::vector<std::string> PngChunkTypes(const std::vector<uint8_t>& file);
std::vector<uint8_t> PngChunkData(const std::vector<uint8_t>& file, const std::string& type);

// A PNG file made from chunks (type, data), CRCs computed, signature in front.
std::vector<uint8_t> MakePng(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks);

}  // namespace quillon::test
