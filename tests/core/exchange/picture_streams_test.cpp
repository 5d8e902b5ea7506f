// SPDX-License-Identifier: MIT
// Pictures through standard input and output: read as their files are, and
// nothing on the stream unless the whole picture was written.
#include "exchange/picture_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "codecs/file_handle.h"
#include "codecs/png_codec.h"
#include "exchange/exchange_texts.h"
#include "platform/recording_user_messages.h"
#include "support/file_size_limit.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::CorpusEntries;
using test::CorpusPath;
using test::PixelsOf;

// Tests picture input and output over C streams instead of named files. On the reading side the
// leading bytes choose the reader, and a corpus file read through a stream must give the size and
// pixels that ReadImageFile gives for its path. On the writing side a shared fixture supplies a
// temporary stream, a message recorder and a scratch directory, and the output name "-" selects
// the stream while another name selects a file. A failed export must leave the stream empty, and a
// terminal is refused as the target for "-".
TEST(PictureStreams, TellsTheReaderByTheFirstBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* extension;
  };
  // A PNG needs its full eight-byte signature, so the seven-byte prefix gives no extension. The
  // TIFF number follows the byte order mark: 42 is stored as 42, 0 after II and as 0, 42 after MM.
  // Only 42 and 43 count, so 44 is refused, just as PCX version 9 is while 5 passes.
  const Case cases[] = {
      {{'B', 'M', 0x36, 0}, ".bmp"},
      {{0xFF, 0xD8, 0xFF, 0xE0}, ".jpg"},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ".png"},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, ""},  // cut short
      {{'G', 'I', 'F', '8', '9', 'a'}, ".gif"},
      {{'I', 'I', 42, 0}, ".tif"},
      {{'M', 'M', 0, 42}, ".tif"},
      {{'I', 'I', 43, 0}, ".tif"},  // BigTIFF
      {{'M', 'M', 0, 43}, ".tif"},
      {{'I', 'I', 44, 0}, ""},
      {{0x0A, 5, 1, 8}, ".pcx"},
      {{0x0A, 9, 1, 8}, ""},
      {{'h', 'e', 'l', 'l', 'o'}, ""},
      {{}, ""},
  };
  // The last case passes a size of 0 with a data pointer that may be null, so the length has to be
  // checked before a byte is read.
  for (const Case& c : cases)
    EXPECT_EQ(PictureExtensionOf(c.bytes.data(), c.bytes.size()), c.extension)
        << testing::PrintToString(c.bytes);
}

TEST(PictureStreams, AStreamReadsAsTheFileOfTheSameBytes) {
  // Counts the files that reach the comparison, since the two skips below could otherwise let the
  // test pass without comparing anything.
  int compared = 0;
  for (const char* format : {"bmp", "jpeg", "png", "gif", "tiff", "pcx"}) {
    for (const test::CorpusEntry& entry : CorpusEntries(format)) {
      if (entry.status == "invalid") continue;  // questionable ones too: BigTIFF
      const std::string path = CorpusPath(entry.path);
      const ImageReadResult file = ReadImageFile(path);
      if (file.picture.empty()) continue;  // what the readers refuse is tested with them
      // Opens the same path again, so a difference can only come from reading by stream and not
      // from the bytes.
      FileHandle stream = OpenFile(path, "rb");
      ASSERT_TRUE(stream);
      const ImageReadResult piped = ReadImageStream(stream.get());
      ASSERT_EQ(piped.error, "") << entry.path;
      EXPECT_EQ(piped.picture.width, file.picture.width) << entry.path;
      EXPECT_EQ(piped.picture.height, file.picture.height) << entry.path;
      EXPECT_EQ(PixelsOf(piped.picture), PixelsOf(file.picture)) << entry.path;
      ++compared;
    }
  }
  // Fails when the corpus is missing or mostly skipped, even if no single comparison went wrong.
  EXPECT_GT(compared, 100);
}

// /dev/zero has no end, so a reader that collected the whole stream before judging its type would
// hang here instead of returning an error.
TEST(PictureStreams, AnEndlessStreamOfNoPictureStopsAtItsFirstBytes) {
  FileHandle zeros = OpenFile("/dev/zero", "rb");
  ASSERT_TRUE(zeros);
  const ImageReadResult read = ReadImageStream(zeros.get());
  EXPECT_TRUE(read.picture.empty());
  EXPECT_EQ(read.error, std::string(exchange_texts::kLoadError) + "\n" +
                            exchange_texts::kUnknownPictureStream);
}

class StreamOutputTest : public ::testing::Test {
 protected:
  // Runs before each test and is also called by hand inside a loop: reset closes the previous
  // temporary file and starts an empty one.
  void SetUp() override { out.reset(std::tmpfile()); }
  // Flushing and rewinding are required between writing and reading the same stream. The read
  // starts at the first byte and leaves the position at the end.
  std::vector<uint8_t> Written() {
    std::fflush(out.get());
    std::rewind(out.get());
    std::vector<uint8_t> bytes;
    // The int keeps EOF apart from a 0xFF byte, which a char could confuse with it.
    for (int c; (c = std::fgetc(out.get())) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
  }
  FileHandle out;
  RecordingUserMessages messages;
  test::TempDir dir;
};

TEST_F(StreamOutputTest, WritesTheBytesTheFileWouldHold) {
  // Rows of 13 pixels take 39 bytes, which is no multiple of four, so formats that pad their rows
  // have padding to get right.
  const RgbBuffer picture = test::RandomPicture(13, 7, 5);
  // Relies on the export choices being consecutive numbers from kExportJpeg to kExportGif.
  for (int choice = kExportJpeg; choice <= kExportGif; ++choice) {
    // Without a fresh stream, Written would also return the formats exported in earlier rounds.
    SetUp();
    ASSERT_EQ(ExportPictureOutput("-", out.get(), choice, picture.data(), 13, 7, 80, messages),
              ExportOutcome::kWritten);
    const std::string file = dir.File("x" + std::to_string(choice));
    // The stream is passed here too but must stay untouched. It is read only after this call, so
    // stray bytes would break the byte comparison below.
    ASSERT_EQ(ExportPictureOutput(file, out.get(), choice, picture.data(), 13, 7, 80, messages),
              ExportOutcome::kWritten);
    std::vector<uint8_t> streamed = Written();
    std::vector<uint8_t> stored = test::ReadBytes(file);
    if (choice == kExportPng24 || choice == kExportPng8) {
      // The time chunk holds the second of writing; the pixels must match.
      test::WriteBytes(file + ".png", streamed);
      EXPECT_EQ(PixelsOf(PngFileToRgb(file + ".png")), PixelsOf(PngFileToRgb(file))) << choice;
    } else {
      EXPECT_EQ(streamed, stored) << choice;
    }
  }
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(StreamOutputTest, AFailedWritePutsNothingOnTheStream) {
  const RgbBuffer picture = test::RandomPicture(30, 30, 1);
  ExportOutcome outcome;
  {
    // The pixels alone take 30 * 30 * 3 = 2700 bytes, far over 256. The inner block confines the
    // limit to the export, so the checks run without it.
    const test::FileSizeLimit full(256);  // the scratch copy cannot hold the picture
    outcome = ExportPictureToStream(out.get(), kExportBmp24, picture.data(), 30, 30, 80, messages);
  }
  EXPECT_EQ(outcome, ExportOutcome::kWriteFailed);
  ASSERT_EQ(messages.messages().size(), 1u);
  // This is the system's text for EFBIG, so the message has to carry the cause and not just say
  // that writing failed.
  EXPECT_NE(messages.messages()[0].find("File too large"), std::string::npos);
  EXPECT_TRUE(Written().empty());
}

TEST(PictureStreams, RefusesToWriteAPictureToATerminal) {
  // A pseudo-terminal gives a real terminal device without needing one on the test machine.
  // O_NOCTTY keeps it from becoming the controlling terminal, and grantpt and unlockpt must
  // succeed before its other side can be opened.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  FileHandle terminal = OpenFile(ptsname(master), "w");
  ASSERT_TRUE(terminal);
  FileHandle file(std::tmpfile());
  // Both conditions are needed for a refusal: the name "-" and a stream that is a terminal. A
  // temporary file is accepted, and with a named file the stream does not matter.
  EXPECT_TRUE(UnusableOutput("-", terminal.get()));
  EXPECT_FALSE(UnusableOutput("-", file.get()));
  EXPECT_FALSE(UnusableOutput("x.png", terminal.get()));
  terminal.reset();
  // The master is a plain descriptor that no FileHandle owns, so it is closed by hand.
  close(master);
}

}  // namespace
}  // namespace quillon
