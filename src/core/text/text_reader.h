// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <cstddef>
#include <cstdint>
#include "platform/rect.h"

namespace tesseract {
class TessBaseAPI;
}

namespace quillon {

// A word as read, with its box in picture pixels.
struct TextWord {
  Rect box;
  std::string text;   // UTF-8
  size_t offset = 0;  // where the word starts in its line's text (bytes)
};

// A line as read: its words, and its text with a space between words except
// between two Chinese characters (which are written without).
struct TextLine {
  Rect box;
  std::string text;
  std::vector<TextWord> words;
};

// Reads English and Simplified Chinese text in pictures with the tesseract
// engine. The picture is cut into lines first (text_strips.h); each line is
// prepared (inverted when light on dark, enlarged to the height the engine
// reads best) and read on the calling thread's pool. A line is read in English
// first and, unless the engine is sure of it, in Chinese too, and the surer
// reading is kept: one engine for both languages reads a Chinese line as Latin
// nonsense more often, and takes as long as the two. An engine takes longer to
// start than a line takes to read, so the strips are shared among only as many
// workers as they keep busy, each starting one language's engine as soon as the
// lines are cut (reading_schedule.h). One reader may be used by several threads
// at once; each thread at work leases its own engines.
class TextReader {
 public:
  // The engine's names of the languages read, the first tried first.
  static constexpr const char* kLanguages[] = {"eng", "chi_sim"};
  static constexpr size_t kLanguageCount = 2;

  TextReader();
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Checks the language data: nothing when it is there, else why nothing can
  // be read, naming the languages whose data is missing.
  std::optional<std::string> Open();

  // The lines of text in a width x height picture (R, G, B rows without
  // padding), in reading order. Open must have succeeded.
  std::vector<TextLine> Read(const uint8_t* rgb, int width, int height);

 private:
  class Lease;
  static std::unique_ptr<tesseract::TessBaseAPI> MakeEngine(const char* language);

  std::mutex m_mutex;
  std::vector<std::unique_ptr<tesseract::TessBaseAPI>> m_idle[kLanguageCount];
};

// What the user is told when the language data is missing.
inline constexpr const char* kNoLanguageDataText =
    "缺少文字识别的语言数据，无法读取图片中的文字（请安装 tesseract-ocr-eng 和 "
    "tesseract-ocr-chi-sim）";

// A reading the engine gives at least this mean confidence (0 to 100), with no
// word below the second figure, is kept without trying the other language:
// lines read right score 80 and more, another script's characters read as
// Latin 15 to 45 (a Chinese word among English ones alone is less sure).
inline constexpr int kSureConfidence = 75;
inline constexpr float kSureWordConfidence = 50;

// The height, in pixels, a line is enlarged to before it is read: screenshots'
// 12 to 18 pixel faces are read nearly without fault from about this height.
inline constexpr int kReadLineHeight = 40;
inline constexpr int kMaxReadScale = 4;
// The scale for a line `height` pixels high.
int ReadScaleFor(int height);

// Joins words into a line's text, noting where each word starts: a space
// between words, none between two Chinese characters or punctuation marks.
std::string JoinWords(std::vector<TextWord>& words);

}  // namespace quillon
