// SPDX-License-Identifier: MIT
// Annotations on the document's picture, checked on real pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "annotations/annotation_geometry.h"
#include "annotations/annotation_layer.h"
#include "annotations/redaction.h"
#include "document/accent_stamper.h"
#include "document_fixture.h"
#include "effects/drop_shadow.h"
#include "exchange/export_image.h"
#include "exchange/image_reader.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Draws annotations on a document's picture and checks the pixels that result, from single shapes
// and redactions to undo, resizing and export. Small builders make the annotations, and Add hands
// one to the document's annotation layer, which redraws the shown picture. The expected pixels
// come from a copy taken after Load, from a second drawing made from scratch or from an earlier
// state. Random tests use fixed seeds, so a failure can be repeated with the same standard
// library.
constexpr uint32_t kRedRef = 0x0000FF;  // #FF0000 as 0x00BBGGRR

// Pixels are three bytes each, row after row with no padding: in a picture 61 wide, (30,9) starts
// at byte (9 * 61 + 30) * 3 = 1737. The point is not checked, so it must lie inside the picture,
// and the pointer goes stale when the picture is rebuilt.
const uint8_t* At(const CQuillonCaptureDoc& doc, int x, int y) {
  return doc.m_pImage.get() + (static_cast<size_t>(y) * doc.m_nWidth + x) * 3;
}

// Returns a copy in the order red, green, blue, so the value can still be compared after a later
// redraw.
std::vector<uint8_t> PixelOf(const CQuillonCaptureDoc& doc, int x, int y) {
  const uint8_t* p = At(doc, x, y);
  return {p[0], p[1], p[2]};
}

// The two points are opposite corners and the second is exclusive: x 10 with w 40 gives 50, so
// columns 10 to 49 are covered. The last argument is the stroke's width, not the box's.
Annotation Box(AnnotationKind kind, int x, int y, int w, int h, uint32_t colour = kRedRef,
               int width = 3) {
  Annotation a;
  a.kind = kind;
  a.colour = colour;
  a.width = width;
  a.points = {{static_cast<double>(x), static_cast<double>(y)},
              {static_cast<double>(x + w), static_cast<double>(y + h)}};
  return a;
}

// Coordinates ending in .5 fall on pixel centres, so y 30.5 runs along the middle of row 30.
// Colour and stroke width stay at the annotation's defaults.
Annotation Segment(AnnotationKind kind, double x0, double y0, double x1, double y1) {
  Annotation a;
  a.kind = kind;
  a.points = {{x0, y0}, {x1, y1}};
  return a;
}

// One point gives the disc's centre. The disc is black so that a white number can be read from it.
Annotation Step(double x, double y) {
  Annotation a;
  a.kind = AnnotationKind::kStep;
  a.colour = 0;
  a.width = 3;
  a.points = {{x, y}};
  return a;
}

// BeginChange and EndChange make the insertion one undo step, which the undo test below relies on.
// The annotation is moved into the layer.
void Add(DocumentFixture& f, Annotation a) {
  f.doc->m_Annotations.BeginChange();
  f.doc->m_Annotations.Insert(std::move(a), f.doc->ShownPicture());
  f.doc->m_Annotations.EndChange();
}

// Draws the number n as n inked columns, so each step's number can be read off.
class TallyRasterizer : public TextRasterizer {
 public:
  TextPicture RenderText(const std::string& text, const TextFont& font, int width,
                         TextAlign) override {
    TextPicture picture;
    picture.width = width;
    picture.height = font.pixelHeight;
    picture.ink.assign(static_cast<size_t>(width) * picture.height, 0);
    // The text must begin with a number, because stoi throws otherwise. The steps pass nothing
    // else.
    const int n = std::stoi(text);
    // Inked columns are two apart, so blank ones separate them: 3 inks columns 2, 4 and 6. The
    // width must be at least 2n + 1, or the last column runs into the next row.
    for (int y = 2; y < picture.height - 2; ++y)
      for (int x = 0; x < n; ++x) picture.ink[static_cast<size_t>(y) * width + 2 + 2 * x] = 1;
    return picture;
  }
};

TEST(AnnotationDrawingTest, ARectangleOfWidthThreeInksTheMiddleOfEachSideAndNotItsInside) {
  DocumentFixture f;
  const RgbBuffer source = RandomPicture(61, 43, 11);
  f.Load(source);
  // Taken after loading and before drawing, this is what pixels outside the annotation must still
  // equal.
  const std::vector<uint8_t> before = f.Image();
  Add(f, Box(AnnotationKind::kRectangle, 10, 8, 40, 24));
  const std::vector<uint8_t> red{255, 0, 0};
  EXPECT_EQ(PixelOf(*f.doc, 30, 9), red);   // top side: rows 8..10
  EXPECT_EQ(PixelOf(*f.doc, 30, 30), red);  // bottom side: rows 29..31
  EXPECT_EQ(PixelOf(*f.doc, 11, 20), red);  // left side: columns 10..12
  EXPECT_EQ(PixelOf(*f.doc, 48, 20), red);  // right side: columns 47..49
  for (int y = 0; y < 43; ++y)
    for (int x = 0; x < 61; ++x) {
      // The stroke lies inside the given corners: the outer 40 x 24 less the inner 34 x 18 leaves
      // 348 red pixels. Testing each pixel also shows that no edge is blended.
      const bool frame =
          x >= 10 && x < 50 && y >= 8 && y < 32 && !(x >= 13 && x < 47 && y >= 11 && y < 29);
      const size_t at = (static_cast<size_t>(y) * 61 + x) * 3;
      const std::vector<uint8_t> old(before.begin() + at, before.begin() + at + 3);
      EXPECT_EQ(PixelOf(*f.doc, x, y), frame ? red : old) << x << "," << y;
    }
}

TEST(AnnotationDrawingTest, AnArrowsHeadPointsAtItsEndPoint) {
  // The head sample lies about 16 pixels back from the tip and the tail sample about 6 from the
  // start. The rows turn the arrow right, left and down.
  struct Case {
    double x0, y0, x1, y1;
    int headX, headY, tailX, tailY;  // a pixel on the line near each end
    bool horizontal;
  };
  for (const Case& c : {Case{10.5, 30.5, 70.5, 30.5, 54, 30, 16, 30, true},
                        Case{70.5, 30.5, 10.5, 30.5, 27, 30, 64, 30, true},
                        Case{40.5, 5.5, 40.5, 55.5, 40, 39, 40, 11, false}}) {
    DocumentFixture f;
    f.Load(SolidPicture(81, 61, 255, 255, 255));
    Add(f, Segment(AnnotationKind::kArrow, c.x0, c.y0, c.x1, c.y1));
    // How far the ink reaches across the line at a point along it.
    auto across = [&](int x, int y) {
      int n = 0;
      // Steps 15 pixels to both sides at right angles to the arrow. The pictures are large enough
      // that no sample falls outside.
      for (int d = -15; d <= 15; ++d) {
        const int px = c.horizontal ? x : x + d;
        const int py = c.horizontal ? y + d : y;
        if (PixelOf(*f.doc, px, py) != std::vector<uint8_t>{255, 255, 255}) ++n;
      }
      return n;
    };
    // A ratio tells the head from the line without fixing exact sizes, which depend on the default
    // stroke width.
    EXPECT_GE(across(c.headX, c.headY), 3 * across(c.tailX, c.tailY)) << c.x1;
    // The tip is the end point: nothing is drawn two pixels past it.
    const int pastX =
        static_cast<int>(c.x1 + (c.x1 - c.x0) / std::max(1.0, std::abs(c.x1 - c.x0)) * 2);
    // Dividing by the length gives the direction as -1, 0 or 1, and the minimum of 1.0 prevents a
    // division by zero along the axis where the ends agree. The first arrow is probed at (72,30),
    // the third at (40,57).
    const int pastY =
        static_cast<int>(c.y1 + (c.y1 - c.y0) / std::max(1.0, std::abs(c.y1 - c.y0)) * 2);
    EXPECT_EQ(PixelOf(*f.doc, pastX, pastY), (std::vector<uint8_t>{255, 255, 255}));
  }
}

TEST(AnnotationDrawingTest, ARedactionIsOneColourAndLeavesEveryOtherPixel) {
  DocumentFixture f;
  f.Load(RandomPicture(47, 31, 5));
  const std::vector<uint8_t> before = f.Image();
  Add(f, Box(AnnotationKind::kRedact, 5, 6, 20, 11, kDefaultRedactColour));
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 47; ++x) {
      // The box hides columns 5 to 24 and rows 6 to 16, 220 pixels in all. The picture is random,
      // so an original pixel left inside would stand out against the black.
      const bool hidden = x >= 5 && x < 25 && y >= 6 && y < 17;
      const size_t at = (static_cast<size_t>(y) * 47 + x) * 3;
      const std::vector<uint8_t> old(before.begin() + at, before.begin() + at + 3);
      const std::vector<uint8_t> black{0, 0, 0};
      EXPECT_EQ(PixelOf(*f.doc, x, y), hidden ? black : old) << x << "," << y;
    }
}

TEST(AnnotationDrawingTest, APixelatedRedactionIsUniformBlocksOfAQuarterOfTheShorterSide) {
  // The last size, 7 x 5, checks that blocks still hide something when the region is hardly larger
  // than a block.
  for (const auto& [w, h] : {std::pair{41, 23}, std::pair{120, 60}, std::pair{7, 5}}) {
    DocumentFixture f;
    const RgbBuffer source = RandomPicture(151, 97, 9);
    f.Load(source);
    const std::vector<uint8_t> before = f.Image();
    Annotation a = Box(AnnotationKind::kRedact, 13, 17, w, h);
    a.pixelate = true;
    a.seed = 1234;
    Add(f, a);
    const int side = PixelateBlockSide(w, h);
    // The sum is a quarter of the shorter side rounded up: 23 gives 6, 60 gives 15 and 5 gives 2.
    EXPECT_GE(side, (std::min(w, h) + 3) / 4);
    const int nx = BlockCount(w, side), ny = BlockCount(h, side);
    for (int by = 0; by < ny; ++by)
      for (int bx = 0; bx < nx; ++bx) {
        // The ranges count from the region's own corner, so 13 and 17 are added wherever they meet
        // the picture.
        const BlockRange cols = BlockPart(w, nx, bx), rows = BlockPart(h, ny, by);
        // A remainder must not become a narrow block of its own, since a block of few pixels would
        // give away more of what it covers. A single block may be smaller than the side.
        EXPECT_TRUE(cols.end - cols.start >= side || nx == 1);
        EXPECT_TRUE(rows.end - rows.start >= side || ny == 1);
        const std::vector<uint8_t> first = PixelOf(*f.doc, 13 + cols.start, 17 + rows.start);
        // Stays true only while each pixel of the block equals the original, so one difference is
        // enough to show that the block was replaced.
        bool sameAsSource = true;
        for (int y = 17 + rows.start; y < 17 + rows.end; ++y)
          for (int x = 13 + cols.start; x < 13 + cols.end; ++x) {
            ASSERT_EQ(PixelOf(*f.doc, x, y), first) << "block " << bx << "," << by;
            const size_t at = (static_cast<size_t>(y) * 151 + x) * 3;
            sameAsSource =
                sameAsSource && std::equal(first.begin(), first.end(), before.begin() + at);
          }
        EXPECT_FALSE(sameAsSource);
      }
    // Outside the region nothing changed.
    EXPECT_EQ(PixelOf(*f.doc, 12, 17),
              std::vector<uint8_t>(before.begin() + (17 * 151 + 12) * 3,
                                   before.begin() + (17 * 151 + 12) * 3 + 3));
  }
}

TEST(AnnotationDrawingTest, StepsNumberInPlacingOrderAndRenumberAfterADelete) {
  // The layer keeps a pointer to this rasterizer, so it is declared before the fixture and
  // outlives it.
  TallyRasterizer tally;
  DocumentFixture f;
  f.doc->m_Annotations.SetTextRasterizer(&tally);
  f.Load(SolidPicture(160, 50, 255, 255, 255));
  const double xs[3] = {30.5, 80.5, 130.5};
  for (double x : xs) Add(f, Step(x, 25.5));
  // The number is white ink on the black disc: count its columns.
  auto number = [&](double cx) {
    int columns = 0;
    // Counts the places along row 25 where white directly follows black. The tally's columns have
    // black between them, so each one is counted once. For a centre of 30.5 the scan covers
    // columns 15 to 45.
    for (int x = static_cast<int>(cx) - 15; x < cx + 15; ++x)
      if (PixelOf(*f.doc, x, 25) == std::vector<uint8_t>{255, 255, 255} &&
          PixelOf(*f.doc, x - 1, 25) == std::vector<uint8_t>{0, 0, 0})
        ++columns;
    return columns;
  };
  EXPECT_EQ(number(xs[0]), 1);
  EXPECT_EQ(number(xs[1]), 2);
  EXPECT_EQ(number(xs[2]), 3);
  // Numbers follow from the order of the steps in the layer, so removing the first turns 2 into 1
  // and 3 into 2, and both must be redrawn although neither was touched.
  f.doc->m_Annotations.Erase(0, f.doc->ShownPicture());
  EXPECT_EQ(PixelOf(*f.doc, 30, 25), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(number(xs[1]), 1);
  EXPECT_EQ(number(xs[2]), 2);
}

TEST(AnnotationDrawingTest, AnnotationsAreDrawnAfterTheShadowAndSurviveResizingOnAndOff) {
  DocumentFixture f;
  // Set before Load, because loading already runs the effects and the placement read below depends
  // on the shadow.
  f.doc->Shadow = 1;
  f.doc->BackColor = 0xFFFFFF;
  f.Load(SolidPicture(80, 60, 40, 120, 200));
  const PicturePlacement shadowed = f.doc->m_Annotations.placement();
  EXPECT_EQ(shadowed.offsetX, kShadowPictureOffset);
  // A frame reaching into the shadow margin, given in finished-picture pixels.
  Add(f, InSourceCoordinates(Box(AnnotationKind::kRectangle, 60, 40, 36, 36), shadowed));
  ASSERT_EQ(f.doc->m_nWidth, 80 + kShadowMargin);
  // The shadowed picture covers columns 7 to 86, while the frame's right side is at 93 to 95, so
  // this red pixel lies in the margin.
  EXPECT_EQ(PixelOf(*f.doc, 94, 70), (std::vector<uint8_t>{255, 0, 0}));  // over the shadow
  const std::vector<uint8_t> annotated = f.Image();

  // What the settings pane does when "Resize" is switched: the accents go,
  // the annotations stay on what they mark.
  f.doc->Resize = 1;
  f.doc->Type = 0;
  f.doc->Percent = 50;
  f.doc->ClearAccents(true);
  f.doc->ApplyEffects(nullptr);
  ASSERT_EQ(f.doc->m_Annotations.size(), 1u);
  // Only the picture is halved, from 80 to 40; the shadow's margin is added afterwards at full
  // size.
  ASSERT_EQ(f.doc->m_nWidth, 40 + kShadowMargin);
  // The frame's top-left corner was at source pixel (53, 33): now at 26.5 + 7.
  EXPECT_EQ(PixelOf(*f.doc, 35, 35), (std::vector<uint8_t>{255, 0, 0}));
  f.doc->Resize = 0;
  f.doc->ClearAccents(true);
  f.doc->ApplyEffects(nullptr);
  // Annotations are kept in source coordinates, so shrinking and restoring the picture leaves no
  // rounding error and the pixels match exactly.
  EXPECT_EQ(f.Image(), annotated);
}

// The n-th of a run of annotations of every kind, placed at random over a
// 97 x 71 picture and past its edges.
Annotation RandomAnnotation(std::mt19937& random, int n, uint32_t colour) {
  // Kinds 0 to 8 are cast straight to AnnotationKind, so this range has to follow the enum. Halved
  // values serve as the box's size and run from -5 to 50, which includes empty and reversed boxes.
  std::uniform_int_distribution<int> x(-10, 100), y(-10, 80), kind(0, 8), width(1, 9);
  Annotation a = Box(static_cast<AnnotationKind>(kind(random)), x(random), y(random), x(random) / 2,
                     y(random) / 2, colour, width(random));
  // Strokes take five more points after the two corners, seven in total, so their path bends.
  if (a.IsStroke())
    for (int i = 0; i < 5; ++i) a.points.push_back({x(random) + 0.5, y(random) + 0.25});
  a.text = "ab c";
  a.font.pixelHeight = 9;
  a.pixelate = n % 2 == 0;
  a.seed = static_cast<uint32_t>(n);
  return a;
}

TEST(AnnotationDrawingTest, EveryChangeRedrawsExactlyWhatAFreshDrawingGives) {
  DocumentFixture f;
  f.Load(RandomPicture(97, 71, 21));
  const std::vector<uint8_t> clean = f.Image();
  std::mt19937 random(5);
  AnnotationLayer& layer = f.doc->m_Annotations;
  for (int n = 0; n < 80; ++n) {
    // An empty layer can only be inserted into. The index below needs the same guard, because
    // size() - 1 would wrap round at zero.
    const int action = layer.empty() ? 0 : std::uniform_int_distribution<int>(0, 3)(random);
    const Annotation a = RandomAnnotation(random, n, 0x30A0F0);
    const size_t at =
        layer.empty() ? 0 : std::uniform_int_distribution<size_t>(0, layer.size() - 1)(random);
    // The actions insert, replace, erase, and put an existing item back with changed coordinates.
    // Each may uncover other annotations, which then have to be drawn again.
    if (action == 0)
      layer.Insert(a, f.doc->ShownPicture());
    else if (action == 1)
      layer.Replace(at, a, f.doc->ShownPicture());
    else if (action == 2)
      layer.Erase(at, f.doc->ShownPicture());
    else
      layer.Replace(at, InSourceCoordinates(layer.items()[at], PicturePlacement{1, 1, 3, -2}),
                    f.doc->ShownPicture());

    RgbBuffer fresh = RgbBuffer::Allocate(97, 71);
    std::copy(clean.begin(), clean.end(), fresh.data());
    AnnotationLayer reference;
    // The reference must use the same rasterizer as the document, or the text would differ for a
    // reason unrelated to redrawing.
    reference.SetTextRasterizer(&f.text);
    // Assigned with an empty picture, the items are only stored; Flatten then draws them in one
    // pass over the clean copy.
    reference.Assign(layer.items(), PictureRef{});
    reference.Flatten(PictureRef{fresh.data(), 97, 71});
    // ASSERT stops at the first wrong change, since later ones build on the same picture and would
    // fail as well.
    ASSERT_EQ(f.Image(), PixelsOf(fresh)) << "after change " << n;
  }
}

TEST(AnnotationDrawingTest, InsertingAllAtOnceDrawsWhatInsertingOneByOneDraws) {
  std::mt19937 random(9);
  std::vector<Annotation> items;
  // Each item has its own colour, so items drawn in the wrong order show where they overlap.
  for (int n = 0; n < 60; ++n) items.push_back(RandomAnnotation(random, n, 0x30A0F0 + n));
  // Both start from a picture that already holds the first few.
  const std::vector<Annotation> first(items.begin(), items.begin() + 5);
  const std::vector<Annotation> rest(items.begin() + 5, items.end());
  DocumentFixture oneByOne, atOnce;
  for (DocumentFixture* f : {&oneByOne, &atOnce}) {
    f->Load(RandomPicture(97, 71, 3));
    for (const Annotation& a : first) f->doc->m_Annotations.Insert(a, f->doc->ShownPicture());
  }
  for (const Annotation& a : rest)
    oneByOne.doc->m_Annotations.Insert(a, oneByOne.doc->ShownPicture());
  const std::vector<Rect> drawn =
      atOnce.doc->m_Annotations.InsertAll(rest, atOnce.doc->ShownPicture());
  EXPECT_EQ(atOnce.Image(), oneByOne.Image());
  // For these 55 items InsertAll reports a single redraw of the whole picture, not one area per
  // item.
  const std::vector<Rect> whole = {Rect{0, 0, 97, 71}};
  EXPECT_EQ(drawn, whole);
  EXPECT_EQ(atOnce.doc->m_Annotations.items(), oneByOne.doc->m_Annotations.items());
  // Equal last ids mean that the next annotation gets the same id whichever way the others were
  // added.
  EXPECT_EQ(atOnce.doc->m_Annotations.lastId(), oneByOne.doc->m_Annotations.lastId());
}

TEST(AnnotationDrawingTest, UndoAndRedoRestoreTheExactPixels) {
  DocumentFixture f;
  f.Load(RandomPicture(50, 40, 2));
  std::vector<std::vector<uint8_t>> states{f.Image()};
  Add(f, Box(AnnotationKind::kEllipse, 5, 5, 30, 20));
  states.push_back(f.Image());
  Add(f, Segment(AnnotationKind::kLine, 2.5, 30.5, 45.5, 3.5));
  states.push_back(f.Image());
  AnnotationLayer& layer = f.doc->m_Annotations;
  // Replacing an item needs the same bracket as Add does to count as one step to undo.
  layer.BeginChange();
  layer.Replace(0, Box(AnnotationKind::kEllipse, 15, 10, 30, 20, 0xFF0000), f.doc->ShownPicture());
  layer.EndChange();
  states.push_back(f.Image());
  // The index is lowered in the test itself: with four states the body sees 2, 1 and 0, the state
  // that each undo has to bring back.
  for (size_t i = states.size() - 1; i-- > 0;) {
    ASSERT_TRUE(f.doc->UndoAnnotation(nullptr));
    EXPECT_EQ(f.Image(), states[i]) << "undo to " << i;
  }
  // Three changes were made, so a fourth undo has nothing to take back. Loading the picture is not
  // one of the steps.
  EXPECT_FALSE(f.doc->UndoAnnotation(nullptr));
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(f.doc->RedoAnnotation(nullptr));
    EXPECT_EQ(f.Image(), states[i]) << "redo to " << i;
  }
  EXPECT_FALSE(f.doc->RedoAnnotation(nullptr));
}

TEST(AnnotationDrawingTest, AnAccentOrCaptionAddedLaterLiesBelowTheAnnotationsAsAtTheNextRun) {
  const std::string ring = std::string(QUILLON_ACCENTS_DIR) + "/03-红圈.bmp";
  DocumentFixture f;
  f.doc->Clipboard = 1;
  f.Load(RandomPicture(90, 60, 4));
  Add(f, Box(AnnotationKind::kRedact, 20, 10, 40, 30, 0));
  // StampAccent draws on the shown picture at once, while AddAccent records the mark for the next
  // run of the effects. Both are needed for the two results to match.
  f.doc->StampAccent(&f.view, ring, 30, 20);
  f.doc->AddAccent(30, 20, ring);
  f.doc->m_strCaption = "abc";
  f.doc->RenderCaption(&f.view);
  const std::vector<uint8_t> shown = f.Image();
  // The accent was stamped at this very point after the redaction, yet the pixel stays black, so
  // the annotations were drawn again on top.
  EXPECT_EQ(PixelOf(*f.doc, 30, 20), (std::vector<uint8_t>{0, 0, 0}));
  // What went to the clipboard is what is shown, annotations included.
  ASSERT_FALSE(f.clipboard.images.empty());
  const Bitmap& copied = f.clipboard.images.back();
  EXPECT_EQ(copied.height, f.doc->m_nHeight);
  // Rebuilding from the source must give what the separate steps left on show, or the picture
  // would change at the next change of a setting.
  f.doc->ApplyEffects(nullptr);
  EXPECT_EQ(f.Image(), shown);
}

TEST(AnnotationDrawingTest, AnExportedRedactedPictureHoldsNoBlockOfTheHiddenPixels) {
  TempDir dir;
  for (const bool pixelate : {false, true}) {
    DocumentFixture f;
    const RgbBuffer source = RandomPicture(64, 48, 8);
    f.Load(source);
    Annotation a = Box(AnnotationKind::kRedact, 8, 8, 40, 24, 0);
    a.pixelate = pixelate;
    a.seed = 77;
    Add(f, a);
    const std::string path = dir.File(pixelate ? "pixelated.png" : "solid.png");
    ASSERT_EQ(ExportPicture(path, kExportPng24, f.doc->m_pImage.get(), f.doc->m_nWidth,
                            f.doc->m_nHeight, 75, f.messages),
              ExportOutcome::kWritten);
    // The file is decoded again, so the check covers what a reader of the export gets and not the
    // document's memory.
    const ImageReadResult read = ReadImageFile(path);
    ASSERT_FALSE(read.picture.empty());
    // No 2 x 2 block of the hidden area appears anywhere in the file's picture.
    for (int sy = 8; sy + 2 <= 32; ++sy)
      for (int sx = 8; sx + 2 <= 48; ++sx)
        for (int y = 0; y + 2 <= 48; ++y)
          for (int x = 0; x + 2 <= 64; ++x) {
            bool equal = true;
            // The four values of d visit (0,0), (1,0), (0,1) and (1,1). A block is 12 bytes, so a
            // match by chance is very unlikely, whereas a single pixel could easily recur.
            for (int d = 0; d < 4 && equal; ++d)
              equal = std::equal(source.row(sy + d / 2) + (sx + d % 2) * 3,
                                 source.row(sy + d / 2) + (sx + d % 2) * 3 + 3,
                                 read.picture.row(y + d / 2) + (x + d % 2) * 3);
            // FAIL leaves the test at once, which keeps one leaked block from reporting thousands
            // of matches.
            if (equal) FAIL() << "hidden block " << sx << "," << sy << " at " << x << "," << y;
          }
    // And the file is only the picture: nothing of the source is kept in it.
    EXPECT_EQ(PixelsOf(read.picture), f.Image());
  }
}

}  // namespace
}  // namespace quillon::test
