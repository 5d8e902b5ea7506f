// SPDX-License-Identifier: MIT
#include "shell/view/drawing_tools.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "document/caption.h"
#include "document/capture_doc.h"
#include "platform/profile.h"
#include "shell/resources/command_ids.h"
#include "shell/resources/toolbar_icons.h"
#include "shell/settings/caption_dlg.h"
#include "shell/view/capture_view.h"
#include "shell/view/drawing_texts.h"
#include "shell/view/view_exchange.h"

namespace quillon {

namespace {

// The profile section the drawing pen is kept in; a program that does not
// know it reads nothing from it.
constexpr const char* kSection = "Annotate";
constexpr const char* kColourEntry = "Color";
constexpr const char* kWidthEntry = "Width";

// Colours are held with red in the low byte, green in bits 8 to 15 and blue in bits 16 to 23, the
// reverse of QRgb, so a value can't be handed to QColor as it is. 0xC85A1E gives red 0x1E = 30,
// green 0x5A = 90, blue 0xC8 = 200. Anything above bit 23 is ignored.
QColor ToQColor(uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The inverse of ToQColor: (30, 90, 200) packs back to 0xC85A1E. Alpha is dropped and the top byte
// stays zero.
uint32_t FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

// Opposite handles share a cursor because they stretch along the same line: top left and bottom
// right both lie on the falling diagonal. The two ends of a line have no fixed direction, so they
// get a cross.
Qt::CursorShape CursorOf(AnnotationHandle handle) {
  switch (handle) {
    case AnnotationHandle::kBody:
      return Qt::SizeAllCursor;
    case AnnotationHandle::kTopLeft:
    case AnnotationHandle::kBottomRight:
      return Qt::SizeFDiagCursor;
    case AnnotationHandle::kTopRight:
    case AnnotationHandle::kBottomLeft:
      return Qt::SizeBDiagCursor;
    case AnnotationHandle::kTop:
    case AnnotationHandle::kBottom:
      return Qt::SizeVerCursor;
    case AnnotationHandle::kLeft:
    case AnnotationHandle::kRight:
      return Qt::SizeHorCursor;
    case AnnotationHandle::kStart:
    case AnnotationHandle::kEnd:
      return Qt::CrossCursor;
    case AnnotationHandle::kNone:
      break;
  }
  return Qt::ArrowCursor;
}

// The words of a text annotation come from the caption dialog: the same text
// box, faces, size, bold, italic and alignment as the caption's.
class CaptionDialogTextPrompt : public AnnotationTextPrompt {
 public:
  explicit CaptionDialogTextPrompt(CQuillonCaptureView& view) : m_view(view) {}

  // Works on a copy of the starting entry: a cancelled dialog gives nullopt, and only an accepted
  // one builds a new entry from the dialog's fields.
  std::optional<AnnotationTextEntry> AskForText(const AnnotationTextEntry& start) override {
    CQuillonCaptureDoc& doc = *m_view.GetDocument();
    CCaptionDlg dialog(doc.services().messages, m_view.window());
    dialog.m_strCaption = QString::fromStdString(start.text);
    // The dialog knows only bold or not bold, so a numeric weight is cut at 700: 600 opens
    // unticked, 700 opens ticked.
    dialog.m_bBold = start.font.weight >= 700;
    dialog.m_bItalic = start.font.italic;
    dialog.m_dSize = start.font.pixelHeight;
    dialog.m_nAlign = static_cast<int>(start.align);
    // The document's caption font is the base, so whatever the annotation's font does not set
    // below comes from there. An empty face name, as a new text may have, keeps the caption's
    // face.
    LogFont font = doc.m_lfCaption;
    if (!start.font.faceName.empty()) font.lfFaceName = start.font.faceName;
    font.lfUnderline = start.font.underline;
    font.lfStrikeOut = start.font.strikeOut;
    dialog.m_lfFont = font;
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    AnnotationTextEntry entry;
    entry.text = dialog.m_strCaption.toStdString();
    entry.font = CaptionFont(dialog.m_lfFont, dialog.m_dSize, dialog.m_bBold, dialog.m_bItalic);
    // The clamp keeps the cast inside the three alignments 0 to 2; a dialog value of -1 would
    // become 0.
    entry.align = static_cast<TextAlign>(std::clamp(dialog.m_nAlign, 0, 2));
    return entry;
  }

 private:
  CQuillonCaptureView& m_view;
};

}  // namespace

// The view must already have its document, since the editor is bound to it here. There is no
// QObject parent because the view holds this object in a unique_ptr, and a parent would be a
// second owner.
CDrawingTools::CDrawingTools(CQuillonCaptureView& view)
    : QObject(nullptr),
      m_view(view),
      m_editor(*view.GetDocument(), &view),
      m_ownPrompt(std::make_unique<CaptionDialogTextPrompt>(view)) {
  m_editor.SetTextPrompt(m_ownPrompt.get());
  const Profile* profile = view.GetDocument()->services().profile;
  // The profile stores a signed int; the mask cuts it to the 24 colour bits, so a stored -1 reads
  // as 0xFFFFFF.
  m_editor.SetColour(static_cast<uint32_t>(profile->GetProfileInt(
                         kSection, kColourEntry, static_cast<int>(kDefaultAnnotationColour))) &
                     0xFFFFFF);
  m_editor.SetWidth(profile->GetProfileInt(kSection, kWidthEntry, kDefaultAnnotationWidth));
  CreateActions();
  // Without tracking, Qt reports moves only while a button is held, and the cursor would not
  // change when the mouse merely passes over a handle.
  view.viewport()->setMouseTracking(true);
  // Qt asks the filter installed last first. To see the mouse before CViewExchange, which filters
  // the same viewport, this object has to be created after it.
  view.viewport()->installEventFilter(this);
}

CDrawingTools::~CDrawingTools() = default;

void CDrawingTools::CreateActions() {
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  auto add = [this](QAction* action, const char* key) {
    if (key) action->setShortcut(QKeySequence(QString::fromLatin1(key)));
    // The keys work while the view (or its toolbar) has the focus, so typing
    // in the settings pane never switches a tool.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With this shortcut context a key works only through a widget the action has been added to,
    // so without this call the keys would depend on the toolbar alone.
    m_view.addAction(action);
  };
  // One index serves the text table, the icon, the tool value and m_toolActions, so all four must
  // keep the same order. A new tool needs its row and icon at the matching position.
  for (int i = 0; i < kAnnotationToolCount; ++i) {
    const drawing_texts::ToolText& t = drawing_texts::kTools[i];
    auto* action = new QAction(DrawingToolBarIcon(static_cast<DrawingIcon>(i)),
                               QString::fromUtf8(t.name), group);
    action->setToolTip(QString::fromUtf8(t.tip));
    action->setCheckable(true);
    const auto tool = static_cast<AnnotationTool>(i);
    connect(action, &QAction::triggered, this, [this, tool] { SetTool(tool); });
    add(action, t.key);
    m_toolActions[static_cast<size_t>(i)] = action;
  }
  // Only the button changes: setChecked does not emit triggered, so SetTool is not run and the
  // editor is not touched.
  m_toolActions[0]->setChecked(true);

  // Makes an action without a key; those that need one are passed to add afterwards. Undo and redo
  // get none here, as they also arrive as framework commands through OnCommand.
  auto command = [this](DrawingIcon icon, const char* text, const char* tip, auto slot) {
    auto* action = new QAction(DrawingToolBarIcon(icon), QString::fromUtf8(text), this);
    action->setToolTip(QString::fromUtf8(tip));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  CQuillonCaptureDoc* doc = m_view.GetDocument();
  m_pUndo = command(DrawingIcon::kUndo, drawing_texts::kUndo, drawing_texts::kUndoTip,
                    [this, doc] { doc->UndoAnnotation(&m_view); });
  m_pRedo = command(DrawingIcon::kRedo, drawing_texts::kRedo, drawing_texts::kRedoTip,
                    [this, doc] { doc->RedoAnnotation(&m_view); });
  m_pDelete =
      command(DrawingIcon::kDelete, drawing_texts::kDelete, drawing_texts::kDeleteTip, [this] {
        m_editor.DeleteSelection();
        Repaint();
      });
  add(m_pDelete, "Delete");
  m_pClear = command(DrawingIcon::kClear, drawing_texts::kClear, drawing_texts::kClearTip, [this] {
    m_editor.ClearAll();
    Repaint();
  });
  // Esc puts the pen down: back to selecting, nothing selected.
  m_pEscape = new QAction(this);
  // SetTool repaints on its own, before the selection is cleared; the second Repaint collects the
  // damage that clearing leaves.
  connect(m_pEscape, &QAction::triggered, this, [this] {
    SetTool(AnnotationTool::kSelect);
    m_editor.ClearSelection();
    Repaint();
  });
  add(m_pEscape, "Escape");
}

QToolBar* CDrawingTools::CreateToolBar(QWidget* parent) {
  // The QPointer turns null if the parent deletes the toolbar, so a later call builds a new one
  // around the same actions. While the toolbar lives, the parent argument is ignored.
  if (m_pToolBar) return m_pToolBar;
  m_pToolBar = new QToolBar(QString::fromUtf8(drawing_texts::kToolBarTitle), parent);
  m_pToolBar->setObjectName(QStringLiteral("drawing"));
  m_pToolBar->setIconSize(QSize(16, 15));
  for (QAction* action : m_toolActions) m_pToolBar->addAction(action);
  m_pToolBar->addSeparator();
  m_pColourButton = new QToolButton(m_pToolBar);
  m_pColourButton->setToolTip(QString::fromUtf8(drawing_texts::kColourTip));
  m_pColourButton->setText(QString::fromUtf8(drawing_texts::kColour));
  connect(m_pColourButton, &QToolButton::clicked, this, &CDrawingTools::ChooseColour);
  m_pToolBar->addWidget(m_pColourButton);
  m_pWidthBox = new QSpinBox(m_pToolBar);
  m_pWidthBox->setRange(kMinAnnotationWidth, kMaxAnnotationWidth);
  m_pWidthBox->setToolTip(QString::fromUtf8(drawing_texts::kWidthTip));
  m_pToolBar->addWidget(m_pWidthBox);
  // Filled in before valueChanged is connected, so showing the stored width does not run SetWidth
  // and write the profile.
  ShowPen();
  connect(m_pWidthBox, &QSpinBox::valueChanged, this, &CDrawingTools::SetWidth);
  m_pToolBar->addSeparator();
  for (QAction* action : {m_pUndo, m_pRedo, m_pDelete, m_pClear}) m_pToolBar->addAction(action);
  UpdateButtons();
  return m_pToolBar;
}

QAction* CDrawingTools::ToolAction(AnnotationTool tool) const {
  return m_toolActions[static_cast<size_t>(tool)];
}

// Also reached by key, by Escape and from outside, so the button is checked here; the exclusive
// group releases the previous one. As setChecked does not emit triggered, this does not call
// itself again.
void CDrawingTools::SetTool(AnnotationTool tool) {
  m_editor.SetTool(tool);
  ToolAction(tool)->setChecked(true);
  Repaint();
}

// Either widget may be missing, before the toolbar exists or after it is gone. Setting the box
// emits valueChanged, which leads back through SetWidth to here; the comparison ends that loop
// once box and editor agree.
void CDrawingTools::ShowPen() {
  if (m_pColourButton) m_pColourButton->setIcon(ColourSwatchIcon(ToQColor(m_editor.colour())));
  if (m_pWidthBox && m_pWidthBox->value() != m_editor.width())
    m_pWidthBox->setValue(m_editor.width());
}

void CDrawingTools::SetColour(uint32_t colour) {
  m_editor.SetColour(colour & 0xFFFFFF);
  m_view.GetDocument()->services().profile->WriteProfileInt(kSection, kColourEntry,
                                                            static_cast<int>(m_editor.colour()));
  ShowPen();
  Repaint();
}

// The width is read back from the editor before it is saved, so the profile holds what the editor
// kept, not what was asked for. SetColour does the same.
void CDrawingTools::SetWidth(int width) {
  m_editor.SetWidth(width);
  m_view.GetDocument()->services().profile->WriteProfileInt(kSection, kWidthEntry,
                                                            m_editor.width());
  ShowPen();
  Repaint();
}

void CDrawingTools::ChooseColour() {
  const QColor chosen = QColorDialog::getColor(ToQColor(m_editor.colour()), m_view.window(),
                                               QString::fromUtf8(drawing_texts::kColourTip));
  // A cancelled colour dialog returns an invalid colour, and the pen then stays as it was.
  if (chosen.isValid()) SetColour(FromQColor(chosen));
}

// Where the picture's pixel (0, 0) lies in the viewport; it goes negative once scrolled away. With
// the picture at left 20 and a scroll of 50 it is -30, so a click at client x 10 is picture x 10 -
// (-30) = 40.
QPoint CDrawingTools::PictureOrigin() const {
  return QPoint(m_view.m_rcPicture.left - m_view.horizontalScrollBar()->value(),
                m_view.m_rcPicture.top - m_view.verticalScrollBar()->value());
}

// Call this after each change to the editor: it takes the damaged rectangles, which are in picture
// pixels, and shifts them into the viewport. The buttons are refreshed even when nothing was
// damaged, as undo or the selection may have changed.
void CDrawingTools::Repaint() {
  QRegion region;
  const QPoint origin = PictureOrigin();
  for (const Rect& r : m_editor.TakeDamage())
    if (!r.IsEmpty())
      region += QRect(origin.x() + r.left, origin.y() + r.top, r.Width(), r.Height());
  if (!region.isEmpty()) m_view.viewport()->update(region);
  UpdateButtons();
}

void CDrawingTools::UpdateButtons() {
  const AnnotationLayer& layer = m_view.GetDocument()->m_Annotations;
  m_pUndo->setEnabled(layer.CanUndo());
  m_pRedo->setEnabled(layer.CanRedo());
  m_pDelete->setEnabled(m_editor.SelectedIndex().has_value());
  m_pClear->setEnabled(!layer.empty());
}

void CDrawingTools::UpdateCursor(QPoint client) {
  QWidget* viewport = m_view.viewport();
  // Reads the exchange without a null check, so the view must have created it before mouse events
  // arrive.
  if (m_view.exchange()->m_bPlaceAccent) return;  // the accent's hand stays
  const QPoint p = client - PictureOrigin();
  switch (m_editor.tool()) {
    case AnnotationTool::kSelect: {
      const AnnotationHandle handle = m_editor.HandleAt(p.x(), p.y());
      if (handle == AnnotationHandle::kNone)
        viewport->unsetCursor();
      else
        viewport->setCursor(CursorOf(handle));
      return;
    }
    case AnnotationTool::kText:
      viewport->setCursor(Qt::IBeamCursor);
      return;
    default:
      viewport->setCursor(Qt::CrossCursor);
      return;
  }
}

void CDrawingTools::PaintSelection(QPainter& painter, QPoint origin) const {
  const Rect frame = m_editor.SelectionFrame();
  if (frame.IsEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size, so a frame 10
  // wide is passed as 9 to stay within its own pixels.
  const QRect box(origin.x() + frame.left, origin.y() + frame.top, frame.Width() - 1,
                  frame.Height() - 1);
  // The solid white line lies under the blue dashes and shows in their gaps, which keeps the frame
  // visible on dark and light pictures alike.
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(box);
  painter.setPen(QPen(QColor(30, 90, 200), 1, Qt::DashLine));
  painter.drawRect(box);
  painter.setPen(QPen(QColor(30, 90, 200), 1));
  painter.setBrush(Qt::white);
  // Each square is centred on its point: with a radius of 4 it starts at x - 3, is 6 wide and,
  // with the pen, covers the 7 pixels from x - 3 to x + 3.
  for (const AnnotationHandlePoint& h : m_editor.Handles())
    painter.drawRect(QRect(origin.x() + h.x - kHandleRadius + 1,
                           origin.y() + h.y - kHandleRadius + 1, 2 * kHandleRadius - 2,
                           2 * kHandleRadius - 2));
  painter.restore();
}

bool CDrawingTools::HandlesCommand(int id) const {
  return id == cmd::kEditUndo || id == cmd::kEditRedo;
}

// True means the command is used up, even if there was nothing to undo; false leaves it to the
// next handler.
bool CDrawingTools::OnCommand(int id) {
  CQuillonCaptureDoc* doc = m_view.GetDocument();
  if (id == cmd::kEditUndo) {
    doc->UndoAnnotation(&m_view);
  } else if (id == cmd::kEditRedo) {
    doc->RedoAnnotation(&m_view);
  } else {
    return false;
  }
  Repaint();
  return true;
}

bool CDrawingTools::OnUpdateCommand(int id, CCmdUI& ui) {
  if (!HandlesCommand(id)) return false;
  const AnnotationLayer& layer = m_view.GetDocument()->m_Annotations;
  UpdateButtons();
  ui.Enable(id == cmd::kEditUndo ? layer.CanUndo() : layer.CanRedo());
  return true;
}

// Returning true ends the event here. For a press that matters most: one that is let through
// reaches CViewExchange, which may start dragging the picture out.
bool CDrawingTools::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_view.viewport()) return false;
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint client = mouse->position().toPoint();
  const QPoint p = client - PictureOrigin();
  bool taken = false;
  switch (type) {
    case QEvent::MouseButtonPress:
      // An accent being placed takes the click first.
      if (mouse->button() != Qt::LeftButton || m_view.exchange()->m_bPlaceAccent) return false;
      taken = m_editor.Press(p.x(), p.y());
      break;
    case QEvent::MouseMove:
      // Without a drag a move only updates the cursor and is passed on. During a drag each move
      // belongs to the editor, wherever the mouse is.
      if (!m_editor.IsDragging()) {
        UpdateCursor(client);
        return false;
      }
      m_editor.Move(p.x(), p.y());
      taken = true;
      break;
    case QEvent::MouseButtonRelease:
      if (mouse->button() != Qt::LeftButton || !m_editor.IsDragging()) return false;
      m_editor.Release(p.x(), p.y());
      taken = true;
      break;
    // Qt sends a double click in place of the second press, so Press is not called for it.
    default:
      if (mouse->button() != Qt::LeftButton) return false;
      taken = m_editor.DoubleClick(p.x(), p.y());
      break;
  }
  // Runs for an untaken press too, since the editor may have damage to report from it.
  Repaint();
  if (taken) UpdateCursor(client);
  return taken;
}

}  // namespace quillon
