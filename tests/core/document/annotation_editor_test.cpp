// SPDX-License-Identifier: MIT
#include "document/annotation_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "document_fixture.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// A 20 x 14 capture with no effect, so picture pixels are source pixels, and
// every finished change going to the clipboard.
struct EditorFixture {
  // Loading runs the pipeline with no owner, so the fake clipboard is still empty when a test
  // starts and the counts below are of finished edits.
  EditorFixture() {
    fixture.Load(RandomPicture(20, 14, 3));
    fixture.doc->Clipboard = 1;
  }
  const AnnotationLayer& layer() const { return fixture.doc->m_Annotations; }
  // Must stay ahead of the editor: members are built in declaration order, and the editor's
  // initialiser dereferences the document this one creates.
  DocumentFixture fixture;
  AnnotationEditor editor{*fixture.doc, &fixture.view};
};

// The pointer jumps to the end in one move and is released there, so equal start and end points
// make a plain click.
void Drag(AnnotationEditor& editor, int x0, int y0, int x1, int y1) {
  editor.Press(x0, y0);
  editor.Move(x1, y1);
  editor.Release(x1, y1);
}

TEST(AnnotationEditorTest, ADragDrawsOneAnnotationAsOneUndoStepAndAClickOnlyWhatNeedsNoDrag) {
  const struct {
    const char* what;
    AnnotationTool tool;
    int x0, y0, x1, y1;
    bool drawn;
    AnnotationKind kind;
    // Points stay in press order and are not sorted, as the redaction dragged from (12, 9) back to
    // (2, 2) shows. A centre adds half a pixel, so the arrow's 2 becomes 2.5.
    std::vector<AnnotationPoint> points;  // source pixels: boxes by corner, the rest by centre
  } cases[] = {
      {"rectangle", AnnotationTool::kRectangle, 2, 2, 12, 9, true, AnnotationKind::kRectangle,
       {{2, 2}, {12, 9}}},
      {"redaction", AnnotationTool::kRedact, 12, 9, 2, 2, true, AnnotationKind::kRedact,
       {{12, 9}, {2, 2}}},
      {"arrow", AnnotationTool::kArrow, 2, 2, 12, 9, true, AnnotationKind::kArrow,
       {{2.5, 2.5}, {12.5, 9.5}}},
      {"a click is no box", AnnotationTool::kRectangle, 5, 5, 6, 6, false, {}, {}},
      {"a click is no line", AnnotationTool::kLine, 5, 5, 5, 7, false, {}, {}},
      {"a step is placed by a click", AnnotationTool::kStep, 5, 5, 5, 5, true,
       AnnotationKind::kStep, {{5.5, 5.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new document for each case, so that size, undo state and clipboard count start from
    // nothing.
    EditorFixture f;
    f.editor.SetTool(c.tool);
    Drag(f.editor, c.x0, c.y0, c.x1, c.y1);
    EXPECT_FALSE(f.editor.IsDragging());
    ASSERT_EQ(f.layer().size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(f.layer().CanUndo(), c.drawn);
    EXPECT_EQ(f.fixture.clipboard.images.size(), c.drawn ? 1u : 0u);
    // An undrawn case has no items()[0] to look at.
    if (!c.drawn) continue;
    const Annotation& a = f.layer().items()[0];
    EXPECT_EQ(a.kind, c.kind);
    ASSERT_EQ(a.points.size(), c.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(a.points[i].x, c.points[i].x) << i;
      EXPECT_DOUBLE_EQ(a.points[i].y, c.points[i].y) << i;
    }
  }
}

TEST(AnnotationEditorTest, TheSelectToolMovesWhatItTakesAndUndoPutsItBack) {
  EditorFixture f;
  f.editor.SetTool(AnnotationTool::kRectangle);
  Drag(f.editor, 2, 2, 12, 9);
  // A copy, not a reference, because the move below changes the annotation in the layer and the
  // undo is compared with this state.
  const Annotation drawn = f.layer().items()[0];
  f.editor.SetTool(AnnotationTool::kSelect);
  // Over nothing the press is the view's.
  EXPECT_FALSE(f.editor.Press(17, 12));
  EXPECT_FALSE(f.editor.SelectedIndex());
  // On the frame's left side, dragged 5 pixels right and 1 down.
  ASSERT_TRUE(f.editor.Press(2, 5));
  f.editor.Move(7, 6);
  f.editor.Release(7, 6);
  EXPECT_EQ(f.editor.SelectedIndex(), 0u);
  ASSERT_EQ(f.layer().size(), 1u);
  // Refers into the layer, so it is read only before the undo.
  const Annotation& moved = f.layer().items()[0];
  ASSERT_EQ(moved.points.size(), 2u);
  // The drag from (2, 5) to (7, 6) adds (5, 1) to both corners: (2, 2) becomes (7, 3) and (12, 9)
  // becomes (17, 10).
  EXPECT_DOUBLE_EQ(moved.points[0].x, 7);
  EXPECT_DOUBLE_EQ(moved.points[0].y, 3);
  EXPECT_DOUBLE_EQ(moved.points[1].x, 17);
  EXPECT_DOUBLE_EQ(moved.points[1].y, 10);
  // One picture for the drawing and one for the move.
  EXPECT_EQ(f.fixture.clipboard.images.size(), 2u);

  // One undo takes back the move alone; the rectangle itself stays in the layer.
  ASSERT_TRUE(f.fixture.doc->UndoAnnotation(&f.fixture.view));
  ASSERT_EQ(f.layer().size(), 1u);
  EXPECT_EQ(f.layer().items()[0], drawn);
  // The selection goes with what it selected.
  EXPECT_TRUE(f.editor.DeleteSelection());
  EXPECT_EQ(f.layer().size(), 0u);
}

}  // namespace
}  // namespace quillon::test
