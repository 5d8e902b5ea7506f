// SPDX-License-Identifier: MIT
#include "document/caption.h"

#include <gtest/gtest.h>

#include "document_fixture.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Checks the caption band that RenderCaption puts under the picture: its size, text position,
// colours and font, and how long it lasts. The tests set caption fields on the document, render,
// and read the pixels straight from its image. The fake rasterizer's block font lets the inked
// columns be worked out by hand. RenderCaption draws at once and also sets m_bCaption, which makes
// later ApplyEffects runs draw the band again.
constexpr int kLine = 11;  // the caption size used below: one fake line is 11 rows

// Rows are packed without padding, top row first, three bytes a pixel in the order red, green,
// blue. Nothing checks x and y, and the pointer goes into the document's own buffer, so read it
// before the next run.
const uint8_t* PixelAt(const CQuillonCaptureDoc& doc, int x, int y) {
  return doc.m_pImage.get() + (static_cast<size_t>(y) * doc.m_nWidth + x) * 3;
}

// Columns of row y that are black.
std::vector<int> InkColumns(const CQuillonCaptureDoc& doc, int y) {
  std::vector<int> columns;
  // Scanning from the left makes front() the leftmost ink and back() the rightmost.
  for (int x = 0; x < doc.m_nWidth; ++x) {
    const uint8_t* p = PixelAt(doc, x, y);
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) columns.push_back(x);
  }
  return columns;
}

class CaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Neither black nor white, so the picture can't be mistaken for text or for the default
    // background.
    fixture.Load(SolidPicture(200, 100, 90, 120, 150));
    fixture.doc->m_dCaptionSize = kLine;
    // Setting the text draws nothing by itself; the band appears once a test calls RenderCaption.
    fixture.doc->m_strCaption = "abc";
  }
  CQuillonCaptureDoc& doc() { return *fixture.doc; }
  DocumentFixture fixture;
};

TEST_F(CaptionTest, AppendsFiveBackgroundRowsThenTheTextTwoPixelsFromTheLeft) {
  const auto picture = fixture.Image();
  doc().RenderCaption(nullptr);
  ASSERT_EQ(doc().m_nWidth, 200);
  ASSERT_EQ(doc().m_nHeight, 100 + kLine + 5);
  EXPECT_EQ(doc().m_bCaption, 1);
  // 200 less 2 columns on the left and 3 on the right, so the text block covers columns 2 to 196.
  EXPECT_EQ(fixture.text.lastWidth, 195);
  // The band goes after the picture in the buffer, so the first 200 * 100 * 3 bytes must not
  // change.
  EXPECT_EQ(std::vector<uint8_t>(doc().m_pImage.get(), doc().m_pImage.get() + picture.size()),
            picture);
  for (int y = 100; y < 105; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(PixelAt(doc(), x, y)[0], 255);
  // The text block starts at row 105, but the fake font leaves the first row of a line blank, so
  // 106 is the first row with ink.
  const std::vector<int> ink = InkColumns(doc(), 106);
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(ink.front(), 2);
  EXPECT_LE(ink.back(), 196);
  EXPECT_TRUE(InkColumns(doc(), 105).empty());
}

TEST_F(CaptionTest, RightAndCentreAlignmentPlaceTheTextInColumnsTwoTo196) {
  struct Case {
    int align;
    // Leftmost inked column: 2 at the left, 2 + 88 = 90 in the centre (177 / 2 rounds down) and 2
    // + 177 = 179 at the right.
    int first;
  };
  // Three cells of 6 pixels in a 195-pixel block: 18 pixels used.
  for (const Case& c : {Case{0, 2}, Case{1, 2 + (195 - 18) / 2}, Case{2, 2 + 195 - 18}}) {
    DocumentFixture f;
    f.Load(SolidPicture(200, 100, 0, 0, 255));
    f.doc->m_dCaptionSize = kLine;
    f.doc->m_strCaption = "abc";
    f.doc->m_nCaptionAlign = c.align;
    f.doc->RenderCaption(nullptr);
    const std::vector<int> ink = InkColumns(*f.doc, 106);
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.front(), c.first) << c.align;
    EXPECT_LE(ink.back(), 196);
  }
}

TEST_F(CaptionTest, EditingTwiceLeavesOneBandOfTheLastText) {
  doc().RenderCaption(nullptr);
  doc().m_strCaption = "one\ntwo";
  doc().RenderCaption(nullptr);
  // The second band replaces the first: 100 + 22 + 5 = 127 rows. m_nBaseHeight is the height
  // without the band, which is what lets it be replaced.
  EXPECT_EQ(doc().m_nHeight, 100 + 2 * kLine + 5);
  EXPECT_EQ(doc().m_nBaseHeight, 100);
}

TEST_F(CaptionTest, AnEmptyCaptionChangesNothingNowAndDropsTheBandAtTheNextRun) {
  doc().RenderCaption(nullptr);
  const auto withBand = fixture.Image();
  doc().m_strCaption.clear();
  // Empty text switches the flag off but leaves the pixels; the band goes when the next run
  // rebuilds the picture from the source.
  doc().RenderCaption(nullptr);
  EXPECT_EQ(doc().m_bCaption, 0);
  EXPECT_EQ(fixture.Image(), withBand);
  doc().ApplyEffects(nullptr);
  EXPECT_EQ(doc().m_nHeight, 100);
}

TEST_F(CaptionTest, ABlueBackgroundGivesABlueBandWithBlackText) {
  doc().BackColor = 0xFF0000;  // 0x00BBGGRR: blue
  doc().RenderCaption(nullptr);
  const uint8_t* band = PixelAt(doc(), 100, 102);
  EXPECT_EQ(band[0], 0);
  EXPECT_EQ(band[1], 0);
  EXPECT_EQ(band[2], 255);
  const uint8_t* text = PixelAt(doc(), 2, 106);
  EXPECT_EQ(text[0] + text[1] + text[2], 0);
  // The first cell covers columns 2 to 7 and inks 2 to 5, so column 6 shows the background.
  const uint8_t* gap = PixelAt(doc(), 6, 106);  // between two characters
  EXPECT_EQ(gap[2], 255);
}

TEST_F(CaptionTest, TheFontTakesSizeWeightAndItalicFromTheCaptionSettings) {
  doc().m_lfCaption.lfFaceName = "WenQuanYi Micro Hei";
  // Weight and height here are decoys: the bold flag gives 700, and the height comes from
  // m_dCaptionSize.
  doc().m_lfCaption.lfWeight = 100;
  doc().m_lfCaption.lfHeight = 99;
  // Truncated to 14, not rounded to 15.
  doc().m_dCaptionSize = 14.9;
  doc().m_bCaptionBold = 1;
  doc().m_bCaptionItalic = 0x100;  // only the low byte counts
  doc().RenderCaption(nullptr);
  EXPECT_EQ(fixture.text.lastFont.faceName, "WenQuanYi Micro Hei");
  EXPECT_EQ(fixture.text.lastFont.pixelHeight, 14);
  EXPECT_EQ(fixture.text.lastFont.weight, 700);
  EXPECT_FALSE(fixture.text.lastFont.italic);
}

TEST_F(CaptionTest, IsRepeatedByEveryRunUntilTheAccentsAreCleared) {
  doc().RenderCaption(nullptr);
  doc().ApplyEffects(nullptr);
  EXPECT_EQ(doc().m_nHeight, 100 + kLine + 5);
  // With true the accents go and the caption stays; with false both go.
  doc().ClearAccents(true);
  doc().ApplyEffects(nullptr);
  EXPECT_EQ(doc().m_nHeight, 100 + kLine + 5);
  doc().ClearAccents(false);
  doc().ApplyEffects(nullptr);
  EXPECT_EQ(doc().m_nHeight, 100);
}

TEST_F(CaptionTest, ARasterizerFailureLeavesThePictureAndKeepsTheCaptionOn) {
  const auto before = fixture.Image();
  doc().m_dCaptionSize = 0;  // no font of that size
  // Clipboard is on by default and an owner is passed, so the failed rendering alone accounts for
  // the empty clipboard below.
  doc().RenderCaption(&fixture.view);
  EXPECT_EQ(fixture.Image(), before);
  EXPECT_EQ(doc().m_bCaption, 1);
  EXPECT_TRUE(fixture.clipboard.images.empty());
}

TEST_F(CaptionTest, ClipboardOnlyWithAnOwner) {
  doc().Clipboard = 1;
  doc().RenderCaption(nullptr);
  EXPECT_TRUE(fixture.clipboard.images.empty());
  doc().RenderCaption(&fixture.view);
  ASSERT_EQ(fixture.clipboard.images.size(), 1u);
  EXPECT_EQ(fixture.clipboard.images[0].height, 100 + kLine + 5);
}

TEST(CaptionBandTest, APictureTooNarrowForTextIsLeftAlone) {
  DocumentFixture f;
  f.Load(SolidPicture(5, 10, 1, 2, 3));
  f.doc->m_dCaptionSize = kLine;
  f.doc->m_strCaption = "x";
  // 5 columns less the 5 kept free leave a text width of 0, so the rasterizer isn't even called.
  f.doc->RenderCaption(nullptr);
  EXPECT_EQ(f.doc->m_nHeight, 10);
  EXPECT_EQ(f.text.calls, 0);
}

}  // namespace
}  // namespace quillon::test
