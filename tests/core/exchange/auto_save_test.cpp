// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codecs/bmp_reader.h"
#include "codecs/codec_errors.h"
#include "document_fixture.h"
#include "exchange/auto_save_name.h"
#include "exchange/exchange_texts.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

TEST(NextAutoSaveNameTest, AdvancesTheNumberBeforeTheExtension) {
  struct Case {
    const char* name;
    const char* next;
  };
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
  TempDir dir;
  DocumentFixture fixture;
};

TEST_F(AutoSaveTest, WritesTheNamedFileAdvancesTheNameAndStoresItAtOnce) {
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
  std::filesystem::create_symlink(dir.File("elsewhere.bmp"), dir.File("snap2.bmp"));
  EXPECT_EQ(doc().AutoSave(""), dir.File("snap3.bmp"));
  EXPECT_EQ(ReadBytes(dir.File("snap1.bmp")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere.bmp")));
  EXPECT_EQ(PixelsOf(BmpFileToRgb(dir.File("snap3.bmp"))), fixture.Image());
  EXPECT_EQ(doc().Filename, dir.File("snap4.bmp"));
  EXPECT_EQ(fixture.profile.Find("Disk", "Filename"), dir.File("snap4.bmp"));
}

TEST_F(AutoSaveTest, AGivenNameIsWrittenAndTheAutomaticNameStays) {
  doc().AutoSave(dir.File("ddimage.bmp"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("ddimage.bmp")));
  EXPECT_EQ(doc().Filename, dir.File("snap1.bmp"));
  EXPECT_FALSE(fixture.profile.Find("Disk", "Filename").has_value());
}

TEST_F(AutoSaveTest, AnUpperCaseExtensionWritesNothingStillAdvancesAndTellsOnce) {
  doc().Filename = dir.File("x.JPG");
  doc().AutoSave("");
  doc().AutoSave("");
  doc().AutoSave("");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(doc().Filename, dir.File("x3.JPG"));
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0],
            std::string(exchange_texts::kAutoSaveUnknownExtension) + dir.File("x.JPG"));
  doc().Filename = dir.File("other.tif");
  doc().AutoSave("");
  EXPECT_EQ(fixture.messages.messages().size(), 2u);
}

TEST_F(AutoSaveTest, AFailedWriteIsToldAndTheNameStillAdvances) {
  doc().Filename = dir.File("missing/snap4.bmp");
  doc().AutoSave("");
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0], FormatCodecError(kCodecOpenFailed) + "\n" +
                                                dir.File("missing/snap4.bmp") +
                                                ": No such file or directory");
  EXPECT_EQ(doc().Filename, dir.File("missing/snap5.bmp"));
}

TEST(AutoSaveWithoutPictureTest, WritesNothingAndKeepsTheName) {
  TempDir dir;
  DocumentFixture fixture;
  fixture.doc->Filename = dir.File("snap1.bmp");
  fixture.doc->AutoSave("");
  EXPECT_EQ(fixture.doc->Filename, dir.File("snap1.bmp"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace quillon::test
