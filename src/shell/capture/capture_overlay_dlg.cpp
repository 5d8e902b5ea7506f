// SPDX-License-Identifier: MIT
#include "shell/capture/capture_overlay_dlg.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "capture/capture_strings.h"
#include "capture/desktop_geometry.h"
#include "capture/frozen_window_tree.h"
#include "capture/overlay_marks.h"
#include "platform/debug_output.h"
#include "platform/screen.h"
#include "platform/window_tree.h"
#include "shell/capture/accessible_lookup.h"
#include "shell/desktop/x11/x11_connection.h"
#include "shell/desktop/x11/x11_input_grab.h"

namespace quillon {

namespace {

// The three cursors, drawn here: a cross with a line running off down-right
// (first corner), its mirror image (second corner) and a plain cross (magnifier).
enum class CursorShape { kStart, kEnd, kZoom };

QCursor MakeCursor(CursorShape shape) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // One hot spot for all three: an X server with Xinerama over several
  // screens re-checks the pointer's limits whenever the hot spot changes, and
  // with the pointer on a later screen then holds absolute positions (XTEST,
  // a tablet) left of that screen's own width.
  const QPoint hot(16, 16);
  const int arm = shape == CursorShape::kZoom ? 9 : 6;
  const int tail = 9;
  auto lines = [&](QPainter& painter) {
    painter.drawLine(hot.x() - arm, hot.y(), hot.x() + arm, hot.y());
    painter.drawLine(hot.x(), hot.y() - arm, hot.x(), hot.y() + arm);
    if (shape == CursorShape::kStart)
      painter.drawLine(hot.x() + 3, hot.y() + 3, hot.x() + 3 + tail, hot.y() + 3 + tail);
    if (shape == CursorShape::kEnd)
      painter.drawLine(hot.x() - 3 - tail, hot.y() - 3 - tail, hot.x() - 3, hot.y() - 3);
  };
  // A white edge keeps the black lines visible on dark pictures.
  p.setPen(QPen(Qt::white, 3));
  lines(p);
  p.setPen(QPen(Qt::black, 1));
  lines(p);
  p.end();
  return QCursor(pixmap, hot.x(), hot.y());
}

ColorRef ToColorRef(const QColor& c) {
  return static_cast<ColorRef>(c.red()) | (static_cast<ColorRef>(c.green()) << 8) |
         (static_cast<ColorRef>(c.blue()) << 16);
}

Bitmap GreyCanvas(int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.pixels.assign(b.stride() * static_cast<size_t>(h), 128);
  return b;
}

// The toolkit's screens in device pixels: each keeps its logical origin and
// is its ratio times larger.
std::vector<ScreenScale> ToolkitScales() {
  std::vector<ScreenScale> scales;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    const qreal ratio = s->devicePixelRatio();
    scales.push_back(ScreenScale{
        Rect{g.x(), g.y(), g.x() + static_cast<int>(std::lround(g.width() * ratio)),
             g.y() + static_cast<int>(std::lround(g.height() * ratio))},
        ratio});
  }
  return scales;
}

// The whole desktop in device pixels: the X screen (every monitor, also those
// the toolkit does not list), else what the toolkit's screens cover.
QSize DesktopSize(const std::vector<ScreenScale>& scales) {
  X11Connection x11(X11Connection::ToolkitConnection());
  if (x11.ok()) return QSize(x11.screen()->width_in_pixels, x11.screen()->height_in_pixels);
  Rect all;
  for (const ScreenScale& s : scales) all = UnionRect(all, s.device);
  if (all.IsEmpty()) return QSize(640, 480);
  return QSize(all.right, all.bottom);
}

}  // namespace

CCaptureOverlayDlg::CCaptureOverlayDlg(Screen* screen, WindowTree* windows, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_screen(screen),
      m_windows(windows),
      m_hCurStart(MakeCursor(CursorShape::kStart)),
      m_hCurEnd(MakeCursor(CursorShape::kEnd)),
      m_hCurZoom(MakeCursor(CursorShape::kZoom)) {
  // No window manager: it would give the overlay one monitor and a frame.
  setWindowFlag(Qt::BypassWindowManagerHint);
  setObjectName("130");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  m_grabRetry.setInterval(10);
  connect(&m_grabRetry, &QTimer::timeout, this, &CCaptureOverlayDlg::GrabInput);
}

CCaptureOverlayDlg::~CCaptureOverlayDlg() = default;

// A position in an overlay window as the desktop's device pixel. A window has
// one ratio throughout, so a position in it maps the same on every monitor it
// covers; `origin` is the device pixel at its top-left.
Point ToDevice(QPointF local, qreal ratio, Point origin) {
  const QPointF d = local * ratio;
  return Point{origin.x + static_cast<int>(std::floor(d.x() + 1e-6)),
               origin.y + static_cast<int>(std::floor(d.y() + 1e-6))};
}

// The overlay's part on one more monitor: paints and hands its input to the
// overlay, which keeps the one selection.
class CCaptureOverlayDlg::Pane : public QWidget {
 public:
  Pane(CCaptureOverlayDlg* overlay, QScreen* screen, Part part)
      // A child window of the overlay, so the overlay's modality lets its
      // input through.
      : QWidget(overlay, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        m_overlay(overlay),
        m_part(part) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setScreen(screen);
    setGeometry(screen->geometry());
  }
  const Part& part() const { return m_part; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    m_overlay->PaintPart(this, event->rect(), m_part);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    m_overlay->PointerMoved(Device(event), event->buttons() & Qt::LeftButton);
  }
  void enterEvent(QEnterEvent* event) override {
    m_overlay->PointerEntered(m_overlay->PicturePoint(event->position(), m_part));
  }
  void mousePressEvent(QMouseEvent* event) override {
    m_overlay->Pressed(event->button(), false, Device(event));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    m_overlay->Released(event->button(), Device(event));
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    m_overlay->Pressed(event->button(), true, Device(event));
  }
  void keyPressEvent(QKeyEvent* event) override { m_overlay->keyPressEvent(event); }

 private:
  Point Device(const QMouseEvent* event) const {
    return m_overlay->PicturePoint(event->position(), m_part);
  }

  CCaptureOverlayDlg* m_overlay;
  Part m_part;
};

Point CCaptureOverlayDlg::DevicePoint(QPointF local) const {
  return PicturePoint(local, m_part);
}

// Where the X server has the pointer, in its (device) pixels; nothing off X.
std::optional<Point> ServerPointer() {
  X11Connection x11(X11Connection::ToolkitConnection());
  if (!x11.ok()) return std::nullopt;
  XcbReply<xcb_query_pointer_reply_t> reply = ReplyOrNull(
      xcb_query_pointer_reply, x11.get(), xcb_query_pointer(x11.get(), x11.root()));
  if (!reply || !reply->same_screen) return std::nullopt;
  return Point{reply->root_x, reply->root_y};
}

Point CCaptureOverlayDlg::PicturePoint(QPointF local, const Part& part) const {
  if (!WindowPerMonitor()) return ToDevice(local, devicePixelRatioF(), part.origin);
  return PictureFromDesktop(m_monitors, DesktopPoint{part.logicalOrigin.x() + local.x(),
                                                     part.logicalOrigin.y() + local.y()});
}

Point CCaptureOverlayDlg::ExactPoint(Point device) const {
  // A scaled toolkit hands over positions rounded to its logical pixels, a
  // device pixel off where a logical pixel is more than one; the server's
  // pointer is exact (taken when it is where the event says, within that
  // rounding). One round trip per corner, none per move: the band may trail
  // the pointer by that pixel while it moves.
  const double ratio = devicePixelRatioF();
  if (WindowPerMonitor() || ratio == 1) return device;
  const std::optional<Point> server = ServerPointer();
  const int slack = static_cast<int>(std::ceil(ratio));
  if (server && std::abs(server->x - device.x) <= slack && std::abs(server->y - device.y) <= slack)
    return *server;
  return device;
}

Point CCaptureOverlayDlg::PointerPosition() const {
  const QPoint global = QCursor::pos();
  return DeviceFromLogical(m_scales, LogicalPoint{static_cast<double>(global.x()),
                                                  static_cast<double>(global.y())});
}

void CCaptureOverlayDlg::Freeze() {
  // Let pending repaints happen first, so windows that were just hidden are gone.
  QCoreApplication::processEvents();
  if (m_pPicture) {
    BuildCropCanvas();
    return;
  }
  if (!m_bmpScreen.empty() || !m_screen) return;
  ScreenGrab grab = m_screen->Grab();
  // Without a frozen picture the overlay still opens (and can be cancelled).
  m_bmpScreen =
      grab.ok() ? std::move(grab.picture) : GreyCanvas(m_screen->Width(), m_screen->Height());
}

void CCaptureOverlayDlg::BuildCropCanvas() {
  int w = m_screen ? m_screen->Width() : 0;
  int h = m_screen ? m_screen->Height() : 0;
  if (w <= 0 || h <= 0) {
    const QSize size = DesktopSize(m_scales);
    w = size.width();
    h = size.height();
  }
  m_bmpScreen = GreyCanvas(w, h);
  // Centred, truncating toward zero; negative when the picture is larger.
  const int x = (w - m_nPictureWidth) / 2;
  const int y = (h - m_nPictureHeight) / 2;
  for (int row = 0; row < m_nPictureHeight; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= h) continue;
    const uint8_t* src =
        m_pPicture + static_cast<size_t>(row) * static_cast<size_t>(m_nPictureWidth) * 3;
    for (int col = 0; col < m_nPictureWidth; ++col) {
      const int sx = x + col;
      if (sx < 0 || sx >= w) continue;
      uint8_t* dst = m_bmpScreen.row(sy) + static_cast<size_t>(sx) * 4;
      dst[0] = src[col * 3 + 2];
      dst[1] = src[col * 3 + 1];
      dst[2] = src[col * 3];
    }
  }
  m_rcClamp = Rect{x, y, x + m_nPictureWidth, y + m_nPictureHeight};
  m_bClamp = true;
}

int CCaptureOverlayDlg::DoModal() {
  m_scales = ToolkitScales();
  Freeze();
  // A crop shows a picture of its own on a canvas: its pixels are the canvas's.
  if (m_monitors.empty() && m_screen && !m_pPicture) m_monitors = m_screen->Monitors();
  if (m_rcResult.right != m_rcResult.left) {
    // A preset rectangle: cut it out without ever showing the overlay.
    m_ptAnchor = {m_rcResult.left, m_rcResult.top};
    m_ptCurrent = {m_rcResult.right, m_rcResult.bottom};
    return TakeSelection() ? kIdOk : kIdCancel;
  }
  if (m_bWindowMode) {
    setWindowTitle(capture_text::kOverlayTitle);
    // Read before the overlay maps, so neither it nor a frame round it can
    // be picked, and what is highlighted is what the frozen picture shows.
    m_picker.emplace(m_windows ? CFrozenWindowTree::Freeze(*m_windows) : CFrozenWindowTree(),
                     m_lookup != nullptr);
    if (m_lookup) m_lookup->Reset();
  } else {
    m_selection.emplace(PointerPosition(), ScreenWidth(), ScreenHeight());
    m_selection->SetMagnifier(m_bMagnifier);
    m_selection->SetMonitors(m_monitors);
    if (m_bClamp) m_selection->SetClamp(m_rcClamp);
    // Room for the widest size a desktop can have.
    const QFontMetrics metrics(SizeLabelFont());
    m_selection->SetSizeLabel(
        metrics.horizontalAdvance(QString::fromUtf8("00000 \u00d7 00000")) + 2 * kSizeLabelGap,
        metrics.height() + kSizeLabelGap);
    SyncCorners();
  }
  OpenOnScreen();
  if (!WindowPerMonitor()) return exec() == QDialog::Accepted ? kIdOk : kIdCancel;
  // Not modal where each monitor has its own window: a modal overlay that
  // has been clicked keeps the pointer from the others (Qt's Wayland
  // platform), and nothing else of the program is shown meanwhile anyway.
  QEventLoop loop;
  m_loop = &loop;
  if (!m_bFinished) loop.exec();
  m_loop = nullptr;
  return result() == QDialog::Accepted ? kIdOk : kIdCancel;
}

bool CCaptureOverlayDlg::WindowPerMonitor() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void CCaptureOverlayDlg::OpenPerMonitor() {
  // The overlay itself covers the first monitor, a pane each other one; each
  // shows the part of the frozen picture that holds its monitor's pixels.
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (qsizetype i = 0; i < screens.size(); ++i) {
    const std::string name = screens[i]->name().toStdString();
    const auto monitor = std::find_if(m_monitors.begin(), m_monitors.end(),
                                      [&name](const MonitorInfo& m) { return m.name == name; });
    if (monitor == m_monitors.end()) continue;
    const Part part{{monitor->rect.left, monitor->rect.top}, PictureDensity(*monitor),
                    screens[i]->geometry().topLeft()};
    if (i == 0) {
      m_part = part;
      setScreen(screens[0]);
      setGeometry(screens[0]->geometry());
      continue;
    }
    m_panes.push_back(std::make_unique<Pane>(this, screens[i], part));
    m_panes.back()->showFullScreen();
  }
  UpdateCursor();
  showFullScreen();
  raise();
  activateWindow();
}

void CCaptureOverlayDlg::UpdateAll() {
  update();
  for (const auto& pane : m_panes) pane->update();
}

void CCaptureOverlayDlg::OpenOnScreen() {
  if (WindowPerMonitor()) {
    OpenPerMonitor();
    return;
  }
  // The logical rectangle whose device pixels are the whole desktop.
  const LogicalPoint origin = LogicalFromDevice(m_scales, Point{0, 0});
  const double ratio = RatioAt(m_scales, Point{0, 0});
  setGeometry(QRect(QPoint(static_cast<int>(std::lround(origin.x)),
                           static_cast<int>(std::lround(origin.y))),
                    QSize(static_cast<int>(std::ceil(ScreenWidth() / ratio)),
                          static_cast<int>(std::ceil(ScreenHeight() / ratio)))));
  UpdateCursor();
  show();
  raise();
  activateWindow();
  GrabInput();
}

void CCaptureOverlayDlg::GrabInput() {
  // Elsewhere (no X server) the platform hands the overlay its input.
  xcb_connection_t* connection = X11Connection::ToolkitConnection();
  if (!connection || !isVisible()) return;
  if (!m_grab)
    m_grab = std::make_unique<X11InputGrab>(connection, static_cast<xcb_window_t>(winId()));
  if (m_grab->TryGrab()) {
    m_grabRetry.stop();
    return;
  }
  // Another program holds the keyboard or the pointer (an open menu): wait a
  // little for it, but never leave the desktop frozen without a way out.
  if (++m_grabTries * m_grabRetry.interval() >= kGrabPatienceMs) {
    DebugOutput("quillon: the keyboard or the pointer stays held by another program");
    reject();
    return;
  }
  if (!m_grabRetry.isActive()) m_grabRetry.start();
}

void CCaptureOverlayDlg::done(int result) {
  m_grabRetry.stop();
  m_grab.reset();  // every way out lets go of the keyboard and the pointer
  // Hidden now, deleted with the overlay: the click that ends the overlay
  // may be inside a pane's own event handler.
  for (const auto& pane : m_panes) pane->hide();
  m_bFinished = true;
  if (m_loop) m_loop->quit();
  QDialog::done(result);
}

void CCaptureOverlayDlg::SyncCorners() {
  if (!m_selection) return;
  m_ptAnchor = m_selection->m_ptAnchor;
  m_ptCurrent = m_selection->m_ptCurrent;
  m_bMagnifier = m_selection->m_bMagnifier;
}

void CCaptureOverlayDlg::UpdateCursor() {
  if (m_bWindowMode) {
    setCursor(Qt::ArrowCursor);
  } else if (m_selection) {
    setCursor(m_selection->m_bMagnifier  ? m_hCurZoom
              : m_selection->m_bAnchored ? m_hCurEnd
                                         : m_hCurStart);
  }
  for (const auto& pane : m_panes) pane->setCursor(cursor());
}

void CCaptureOverlayDlg::UpdateDevice(Rect r) {
  if (r.IsEmpty()) return;
  auto updateIn = [&r](QWidget* window, const Part& part) {
    const double dpr = WindowPerMonitor() ? part.density : window->devicePixelRatioF();
    const Point origin = part.origin;
    const Rect d{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    window->update(QRect(QPoint(static_cast<int>(std::floor(d.left / dpr)),
                                static_cast<int>(std::floor(d.top / dpr))),
                         QPoint(static_cast<int>(std::ceil(d.right / dpr)),
                                static_cast<int>(std::ceil(d.bottom / dpr)))));
  };
  updateIn(this, m_part);
  for (const auto& pane : m_panes) updateIn(pane.get(), pane->part());
}

void CCaptureOverlayDlg::paintEvent(QPaintEvent* event) {
  PaintPart(this, event->rect(), m_part);
}

void CCaptureOverlayDlg::PaintPart(QWidget* window, QRect logical, const Part& part) {
  // One window spans the X desktop at the toolkit's one ratio; elsewhere each
  // monitor's window shows the picture at that monitor's density.
  const double dpr = WindowPerMonitor() ? part.density : window->devicePixelRatioF();
  const Point origin = part.origin;
  Rect area{origin.x + static_cast<int>(std::floor(logical.left() * dpr)),
            origin.y + static_cast<int>(std::floor(logical.top() * dpr)),
            origin.x + static_cast<int>(std::ceil((logical.right() + 1) * dpr)),
            origin.y + static_cast<int>(std::ceil((logical.bottom() + 1) * dpr))};
  area = ClipToScreen(area, ScreenWidth(), ScreenHeight());
  if (area.IsEmpty()) return;
  // The double buffer: the frozen picture of the repainted area, then the marks.
  Bitmap piece = CutOut(m_bmpScreen, area);
  OverlayCanvas canvas = OverlayCanvas::Of(piece, {area.left, area.top});
  if (m_bWindowMode)
    PaintWindowMarks(canvas, m_ptAnchor, m_ptCurrent, m_bMask,
                     Rect{0, 0, ScreenWidth(), ScreenHeight()},
                     ToColorRef(palette().color(QPalette::Highlight)));
  else if (m_selection)
    PaintRegionMarks(canvas, m_bmpScreen, *m_selection);
  for (size_t i = 3; i < piece.pixels.size(); i += 4) piece.pixels[i] = 0xFF;
  QImage image(piece.pixels.data(), piece.width, piece.height,
               static_cast<qsizetype>(piece.stride()), QImage::Format_RGB32);
  if (m_selection) PaintSizeLabel(image, area);
  const QString help = m_pPicture ? QString::fromUtf8(capture_text::kCropHelp) : m_strNotice;
  if (!help.isEmpty()) {
    QPainter text(&image);
    text.setPen(Qt::white);
    text.setFont(font());
    text.drawText(QRect(10 - area.left, -area.top, ScreenWidth(), ScreenHeight() - 10),
                  Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, help);
  }
  image.setDevicePixelRatio(dpr);
  QPainter painter(window);
  painter.drawImage(QPointF((area.left - origin.x) / dpr, (area.top - origin.y) / dpr), image);
  // Reported once every window of the overlay has shown its picture.
  if (!m_bPainted && std::find(m_painted.begin(), m_painted.end(), window) == m_painted.end())
    m_painted.push_back(window);
  if (!m_bPainted && m_painted.size() == 1 + m_panes.size()) {
    m_bPainted = true;
    DebugOutput("quillon: overlay painted");
  }
}

QFont CCaptureOverlayDlg::SizeLabelFont() const {
  QFont f = font();
  f.setPixelSize(static_cast<int>(std::lround(13 * devicePixelRatioF())));
  return f;
}

void CCaptureOverlayDlg::PaintSizeLabel(QImage& image, Rect area) const {
  const Rect box = m_selection->SizeLabelBox();
  if (box.IsEmpty()) return;
  QPainter painter(&image);
  const QRect r(box.left - area.left, box.top - area.top, box.Width(), box.Height());
  painter.fillRect(r, QColor(32, 32, 32));
  painter.setPen(Qt::white);
  painter.setFont(SizeLabelFont());
  painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(m_selection->SizeText()));
}

void CCaptureOverlayDlg::mouseMoveEvent(QMouseEvent* event) {
  PointerMoved(DevicePoint(event->position()), event->buttons() & Qt::LeftButton);
}

void CCaptureOverlayDlg::enterEvent(QEnterEvent* event) {
  PointerEntered(DevicePoint(event->position()));
}

void CCaptureOverlayDlg::PointerEntered(Point p) {
  // One window over the X desktop holds the pointer; its motion says it all.
  if (!WindowPerMonitor()) return;
  // Qt's Wayland platform drops the motion that reaches a window before it
  // has taken in that the pointer entered it (and a click too: tests wait
  // for this line); the entry itself says where the pointer is now.
  DebugOutput("quillon: the pointer entered an overlay window at " + std::to_string(p.x) + "," +
              std::to_string(p.y));
  PointerMoved(p, QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void CCaptureOverlayDlg::PointerMoved(Point p, bool buttonHeld) {
  // A window that has just appeared may miss the first pointer events (a
  // Wayland compositor's): tests move the pointer until this is said.
  if (!m_bPointerSeen) {
    m_bPointerSeen = true;
    DebugOutput("quillon: overlay has the pointer");
  }
  if (m_bWindowMode) {
    SearchWindow(p);
    return;
  }
  if (!m_selection) return;
  UpdateDevice(m_selection->MovePointer(p, buttonHeld));
  SyncCorners();
}

void CCaptureOverlayDlg::SearchWindow(Point p) {
  if (!m_picker) return;
  if (m_picker->MovePointer(p)) ShowHighlight();
  std::optional<CWindowPicker::Query> query = m_picker->TakeQuery();
  if (!query || !m_lookup) return;
  m_lookup->Ask(this, *query,
                [this](const CWindowPicker::Query& asked,
                       const std::optional<AccessibleControl>& control) {
                  if (m_picker && m_picker->Answer(asked, control)) ShowHighlight();
                });
}

void CCaptureOverlayDlg::ShowHighlight() {
  const Rect r = *m_picker->Highlight();
  m_ptAnchor = {r.left, r.top};
  m_ptCurrent = {r.right, r.bottom};
  DebugOutput("quillon: highlight " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
              std::to_string(r.right) + "," + std::to_string(r.bottom));
  UpdateAll();
}

void CCaptureOverlayDlg::mousePressEvent(QMouseEvent* event) {
  Pressed(event->button(), event->type() == QEvent::MouseButtonDblClick,
          DevicePoint(event->position()));
}

void CCaptureOverlayDlg::Pressed(Qt::MouseButton button, bool doubleClick, Point device) {
  if (m_bWindowMode) {
    if (button == Qt::LeftButton) Finish();
    return;
  }
  if (!m_selection) return;
  if (button == Qt::RightButton) {
    ToggleMagnifier();
  } else if (button == Qt::LeftButton) {
    device = ExactPoint(device);
    PointerMoved(device, true);
    if (doubleClick)
      ConfirmSelection(&CRegionSelection::ConfirmDoubleClick);
    else
      ConfirmSelection(&CRegionSelection::Press);
  }
}

void CCaptureOverlayDlg::mouseReleaseEvent(QMouseEvent* event) {
  Released(event->button(), DevicePoint(event->position()));
}

void CCaptureOverlayDlg::Released(Qt::MouseButton button, Point device) {
  // Letting go after a drag ends the selection there; a release near the
  // press leaves the two clicks.
  if (m_bWindowMode || !m_selection || button != Qt::LeftButton) return;
  const Point exact = ExactPoint(device);
  ConfirmSelection([exact](CRegionSelection& s) { return s.Release(exact); });
}

void CCaptureOverlayDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second click of a double click is a click (the right button
  // toggles the magnifier again); it never cancels by itself.
  mousePressEvent(event);
}

void CCaptureOverlayDlg::ToggleMagnifier() {
  m_selection->ToggleMagnifier();
  SyncCorners();
  UpdateCursor();
  UpdateAll();
}

void CCaptureOverlayDlg::ConfirmSelection(const std::function<bool(CRegionSelection&)>& step) {
  const Rect before = m_selection->MarkArea();
  const bool wasAnchored = m_selection->m_bAnchored;
  if (step(*m_selection)) {
    SyncCorners();
    Finish();
    return;
  }
  SyncCorners();
  if (!wasAnchored && m_selection->m_bAnchored)
    DebugOutput("quillon: first corner at " + std::to_string(m_ptAnchor.x) + "," +
                std::to_string(m_ptAnchor.y));
  UpdateDevice(UnionRect(before, m_selection->MarkArea()));
  UpdateCursor();
}

Point CCaptureOverlayDlg::PointerCorner() const {
  return m_selection->m_bAnchored ? m_selection->m_ptCurrent : m_selection->m_ptAnchor;
}

void CCaptureOverlayDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (m_bWindowMode || !m_selection) return;
  std::optional<ArrowKey> arrow;
  switch (event->key()) {
    case Qt::Key_Left:
      arrow = ArrowKey::kLeft;
      break;
    case Qt::Key_Right:
      arrow = ArrowKey::kRight;
      break;
    case Qt::Key_Up:
      arrow = ArrowKey::kUp;
      break;
    case Qt::Key_Down:
      arrow = ArrowKey::kDown;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      PointerMoved(ExactPoint(PointerCorner()));
      ConfirmSelection(&CRegionSelection::Confirm);
      return;
    case Qt::Key_Z:
      ToggleMagnifier();
      return;
    default:
      return;
  }
  // The pointer itself moves one pixel, and the selection follows it.
  const Point moved = NudgePointer(PointerCorner(), *arrow, ScreenWidth(), ScreenHeight());
  if (xcb_connection_t* c = X11Connection::ToolkitConnection()) {
    // In device pixels: the toolkit would round to its logical ones.
    X11Connection x11(c);
    xcb_warp_pointer(c, XCB_WINDOW_NONE, x11.root(), 0, 0, 0, 0, static_cast<int16_t>(moved.x),
                     static_cast<int16_t>(moved.y));
    xcb_flush(c);
  } else {
    const LogicalPoint logical = LogicalFromDevice(m_scales, moved);
    QCursor::setPos(QPointF(logical.x, logical.y).toPoint());
  }
  PointerMoved(moved);
}

bool CCaptureOverlayDlg::TakeSelection() {
  SelectionResult s = FinishSelection(m_ptAnchor, m_ptCurrent, ScreenWidth(), ScreenHeight());
  if (!s.ok()) return false;
  Bitmap cut = CutRegion(m_bmpScreen, m_monitors, m_frames, s.clipped);
  m_bNotExact = cut.empty();
  if (m_bNotExact) return false;
  m_rcResult = s.selection;
  m_bmpResult = std::move(cut);
  return true;
}

void CCaptureOverlayDlg::Finish() {
  const bool taken = TakeSelection();
  // Read now, for this window only: the frozen tree holds no titles.
  if (taken && m_bWindowMode && m_picker && m_windows)
    m_strTitle = m_windows->TitleOf(m_picker->TopLevelWindow());
  if (taken)
    accept();
  else
    reject();
}

}  // namespace quillon
