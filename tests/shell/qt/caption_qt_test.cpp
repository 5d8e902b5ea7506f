// SPDX-License-Identifier: MIT
// The caption drawn by the Qt rasterizer, on the offscreen platform.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>
#include <cstdlib>

#include "document_fixture.h"
#include "shell/qt/qt_text_rasterizer.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Renders captions under a white picture with the real Qt rasterizer and checks where the ink
// lands. One rasterizer serves the whole suite, while each test gets a document whose services
// point to it. Render loads a new picture, sets the caption fields and draws; InkSpan or the image
// bytes are then examined. Checks use ranges where the glyph shapes depend on the font, and exact
// bytes where two renderings must agree.
class QtCaptionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before the rasterizer is created, because Qt reads its platform and scaling variables
    // when it starts. Clearing the scaling ones keeps a desktop's settings from changing the pixel
    // sizes.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
      unsetenv(name);
    rasterizer = new QtTextRasterizer();
  }
  static void TearDownTestSuite() {
    delete rasterizer;
    rasterizer = nullptr;
  }

  // A white 200 x 100 picture with the caption drawn through Qt.
  void Render(const std::string& text, int align, int size = 11,
              const std::string& face = "WenQuanYi Micro Hei") {
    fixture.Load(SolidPicture(200, 100, 255, 255, 255));
    CQuillonCaptureDoc& doc = *fixture.doc;
    doc.m_lfCaption.lfFaceName = face;
    doc.m_dCaptionSize = size;
    doc.m_nCaptionAlign = align;
    doc.m_strCaption = text;
    doc.RenderCaption(nullptr);
  }

  // First and last inked column below the picture, or {-1, -1}.
  std::pair<int, int> InkSpan() const {
    // Rows are packed, three bytes per pixel without padding. The first byte alone decides, which
    // is enough for text in pure black and white.
    const CQuillonCaptureDoc& doc = *fixture.doc;
    int first = -1, last = -1;
    for (int y = 100; y < doc.m_nHeight; ++y)
      for (int x = 0; x < doc.m_nWidth; ++x)
        if (doc.m_pImage[(static_cast<size_t>(y) * doc.m_nWidth + x) * 3] == 0) {
          if (first < 0 || x < first) first = x;
          last = std::max(last, x);
        }
    return {first, last};
  }

  static QtTextRasterizer* rasterizer;
  DocumentFixture fixture;

  void SetUp() override {
    // The document is rebuilt with its own services, with only the rasterizer replaced.
    DocumentServices services = fixture.doc->services();
    services.textRasterizer = rasterizer;
    fixture.doc = std::make_unique<CQuillonCaptureDoc>(services);
  }
};

QtTextRasterizer* QtCaptionTest::rasterizer = nullptr;

TEST_F(QtCaptionTest, AbcOnTwoHundredByHundredInksOnlyBelowFiveBackgroundRows) {
  Render("abc", 0);
  const CQuillonCaptureDoc& doc = *fixture.doc;
  // 100 picture rows and 5 background rows come before the text, so the rest is the text's height.
  const int th = doc.m_nHeight - 105;
  EXPECT_GE(th, 11);
  EXPECT_LE(th, 20);
  for (size_t i = 0; i < size_t{200} * 105 * 3; ++i) ASSERT_EQ(doc.m_pImage[i], 255) << i;
  const auto [first, last] = InkSpan();
  EXPECT_GE(first, 2);
  EXPECT_LE(first, 4);
  // The text block is 195 wide from column 2, so its last column is 196.
  EXPECT_LE(last, 196);
  // One bit per pixel: nothing but black and white.
  for (size_t i = 0; i < size_t{200} * doc.m_nHeight * 3; ++i)
    ASSERT_TRUE(doc.m_pImage[i] == 0 || doc.m_pImage[i] == 255);
}

TEST_F(QtCaptionTest, RightAndCentreAlignmentPlaceTheTextInTheBlock) {
  Render("abc", 2);
  const auto right = InkSpan();
  EXPECT_GE(right.second, 190);
  EXPECT_LE(right.second, 196);
  Render("abc", 1);
  const auto centre = InkSpan();
  // The middle of the block is 2 + 97.5 = 99.5; the tolerance of 3 allows for blank space beside
  // the glyphs.
  EXPECT_NEAR((centre.first + centre.second) / 2.0, 2 + 195 / 2.0, 3);
}

TEST_F(QtCaptionTest, LongTextBreaksAtWordsIntoSeveralLinesAndCjkAnywhere) {
  Render("abc", 0);
  // One line's height in this font serves as the measure, so the test needs no fixed line height.
  const int oneLine = fixture.doc->m_nHeight - 105;
  Render("the quick brown fox jumps over the lazy dog and keeps running far away", 0);
  EXPECT_GE(fixture.doc->m_nHeight - 105, 2 * oneLine);
  EXPECT_LE(InkSpan().second, 196);
  // This text has no spaces, so a break only at words would leave it on one line beyond the
  // margin.
  Render("添加说明添加说明添加说明添加说明添加说明添加说明添加说明添加说明", 0);
  EXPECT_GE(fixture.doc->m_nHeight - 105, 2 * oneLine);
  EXPECT_LE(InkSpan().second, 196);
}

TEST_F(QtCaptionTest, AnAbsentFaceIsDrawnByItsMetricCompatibleSubstitute) {
  for (auto [face, substitute] : {std::pair{"Arial", "Liberation Sans"},
                                  {"Times New Roman", "Liberation Serif"},
                                  {"Courier New", "Liberation Mono"}}) {
    if (QFontDatabase::hasFamily(QString::fromUtf8(face))) continue;  // the real face is there
    Render("Quillon 2026", 0, 14, face);
    // Kept as a copy, since the next Render replaces the document's image.
    const auto asked = fixture.Image();
    Render("Quillon 2026", 0, 14, substitute);
    EXPECT_EQ(fixture.Image(), asked) << face;
    Render("Quillon 2026", 0, 14, "DejaVu Sans");
    EXPECT_NE(fixture.Image(), asked) << face;  // another face draws other pixels
  }
}

// Each Render starts from a newly loaded picture, so a difference could only come from state kept
// in the shared rasterizer or from Qt.
TEST_F(QtCaptionTest, RendersTheSameBytesEveryTime) {
  Render("同一段说明 the same", 1, 17);
  const auto first = fixture.Image();
  Render("同一段说明 the same", 1, 17);
  EXPECT_EQ(fixture.Image(), first);
}

}  // namespace
}  // namespace quillon::test
