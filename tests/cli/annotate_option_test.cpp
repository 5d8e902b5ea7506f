// SPDX-License-Identifier: MIT
// `quillon process … --annotate SPEC`.
#include <gtest/gtest.h>

#include <filesystem>

#include "annotations/annotation_geometry.h"
#include "cli/annotation_spec.h"
#include "cli_fixture.h"
#include "document/capture_doc.h"
#include "exchange/image_reader.h"
#include "platform/recording_user_messages.h"

namespace quillon {
namespace {

using test::CliFixture;

// Tests the annotation specs of the command line from the text of a spec to the pixels of the
// written file. The drawing test parses each spec and compares it with an annotation built by
// hand, then runs the command line and compares its output with InDocument, which draws the same
// annotations straight into a document. The other tests cover the extent of a redaction, the
// refusal of malformed specs and what still works without a text rasterizer. Each run uses a
// CliFixture with its own temporary folder.
RgbBuffer Read(const std::string& path) { return ReadImageFile(path).picture; }

// The window's pipeline with the settings, then the annotations placed in
// finished-picture pixels, as the drawing tools would place them.
std::vector<uint8_t> InDocument(const std::string& input,
                                const std::vector<Annotation>& annotations, bool shadow) {
  test::CommandLineDocument in;
  CQuillonCaptureDoc& doc = *in.doc;
  // The setting has to be in place before ApplyEffects runs. The annotations come last, because
  // placement() and ShownPicture() are read from the document as the effects left it.
  doc.Shadow = shadow;
  doc.ReplaceSource(Read(input));
  doc.ApplyEffects(nullptr);
  for (Annotation a : annotations) {
    // A text spec without a font leaves the face name empty; the caption's face is expected to
    // stand in for it.
    if (a.kind == AnnotationKind::kText && a.font.faceName.empty())
      a.font.faceName = doc.m_lfCaption.lfFaceName;
    doc.m_Annotations.Insert(InSourceCoordinates(a, doc.m_Annotations.placement()),
                             doc.ShownPicture());
  }
  return test::PixelsOf(doc.m_pImage.get(), static_cast<size_t>(doc.m_nWidth) * doc.m_nHeight * 3);
}

Annotation Made(AnnotationKind kind, std::vector<AnnotationPoint> points, uint32_t colour,
                int width) {
  Annotation a;
  a.kind = kind;
  a.points = std::move(points);
  a.colour = colour;
  a.width = width;
  return a;
}

TEST(AnnotateOption, EachFormDrawsWhatTheToolsWouldDrawAtThosePixels) {
  // Colours are stored with red in the lowest byte, so color=#0080FF in the spec is 0xFF8000 here.
  Annotation text = Made(AnnotationKind::kText, {{7, 40}}, 0xFF8000, 2);
  text.text = "a \"b\"";
  text.font.pixelHeight = 16;
  text.font.weight = 700;
  Annotation named = Made(AnnotationKind::kText, {{2, 2}}, 0x0000FF, 3);
  named.text = "x";
  named.font.faceName = "DejaVu Sans";
  // The matching spec gives neither size nor width: the width is then 3 and the text height eight
  // times that, 24.
  named.font.pixelHeight = 24;
  named.font.italic = true;
  Annotation pixelated = Made(AnnotationKind::kRedact, {{50, 10}, {80, 30}}, 0, 3);
  pixelated.pixelate = true;
  pixelated.seed = 99;
  // Boxes are given as x, y, width and height but stored as two corners: "rect 10,12,30,20"
  // becomes 10,12 and 40,32. Points of lines, arrows, steps, pens and highlighters move by half a
  // pixel to the pixel's centre, so 1,2 becomes 1.5,2.5. Boxes and text stay on whole numbers.
  const struct {
    std::vector<std::string> specs;
    std::vector<Annotation> expected;
  } cases[] = {
      {{"rect 10,12,30,20 color=#FF0000 width=3", "ellipse 5,5,60,40 color=#00ff80"},
       {Made(AnnotationKind::kRectangle, {{10, 12}, {40, 32}}, 0x0000FF, 3),
        Made(AnnotationKind::kEllipse, {{5, 5}, {65, 45}}, 0x80FF00, 3)}},
      {{"line 1,2,80,50 width=5", "arrow 80,5,10,60", "step 40,30", "step 60,30"},
       {Made(AnnotationKind::kLine, {{1.5, 2.5}, {80.5, 50.5}}, 0x0000FF, 5),
        Made(AnnotationKind::kArrow, {{80.5, 5.5}, {10.5, 60.5}}, 0x0000FF, 3),
        Made(AnnotationKind::kStep, {{40.5, 30.5}}, 0x0000FF, 3),
        Made(AnnotationKind::kStep, {{60.5, 30.5}}, 0x0000FF, 3)}},
      {{"text 7,40 \"a \\\"b\\\"\" color=#0080FF size=16 bold width=2",
        "redact 50,10,30,20 pixelate seed=99", "redact 0,0,8,8",
        "text 2,2 \"x\" font=\"DejaVu Sans\" italic"},
       {text, pixelated, Made(AnnotationKind::kRedact, {{0, 0}, {8, 8}}, 0, 3), named}},
      {{"pen 3,3,20,9,30,3 color=#000000", "highlight 5,60,90,60 width=4"},
       {Made(AnnotationKind::kPen, {{3.5, 3.5}, {20.5, 9.5}, {30.5, 3.5}}, 0, 3),
        Made(AnnotationKind::kHighlighter, {{5.5, 60.5}, {90.5, 60.5}}, 0x0000FF, 4)}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.specs.size(), c.expected.size());
    for (size_t i = 0; i < c.specs.size(); ++i) {
      Annotation parsed;
      bool seedGiven = false;
      // A result that tests false means the spec was read; a failure returns something to report.
      EXPECT_FALSE(ParseAnnotationSpec(c.specs[i], parsed, seedGiven));
      Annotation expected = c.expected[i];
      if (expected.kind == AnnotationKind::kText && expected.font.pixelHeight == 0)
        expected.font.pixelHeight = 8 * expected.width;
      EXPECT_EQ(parsed, expected) << c.specs[i];
    }
  }
  // Runs with the shadow off and on, since the same spec has to land on the same finished-picture
  // pixels under both settings.
  for (const bool shadow : {false, true}) {
    for (const auto& c : cases) {
      CliFixture cli;
      // Both sides start from this one file: the command line reads it, and InDocument reads it
      // again for the expected pixels.
      const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(97, 71, 3));
      std::vector<std::string> args = {
          "process",           input,   "-o",
          cli.File("out.bmp"), "--set", shadow ? "Settings/Shadow=1" : "Settings/Shadow=0"};
      // Each spec becomes its own --annotate option, in table order. InDocument inserts in that
      // order too, which matters where annotations overlap or steps follow each other.
      for (const std::string& spec : c.specs) args.insert(args.end(), {"--annotate", spec});
      ASSERT_EQ(cli.Run(args), 0) << c.specs.front() << cli.err();
      EXPECT_EQ(test::PixelsOf(Read(cli.File("out.bmp"))), InDocument(input, c.expected, shadow))
          << c.specs.front() << " shadow " << shadow;
    }
  }
}

// Compares two runs on the same input, with and without the redaction, so whatever else the
// pipeline does to the picture cancels out.
TEST(AnnotateOption, ARedactedRegionIsTheDefaultFillAndTheRestIsTheOutputWithoutIt) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(64, 40, 4));
  ASSERT_EQ(cli.Run({"process", input, "-o", cli.File("plain.bmp")}), 0) << cli.err();
  ASSERT_EQ(
      cli.Run({"process", input, "-o", cli.File("hidden.bmp"), "--annotate", "redact 10,5,30,20"}),
      0)
      << cli.err();
  const RgbBuffer plain = Read(cli.File("plain.bmp"));
  const RgbBuffer hidden = Read(cli.File("hidden.bmp"));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* p = plain.row(y) + x * 3;
      const uint8_t* h = hidden.row(y) + x * 3;
      // The right and bottom edges are exclusive: 10,5,30,20 covers x from 10 to 39 and y from 5
      // to 24. One column more or less would fail the comparison.
      const bool inside = x >= 10 && x < 40 && y >= 5 && y < 25;
      for (int k = 0; k < 3; ++k) ASSERT_EQ(h[k], inside ? 0 : p[k]) << x << "," << y;
    }
}

// Each bad spec must give exit status 2, an error that quotes the offending part, and no output
// file.
TEST(AnnotateOption, AMalformedSpecIsBadUsageNamingThePartNotRead) {
  // The quotes belong to the expected text, so a message that merely contains the word does not
  // pass. Besides unreadable values, the rows cover options that do not fit the shape, such as
  // pixelate on a rect or size on a step, and the widths 0 and 65.
  const struct {
    const char* spec;
    const char* named;
  } cases[] = {
      {"", "\"\""},
      {"circle 1,2,3,4", "\"circle\""},
      {"rect 10,10,5", "\"10,10,5\""},
      {"rect 10,10,0,5", "\"10,10,0,5\""},
      {"rect", "\"rect\""},
      {"line 1,2,3,x", "\"1,2,3,x\""},
      {"pen 1,2,3", "\"1,2,3\""},
      {"text 5,5 words", "\"words\""},
      {"text 5,5 \"unclosed", "cannot read \"\"unclosed\""},
      {"rect 1,1,4,4 color=red", "\"color=red\""},
      {"rect 1,1,4,4 color=#12345G", "\"color=#12345G\""},
      {"arrow 1,1,4,4 width=0", "\"width=0\""},
      {"arrow 1,1,4,4 width=65", "\"width=65\""},
      {"rect 1,1,4,4 pixelate", "\"pixelate\""},
      {"step 3,3 size=12", "\"size=12\""},
      {"redact 1,1,4,4 seed=-3", "\"seed=-3\""},
  };
  for (const auto& c : cases) {
    CliFixture cli;
    const std::string input = cli.WritePicture("in.bmp", test::SolidPicture(9, 9, 1, 2, 3));
    EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("o.png"), "--annotate", c.spec}), 2)
        << c.spec;
    EXPECT_NE(cli.err().find(c.named), std::string::npos) << c.spec << ": " << cli.err();
    // The refusal has to come before anything is written, so not even an empty file may remain.
    EXPECT_FALSE(std::filesystem::exists(cli.File("o.png")));
  }
}

// A rect needs no glyphs and still succeeds without a rasterizer. A step and a text both end with
// status 2.
TEST(AnnotateOption, TextAndStepsNeedTheTextRasterizer) {
  CliFixture cli;
  cli.services.makeTextRasterizer = nullptr;
  const std::string input = cli.WritePicture("in.bmp", test::SolidPicture(9, 9, 1, 2, 3));
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("a.png"), "--annotate", "rect 1,1,3,3"}), 0);
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("b.png"), "--annotate", "step 4,4"}), 2);
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("c.png"), "--annotate", "text 1,1 \"x\""}),
            2);
}

}  // namespace
}  // namespace quillon
