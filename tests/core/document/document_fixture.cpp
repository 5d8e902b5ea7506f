// SPDX-License-Identifier: MIT
#include "document_fixture.h"

#include <algorithm>
#include <cstring>

namespace quillon::test {

// Gives the document tests predictable text and a document wired to recording fakes. The
// rasterizer wraps text into fixed cells and inks a block for each character, so expected columns
// can be computed by hand. The fixture hands pointers to its own members to the document, Load
// runs a picture through the pipeline, and Image copies out the result for comparison.
TextPicture FakeTextRasterizer::RenderText(const std::string& text, const TextFont& font, int width,
                                           TextAlign align) {
  // Recorded before the size check, so refused calls are counted too.
  ++calls;
  lastFont = font;
  lastWidth = width;
  // An empty picture is how a failure is reported.
  if (width <= 0 || font.pixelHeight <= 0) return {};
  // At least one character a line, even when the width is less than a cell. A width of 195 gives
  // 32.
  const int perLine = std::max(1, width / kCell);
  std::vector<std::string> lines;
  std::string line;
  // Goes one step past the end and treats it as a newline, which flushes the last line; empty text
  // therefore still makes one line.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    // The line is full and c doesn't fit. With 5 a line, "ab cde" reaches "ab cd" before the e:
    // "ab" is put out and "cd" carried over to become "cde".
    if (static_cast<int>(line.size()) == perLine) {
      const size_t space = line.rfind(' ');
      // If c is itself a space, the line ends on a whole word and goes out as it is; the space is
      // dropped below.
      if (space != std::string::npos && c != ' ') {
        lines.push_back(line.substr(0, space));
        line = line.substr(space + 1);
      } else {
        lines.push_back(line);
        line.clear();
      }
      if (c == ' ') continue;
    }
    line += c;
  }
  TextPicture picture;
  picture.width = width;
  picture.height = static_cast<int>(lines.size()) * font.pixelHeight;
  picture.ink.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  for (size_t l = 0; l < lines.size(); ++l) {
    const int used = static_cast<int>(lines[l].size()) * kCell;
    const int offset = align == TextAlign::kRight    ? width - used
                       : align == TextAlign::kCenter ? (width - used) / 2
                                                     : 0;
    for (size_t i = 0; i < lines[l].size(); ++i) {
      if (lines[l][i] == ' ') continue;
      // The first and last rows of a line stay blank, so 11 rows carry ink in rows 1 to 9.
      for (int y = 1; y < font.pixelHeight - 1; ++y)
        for (int x = 0; x < kInk; ++x) {
          const int px = offset + static_cast<int>(i) * kCell + x;
          // Matters when the width is less than a cell: a right-aligned character in 5 columns
          // starts at -1.
          if (px >= 0 && px < width)
            picture.ink[(l * font.pixelHeight + y) * static_cast<size_t>(width) + px] = 1;
        }
    }
  }
  return picture;
}

DocumentFixture::DocumentFixture(const std::string& folder, bool singleRun,
                                 std::function<void()> savedFilesStale) {
  DocumentServices services;
  services.savedFilesStale = std::move(savedFilesStale);
  // The document keeps using these members, and it is declared after them in the fixture, so it is
  // destroyed first and can still write its settings.
  services.profile = &profile;
  services.messages = &messages;
  services.clipboard = &clipboard;
  services.waitCursor = &waitCursor;
  services.textRasterizer = &text;
  services.autoSaveFolder = services.userFolder = folder;
  services.singleRun = singleRun;
  doc = std::make_unique<CQuillonCaptureDoc>(services);
  // Registered before any load, so the updates a load causes are counted as well.
  doc->AddObserver(&view);
}

void DocumentFixture::Load(const RgbBuffer& picture) {
  // The document takes over the buffer it is given, so the caller's picture is copied and stays
  // usable for comparison.
  doc->ReplaceSource(CopyOf(picture));
  doc->ApplyEffects(nullptr);
}

std::vector<uint8_t> DocumentFixture::Image() const {
  if (!doc->m_pImage) return {};
  // The shown size, with any shadow margin and caption band included.
  const size_t bytes = static_cast<size_t>(doc->m_nWidth) * doc->m_nHeight * 3;
  return std::vector<uint8_t>(doc->m_pImage.get(), doc->m_pImage.get() + bytes);
}

RgbBuffer CopyOf(const RgbBuffer& picture) {
  RgbBuffer copy = RgbBuffer::Allocate(picture.width, picture.height);
  std::memcpy(copy.data(), picture.data(), picture.size());
  return copy;
}

}  // namespace quillon::test
