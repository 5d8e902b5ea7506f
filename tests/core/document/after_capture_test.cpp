// SPDX-License-Identifier: MIT
#include "document/after_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "codecs/bmp_reader.h"
#include "codecs/png_codec.h"
#include "document_fixture.h"
#include "exchange/export_image.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

using File = CaptureDelivery::File;

// One row of the table: the settings and the request given to FinishCapture, followed by what must
// be true afterwards. The rows are filled in by position, so a new member needs its value at the
// same place in each of them.
struct DeliveryCase {
  const char* what;
  File file;
  const char* name;  // relative to the test's folder; "-" for the stream
  int exportChoice;
  bool disk;             // "Disk": automatic save
  bool clipboard;        // "Send"/"Clipboard"
  bool view;             // the window's view is given
  bool afterFile;        // --clipboard
  bool finished;         // what FinishCapture returns
  const char* written;   // the file written (BMP or PNG by its extension), or "" for none
  // Moves from snap1 to snap2 when the automatic name was used. A given name, an export or a
  // failed write leaves it alone.
  const char* nextName;  // the automatic-save name afterwards
  size_t clipboardCopies;
};

constexpr DeliveryCase kCases[] = {
    {"the window saves and copies by its settings", File::kBySettings, "", 0, true, true, true,
     false, true, "snap1.bmp", "snap2.bmp", 1},
    {"the window without automatic save only copies", File::kBySettings, "", 0, false, true, true,
     false, true, "", "snap1.bmp", 1},
    {"no view, no copy by the settings", File::kBySettings, "", 0, true, true, false, false, true,
     "snap1.bmp", "snap2.bmp", 0},
    {"an unread screen saves nothing", File::kNone, "", 0, true, false, true, false, true, "",
     "snap1.bmp", 0},
    {"the subcommand saves whatever Disk says", File::kAutoSave, "", 0, false, true, false, false,
     true, "snap1.bmp", "snap2.bmp", 0},
    {"a given name is written, the automatic name stays", File::kAutoSave, "given.png", 0, false,
     false, false, false, true, "given.png", "snap1.bmp", 0},
    {"an export takes its format, not the extension", File::kExport, "out.dat", kExportPng24, false,
     false, false, false, true, "out.dat", "snap1.bmp", 0},
    {"--clipboard copies once the file is written", File::kAutoSave, "", 0, false, false, false,
     true, true, "snap1.bmp", "snap2.bmp", 1},
    {"a failed write is no capture and copies nothing", File::kAutoSave, "missing/given.bmp", 0,
     false, false, false, true, false, "", "snap1.bmp", 0},
};

TEST(FinishCaptureTest, RunsThePipelineThenTheClipboardAndTheFileAsAsked) {
  for (const DeliveryCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new folder and document for each case, so that the file count and the automatic name start
    // afresh.
    TempDir dir;
    DocumentFixture fixture;
    CQuillonCaptureDoc& doc = *fixture.doc;
    doc.Filename = dir.File("snap1.bmp");
    doc.Disk = c.disk;
    doc.Clipboard = c.clipboard;
    // A new capture: the source only, the pipeline not run yet.
    doc.ReplaceSource(RandomPicture(11, 7, 5));
    ASSERT_FALSE(doc.HasImage());

    CaptureDelivery delivery;
    delivery.file = c.file;
    // An empty name has to stay empty to select the automatic one. Passed through dir.File it
    // could become a path.
    delivery.name = *c.name ? dir.File(c.name) : "";
    delivery.exportChoice = c.exportChoice;
    delivery.view = c.view ? &fixture.view : nullptr;
    delivery.clipboardAfterFile = c.afterFile;
    EXPECT_EQ(FinishCapture(doc, delivery), c.finished);

    // Required in every case, also when no file is asked for or the write fails, because the
    // pipeline's result does not depend on the delivery.
    ASSERT_TRUE(doc.HasImage());
    const std::string written = *c.written ? dir.File(c.written) : "";
    if (!written.empty()) {
      // The export case writes PNG data to out.dat, so the extension alone would pick the wrong
      // reader.
      const bool png = written.ends_with(".png") || c.exportChoice == kExportPng24;
      const RgbBuffer read = png ? PngFileToRgb(written) : BmpFileToRgb(written);
      EXPECT_EQ(PixelsOf(read), fixture.Image());  // the pipeline's picture
    }
    size_t files = 0;
    // Counts regular files in subfolders too, so a stray file fails the case even if the expected
    // one is correct.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
      files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, written.empty() ? 0u : 1u);
    EXPECT_EQ(doc.Filename, dir.File(c.nextName));
    EXPECT_EQ(fixture.clipboard.images.size(), c.clipboardCopies);
  }
}

TEST(FinishCaptureTest, AnExportToTheStreamWritesThePictureThere) {
  DocumentFixture fixture;
  fixture.doc->ReplaceSource(RandomPicture(9, 4, 2));
  // The deleter closes the temporary file on each way out of the test, and tmpfile's file is
  // removed when it is closed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(stream);
  CaptureDelivery delivery;
  delivery.file = File::kExport;
  // The name "-" sends the export to standardOutput, which the test points at its own stream so
  // that it can read the bytes back.
  delivery.name = "-";
  delivery.exportChoice = kExportBmp24;
  delivery.standardOutput = stream.get();
  ASSERT_TRUE(FinishCapture(*fixture.doc, delivery));
  char magic[2] = {};
  // C requires repositioning between writing to a stream and reading from it, and the check needs
  // the first bytes.
  std::rewind(stream.get());
  ASSERT_EQ(std::fread(magic, 1, 2, stream.get()), 2u);
  // BMP files begin with the letters BM.
  EXPECT_EQ(std::string(magic, 2), "BM");
}

// ReplaceSource is not called, so there is nothing for the pipeline to work on. Both an automatic
// save and a copy are requested, and neither may happen.
TEST(FinishCaptureTest, NothingCapturedIsNoPictureAndNoFile) {
  TempDir dir;
  DocumentFixture fixture;
  fixture.doc->Filename = dir.File("snap1.bmp");
  CaptureDelivery delivery;
  delivery.file = File::kAutoSave;
  delivery.clipboardAfterFile = true;
  EXPECT_FALSE(FinishCapture(*fixture.doc, delivery));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(fixture.clipboard.images.empty());
}

}  // namespace
}  // namespace quillon::test
