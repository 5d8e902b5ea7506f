// SPDX-License-Identifier: MIT
#include "document/accent_stamper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

#include "codecs/bmp_reader.h"
#include "codecs/bmp_writer.h"
#include "document/document_texts.h"
#include "document_fixture.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Writes NAME.bmp, NAME.bmm and (unless colour is empty) NAME.bmc; returns the .bmp path.
std::string WriteAccent(const TempDir& dir, const std::string& name, const RgbBuffer& preview,
                        const RgbBuffer& mask, const RgbBuffer* colour) {
  const std::string base = dir.File(name);
  // EXPECT is used because ASSERT cannot leave a function that returns a value.
  EXPECT_TRUE(RgbToBmpFile(base + ".bmp", preview.data(), preview.width, preview.height));
  EXPECT_TRUE(RgbToBmpFile(base + ".bmm", mask.data(), mask.width, mask.height));
  // A null pointer leaves the .bmc out, which the tests use to reach the fallback to the preview.
  if (colour) {
    EXPECT_TRUE(RgbToBmpFile(base + ".bmc", colour->data(), colour->width, colour->height));
  }
  return base + ".bmp";
}

// Rows are packed at three bytes a pixel: in a picture 40 wide, (5, 2) is at (2 * 40 + 5) * 3 =
// 255. Nothing is checked, so the document needs a picture and the point must lie inside it.
const uint8_t* PixelAt(const CQuillonCaptureDoc& doc, int x, int y) {
  return doc.m_pImage.get() + (static_cast<size_t>(y) * doc.m_nWidth + x) * 3;
}

TEST(AccentFilesTest, DerivesTheThreeNamesWithoutCuttingPastTheStart) {
  const AccentFiles files = DeriveAccentFiles("/a/Accents/ring.bmp");
  EXPECT_EQ(files.mask, "/a/Accents/ring.bmm");
  EXPECT_EQ(files.colour, "/a/Accents/ring.bmc");
  EXPECT_EQ(files.preview, "/a/Accents/ring.bmp");
  // The last three characters are replaced, so a path shorter than that is replaced whole.
  EXPECT_EQ(DeriveAccentFiles("ab").mask, "bmm");
  EXPECT_EQ(DeriveAccentFiles("").colour, "bmc");
}

// A 21 x 21 black stamp with a fully opaque mask on a white 40 x 40 picture.
class StampTest : public ::testing::Test {
 protected:
  // No colour file is written, so the preview doubles as the colour picture. The stamp's odd size
  // gives it a middle pixel with 10 on each side.
  void SetUp() override {
    fixture.Load(SolidPicture(40, 40, 255, 255, 255));
    path = WriteAccent(dir, "dot", SolidPicture(21, 21, 0, 0, 0), SolidPicture(21, 21, 0, 0, 0),
                       nullptr);
  }
  // Black at mask 0 gives exactly 0 on the white picture, so the first byte alone tells whether a
  // pixel was stamped.
  bool Stamped(int x, int y) { return PixelAt(*fixture.doc, x, y)[0] == 0; }
  TempDir dir;
  DocumentFixture fixture;
  std::string path;
};

// 10 pixels on each side of centre 10 reach from 0 to 20. The loop covers the whole picture, so
// pixels stamped outside that square are caught as well.
TEST_F(StampTest, CentredAtTenTenCoversColumnsAndRowsZeroToTwenty) {
  fixture.doc->StampAccent(nullptr, path, 10, 10);
  EXPECT_TRUE(fixture.messages.messages().empty());
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(Stamped(x, y), x <= 20 && y <= 20) << x << "," << y;
}

// The stamp spans -10 to 10 on both axes, and the negative part is clipped.
TEST_F(StampTest, AtTheOriginOnlyTheLowerRightQuarterLands) {
  fixture.doc->StampAccent(nullptr, path, 0, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(Stamped(x, y), x <= 10 && y <= 10) << x << "," << y;
}

TEST_F(StampTest, StampsNothingOutsideThePicture) {
  // The columns run from -21 to -1 and so miss the picture by one, while the rows run from 50 to
  // 70, below the last row, 39.
  fixture.doc->StampAccent(nullptr, path, -11, 60);
  EXPECT_EQ(fixture.Image(), PixelsOf(SolidPicture(40, 40, 255, 255, 255)));
}

TEST_F(StampTest, AnAccentClickedOntoTheCaptionBandStopsAboveIt) {
  fixture.doc->m_dCaptionSize = 11;
  fixture.doc->m_strCaption = "band";
  fixture.doc->RenderCaption(nullptr);
  // The band is added below the picture. Without the extra height the comparison of the band would
  // cover nothing.
  ASSERT_GT(fixture.doc->m_nHeight, 40);
  const auto before = fixture.Image();
  // The click is inside the band, and the stamp spans rows 35 to 55. Rows 35 to 39 belong to the
  // picture and are stamped, so row 39 is black and row 34 is not.
  fixture.doc->StampAccent(nullptr, path, 20, 45);
  const auto after = fixture.Image();
  // The band starts after 40 rows of 40 pixels, at byte 4800.
  const size_t bandStart = size_t{40} * 40 * 3;
  EXPECT_TRUE(std::equal(after.begin() + bandStart, after.end(), before.begin() + bandStart));
  EXPECT_TRUE(Stamped(20, 39));
  EXPECT_FALSE(Stamped(20, 34));
}

TEST_F(StampTest, CopiesToTheClipboardOnlyWithAnOwnerAndClipboardOn) {
  // The three calls vary one condition at a time: clipboard on without a view, both present, then
  // a view with the clipboard off. Just the second adds an image.
  fixture.doc->Clipboard = 1;
  fixture.doc->StampAccent(nullptr, path, 5, 5);
  EXPECT_TRUE(fixture.clipboard.images.empty());
  fixture.doc->StampAccent(&fixture.view, path, 5, 5);
  EXPECT_EQ(fixture.clipboard.images.size(), 1u);
  fixture.doc->Clipboard = 0;
  fixture.doc->StampAccent(&fixture.view, path, 5, 5);
  EXPECT_EQ(fixture.clipboard.images.size(), 1u);
}

TEST(AccentBlendTest, MaskValuesMixStampAndPictureInTwoHundredFiftySixths) {
  struct Case {
    uint8_t mask;
    uint8_t expected;
  };
  // Stamp 255 over picture 100: (255 (255 - a) + 100 a) >> 8.
  for (const Case& c : {Case{0, 254}, Case{255, 99}, Case{128, 176}, Case{1, 253}}) {
    RgbBuffer picture = SolidPicture(3, 3, 100, 100, 100);
    BlendAccent(picture.data(), 3, 3, SolidPicture(1, 1, 255, 255, 255),
                SolidPicture(1, 1, c.mask, 0, 0), 1, 1);
    // Bytes 3 and 5 of the middle row are the first and last channel of the stamped centre pixel.
    EXPECT_EQ(picture.row(1)[3], c.expected) << int(c.mask);
    EXPECT_EQ(picture.row(1)[5], c.expected);
    EXPECT_EQ(picture.row(0)[0], 100);  // outside the stamp
  }
}

TEST(AccentBlendTest, UsesOnlyTheMasksFirstByte) {
  RgbBuffer picture = SolidPicture(1, 1, 10, 20, 30);
  // 255 in the first mask byte keeps the picture in all three channels, less the rounding: 20 *
  // 255 >> 8 = 19. If each channel used its own mask byte, the other two would come out as 199.
  BlendAccent(picture.data(), 1, 1, SolidPicture(1, 1, 200, 200, 200),
              SolidPicture(1, 1, 255, 0, 0), 0, 0);
  EXPECT_EQ(PixelsOf(picture), (std::vector<uint8_t>{9, 19, 29}));
}

TEST(AccentBlendTest, CentresAtTheIntLimitsStampNothingAndNeverOverflow) {
  // The stamp reaches 10 pixels to each side, so taking 10 from INT_MIN or adding 10 to INT_MAX -
  // 3 does not fit in an int. Two pairs keep one coordinate inside the picture, so each axis is
  // tried alone.
  const std::pair<int, int> centres[] = {
      {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 2}, {2, INT_MAX}, {INT_MAX - 3, 1}};
  for (auto [x, y] : centres) {
    RgbBuffer picture = SolidPicture(5, 5, 10, 20, 30);
    BlendAccent(picture.data(), 5, 5, SolidPicture(21, 21, 200, 200, 200),
                SolidPicture(21, 21, 0, 0, 0), x, y);
    EXPECT_EQ(PixelsOf(picture), PixelsOf(SolidPicture(5, 5, 10, 20, 30))) << x << "," << y;
  }
}

class AccentFilesFixture : public ::testing::Test {
 protected:
  void SetUp() override { fixture.Load(SolidPicture(30, 30, 50, 60, 70)); }
  TempDir dir;
  DocumentFixture fixture;
};

// Writes the preview alone, so that the mask is the file that cannot be found. The message must
// end in the derived .bmm path, not the path passed in.
TEST_F(AccentFilesFixture, MissingMaskIsToldWithItsPath) {
  const std::string path = dir.File("nomask.bmp");
  ASSERT_TRUE(RgbToBmpFile(path, SolidPicture(3, 3, 0, 0, 0).data(), 3, 3));
  const auto before = fixture.Image();
  fixture.doc->StampAccent(&fixture.view, path, 5, 5);
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0],
            std::string(document_texts::kMaskNotFound) + dir.File("nomask.bmm"));
  EXPECT_EQ(fixture.Image(), before);
}

TEST_F(AccentFilesFixture, WithoutAColourFileThePreviewIsTheColourPicture) {
  const std::string path = WriteAccent(dir, "plain", SolidPicture(3, 3, 255, 0, 0),
                                       SolidPicture(3, 3, 0, 0, 0), nullptr);
  fixture.doc->StampAccent(nullptr, path, 5, 5);
  EXPECT_TRUE(fixture.messages.messages().empty());
  // Full red at mask 0 gives 255 * 255 >> 8 = 254.
  EXPECT_EQ(PixelAt(*fixture.doc, 5, 5)[0], 254);
}

TEST_F(AccentFilesFixture, TheColourFileWinsOverThePreview) {
  const RgbBuffer colour = SolidPicture(3, 3, 0, 255, 0);
  const std::string path = WriteAccent(dir, "coloured", SolidPicture(3, 3, 255, 0, 0),
                                       SolidPicture(3, 3, 0, 0, 0), &colour);
  fixture.doc->StampAccent(nullptr, path, 5, 5);
  // The green of the colour file shows as 254. The red channel is 0 because neither the preview's
  // 255 nor the picture's 50 has any weight.
  EXPECT_EQ(PixelAt(*fixture.doc, 5, 5)[1], 254);
  EXPECT_EQ(PixelAt(*fixture.doc, 5, 5)[0], 0);
}

TEST_F(AccentFilesFixture, AnUnreadableColourFileFallsBackToThePreviewAndStamps) {
  const std::string path = WriteAccent(dir, "broken", SolidPicture(3, 3, 255, 0, 0),
                                       SolidPicture(3, 3, 0, 0, 0), nullptr);
  // The file exists but is no BMP, so this covers a failed read and not a missing file. The
  // fallback happens without a message.
  WriteBytes(dir.File("broken.bmc"), {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p'});
  fixture.doc->StampAccent(nullptr, path, 5, 5);
  EXPECT_TRUE(fixture.messages.messages().empty());
  EXPECT_EQ(PixelAt(*fixture.doc, 5, 5)[0], 254);
}

TEST_F(AccentFilesFixture, NoReadableColourPictureIsToldWithTheColourPath) {
  const std::string path =
      WriteAccent(dir, "gone", SolidPicture(3, 3, 255, 0, 0), SolidPicture(3, 3, 0, 0, 0), nullptr);
  // With the preview deleted and no .bmc written, both sources of colour are gone while the mask
  // is still there.
  std::filesystem::remove(path);
  fixture.doc->StampAccent(nullptr, path, 5, 5);
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0], std::string(document_texts::kImageNotFound) + path);
}

TEST_F(AccentFilesFixture, SizeMismatchIsToldWithBothPathsAndStampsNothing) {
  // The mask is 3 x 3 and the colour file 4 x 3, so a difference in width alone must be enough to
  // refuse the stamp.
  const RgbBuffer colour = SolidPicture(4, 3, 0, 255, 0);
  const std::string path =
      WriteAccent(dir, "odd", SolidPicture(3, 3, 255, 0, 0), SolidPicture(3, 3, 0, 0, 0), &colour);
  const auto before = fixture.Image();
  fixture.doc->StampAccent(nullptr, path, 5, 5);
  ASSERT_EQ(fixture.messages.messages().size(), 1u);
  EXPECT_EQ(fixture.messages.messages()[0], std::string(document_texts::kAccentSizeMismatch) +
                                                dir.File("odd.bmm") + "\n" + dir.File("odd.bmc"));
  EXPECT_EQ(fixture.Image(), before);
}

TEST_F(AccentFilesFixture, WithoutAPictureNothingHappens) {
  DocumentFixture empty;
  // The accent's files do not exist either, yet no message may appear, so a document without a
  // picture must return before it reports any file.
  empty.doc->StampAccent(&empty.view, dir.File("x.bmp"), 1, 1);
  EXPECT_TRUE(empty.messages.messages().empty());
  EXPECT_FALSE(empty.doc->HasImage());
}

// The accents the build draws: complete sets of equal sizes, a real antialiased
// mask, and stamped without a message.
TEST(GeneratedAccentsTest, EveryAccentHasAMaskAndColourOfItsSizeAndStampsCleanly) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLON_ACCENTS_DIR)) {
    // An accent consists of several files. Going by the .bmp alone visits and counts each accent
    // once.
    if (entry.path().extension() != ".bmp") continue;
    ++count;
    const std::string path = entry.path().string();
    const AccentFiles files = DeriveAccentFiles(path);
    const RgbBuffer preview = BmpFileToRgb(path);
    const RgbBuffer mask = BmpFileToRgb(files.mask);
    const RgbBuffer colour = BmpFileToRgb(files.colour);
    ASSERT_FALSE(preview.empty() || mask.empty() || colour.empty()) << path;
    EXPECT_EQ(mask.width, colour.width);
    EXPECT_EQ(mask.height, colour.height);
    // An odd width has a middle column, so the stamp extends equally far to both sides of the
    // clicked pixel.
    EXPECT_EQ(preview.width % 2, 1) << "centred on a pixel: " << path;
    EXPECT_LE(preview.width, 102);
    EXPECT_LE(preview.height, 102);
    int opaque = 0, clear = 0, edge = 0;
    // Looks at the first byte of each mask pixel, the one the blending uses. All three kinds must
    // occur: 0 for the stamp, 255 for its surroundings, and values between them for the smoothed
    // edge.
    for (size_t i = 0; i < mask.size(); i += 3) {
      const uint8_t a = mask.data()[i];
      (a == 0 ? opaque : a == 255 ? clear : edge)++;
    }
    EXPECT_GT(opaque, 0) << path;
    EXPECT_GT(clear, 0) << path;
    EXPECT_GT(edge, 0) << path;

    DocumentFixture fixture;
    // Large enough for a stamp of 102 pixels centred at 60, which starts at 9.
    fixture.Load(SolidPicture(120, 120, 40, 40, 40));
    fixture.doc->StampAccent(nullptr, path, 60, 60);
    EXPECT_TRUE(fixture.messages.messages().empty()) << path;
    EXPECT_NE(fixture.Image(), PixelsOf(SolidPicture(120, 120, 40, 40, 40))) << path;
  }
  // An empty or wrong folder would otherwise pass, as the loop would check nothing.
  EXPECT_GE(count, 15);
}

}  // namespace
}  // namespace quillon::test
