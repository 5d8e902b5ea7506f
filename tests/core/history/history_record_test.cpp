// SPDX-License-Identifier: MIT
#include "history/history_record.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon::test {
namespace {

// Checks the text form of a history record: a header line with a version, then one key per line,
// each line ended by a newline. Records that are formatted must parse back equal, and texts that
// depart from the form must be refused as a whole instead of being read in part. Titles come from
// outside, so a separate cleaning step is tested that turns them into one line of valid UTF-8
// within the length limit.
std::optional<HistoryRecord> Parse(const std::string& text) {
  // Passing the size explicitly lets a zero byte inside the text reach the parser instead of
  // ending it.
  return ParseHistoryRecord({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(HistoryRecordTest, ReadsBackWhatItWrites) {
  // The second record has an empty mode and title. A title line with nothing after it is refused
  // below, so the formatter cannot write one for it. The third has negative coordinates, as on a
  // screen left of the main one: from -1920 to 0 is 1920 wide, from -5 to 1075 is 1080 high.
  const HistoryRecord records[] = {
      {1767193200123, "region", Rect{10, 20, 310, 220}, 300, 200, "终端 — bash"},
      {0, "", Rect{}, 1, 1, ""},
      {1, "window", Rect{-1920, -5, 0, 1075}, 1920, 1080, "a \"quoted\" title \\ here"},
  };
  for (const HistoryRecord& r : records) {
    std::optional<HistoryRecord> back = Parse(FormatHistoryRecord(r));
    ASSERT_TRUE(back) << FormatHistoryRecord(r);
    EXPECT_EQ(*back, r);
  }
}

TEST(HistoryRecordTest, RefusesWhatIsNotARecord) {
  const std::string good = "quillon-history 1\ntime 5\nsize 3 4\n";
  // Time and size alone make a valid record. Proving that first means the bad texts built on it
  // fail for their one change.
  ASSERT_TRUE(Parse(good));
  const char* bad[] = {
      "",
      "quillon-history 1\n",                                       // no time, no size
      "quillon-history 2\ntime 5\nsize 3 4\n",                     // another version
      "quillon-history 1\ntime 5\nsize 3 4",                       // no final newline
      "quillon-history 1\ntime 5\ntime 6\nsize 3 4\n",             // a key twice
      "quillon-history 1\ntime 5\nsize 3 4\ncolour red\n",         // an unknown key
      "quillon-history 1\ntime -5\nsize 3 4\n",                    // before 1970
      "quillon-history 1\ntime 5\nsize 0 4\n",                     // no pixels
      "quillon-history 1\ntime 5\nsize 3 4 5\n",                   // too many numbers
      "quillon-history 1\ntime 5\nsize 3 99999999\n",              // not a picture's size
      "quillon-history 1\ntime 99999999999999999999\nsize 3 4\n",  // past int64
      "quillon-history 1\ntime 5x\nsize 3 4\n",
      "quillon-history 1\ntime +5\nsize 3 4\n",
      "quillon-history 1\ntime 5\nsize 3  4\n",                     // two blanks
      "quillon-history 1\ntime 5\nsize 3 4\nmode Region\n",         // not a mode name
      "quillon-history 1\ntime 5\nsize 3 4\ntitle a\tb\n",          // a control character
      "quillon-history 1\ntime 5\nsize 3 4\ntitle \xff\xfe\n",      // not UTF-8
      "quillon-history 1\ntime 5\nsize 3 4\ntitle \xc0\xaf\n",      // an overlong form
      "quillon-history 1\ntime 5\nsize 3 4\ntitle \xed\xa0\x80\n",  // a surrogate
      "quillon-history 1\ntime 5\nsize 3 4\ntitle \n",              // an empty title
      "quillon-history 1\ntime 5\nsize 3 4\nrect 1 2 3\n",
      "quillon-history 1\r\ntime 5\nsize 3 4\n",
      "quillon-history 1\ntime 5\nsize 3 4\n\n",  // an empty line
  };
  for (const char* text : bad) EXPECT_FALSE(Parse(text)) << text;
  // The title alone fills the whole record limit, so the text with its header is too long.
  EXPECT_FALSE(Parse(good + "title " + std::string(kMaxHistoryRecordBytes, 'a') + "\n"));
  std::string nul = good + "title a b\n";
  // Counting back from the end are the newline, b and then the blank, which becomes a zero byte.
  // It is tested apart because a zero would end the plain strings in the list above.
  nul[nul.size() - 3] = '\0';
  EXPECT_FALSE(Parse(nul));
}

TEST(HistoryRecordTest, CleansTitlesToOneLineOfWholeCharacters) {
  // A control character becomes one blank, so a trailing return and tab leave two. Invalid or
  // incomplete bytes are dropped. In the last case one byte is left for a character of three, so
  // it is dropped whole and not split.
  const struct {
    std::string title;
    std::string clean;
  } cases[] = {
      {"plain", "plain"},
      {"two\nlines\r\t", "two lines  "},
      {"bad \xff byte", "bad  byte"},
      {"cut \xe4\xbd", "cut "},
      {std::string(kMaxHistoryTitleBytes - 1, 'a') + "你",
       std::string(kMaxHistoryTitleBytes - 1, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanHistoryTitle(c.title), c.clean) << c.title;
}

}  // namespace
}  // namespace quillon::test
