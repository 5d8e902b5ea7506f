// SPDX-License-Identifier: MIT
#include "text/text_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "codecs/parallel_bands.h"
#include "exchange/image_reader.h"
#include "platform/thread_pool.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// A 300 x 64 picture: an English line at 14 px, dark on light, over a Chinese
// line at 15 px, light on dark (drawn with DejaVu Sans and WenQuanYi Micro Hei).
const char* const kTwoLines = QUILLON_TEXT_FIXTURES "/two_lines.png";

// Reads the picture on a pool of `threads` with the engines the system has.
std::vector<TextLine> ReadTwoLines(TextReader& reader, unsigned threads) {
  const ImageReadResult read = ReadImageFile(kTwoLines);
  EXPECT_FALSE(read.picture.empty()) << read.error;
  ThreadPool pool(threads);
  ScopedThreadPool use(&pool);
  return reader.Read(read.picture.data(), read.picture.width, read.picture.height);
}

TEST(TextReaderTest, ReadsLightAndDarkLinesInBothLanguages) {
  TextReader reader;
  ASSERT_EQ(reader.Open(), std::nullopt);
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    const std::vector<TextLine> lines = ReadTwoLines(reader, threads);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Saved 42 files to /tmp/out");
    EXPECT_EQ(lines[1].text, "文件已保存");
    const Rect halves[] = {{0, 0, 300, 32}, {0, 32, 300, 64}};
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_FALSE(lines[i].words.empty());
      for (const TextWord& w : lines[i].words) {
        EXPECT_FALSE(w.box.IsEmpty()) << w.text;
        EXPECT_TRUE(w.box.left >= halves[i].left && w.box.top >= halves[i].top &&
                    w.box.right <= halves[i].right && w.box.bottom <= halves[i].bottom)
            << w.text;
        EXPECT_EQ(lines[i].text.compare(w.offset, w.text.size(), w.text), 0) << w.text;
      }
    }
    EXPECT_EQ(lines[0].words[1].text, "42");
    EXPECT_GE(lines[0].words[1].box.left, 50);
    EXPECT_LE(lines[0].words[1].box.right, 80);
  }
}

TEST(TextReaderTest, SaysWhichLanguagesAreMissing) {
  const test::TempDir empty;
  const char* before = std::getenv("TESSDATA_PREFIX");
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TESSDATA_PREFIX", empty.path().c_str(), 1);
  TextReader reader;
  const std::optional<std::string> failure = reader.Open();
  if (kept)
    setenv("TESSDATA_PREFIX", kept->c_str(), 1);
  else
    unsetenv("TESSDATA_PREFIX");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, std::string("eng, chi_sim: ") + kNoLanguageDataText);
}

}  // namespace
}  // namespace quillon
