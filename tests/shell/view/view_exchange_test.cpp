// SPDX-License-Identifier: MIT
// The image view's exchange and accent commands on real widgets (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QUrl>
#include <filesystem>

#include "codecs/dib.h"
#include "codecs/png_codec.h"
#include "document/image_exchange.h"
#include "document_fixture.h"
#include "shell/app/main_frame.h"
#include "shell/app/shell_fixture.h"
#include "shell/resources/command_ids.h"
#include "shell/settings/accent_dlg.h"
#include "shell/settings/caption_dlg.h"
#include "shell/view/capture_view.h"
#include "shell/view/view_exchange.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// Runs the view's exchange and accent commands from end to end: placing accents, captions,
// dragging a file out, dropping one in, cropping, pasting and exporting. ViewFixture puts a view
// over a document in a temporary folder, and a test loads a picture with Show before it presses or
// sends commands that need one. Outside parts are replaced by a drag runner, a crop overlay and a
// clipboard that the test fills, while real dialogs are answered by handlers set beforehand.
// Checks then read the document's source and rendered pixels, the files written, the profile and
// the count of view updates.
const std::string kRing = std::string(QUILLON_ACCENTS_DIR) + "/03-红圈.bmp";

// A view of 300 x 200 pixels over a document whose program folder is a
// temporary folder.
// The folder comes first: the document is made in it.
struct TempFolder {
  // As the first base of ViewFixture this is also destroyed last, so the folder still exists while
  // the view and document go.
  TempDir dir;
};

struct ViewFixture : TempFolder, DocumentFixture {
  // Starts without a picture, and leaves the document's Drag setting alone, so a press can start a
  // drag-out.
  ViewFixture() : DocumentFixture(dir.path().string()) {
    pane = std::make_unique<CQuillonCaptureView>(doc.get());
    pane->resize(300, 200);
    pane->show();
    pane->OnInitialUpdate();
  }
  ~ViewFixture() { pane.reset(); }

  CViewExchange& exchange() { return *pane->exchange(); }
  void Show(const RgbBuffer& picture) {
    Load(picture);
    // Paints at once, so the view has laid out the new picture before a test clicks on it or reads
    // its rectangle.
    pane->viewport()->grab();
  }
  // Takes viewport coordinates, not picture pixels, and sends no release: the press alone places
  // an accent or starts a drag.
  void Press(QPoint p) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), pane->viewport()->mapToGlobal(QPointF(p)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &press);
  }
  // Drops local files on the view; true when the view took them.
  bool Drop(const QStringList& paths) {
    // Both events hold only a pointer to this object, so it must live until the drop has been
    // handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls.push_back(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &drop);
    // Lets posted work finish, so callers can check the document as soon as this returns.
    QApplication::processEvents();
    return drop.isAccepted();
  }
  // The picture before effects, three bytes a pixel. Widening the first factor keeps the product
  // from overflowing an int.
  std::vector<uint8_t> Source() const {
    return PixelsOf(doc->m_pSource.get(),
                    static_cast<size_t>(doc->m_nSourceWidth) * doc->m_nSourceHeight * 3);
  }

  std::unique_ptr<CQuillonCaptureView> pane;
};

// The large picture tests scrolling: 100 + 10 = 110 and 40 + 10 = 50. The small one tests
// centring: its corner lies at ((300 - 10) / 2, (200 - 10) / 2) = (145, 95), so a click at (150,
// 100) hits pixel (5, 5).
TEST(AccentClickTest, StampsAtThePicturePixelUnderTheClick) {
  struct Case {
    int w, h;     // picture
    QPoint scroll;
    QPoint click;
    int x, y;     // expected picture point
  };
  for (const Case& c : {Case{600, 400, {100, 40}, {10, 10}, 110, 50},
                        Case{10, 10, {0, 0}, {150, 100}, 5, 5}}) {
    ViewFixture f;
    f.Show(SolidPicture(c.w, c.h, 10, 20, 30));
    f.pane->horizontalScrollBar()->setValue(c.scroll.x());
    f.pane->verticalScrollBar()->setValue(c.scroll.y());
    // Painted again after scrolling, so the click meets the picture at its new position.
    f.pane->viewport()->grab();
    if (c.w == 10) {
      EXPECT_EQ(f.pane->m_rcPicture, (Rect{145, 95, 155, 105}));
    }
    f.exchange().m_bPlaceAccent = true;
    f.exchange().m_strAccentPath = kRing;
    f.Press(c.click);
    ASSERT_EQ(f.doc->m_Accents.size(), 1u) << c.w;
    EXPECT_EQ(f.doc->m_Accents[0].x, c.x);
    EXPECT_EQ(f.doc->m_Accents[0].y, c.y);
    EXPECT_EQ(f.doc->m_Accents[0].path, kRing);
    EXPECT_FALSE(f.exchange().m_bPlaceAccent);
    EXPECT_TRUE(f.messages.messages().empty());
    // One click places one accent; the next press drags instead.
    EXPECT_EQ(f.pane->viewport()->cursor().shape(), Qt::ArrowCursor);
  }
}

TEST(AccentCommandsTest, OnlyAChosenAccentStartsPlacing) {
  ViewFixture f;
  f.Show(SolidPicture(40, 30, 200, 200, 200));
  for (int button : {2, 1}) {  // cancelled; confirmed with nothing chosen
    WhenModal<CAccentDlg>([button](CAccentDlg* dlg) {
      // Clearing the selection makes button 1 confirm an empty choice; button 2 cancels whatever
      // is selected.
      dlg->m_wndList.list()->clearSelection();
      dlg->findChild<QPushButton*>(QString::number(button))->click();
    });
    EXPECT_TRUE(f.pane->OnCommand(cmd::kAddAccent));
    EXPECT_FALSE(f.exchange().m_bPlaceAccent) << button;
    EXPECT_EQ(f.pane->viewport()->cursor().shape(), Qt::ArrowCursor);
  }
}

TEST(AccentCommandsTest, UndoAndClearRebuildThePicture) {
  ViewFixture f;
  const RgbBuffer picture = SolidPicture(40, 30, 200, 200, 200);
  f.Show(picture);
  const std::vector<uint8_t> plain = f.Image();
  f.exchange().m_bPlaceAccent = true;
  f.exchange().m_strAccentPath = kRing;
  // Picture pixel (20, 15), the middle of the 40 x 30 picture.
  f.Press(QPoint(f.pane->m_rcPicture.left + 20, f.pane->m_rcPicture.top + 15));
  // If the accent left no visible mark, the later comparisons with the stamped and plain pixels
  // would prove nothing.
  ASSERT_NE(f.Image(), plain);
  const std::vector<uint8_t> stamped = f.Image();

  f.doc->AddAccent(3, 3, kRing);  // a second accent, taken back by undo
  // The accent was added to the document directly, so the pipeline is run by hand before undo has
  // a rendered picture to take back.
  f.doc->ApplyEffects(nullptr);
  int updates = f.view.updates;
  EXPECT_TRUE(f.pane->OnCommand(cmd::kUndoAccent));
  EXPECT_EQ(f.doc->m_Accents.size(), 1u);
  EXPECT_EQ(f.Image(), stamped);
  EXPECT_GT(f.view.updates, updates);

  updates = f.view.updates;
  EXPECT_TRUE(f.pane->OnCommand(cmd::kClearAccents));
  EXPECT_TRUE(f.doc->m_Accents.empty());
  EXPECT_EQ(f.Image(), plain);
  // With nothing to take back the pipeline still runs, changing nothing.
  EXPECT_TRUE(f.pane->OnCommand(cmd::kUndoAccent));
  EXPECT_EQ(f.Image(), plain);
  // The count was read before the clear, so the clear and the empty undo must each add at least
  // one: from 5 it has to reach 7.
  EXPECT_GT(f.view.updates, updates + 1);
}

TEST(AccentCommandsTest, AccentAndCaptionNeedAPicture) {
  ViewFixture f;
  for (int id : {cmd::kAddAccent, cmd::kCaption}) {
    CCmdUI ui;
    // True means the view handles the command at all; whether it may be used is reported
    // separately in ui.
    ASSERT_TRUE(f.pane->OnUpdateCommand(id, ui));
    EXPECT_FALSE(ui.m_bEnabled) << id;
  }
  for (int id : {cmd::kClearAccents, cmd::kUndoAccent, cmd::kEditPaste, cmd::kOpenImage,
                 cmd::kCrop, cmd::kFileSaveAs, cmd::kPrint, cmd::kPrintPreview, cmd::kEditCopy}) {
    CCmdUI ui;
    ASSERT_TRUE(f.pane->OnUpdateCommand(id, ui)) << id;
    EXPECT_TRUE(ui.m_bEnabled) << id;
  }
  f.Show(SolidPicture(4, 4, 1, 2, 3));
  CCmdUI ui;
  f.pane->OnUpdateCommand(cmd::kCaption, ui);
  EXPECT_TRUE(ui.m_bEnabled);
  // Clearing without a picture is harmless.
  ViewFixture empty;
  EXPECT_TRUE(empty.pane->OnCommand(cmd::kClearAccents));
  EXPECT_FALSE(empty.doc->HasImage());
}

TEST(CaptionCommandTest, TheDialogsValuesReachTheDocument) {
  ViewFixture f;
  f.Show(SolidPicture(60, 20, 255, 255, 255));
  // The handler below never touches the font, so this name has to come through the dialog
  // unchanged.
  f.doc->m_lfCaption.lfFaceName = "Nimbus Sans";
  WhenModal<CCaptionDlg>([](CCaptionDlg* dlg) {
    dlg->findChild<QPlainTextEdit*>("1028")->setPlainText(QStringLiteral("图 1"));
    dlg->findChild<QLineEdit*>("1033")->setText(QStringLiteral("14.5"));
    dlg->findChild<QAbstractButton*>("1034")->setChecked(true);
    // Control 1026 selects the alignment that the document stores as 2.
    dlg->findChild<QAbstractButton*>("1026")->setChecked(true);
    dlg->findChild<QPushButton*>("1")->click();
  });
  EXPECT_TRUE(f.pane->OnCommand(cmd::kCaption));
  EXPECT_EQ(f.doc->m_strCaption, "图 1");
  EXPECT_EQ(f.doc->m_dCaptionSize, 14.5);
  EXPECT_EQ(f.doc->m_bCaptionBold, 1);
  EXPECT_EQ(f.doc->m_bCaptionItalic, 0);
  EXPECT_EQ(f.doc->m_nCaptionAlign, 2);
  EXPECT_EQ(f.doc->m_lfCaption.lfFaceName, "Nimbus Sans");
  EXPECT_EQ(f.doc->m_bCaption, 1);
  EXPECT_GT(f.doc->m_nHeight, 20);  // the band was rendered below the picture
  // The scrolled area has to grow with the caption band, or the band could not be scrolled into
  // view.
  EXPECT_EQ(f.pane->GetTotalSize().height(), f.doc->m_nHeight);

  // Cancel changes nothing.
  WhenModal<CCaptionDlg>([](CCaptionDlg* dlg) {
    // The text is changed before cancelling, so the check below fails if the dialog writes its
    // values back regardless of the button.
    dlg->findChild<QPlainTextEdit*>("1028")->setPlainText(QStringLiteral("other"));
    dlg->findChild<QPushButton*>("2")->click();
  });
  f.pane->OnCommand(cmd::kCaption);
  EXPECT_EQ(f.doc->m_strCaption, "图 1");
}

TEST(DragOutTest, NumbersOnlyCompletedDropsAndCleansUp) {
  ViewFixture f;
  f.Show(RandomPicture(9, 7, 3));
  f.doc->DragType = 2;
  std::vector<QList<QUrl>> offered;
  bool accept = true;
  // Replaces the real drag. The lambda reads accept by reference, so changing that variable later
  // decides whether the next drag counts as completed.
  f.exchange().m_DragOut.SetDragRunner([&](std::unique_ptr<QMimeData> data) {
    offered.push_back(data->urls());
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
    return accept;
  });
  const std::string first = (f.dir.path() / "ddimage0.png").string();

  // The 9 x 7 picture is centred in the view, so (3, 3) lies outside it; the drag starts all the
  // same.
  f.Press(QPoint(3, 3));
  ASSERT_EQ(offered.size(), 1u);
  ASSERT_EQ(offered[0].size(), 1);
  EXPECT_EQ(offered[0][0].toLocalFile().toStdString(), first);
  ASSERT_TRUE(fs::exists(first));
  const RgbBuffer written = PngFileToRgb(first);
  EXPECT_EQ(PixelsOf(written), f.Image());
  EXPECT_EQ(f.exchange().m_DragOut.m_nDragCount, 1);
  EXPECT_EQ(f.exchange().m_DragOut.m_strStatusText.toStdString(),
            "(ddimage0.png) 大小: " +
                QString::number(static_cast<double>(fs::file_size(first)) / 1024.0, 'G', 4)
                    .toStdString() +
                " kB");

  // A cancelled drag deletes its file; the next one reuses the name.
  accept = false;
  const std::string second = (f.dir.path() / "ddimage1.png").string();
  // The count stays at 1 when the drag is refused, which is why the next press offers ddimage1.png
  // again. The name remains in m_strDragFile although the file is gone.
  f.Press(QPoint(3, 3));
  EXPECT_EQ(offered.back()[0].toLocalFile().toStdString(), second);
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(f.exchange().m_DragOut.m_strDragFile, second);
  accept = true;
  f.Press(QPoint(3, 3));
  EXPECT_EQ(offered.back()[0].toLocalFile().toStdString(), second);
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(f.exchange().m_DragOut.m_nDragCount, 2);
  EXPECT_NE(f.doc->Filename.find("snap1"), std::string::npos);  // never advanced

  // Dragging off: no drag. The dropped files go with the view.
  f.doc->Drag = 0;
  f.Press(QPoint(3, 3));
  EXPECT_EQ(offered.size(), 3u);
  // Destroying the view deletes the dropped files, so they last only as long as it does. The
  // fixture's destructor then resets an empty pointer, which does nothing.
  f.pane.reset();
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

TEST(DragOutTest, TheMainWindowsStatusPaneShowsTheFileAndItsSize) {
  TempFolder folder;
  // Declared after the folder and before the frame: the frame goes first, then the document, then
  // the folder.
  DocumentFixture f(folder.dir.path().string());
  f.Load(SolidPicture(64, 64, 90, 90, 90));
  f.doc->DragType = 1;  // 24-bit BMP: 54 + 64 x 64 x 3 bytes
  CMainFrame frame(f.doc.get(), nullptr);
  CQuillonCaptureView* view = frame.captureView();
  view->exchange()->m_DragOut.SetDragRunner([](std::unique_ptr<QMimeData>) { return false; });
  // Called on the exchange directly, without a mouse event. The size is 54 + 12288 = 12342 bytes,
  // and 12342 / 1024 gives 12.05 at four digits. The text appears although the runner refuses the
  // drag.
  view->exchange()->OnLButtonDown(QPoint(1, 1));
  EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), "(ddimage0.bmp) 大小: 12.05 kB");
}

TEST(DropTest, OpensTheFirstFileButNotTheViewsOwnDraggedFile) {
  ViewFixture f;
  f.Show(RandomPicture(5, 5, 1));
  const RgbBuffer a = RandomPicture(4, 3, 2);
  const RgbBuffer b = RandomPicture(2, 2, 3);
  const QString pa = QString::fromStdString((f.dir.path() / "a.png").string());
  const QString pb = QString::fromStdString((f.dir.path() / "b.png").string());
  ASSERT_TRUE(RgbToPngFile(pa.toStdString(), a.data(), 4, 3, 0.0));
  ASSERT_TRUE(RgbToPngFile(pb.toStdString(), b.data(), 2, 2, 0.0));
  EXPECT_TRUE(f.Drop({pa, pb}));
  EXPECT_EQ(f.Source(), PixelsOf(a));

  // Accepting the drag keeps its file on disk, so the drop below is refused because the file is
  // the view's own and not because it is missing.
  f.exchange().m_DragOut.SetDragRunner([](std::unique_ptr<QMimeData>) { return true; });
  f.Press(QPoint(1, 1));
  const QString own = QString::fromStdString(f.exchange().m_DragOut.m_strDragFile);
  EXPECT_FALSE(f.Drop({own}));
  EXPECT_EQ(f.Source(), PixelsOf(a));
  EXPECT_EQ(f.profile.GetProfileString("Import", "Path", ""), "");
}

// A crop overlay that ignores the picture and hands back a fixed part; an empty part plays the
// user cancelling.
class CropTo : public CropOverlay {
 public:
  explicit CropTo(std::optional<Bitmap> part) : m_part(std::move(part)) {}
  std::optional<Bitmap> RunCrop(const uint8_t*, int, int) override { return m_part; }

 private:
  std::optional<Bitmap> m_part;
};

TEST(CropCommandTest, RunsThePipelineAndTheAutomaticSaveAlsoWhenCancelled) {
  ViewFixture f;
  f.Show(RandomPicture(50, 40, 4));
  f.doc->Disk = 1;
  // The automatic save writes to this name and then moves on to the next number, so the second run
  // below writes shot2.png.
  f.doc->Filename = (f.dir.path() / "shot1.png").string();
  const RgbBuffer part = RandomPicture(20, 10, 5);
  CropTo crop(RgbToBitmap(part.data(), 20, 10));
  // The overlay is passed by pointer, so it has to live until the command has run.
  f.exchange().SetCropOverlay(&crop);
  EXPECT_TRUE(f.pane->OnCommand(cmd::kCrop));
  // The part's pixels are random and not cut from the shown picture, so a match can only come from
  // the overlay's result.
  EXPECT_EQ(f.Image(), PixelsOf(part));
  EXPECT_EQ(PixelsOf(PngFileToRgb((f.dir.path() / "shot1.png").string())), PixelsOf(part));
  EXPECT_EQ(f.pane->GetTotalSize(), QSize(20, 10));

  CropTo cancel(std::nullopt);
  f.exchange().SetCropOverlay(&cancel);
  f.pane->OnCommand(cmd::kCrop);
  EXPECT_EQ(f.Image(), PixelsOf(part));
  EXPECT_TRUE(fs::exists(f.dir.path() / "shot2.png"));
}

TEST(PasteCommandTest, PastesTheClipboardsPicture) {
  ViewFixture f;
  f.Show(RandomPicture(5, 5, 1));
  const RgbBuffer pasted = RandomPicture(7, 2, 9);
  f.clipboard.images.push_back(RgbToBitmap(pasted.data(), 7, 2));
  EXPECT_TRUE(f.pane->OnCommand(cmd::kEditPaste));
  EXPECT_EQ(f.Image(), PixelsOf(pasted));
  // The view's size has to follow the new 7 x 2 picture, not keep the old 5 x 5.
  EXPECT_EQ(f.pane->GetTotalSize(), QSize(7, 2));
}

TEST(ExportCommandTest, WritesTheChosenFormatAndAddsItsExtension) {
  ViewFixture f;
  f.Show(RandomPicture(9, 5, 6));
  const QString target = QString::fromStdString((f.dir.path() / "out").string());
  WhenModal<QFileDialog>([target](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("将文件导出为"));
    // A failed ASSERT leaves only this lambda, not the test, so the dialog would then not be
    // accepted here.
    ASSERT_EQ(dialog->nameFilters().size(), 7);
    dialog->selectNameFilter(dialog->nameFilters()[4]);  // 8-bit BMP
    dialog->selectFile(target);
    // accept is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_TRUE(f.pane->OnCommand(cmd::kFileSaveAs));
  const std::string written = (f.dir.path() / "out.bmp").string();
  ASSERT_TRUE(fs::exists(written)) << "no out.bmp";
  const std::vector<uint8_t> bytes = ReadBytes(written);
  ASSERT_GT(bytes.size(), 30u);
  // The bit count sits 14 bytes into the info header, which follows the 14-byte file header: 14 +
  // 14 = 28.
  EXPECT_EQ(bytes[28], 8);  // bits per pixel
  // The profile keeps the path with the added extension, not the bare name typed into the dialog.
  EXPECT_EQ(f.profile.GetProfileString("Export", "Path", ""), written);
}

}  // namespace
}  // namespace quillon::test
