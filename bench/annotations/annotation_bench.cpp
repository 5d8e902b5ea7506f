// SPDX-License-Identifier: MIT
// Drawing on a 3840 x 2160 picture shown whole in a view of that size
// (offscreen): each iteration is one pointer movement while an annotation is
// placed or moved, with the repaint it causes. Only what changed is drawn again
// and the pipeline never runs, so a step must stay well inside one 60 Hz frame
// (16 ms). The "Core" rows time the picture work alone, without Qt.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "bench_pictures.h"
#include "document/annotation_editor.h"
#include "document/capture_doc.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "shell/qt/qt_text_rasterizer.h"
#include "shell/view/capture_view.h"
#include "shell/view/drawing_tools.h"

namespace quillon {
namespace {

// Replays scripted pointer gestures on a newly built document and times only the moves. A Gesture
// says what to draw or grab; RunGesture does the untimed set-up and the press, then moves the
// pointer once per iteration through the two callbacks it is given. CoreGesture ties those
// callbacks straight to an AnnotationEditor, while ViewGesture sends Qt mouse events to a shown
// view and sets tools on that view's own editor. ManyAnnotations stands apart and times one bulk
// insert into a document.
constexpr int kWidth = bench::kBenchWidth;
constexpr int kHeight = bench::kBenchHeight;

// Qt keeps references to argc and argv for as long as the application lives, hence the statics.
// The platform is set before construction because that is when Qt picks its plugin. Later calls
// return the same object.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "annotation_bench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

// A document with the 4K picture and two dozen annotations of every kind on it.
struct BenchDocument {
  // The document is given plain pointers to the profile, messages and text. Members are destroyed
  // in reverse order, so doc, declared last, goes before them.
  MemoryProfile profile;
  RecordingUserMessages messages;
  std::unique_ptr<QtTextRasterizer> text;
  std::unique_ptr<CQuillonCaptureDoc> doc;

  BenchDocument() {
    // Called in the body, before text and doc are filled in, so the application exists by the time
    // any Qt text object is made.
    Application();
    text = std::make_unique<QtTextRasterizer>();
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
    services.textRasterizer = text.get();
    doc = std::make_unique<CQuillonCaptureDoc>(services);
    RgbBuffer picture = bench::BenchPicture(bench::PictureKind::kPanelsAndText);
    doc->ReplaceSource(std::move(picture));
    doc->ApplyEffects(nullptr);
    AnnotationEditor editor(*doc, nullptr);
    const AnnotationTool tools[] = {
        AnnotationTool::kRectangle, AnnotationTool::kEllipse, AnnotationTool::kLine,
        AnnotationTool::kArrow,     AnnotationTool::kPen,     AnnotationTool::kHighlighter,
        AnnotationTool::kStep,      AnnotationTool::kRedact,  AnnotationTool::kPixelate};
    for (int i = 0; i < 24; ++i) {
      // Six columns by four rows, with the nine tools repeating. For i = 8, x = 150 + 2 * 600 =
      // 1350 and y = 150 + 1 * 500 = 650, drawn with kPixelate and released at (1650, 850). The
      // last cell ends at (3450, 1850), still inside the picture.
      const int x = 150 + (i % 6) * 600, y = 150 + (i / 6) * 500;
      editor.SetTool(tools[i % 9]);
      editor.Press(x, y);
      editor.Move(x + 200, y + 120);
      editor.Release(x + 300, y + 200);
    }
    Annotation words;
    words.kind = AnnotationKind::kText;
    words.text = "第 3 步: 点击保存";
    words.font.faceName = "WenQuanYi Micro Hei";
    words.font.pixelHeight = 32;
    words.points = {{1200, 1000}};
    // Text is not among the tools above, so this annotation is built by hand and put into the list
    // directly.
    doc->m_Annotations.Insert(words, doc->ShownPicture());
  }
};

// What is being timed: drawing with a tool from (x0, y0), or moving an
// annotation drawn from (x0, y0) to (x1, y1) first, taken at (gx, gy).
struct Gesture {
  AnnotationTool tool;
  // Read only when move is true, like gx and gy; the placing gestures leave them at 0.
  int x0, y0, x1, y1;
  bool move;
  int gx = 0, gy = 0;
};

void RunGesture(benchmark::State& state, AnnotationEditor& editor, const Gesture& g,
                const std::function<void(int, int)>& press,
                const std::function<void(int, int)>& move) {
  // The shape to be moved is drawn straight through the editor, even for the view benchmark.
  // kSelect has to follow, or the press below would still belong to the drawing tool.
  if (g.move) {
    editor.SetTool(g.tool);
    editor.Press(g.x0, g.y0);
    editor.Move(g.x1, g.y1);
    editor.Release(g.x1, g.y1);
    editor.SetTool(AnnotationTool::kSelect);
  } else {
    editor.SetTool(g.tool);
  }
  const int x = g.move ? g.gx : g.x0;
  const int y = g.move ? g.gy : g.y0;
  // One press before the loop and no release after it, so the iterations are all moves of a single
  // held gesture.
  press(x, y);
  int step = 0;
  for (auto _ : state) {
    ++step;
    // Bounds the travel however many iterations run. From (400, 300), step 1 goes to (401, 300),
    // step 199 to (599, 399), and step 200 jumps back to (400, 300).
    const int d = step % 200;
    move(x + d, y + d / 2);
  }
}

void CoreGesture(benchmark::State& state, Gesture g) {
  BenchDocument bench;
  AnnotationEditor editor(*bench.doc, nullptr);
  RunGesture(
      state, editor, g, [&](int x, int y) { editor.Press(x, y); },
      [&](int x, int y) {
        editor.Move(x, y);
        benchmark::DoNotOptimize(editor.TakeDamage());
      });
}

void ViewGesture(benchmark::State& state, Gesture g) {
  BenchDocument bench;
  // Declared after bench, so the view is destroyed before the document it points to.
  CQuillonCaptureView view(bench.doc.get());
  view.resize(kWidth, kHeight);
  view.show();
  view.OnInitialUpdate();
  QApplication::processEvents();
  // Gets a whole paint done before timing, so the first step does not pay for it.
  view.viewport()->repaint();
  AnnotationEditor& editor = view.drawingTools()->editor();
  auto send = [&](QEvent::Type type, int x, int y) {
    // Gestures are in picture coordinates, events in viewport ones. Only the offset is added, so
    // this holds while one picture pixel covers one view pixel.
    const QPointF p(x + view.m_rcPicture.left, y + view.m_rcPicture.top);
    QMouseEvent event(type, p, view.viewport()->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
  };
  RunGesture(
      state, editor, g, [&](int x, int y) { send(QEvent::MouseButtonPress, x, y); },
      [&](int x, int y) {
        send(QEvent::MouseMove, x, y);
        QApplication::processEvents();  // the repaint of what changed
      });
}

const Gesture kPlaceRectangle{AnnotationTool::kRectangle, 400, 300, 0, 0, false};
const Gesture kPlaceArrow{AnnotationTool::kArrow, 400, 300, 0, 0, false};
const Gesture kPen{AnnotationTool::kPen, 400, 300, 0, 0, false};
// The grab point must hit the shape. Here y = 201 is just inside the top edge at 200; the ellipse
// is taken at the top of its curve, x = (200 + 3400) / 2 = 1800; the others are taken at their
// midpoints.
const Gesture kMoveLargeFrame{AnnotationTool::kRectangle, 200, 200, 3400, 1900, true, 600, 201};
const Gesture kMoveLargeEllipse{AnnotationTool::kEllipse, 200, 200, 3400, 1900, true, 1800, 201};
const Gesture kMoveArrow{AnnotationTool::kArrow, 1000, 800, 1600, 1200, true, 1300, 1000};
const Gesture kMovePixelation{AnnotationTool::kPixelate, 1000, 800, 1800, 1100, true, 1400, 950};
const Gesture kMoveHighlight{AnnotationTool::kHighlighter, 500, 1700, 3000, 1700, true, 1750, 1700};

BENCHMARK_CAPTURE(ViewGesture, PlaceRectangle, kPlaceRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, PlaceArrow, kPlaceArrow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, PenStroke, kPen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, MoveLargeFrame, kMoveLargeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, MoveLargeEllipse, kMoveLargeEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, MoveArrow, kMoveArrow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, MovePixelation, kMovePixelation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ViewGesture, MoveHighlight, kMoveHighlight)->Unit(benchmark::kMillisecond);
// These rows reuse gestures of the view rows, so the difference between two rows of the same name
// is the cost of the view and its events.
BENCHMARK_CAPTURE(CoreGesture, PlaceRectangle, kPlaceRectangle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreGesture, MoveLargeFrame, kMoveLargeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CoreGesture, MovePixelation, kMovePixelation)->Unit(benchmark::kMillisecond);

// `process --annotate` with state.range(0) annotations, all rectangles
// (range(1) 0) or all steps (1), on the 4K picture: the list is built, then
// drawn once. The time per annotation stays the same as their number grows.
void ManyAnnotations(benchmark::State& state) {
  Application();
  QtTextRasterizer text;
  MemoryProfile profile;
  RecordingUserMessages messages;
  DocumentServices services;
  services.profile = &profile;
  services.messages = &messages;
  services.textRasterizer = &text;
  services.singleRun = true;
  const RgbBuffer picture = bench::BenchPicture(bench::PictureKind::kPanelsAndText);
  std::vector<Annotation> items;
  for (int i = 0; i < state.range(0); ++i) {
    Annotation a;
    // The multipliers scatter the items repeatably. x is at most 3719 and the width at most 119,
    // which gives 3838; y is at most 2079 and the height at most 79, which gives 2158, so the
    // rectangles stay inside the picture.
    const double x = (i * 7919) % (kWidth - 120), y = (i * 104729) % (kHeight - 80);
    a.kind = state.range(1) ? AnnotationKind::kStep : AnnotationKind::kRectangle;
    a.width = 1 + i % 5;
    a.colour = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    a.points = {{x, y}, {x + 5 + i % 115, y + 5 + i % 75}};
    // A step is placed by one point, so the second corner is dropped.
    if (state.range(1)) a.points.resize(1);
    items.push_back(a);
  }
  for (auto _ : state) {
    state.PauseTiming();
    // A new document per iteration keeps the list from growing across iterations. ReplaceSource
    // takes its buffer over by move, so the picture is copied each time, with the clock stopped.
    CQuillonCaptureDoc doc(services);
    RgbBuffer copy = RgbBuffer::Allocate(picture.width, picture.height);
    std::memcpy(copy.data(), picture.data(), picture.size());
    doc.ReplaceSource(std::move(copy));
    doc.ApplyEffects(nullptr);
    state.ResumeTiming();
    doc.m_Annotations.InsertAll(items, doc.ShownPicture());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ManyAnnotations)
    ->ArgsProduct({{2000, 4000, 8000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillon
