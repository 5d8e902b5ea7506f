// SPDX-License-Identifier: MIT
// The image view's drawing tools on real widgets (offscreen), driven by mouse
// events and keys as a user would.
#include "shell/view/drawing_tools.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include "annotations/annotation_layer.h"
#include "document_fixture.h"
#include "shell/app/shell_fixture.h"
#include "shell/resources/command_ids.h"
#include "shell/settings/caption_dlg.h"
#include "shell/view/capture_view.h"
#include "shell/view/view_exchange.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Drives the drawing tools with synthetic mouse and key events, then checks the stored
// annotations, the document's pixels and the undo state against one another. DrawingFixture owns
// the view and its toolbar and keeps the picture's pixels from before any drawing. Tests give
// points in picture pixels; Client adds the picture's offset and Drag turns a path into press,
// moves and release. Fresh redraws the stored annotations on the kept pixels, so comparing it with
// Image shows pixels that step-by-step drawing left wrong. A tool must be chosen before the drag,
// and a dialog's handler set before the click that opens it.
constexpr int kW = 120;
constexpr int kH = 80;

// A view of 300 x 200 pixels showing a 120 x 80 picture, centred at (90, 60).
struct DrawingFixture : DocumentFixture {
  DrawingFixture() {
    doc->Drag = 0;  // a press that no tool takes would start a drag-out
    pane = std::make_unique<CQuillonCaptureView>(doc.get());
    toolBar = pane->drawingTools()->CreateToolBar(nullptr);
    pane->resize(300, 200);
    pane->show();
    pane->OnInitialUpdate();
    Load(RandomPicture(kW, kH, 17));
    // The baseline must be read after the load and before any annotation: Fresh draws on it, and
    // undo is checked against it byte for byte.
    clean = Image();
    pane->viewport()->grab();
  }
  // The view goes before the toolbar, which this fixture deletes itself. The document belongs to
  // the base part and so outlives both.
  ~DrawingFixture() {
    pane.reset();
    delete toolBar;
  }

  CDrawingTools& tools() { return *pane->drawingTools(); }
  // Picture pixel to viewport position, read from m_rcPicture at each call. With the picture at
  // (90, 60), pixel (10, 10) becomes (100, 70).
  QPoint Client(int x, int y) const {
    return QPoint(x + pane->m_rcPicture.left, y + pane->m_rcPicture.top);
  }
  // The buttons argument is the state after the event, so a release passes NoButton. sendEvent
  // returns only when the view has handled the event, so a test can check the result on the next
  // line.
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
    const QPointF p(Client(x, y));
    QMouseEvent event(type, p, pane->viewport()->mapToGlobal(p), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &event);
  }
  // Press at the first point, move through the others, release at the last.
  void Drag(std::vector<QPoint> path) {
    // The path must hold at least one point. With exactly one, the loop sends no move and the
    // result is a plain click, which is how Click uses it.
    Mouse(QEvent::MouseButtonPress, path.front().x(), path.front().y(), Qt::LeftButton);
    for (size_t i = 1; i < path.size(); ++i)
      Mouse(QEvent::MouseMove, path[i].x(), path[i].y(), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, path.back().x(), path.back().y(), Qt::NoButton);
  }
  void Click(int x, int y) { Drag({{x, y}}); }
  // The view as the active window's focus, where the tools' keys work.
  void Focus() {
    pane->activateWindow();
    pane->setFocus();
    // Activation and focus changes arrive as events, so they are processed here before a test
    // sends its first key.
    QApplication::processEvents();
  }
  // What a fresh drawing of the document's annotations on the clean picture gives.
  std::vector<uint8_t> Fresh() {
    // The copy has no bound of its own: clean must hold exactly 120 x 80 x 3 = 28800 bytes to fit
    // the new buffer. A separate layer does the drawing, so the document's own layer and undo
    // history stay untouched.
    RgbBuffer fresh = RgbBuffer::Allocate(kW, kH);
    std::copy(clean.begin(), clean.end(), fresh.data());
    AnnotationLayer reference;
    reference.SetTextRasterizer(&text);
    reference.Assign(doc->m_Annotations.items(), PictureRef{});
    reference.Flatten(PictureRef{fresh.data(), kW, kH});
    return PixelsOf(fresh);
  }

  std::unique_ptr<CQuillonCaptureView> pane;
  QToolBar* toolBar = nullptr;
  std::vector<uint8_t> clean;
};

// Two conventions show in the expected points. Boxes keep whole pixel corners, while line, pen and
// step points lie at pixel centres, so (5, 70) is stored as (5.5, 70.5). The pen drops (11, 10),
// one pixel from its predecessor, and the step keeps only the press point of its drag. Pixelate
// shares the kind kRedact.
TEST(DrawingToolsTest, EachToolDrawsByMouseAndUndoAndRedoRestoreThePixels) {
  struct Case {
    AnnotationTool tool;
    AnnotationKind kind;
    std::vector<QPoint> path;
    std::vector<AnnotationPoint> points;
  };
  const Case cases[] = {
      {AnnotationTool::kRectangle,
       AnnotationKind::kRectangle,
       {{10, 10}, {30, 20}, {50, 40}},
       {{10, 10}, {50, 40}}},
      {AnnotationTool::kEllipse,
       AnnotationKind::kEllipse,
       {{60, 5}, {110, 45}},
       {{60, 5}, {110, 45}}},
      {AnnotationTool::kLine,
       AnnotationKind::kLine,
       {{5, 70}, {100, 60}},
       {{5.5, 70.5}, {100.5, 60.5}}},
      {AnnotationTool::kArrow,
       AnnotationKind::kArrow,
       {{100, 70}, {20, 30}},
       {{100.5, 70.5}, {20.5, 30.5}}},
      {AnnotationTool::kPen,
       AnnotationKind::kPen,
       {{10, 10}, {11, 10}, {20, 15}, {30, 10}},
       {{10.5, 10.5}, {20.5, 15.5}, {30.5, 10.5}}},
      {AnnotationTool::kHighlighter,
       AnnotationKind::kHighlighter,
       {{5, 40}, {100, 40}},
       {{5.5, 40.5}, {100.5, 40.5}}},
      {AnnotationTool::kStep, AnnotationKind::kStep, {{40, 40}, {60, 60}}, {{40.5, 40.5}}},
      {AnnotationTool::kRedact,
       AnnotationKind::kRedact,
       {{20, 20}, {70, 35}},
       {{20, 20}, {70, 35}}},
      {AnnotationTool::kPixelate,
       AnnotationKind::kRedact,
       {{20, 20}, {70, 50}},
       {{20, 20}, {70, 50}}},
  };
  for (const Case& c : cases) {
    // A new fixture for each tool keeps annotations, undo history and selection from leaking into
    // the next case.
    DrawingFixture f;
    f.tools().ToolAction(c.tool)->trigger();
    f.Drag(c.path);
    ASSERT_EQ(f.doc->m_Annotations.size(), 1u) << static_cast<int>(c.tool);
    const Annotation& a = f.doc->m_Annotations.items()[0];
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.points, c.points) << static_cast<int>(c.tool);
    // The kind can't tell the two redactions apart; this flag does.
    EXPECT_EQ(a.pixelate, c.tool == AnnotationTool::kPixelate);
    const std::vector<uint8_t> drawn = f.Image();
    EXPECT_NE(drawn, f.clean);
    EXPECT_EQ(drawn, f.Fresh());

    EXPECT_TRUE(f.pane->OnCommand(cmd::kEditUndo));
    // Undo has to bring back the exact bytes that the annotation covered, not merely remove it
    // from the list.
    EXPECT_EQ(f.Image(), f.clean);
    EXPECT_TRUE(f.pane->OnCommand(cmd::kEditRedo));
    EXPECT_EQ(f.Image(), drawn);
  }
}

TEST(DrawingToolsTest, AClickWithABoxOrLineToolDrawsNothing) {
  for (AnnotationTool tool :
       {AnnotationTool::kRectangle, AnnotationTool::kLine, AnnotationTool::kRedact}) {
    DrawingFixture f;
    f.tools().ToolAction(tool)->trigger();
    // Two pixels right and one down is still too short to count as a drag for these tools.
    f.Drag({{30, 30}, {32, 31}});
    EXPECT_TRUE(f.doc->m_Annotations.empty());
    EXPECT_EQ(f.Image(), f.clean);
    CCmdUI ui;
    // The return value says the view knows the command; ui says whether it can be used. Disabled
    // here means that the short drag left no empty undo step behind.
    EXPECT_TRUE(f.pane->OnUpdateCommand(cmd::kEditUndo, ui));
    EXPECT_FALSE(ui.m_bEnabled);
  }
}

TEST(DrawingToolsTest, TheTextToolAsksWithTheCaptionDialog) {
  DrawingFixture f;
  f.tools().ToolAction(AnnotationTool::kText)->trigger();
  // The handler is set before the click because the modal dialog runs inside it. Controls are
  // found by object name: 1028 holds the words, 1033 the size, 1034 makes the weight 700, 1
  // confirms and 2 cancels.
  WhenModal<CCaptionDlg>([](CCaptionDlg* dlg) {
    dlg->findChild<QPlainTextEdit*>("1028")->setPlainText(QStringLiteral("注意"));
    dlg->findChild<QLineEdit*>("1033")->setText(QStringLiteral("12"));
    dlg->findChild<QAbstractButton*>("1034")->setChecked(true);
    dlg->findChild<QPushButton*>("1")->click();
  });
  f.Click(15, 25);
  ASSERT_EQ(f.doc->m_Annotations.size(), 1u);
  const Annotation& a = f.doc->m_Annotations.items()[0];
  EXPECT_EQ(a.kind, AnnotationKind::kText);
  EXPECT_EQ(a.text, "注意");
  EXPECT_EQ(a.font.pixelHeight, 12);
  EXPECT_EQ(a.font.weight, 700);
  // The text's point is the clicked pixel itself, without the half-pixel shift of the line tools.
  EXPECT_EQ(a.points, (std::vector<AnnotationPoint>{{15, 25}}));
  EXPECT_EQ(f.Image(), f.Fresh());
  EXPECT_NE(f.Image(), f.clean);

  // A cancelled dialog places nothing.
  WhenModal<CCaptionDlg>([](CCaptionDlg* dlg) { dlg->findChild<QPushButton*>("2")->click(); });
  f.Click(60, 50);
  EXPECT_EQ(f.doc->m_Annotations.size(), 1u);

  // A double click with the select tool opens it again with its words.
  f.tools().ToolAction(AnnotationTool::kSelect)->trigger();
  QString shown;
  WhenModal<CCaptionDlg>([&shown](CCaptionDlg* dlg) {
    auto* text = dlg->findChild<QPlainTextEdit*>("1028");
    shown = text->toPlainText();
    text->setPlainText(QStringLiteral("小心"));
    dlg->findChild<QPushButton*>("1")->click();
  });
  // Two pixels right of and three below the text's point (15, 25), so the position falls on the
  // words.
  f.Mouse(QEvent::MouseButtonDblClick, 17, 28, Qt::LeftButton);
  EXPECT_EQ(shown, QStringLiteral("注意"));
  // Still one annotation: the edit replaces the words in place instead of adding a second text.
  ASSERT_EQ(f.doc->m_Annotations.size(), 1u);
  EXPECT_EQ(f.doc->m_Annotations.items()[0].text, "小心");
  EXPECT_EQ(f.Image(), f.Fresh());
}

TEST(DrawingToolsTest, ANewColourOrWidthChangesTheSelectedAnnotation) {
  DrawingFixture f;
  f.tools().ToolAction(AnnotationTool::kEllipse)->trigger();
  f.Drag({{10, 10}, {70, 50}});
  f.tools().ToolAction(AnnotationTool::kSelect)->trigger();
  f.Click(11, 30);  // on its left edge
  // Without a selection there would be no annotation for the two setters below to change.
  ASSERT_TRUE(f.tools().editor().SelectedIndex());
  f.tools().SetColour(0xFF0000);
  f.tools().SetWidth(6);
  EXPECT_EQ(f.doc->m_Annotations.items()[0].colour, 0xFF0000u);
  EXPECT_EQ(f.doc->m_Annotations.items()[0].width, 6);
  EXPECT_EQ(f.Image(), f.Fresh());
  // Colour and width are separate undo steps. One undo takes the width from 6 back to 3 and leaves
  // the new colour.
  EXPECT_TRUE(f.pane->OnCommand(cmd::kEditUndo));
  EXPECT_EQ(f.doc->m_Annotations.items()[0].width, 3);
  EXPECT_EQ(f.doc->m_Annotations.items()[0].colour, 0xFF0000u);
}

TEST(DrawingToolsTest, TheSelectToolMovesResizesAndDeletesWhatItTakes) {
  DrawingFixture f;
  f.tools().ToolAction(AnnotationTool::kRectangle)->trigger();
  f.Drag({{10, 10}, {50, 40}});
  f.tools().ToolAction(AnnotationTool::kSelect)->trigger();

  // Taken by its side and moved 20 right, 5 down.
  f.Drag({{30, 11}, {40, 14}, {50, 16}});
  EXPECT_EQ(f.doc->m_Annotations.items()[0].points,
            (std::vector<AnnotationPoint>{{30, 15}, {70, 45}}));
  // The moved annotation must stay selected, since the next drag takes hold of its handle.
  EXPECT_EQ(f.tools().editor().SelectedIndex(), std::optional<size_t>(0));
  EXPECT_EQ(f.Image(), f.Fresh());

  // Its bottom-right handle pulled out.
  f.Drag({{70, 45}, {90, 60}});
  EXPECT_EQ(f.doc->m_Annotations.items()[0].points,
            (std::vector<AnnotationPoint>{{30, 15}, {90, 60}}));
  EXPECT_EQ(f.Image(), f.Fresh());

  // Each gesture is one undo step.
  EXPECT_TRUE(f.pane->OnCommand(cmd::kEditUndo));
  EXPECT_EQ(f.doc->m_Annotations.items()[0].points,
            (std::vector<AnnotationPoint>{{30, 15}, {70, 45}}));
  EXPECT_TRUE(f.pane->OnCommand(cmd::kEditRedo));

  // The Delete key is handled in the view, so the view needs the focus first.
  f.Focus();
  QTest::keyClick(f.pane.get(), Qt::Key_Delete);
  EXPECT_TRUE(f.doc->m_Annotations.empty());
  EXPECT_EQ(f.Image(), f.clean);
  EXPECT_TRUE(f.pane->OnCommand(cmd::kEditUndo));
  EXPECT_EQ(f.doc->m_Annotations.size(), 1u);
}

TEST(DrawingToolsTest, APressOnNoAnnotationIsLeftToTheViewAndAnAccentComesFirst) {
  DrawingFixture f;
  f.tools().ToolAction(AnnotationTool::kRectangle)->trigger();
  f.Drag({{10, 10}, {50, 40}});
  f.tools().ToolAction(AnnotationTool::kSelect)->trigger();
  // Inside the frame, away from its sides: not the rectangle's.
  f.Click(30, 25);
  EXPECT_FALSE(f.tools().editor().SelectedIndex());
  // While an accent is being placed, the click places the accent even with a tool.
  f.tools().ToolAction(AnnotationTool::kArrow)->trigger();
  // Set directly, without the accent dialog. The flag is cleared by the click that places the
  // accent, so it serves for one click only.
  f.pane->exchange()->m_bPlaceAccent = true;
  f.pane->exchange()->m_strAccentPath = std::string(QUILLON_ACCENTS_DIR) + "/03-红圈.bmp";
  f.Click(60, 60);
  EXPECT_FALSE(f.pane->exchange()->m_bPlaceAccent);
  EXPECT_EQ(f.doc->m_Accents.size(), 1u);
  EXPECT_EQ(f.doc->m_Annotations.size(), 1u);
}

TEST(DrawingToolsTest, EachToolHasItsKeyInTheView) {
  DrawingFixture f;
  f.Focus();
  const struct {
    Qt::Key key;
    AnnotationTool tool;
  } keys[] = {{Qt::Key_R, AnnotationTool::kRectangle}, {Qt::Key_E, AnnotationTool::kEllipse},
              {Qt::Key_L, AnnotationTool::kLine},      {Qt::Key_A, AnnotationTool::kArrow},
              {Qt::Key_P, AnnotationTool::kPen},       {Qt::Key_H, AnnotationTool::kHighlighter},
              {Qt::Key_T, AnnotationTool::kText},      {Qt::Key_N, AnnotationTool::kStep},
              {Qt::Key_X, AnnotationTool::kRedact},    {Qt::Key_M, AnnotationTool::kPixelate},
              {Qt::Key_V, AnnotationTool::kSelect}};
  for (const auto& k : keys) {
    QTest::keyClick(f.pane.get(), k.key);
    EXPECT_EQ(f.tools().editor().tool(), k.tool) << k.key;
    EXPECT_TRUE(f.tools().ToolAction(k.tool)->isChecked());
  }
  // The loop ended on the select tool, so another tool is chosen first; otherwise Escape would
  // have nothing to leave.
  QTest::keyClick(f.pane.get(), Qt::Key_R);
  QTest::keyClick(f.pane.get(), Qt::Key_Escape);
  EXPECT_EQ(f.tools().editor().tool(), AnnotationTool::kSelect);
  // The pixelation's tooltip says the solid fill is the safe choice.
  EXPECT_TRUE(f.tools()
                  .ToolAction(AnnotationTool::kPixelate)
                  ->toolTip()
                  .contains(QStringLiteral("实心遮盖")));
}

TEST(DrawingToolsTest, TheLastColourAndWidthAreKeptInTheProfile) {
  DrawingFixture f;
  f.tools().SetColour(0x00FF00);
  // The width goes in through the toolbar's spin box and the colour through the setter, so both
  // routes are seen to reach the profile. The default of -1 below would show a value that was not
  // written.
  f.toolBar->findChild<QSpinBox*>()->setValue(7);
  EXPECT_EQ(f.profile.GetProfileInt("Annotate", "Color", -1), 0x00FF00);
  EXPECT_EQ(f.profile.GetProfileInt("Annotate", "Width", -1), 7);
  // A second view on the same document starts with the stored values, without any setter being
  // called on it.
  CQuillonCaptureView again(f.doc.get());
  EXPECT_EQ(again.drawingTools()->editor().colour(), 0x00FF00u);
  EXPECT_EQ(again.drawingTools()->editor().width(), 7);
  // A new line takes them.
  f.tools().ToolAction(AnnotationTool::kLine)->trigger();
  f.Drag({{10, 10}, {60, 10}});
  EXPECT_EQ(f.doc->m_Annotations.items()[0].colour, 0x00FF00u);
  EXPECT_EQ(f.doc->m_Annotations.items()[0].width, 7);
}

TEST(DrawingToolsTest, AChangeRepaintsOnlyWhatItTouched) {
  DrawingFixture f;
  f.pane->viewport()->grab();
  f.tools().ToolAction(AnnotationTool::kLine)->trigger();
  // Read just before the drag, so updates from loading and showing the picture don't count.
  int runs = f.view.updates;
  f.Drag({{10, 10}, {20, 12}});
  // No pipeline run: the document's views were not told.
  EXPECT_EQ(f.view.updates, runs);
  const QImage shown = f.pane->viewport()->grab().toImage();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const QPoint c = f.Client(x, y);
      // Three bytes a pixel, rows without padding: pixel (10, 10) starts at (10 x 120 + 10) x 3 =
      // 3630. Comparing the whole picture shows both a stale area and one painted wrongly.
      const uint8_t* p = f.doc->m_pImage.get() + (static_cast<size_t>(y) * kW + x) * 3;
      ASSERT_EQ(shown.pixel(c), qRgb(p[0], p[1], p[2])) << x << "," << y;
    }
}

}  // namespace
}  // namespace quillon::test
