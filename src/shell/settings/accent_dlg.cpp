// SPDX-License-Identifier: MIT
#include "shell/settings/accent_dlg.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "codecs/bmp_reader.h"
#include "platform/profile.h"
#include "shell/resources/control_ids.h"
#include "shell/settings/caption_templates.h"

namespace quillon {

namespace {

// Lets the user pick an accent bitmap from an owner-drawn list and hands its path back in
// m_strPath. The constructor attaches the list box built from the template, OnInitDialog fills it
// from the folders and restores the row kept in the profile, and OnOK stores path and row. Each
// list item carries the full path as its text and the decoded picture under kPreviewRole, and the
// delegate paints from these two alone. Attach has to run before Fill, which does nothing without
// a list.
constexpr int kEntryHeight = 114;
constexpr int kListWidth = 124;
constexpr int kPreviewRole = Qt::UserRole + 1;

QImage ReadPreview(const QString& path) {
  // The program's own BMP reader: a file that is not a readable bitmap gives
  // no picture, never a read outside the file.
  const RgbBuffer rgb = BmpFileToRgb(path.toStdString());
  if (rgb.empty()) return {};
  // The rows are packed without padding, so the stride is passed explicitly: a 5-pixel row takes
  // 15 bytes, where QImage would otherwise assume 16. The image only borrows the buffer, which is
  // freed on return, so a deep copy is handed out.
  QImage image(rgb.pixels.get(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888);
  return image.copy();
}

}  // namespace

QPoint AccentPreviewOffset(int w, int h) {
  // A 32 x 32 picture lands at (37, 37): (102 - 32) / 2 + 2. One wider than 102 pixels would give
  // a negative margin, so it is held at 0 and the picture starts 2 pixels in.
  return QPoint(std::max(0, (102 - w) / 2) + 2, std::max(0, (102 - h) / 2) + 2);
}

QString AccentCaption(const QString& path) {
  QString name = path;
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  // "/art/star.bmp" becomes "star" and "a.b.bmp" becomes "a.b". Both tests ask for a position
  // above 0, so a name such as ".bmp" is not cut down to nothing.
  if (slash > 0) name = name.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) name = name.left(dot);
  return name;
}

class CAccentListBox::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(QObject* parent) : QStyledItemDelegate(parent) {
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(9);
    m_font.setStyleHint(QFont::SansSerif);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), kEntryHeight);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!index.isValid()) return;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, selected ? QColor(255, 0, 0) : QColor(255, 255, 224));
    const QImage preview = index.data(kPreviewRole).value<QImage>();
    // A file that could not be decoded has a null picture; its entry still shows the caption and
    // can be chosen.
    if (!preview.isNull())
      painter->drawImage(r.topLeft() + AccentPreviewOffset(preview.width(), preview.height()),
                         preview);
    painter->setFont(m_font);
    painter->setPen(selected ? QColor(255, 255, 225) : QColor(0, 0, 255));
    // QRect::bottom() is the last row inside the entry, hence the + 1. In an entry starting at 0
    // the caption takes rows 104 to 113, just below the picture square, which ends at row 103.
    const QRect text(QPoint(r.left() + 2, r.bottom() + 1 - 10), QPoint(r.right(), r.bottom()));
    painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                      AccentCaption(index.data(Qt::DisplayRole).toString()));
    painter->restore();
  }

 private:
  QFont m_font;
};

CAccentListBox::CAccentListBox() = default;
CAccentListBox::~CAccentListBox() = default;

void CAccentListBox::Attach(QListWidget* list) {
  m_pList = list;
  if (!list) return;
  m_pDelegate = new Delegate(list);
  list->setItemDelegate(m_pDelegate);
  // The view may then measure one entry and reuse the result, which holds as long as the delegate
  // gives every entry the same height.
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CAccentListBox::Fill(const std::vector<std::string>& folders) {
  if (!m_pList) return;
  const QRect place = m_pList->geometry();
  m_pList->setGeometry(place.x(), place.y(), kListWidth, place.height());
  m_pList->clear();
  QStringList names;  // a name listed from an earlier folder hides the later ones
  for (const std::string& folder : folders) {
    const QDir dir(QString::fromStdString(folder));
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.bmp")},
                                                  QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
      if (names.contains(file.fileName())) continue;
      names.push_back(file.fileName());
      // The text has to stay the full path, since OnOK returns it as the chosen file; the delegate
      // shortens it only for drawing.
      auto* item = new QListWidgetItem(file.absoluteFilePath());
      item->setData(kPreviewRole, ReadPreview(file.absoluteFilePath()));
      item->setSizeHint(QSize(kListWidth, kEntryHeight));
      m_pList->addItem(item);
    }
  }
}

CAccentDlg::CAccentDlg(Profile* profile, std::vector<std::string> folders,
                       UserMessages* messages, QWidget* parent)
    : CTemplateDialog(AccentDialogTemplate(), messages, parent),
      m_pProfile(profile),
      m_folders(std::move(folders)) {
  m_wndList.Attach(Item<QListWidget>(ctl::accent::kList));
  WrapStaticTexts(this, AccentDialogTemplate());
}

void CAccentDlg::OnInitDialog() {
  CTemplateDialog::OnInitDialog();
  m_wndList.Fill(m_folders);
  QListWidget* list = m_wndList.list();
  const int index = m_pProfile ? m_pProfile->GetProfileInt("Accent", "select", 0) : 0;
  // The saved row may be -1 from a run without a choice, or lie past the end when there are fewer
  // files now. In both cases nothing is selected.
  list->setCurrentRow(index >= 0 && index < list->count() ? index : -1);
  if (index < 0 || index >= list->count()) list->clearSelection();
}

void CAccentDlg::OnOK() {
  QListWidget* list = m_wndList.list();
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  // Goes by the selection, as a list can have a current row with nothing selected. Without a
  // choice the row is saved as -1 and the dialog still closes as accepted, so callers must look at
  // m_strPath too.
  const int index = chosen.isEmpty() ? -1 : list->row(chosen.front());
  if (index >= 0) m_strPath = chosen.front()->text().toStdString();
  if (m_pProfile) m_pProfile->WriteProfileInt("Accent", "select", index);
  accept();
}

}  // namespace quillon
