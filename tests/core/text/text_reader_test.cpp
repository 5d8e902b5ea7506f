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

constexpr int kWidth = 300, kHeight = 64;

// The picture `copies` times over, one below the other: with more lines the
// reader shares them among workers, each with an engine of its own.
std::vector<uint8_t> TwoLinesTimes(int copies) {
  const ImageReadResult read = ReadImageFile(kTwoLines);
  EXPECT_EQ(read.picture.width, kWidth) << read.error;
  EXPECT_EQ(read.picture.height, kHeight);
  const size_t bytes = size_t{kWidth} * kHeight * 3;
  std::vector<uint8_t> rgb;
  if (read.picture.empty()) return rgb;
  for (int i = 0; i < copies; ++i) rgb.insert(rgb.end(), read.picture.data(), read.picture.data() + bytes);
  return rgb;
}

TEST(TextReaderTest, ReadsLightAndDarkLinesInBothLanguages) {
  TextReader reader;
  ASSERT_EQ(reader.Open(), std::nullopt);
  for (int copies : {1, 6}) {
    const std::vector<uint8_t> rgb = TwoLinesTimes(copies);
    ASSERT_FALSE(rgb.empty());
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(testing::Message() << copies << " copies, " << threads << " threads");
      ThreadPool pool(threads);
      ScopedThreadPool use(&pool);
      const std::vector<TextLine> lines = reader.Read(rgb.data(), kWidth, kHeight * copies);
      ASSERT_EQ(lines.size(), 2u * copies);
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, i % 2 ? "文件已保存" : "Saved 42 files to /tmp/out") << "line " << i;
        // Each line's words lie in its own half of its copy.
        const int top = static_cast<int>(i) * kHeight / 2;
        ASSERT_FALSE(lines[i].words.empty());
        for (const TextWord& w : lines[i].words) {
          EXPECT_FALSE(w.box.IsEmpty()) << w.text;
          EXPECT_TRUE(w.box.left >= 0 && w.box.top >= top && w.box.right <= kWidth &&
                      w.box.bottom <= top + kHeight / 2)
              << w.text << " in line " << i;
          EXPECT_EQ(lines[i].text.compare(w.offset, w.text.size(), w.text), 0) << w.text;
        }
      }
      ASSERT_GE(lines[0].words.size(), 2u);
      EXPECT_EQ(lines[0].words[1].text, "42");
      EXPECT_GE(lines[0].words[1].box.left, 50);
      EXPECT_LE(lines[0].words[1].box.right, 80);
    }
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
