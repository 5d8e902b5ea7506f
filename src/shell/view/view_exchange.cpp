// SPDX-License-Identifier: MIT
#include "shell/view/view_exchange.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "document/after_capture.h"
#include "document/capture_doc.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "shell/capture/crop_overlay.h"
#include "shell/exchange/file_dialogs.h"
#include "shell/resources/command_ids.h"
#include "shell/settings/accent_dlg.h"
#include "shell/settings/caption_dlg.h"
#include "shell/view/capture_view.h"

namespace quillon {

namespace {

// The first local file of a drag's data, or "" when it carries none.
std::string FirstLocalFile(const QMimeData* data) {
  // Only the first URL counts: a web address followed by a local file is treated as carrying none.
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile().toStdString();
}

// The accent-placing cursor: a hand pointing up, its fingertip the hot spot
// at (6, 0), so the accent lands where the finger points.
QCursor HandCursor() {
  QPixmap pixmap(32, 32);
  // A new pixmap's contents are undefined, so it is cleared before the hand is drawn; the rest of
  // the square must stay see-through.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon hand({{4, 1},   {6, 0},   {8, 1},   {8, 9},   {10, 8},  {12, 9},  {12, 10},
                       {14, 9},  {16, 10}, {16, 11}, {18, 10}, {20, 11}, {20, 19}, {18, 24},
                       {8, 24},  {1, 15},  {1, 13},  {3, 12},  {4, 13}});
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(hand);
  p.end();
  return QCursor(pixmap, 6, 0);
}

}  // namespace

CViewExchange::CViewExchange(CQuillonCaptureView& view)
    : QObject(nullptr),
      m_DragOut(*view.GetDocument(), view.viewport()),
      m_view(view),
      m_ownChooser(std::make_unique<QtImageFileChooser>()),
      m_ownCrop(std::make_unique<QtCropOverlay>()),
      m_pChooser(m_ownChooser.get()),
      m_pCrop(m_ownCrop.get()),
      m_hHandCursor(HandCursor()) {
  // Qt delivers drag and drop events only to widgets that accept drops; without this the drag
  // cases in eventFilter would not be reached.
  view.viewport()->setAcceptDrops(true);
  view.viewport()->installEventFilter(this);
}

CViewExchange::~CViewExchange() = default;

// Keep this list in step with the switch in OnCommand: OnUpdateCommand claims exactly these ids,
// and one missing here would run without being reported as handled.
bool CViewExchange::HandlesCommand(int id) const {
  switch (id) {
    case cmd::kEditPaste:
    case cmd::kOpenImage:
    case cmd::kCrop:
    case cmd::kFileSaveAs:
    case cmd::kAddAccent:
    case cmd::kClearAccents:
    case cmd::kUndoAccent:
    case cmd::kCaption:
      return true;
    default:
      return false;
  }
}

bool CViewExchange::OnUpdateCommand(int id, CCmdUI& ui) {
  if (!HandlesCommand(id)) return false;
  // Accents and the caption need a picture; everything else is always there.
  if (id == cmd::kAddAccent || id == cmd::kCaption) ui.Enable(m_view.GetDocument()->HasImage());
  return true;
}

bool CViewExchange::OnCommand(int id) {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  switch (id) {
    case cmd::kEditPaste:
      doc.PasteImage(&m_view);
      return true;
    case cmd::kOpenImage:
      // The empty path goes with a chooser that can supply one; OnDropFile does the opposite and
      // passes a path with no chooser.
      doc.OpenImage(&m_view, "", m_pChooser);
      return true;
    case cmd::kCrop:
      OnCrop();
      return true;
    case cmd::kFileSaveAs:
      OnExport();
      return true;
    case cmd::kAddAccent:
      OnAddAccent();
      return true;
    case cmd::kClearAccents:
      // Clearing or removing accents changes the document's list; Rebuild then has the effects
      // applied again, so the picture matches what is left.
      doc.ClearAccents(false);
      Rebuild();
      return true;
    case cmd::kUndoAccent:
      doc.RemoveLastAccent();
      Rebuild();
      return true;
    case cmd::kCaption:
      OnCaption();
      return true;
    default:
      return false;
  }
}

void CViewExchange::Rebuild() { m_view.GetDocument()->ApplyEffects(&m_view); }

void CViewExchange::OnCrop() {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  if (!doc.HasImage()) return;
  doc.CropCapture(*m_pCrop);
  // Also after a cancelled crop, as after a cancelled capture.
  CaptureDelivery delivery;
  delivery.view = &m_view;
  // The scroll range is set after this, from the size the document has once the crop is finished.
  FinishCapture(doc, delivery);
  m_view.SetScrollSizes(doc.GetImageWidth(), doc.GetImageHeight());
}

void CViewExchange::OnExport() {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  if (!doc.HasImage()) return;
  const std::string last = doc.services().profile->GetProfileString("Export", "Path", "");
  // The last export path is only the dialog's starting point. A cancelled dialog gives an empty
  // optional and nothing is exported.
  if (std::optional<ExportTarget> target = RunExportDialog(last, m_view.window()))
    doc.ExportImage(target->path, target->choice);
}

void CViewExchange::OnAddAccent() {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  CAccentDlg chooser(doc.services().profile, AccentFolders(), doc.services().messages,
                     m_view.window());
  if (chooser.DoModal() != QDialog::Accepted) return;
  // With nothing chosen there is nothing to place.
  if (chooser.m_strPath.empty()) return;
  // This only arms the placing; the accent is stamped by the next left click, in PlaceAccent.
  // While the flag is set, CDrawingTools lets presses through and leaves the hand cursor alone.
  m_strAccentPath = chooser.m_strPath;
  m_bPlaceAccent = true;
  m_view.viewport()->setCursor(m_hHandCursor);
}

void CViewExchange::OnCaption() {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  if (!doc.HasImage()) return;
  CCaptionDlg dialog(doc.services().messages, m_view.window());
  // The dialog edits copies of the document's caption settings. They are written back together
  // after it is accepted, so cancelling leaves the caption as it was.
  dialog.m_strCaption = QString::fromStdString(doc.m_strCaption);
  dialog.m_bBold = doc.m_bCaptionBold;
  dialog.m_bItalic = doc.m_bCaptionItalic;
  dialog.m_dSize = doc.m_dCaptionSize;
  dialog.m_nAlign = doc.m_nCaptionAlign;
  dialog.m_lfFont = doc.m_lfCaption;
  if (dialog.DoModal() != QDialog::Accepted) return;
  doc.m_strCaption = dialog.m_strCaption.toStdString();
  doc.m_bCaptionBold = dialog.m_bBold;
  doc.m_bCaptionItalic = dialog.m_bItalic;
  doc.m_dCaptionSize = dialog.m_dSize;
  doc.m_nCaptionAlign = dialog.m_nAlign;
  doc.m_lfCaption = dialog.m_lfFont;
  doc.RenderCaption(&m_view);
  // The band changes the picture's height: the scroll range follows it.
  m_view.SetScrollSizes(doc.GetImageWidth(), doc.GetImageHeight());
  m_view.viewport()->update();
}

// Turns the click into picture pixels by adding the scroll and taking off the picture's corner:
// client x 10, scroll 50 and left 20 give 40. The point is not limited to the picture, so a click
// beside it can give a negative value.
void CViewExchange::PlaceAccent(QPoint client) {
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  const int x = client.x() + m_view.horizontalScrollBar()->value() - m_view.m_rcPicture.left;
  const int y = client.y() + m_view.verticalScrollBar()->value() - m_view.m_rcPicture.top;
  doc.StampAccent(&m_view, m_strAccentPath, x, y);
  // Stamping and recording are separate steps: the document's list of accents is what the undo and
  // clear commands work on, so both calls need the same point and path.
  doc.AddAccent(x, y, m_strAccentPath);
  m_bPlaceAccent = false;
  m_view.viewport()->unsetCursor();
  m_view.viewport()->update();
}

// Gets only the left presses that the drawing tools did not take. An accent waiting to be placed
// comes before a drag-out, so one click never does both.
void CViewExchange::OnLButtonDown(QPoint client) {
  if (m_bPlaceAccent) {
    PlaceAccent(client);
    return;
  }
  CQuillonCaptureDoc& doc = *m_view.GetDocument();
  if (doc.Drag && doc.HasImage()) m_DragOut.Start();
}

void CViewExchange::OnDropFile(const std::string& path) {
  // The view's own last dragged-out file coming back is no new picture.
  if (path.empty() || path == m_DragOut.m_strDragFile) return;
  m_view.GetDocument()->OpenImage(&m_view, path, nullptr);
}

bool CViewExchange::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_view.viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      OnLButtonDown(mouse->position().toPoint());
      // A left press is used up even when it started neither an accent nor a drag-out.
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // The enter and move events both derive from QDropEvent, so one cast serves the two. Moves
      // are answered as well, which keeps the drop allowed while the mouse travels across the
      // view.
      auto* drag = static_cast<QDropEvent*>(event);
      if (FirstLocalFile(drag->mimeData()).empty()) return false;
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // Copied into a string now, because the file is opened after this handler has returned and
      // the event's data can't be relied on then.
      const std::string path = FirstLocalFile(drop->mimeData());
      if (path.empty() || path == m_DragOut.m_strDragFile) return false;
      // Reports a copy whatever the source proposed, so a source that offered a move is not told
      // to remove its file.
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // Opened once the drop has finished, so the program the file came from
      // is not kept waiting by a message box.
      QTimer::singleShot(0, this, [this, path] { OnDropFile(path); });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace quillon
