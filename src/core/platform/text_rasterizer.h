// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// The font a caption is drawn with.
struct TextFont {
  std::string faceName;
  int pixelHeight = 0;  // character height in pixels (a LOGFONT's negative height)
  int weight = 400;     // 100 thin .. 400 normal .. 700 bold .. 900 black
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const TextFont&) const = default;
};

enum class TextAlign : int { kLeft = 0, kCenter = 1, kRight = 2 };

// Text drawn one bit per pixel: `ink` holds width x height bytes, rows top-down,
// 1 where the text inked the pixel and 0 elsewhere.
struct TextPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;

  bool empty() const { return width <= 0 || height <= 0 || ink.empty(); }
  bool Ink(int x, int y) const { return ink[static_cast<size_t>(y) * width + x] != 0; }
};

// Lays text out and draws it black on white without antialiasing.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // Breaks the UTF-8 text into lines no wider than `width` pixels at word
  // boundaries (a word wider than a line, and CJK text, anywhere), keeps its own
  // line breaks ("\n", "\r\n"), places each line by `align` and draws it. The
  // result is `width` pixels wide and exactly as tall as the lines laid out. An
  // empty result means the font or the picture could not be made.
  virtual TextPicture RenderText(const std::string& text, const TextFont& font, int width,
                                 TextAlign align) = 0;
};

}  // namespace quillon
