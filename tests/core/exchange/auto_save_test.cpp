// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codecs/bmp_reader.h"
#include "codecs/png_codec.h"
#include "codecs/codec_errors.h"
#include "document/annotation_editor.h"
#include "document_fixture.h"
#include "exchange/auto_save_name.h"
#include "exchange/exchange_texts.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Saves pictures without a dialog and checks the files, the next automatic name and the messages.
// An automatic save takes the document's Filename, picks the format by its extension, writes, and
// moves the name on to the next number; a name given by the caller leaves the automatic one alone.
// Files already saved are then kept in step with the shown picture, at once or when a window's
// callback decides, until another picture is loaded. The tests read the files back from a
// temporary folder and compare pixels or raw bytes.
TEST(NextAutoSaveNameTest, AdvancesTheNumberBeforeTheExtension) {
  struct Case {
    const char* name;
    const char* next;
  };
  // Only the digits directly before the extension count, so the 2000 in a folder name is left
  // alone and leading zeros are lost: shot007 becomes shot8. The number made of nines is larger
  // than 64 bits can hold, so the step must not go through an ordinary integer.
  for (const Case& c : {
           Case{"/shots/snap1.bmp", "/shots/snap2.bmp"},
           Case{"snap9.bmp", "snap10.bmp"},
           Case{"shot.jpg", "shot1.jpg"},
           Case{"shot007.png", "shot8.png"},
           Case{"/2000/a.gif", "/2000/a1.gif"},
           Case{"/2000/.gif", "/2000/1.gif"},
           Case{"x.JPG", "x1.JPG"},
           Case{"0.bmp", "1.bmp"},
           Case{"a99999999999999999999999.bmp", "a100000000000000000000000.bmp"},
           Case{"gif", "1.gif"},  // shorter than a dot and an extension
           Case{"", "1."},
       })
    EXPECT_EQ(NextAutoSaveName(c.name), c.next) << c.name;
}

TEST(FormatCodecErrorTest, TextsAndTheFallbackFormat) {
  EXPECT_EQ(FormatCodecError(14), "Operation cancelled by callback");
  // A code without a text of its own shows its number, and the trailing space belongs to the
  // format.
  EXPECT_EQ(FormatCodecError(15), "错误 #15 ");
  EXPECT_EQ(FormatCodecError(26), "错误 #26 ");
  EXPECT_EQ(FormatCodecError(1), "错误: 内存溢出");
}

class AutoSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.Load(RandomPicture(13, 7, 3));
    fixture.doc->Filename = dir.File("snap1.bmp");
  }
  CQuillonCaptureDoc& doc() { return *fixture.doc; }
  // Declared before the fixture so that it is destroyed after it: the folder outlasts the document
  // that writes into it.
  TempDir dir;
  DocumentFixture fixture;
};

TEST_F(AutoSaveTest, WritesTheNamedFileAdvancesTheNameAndStoresItAtOnce) {
  // Loading the picture in SetUp may already have refreshed the view, so the save is measured
  // against this count.
  const int updates = fixture.view.updates;
  doc().AutoSave("");
  const RgbBuffer read = BmpFileToRgb(dir.File("snap1.bmp"));
  EXPECT_EQ(PixelsOf(read), fixture.Image());
  EXPECT_EQ(doc().Filename, dir.File("snap2.bmp"));
  EXPECT_EQ(fixture.profile.Find("Disk", "Filename"), dir.File("snap2.bmp"));
  EXPECT_EQ(fixture.view.updates, updates + 1);
  EXPECT_TRUE(fixture.messages.messages().empty());
}

TEST_F(AutoSaveTest, ANameSomethingHasIsPassedOverAndTheStoredNameFollowsTheOneUsed) {
  // Another program's capture, and a link the user left, under the next names.
  WriteBytes(dir.File("snap1.bmp"), {1, 2, 3});
  // The link's target does not exist. A check that follows links would take snap2.bmp for a free
  // name, and writing there would create elsewhere.bmp through the link.
  std::filesystem::create_symlink(dir.File("elsewhere.bmp"), dir.File("snap2.bmp"));
  EXPECT_TRUE(doc().AutoSave(""));
  EXPECT_EQ(doc().LastAutoSaveFile(), dir.File("snap3.bmp"));
  EXPECT_EQ(ReadBytes(dir.File("snap1.bmp")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere.bmp")));
  EXPECT_EQ(PixelsOf(BmpFileToRgb(dir.File("snap3.bmp"))), fixture.Image());
  // Names 1 and 2 were taken and 3 was used, so the next one is 4, not the 2 that stepping on from
  // the starting name would give.
  EXPECT_EQ(doc().Filename, dir.File("snap4.bmp"));
  EXPECT_EQ(fixture.profile.Find("Disk", "Filename"), dir.File("snap4.bmp"));
}

TEST_F(AutoSaveTest, AGivenNameIsWrittenAndTheAutomaticNameStays) {
  doc().AutoSave(dir.File("ddimage.bmp"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("ddimage.bmp")));
  EXPECT_EQ(doc().Filename, dir.File("snap1.bmp"));
  // Nothing at all is stored for a given name, not even the unchanged automatic one.
  EXPECT_FALSE(fixture.profile.Find("Disk", "Filename").has_value());
}

TEST_F(AutoSaveTest, AnUpperCaseExtensionWritesNothingStillAdvancesAndTellsOnce) {
  // Extensions are matched in lower case only. The three saves write nothing, yet move the name
  // from x to x1, x2 and x3, while the single message names the first file, x.JPG.
  doc().Filename = dir.File("x.JPG");
  doc().AutoSave("");
  doc().AutoSave("");
  doc().AutoSave("");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(doc().Filename, dir.File("x3.JPG"));
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0],
            std::string(exchange_texts::kAutoSaveUnknownExtension) + dir.File("x.JPG"));
  // Another unsupported name brings a second message, so the silence above does not last for good.
  doc().Filename = dir.File("other.tif");
  doc().AutoSave("");
  EXPECT_EQ(fixture.messages.messages().size(), 2u);
}

TEST_F(AutoSaveTest, AFailedWriteIsToldAndTheNameStillAdvances) {
  doc().Filename = dir.File("missing/snap4.bmp");
  doc().AutoSave("");
  // The message joins the codec's text, the path and the system's reason. The name moves on to 5
  // even though nothing was written.
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0], FormatCodecError(kCodecOpenFailed) + "\n" +
                                                dir.File("missing/snap4.bmp") +
                                                ": No such file or directory");
  EXPECT_EQ(doc().Filename, dir.File("missing/snap5.bmp"));
}

// Draws a solid redaction over the box from (x0, y0) to (x1, y1) as the user
// does with the tool: press, drag, release.
void Redact(CQuillonCaptureDoc& doc, CDocumentObserver& view, int x0, int y0, int x1, int y1) {
  AnnotationEditor editor(doc, &view);
  editor.SetTool(AnnotationTool::kRedact);
  editor.Press(x0, y0);
  editor.Move(x1, y1);
  // A whole press, drag and release counts as one change: two of these calls raise the number of
  // rewrite requests by 2 in the debounce test.
  editor.Release(x1, y1);
}

TEST_F(AutoSaveTest, TheSavedFilesFollowEveryFinishedChangeOfTheShownPicture) {
  // PNG here and BMP for the dragged file both keep pixels exactly, so the files can be compared
  // with the shown picture byte for byte.
  doc().Filename = dir.File("snap1.png");
  const std::vector<uint8_t> captured = fixture.Image();
  ASSERT_TRUE(doc().AutoSave(""));
  const std::string saved = doc().LastAutoSaveFile();
  const std::string dragged = dir.File("ddimage0.bmp");
  ASSERT_TRUE(doc().AutoSave(dragged));
  // The dragged file is added to the followed ones by this call; the automatic file is followed
  // without one.
  doc().FollowSavedFile(dragged);
  auto bothShow = [&](const std::vector<uint8_t>& shown) {
    return PixelsOf(PngFileToRgb(saved)) == shown && PixelsOf(BmpFileToRgb(dragged)) == shown;
  };
  ASSERT_TRUE(bothShow(captured));

  Redact(doc(), fixture.view, 2, 1, 11, 6);
  // Guards the checks below: if the redaction changed nothing, a file that was not rewritten would
  // pass as well.
  ASSERT_NE(fixture.Image(), captured);
  EXPECT_TRUE(bothShow(fixture.Image()));
  ASSERT_TRUE(doc().UndoAnnotation(&fixture.view));
  EXPECT_TRUE(bothShow(captured));
  ASSERT_TRUE(doc().RedoAnnotation(&fixture.view));
  doc().Border = 1;
  doc().ApplyEffects(nullptr);
  EXPECT_TRUE(bothShow(fixture.Image()));
  // One automatic save moved the name from 1 to 2, and the rewrites since then have not moved it
  // again.
  EXPECT_EQ(doc().Filename, dir.File("snap2.png"));
  EXPECT_TRUE(fixture.messages.messages().empty());

  // A file taken away stays away.
  std::filesystem::remove(dragged);
  doc().Border = 0;
  doc().ApplyEffects(nullptr);
  EXPECT_EQ(PixelsOf(PngFileToRgb(saved)), fixture.Image());
  EXPECT_FALSE(std::filesystem::exists(dragged));

  // A new picture: the old file keeps what it showed last and follows no more.
  const std::vector<uint8_t> last = ReadBytes(saved);
  fixture.Load(RandomPicture(13, 7, 4));
  Redact(doc(), fixture.view, 0, 0, 5, 5);
  EXPECT_EQ(ReadBytes(saved), last);
}

TEST(AutoSaveFollowingTest, TheWindowsDebounceDecidesWhenTheFilesAreWritten) {
  TempDir dir;
  // Declared before the fixture because the callback holds a reference to it.
  int asked = 0;
  // With this callback the document only asks for a rewrite. Without one, as in the tests above,
  // the files are up to date as soon as the change is finished.
  DocumentFixture fixture(dir.path(), false, [&] { ++asked; });
  fixture.Load(RandomPicture(13, 7, 3));
  CQuillonCaptureDoc& doc = *fixture.doc;
  doc.Filename = dir.File("snap1.bmp");
  ASSERT_TRUE(doc.AutoSave(""));
  const std::string saved = doc.LastAutoSaveFile();
  const std::vector<uint8_t> captured = ReadBytes(saved);
  EXPECT_EQ(asked, 0);
  Redact(doc, fixture.view, 2, 1, 11, 6);
  Redact(doc, fixture.view, 0, 0, 3, 3);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(ReadBytes(saved), captured);  // not yet
  // Does the writing that the callback asked for; one call covers both redactions.
  doc.RewriteSavedFiles();
  EXPECT_EQ(PixelsOf(BmpFileToRgb(saved)), fixture.Image());
  // Still stale when the next capture comes: written before it takes over.
  Redact(doc, fixture.view, 5, 2, 9, 6);
  const std::vector<uint8_t> redacted = fixture.Image();
  // Loading has to write the pending redaction first, because afterwards the picture it belongs to
  // is gone.
  fixture.Load(RandomPicture(13, 7, 5));
  EXPECT_EQ(PixelsOf(BmpFileToRgb(saved)), redacted);
}

TEST(AutoSaveWithoutPictureTest, WritesNothingAndKeepsTheName) {
  TempDir dir;
  DocumentFixture fixture;
  fixture.doc->Filename = dir.File("snap1.bmp");
  fixture.doc->AutoSave("");
  // Unlike a failed write, a save with no picture does not use up a number.
  EXPECT_EQ(fixture.doc->Filename, dir.File("snap1.bmp"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace quillon::test
