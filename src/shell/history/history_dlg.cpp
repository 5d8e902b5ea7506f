// SPDX-License-Identifier: MIT
#include "shell/history/history_dlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/debug_output.h"
#include "shell/pin/pin_board.h"
#include "shell/pin/pin_texts.h"
#include "shell/qt/qsettings_profile.h"

namespace quillon {

namespace {

// Shows the kept captures as a searchable list of thumbnails and runs actions on the selected one.
// Reload reads the entries into m_entries and builds one list item for each, storing the entry's
// index in Qt::UserRole; the other methods get from item to entry through that index. Items and
// entries must therefore be replaced together. Searching only hides items, and thumbnails are
// loaded afterwards by a timer. Open passes on the entry itself, while copying, exporting and
// pinning load the full picture from disk first.
constexpr QSize kThumbnail(160, 120);

QString Caption(const HistoryEntry& e) {
  QString text = QString::fromStdString(HistoryLocalTime(e.record.timeMs));
  text += QStringLiteral("\n%1 × %2").arg(e.record.width).arg(e.record.height);
  if (!e.record.title.empty()) text += QLatin1Char('\n') + QString::fromStdString(e.record.title);
  return text;
}

}  // namespace

// Dragging an item out offers the stored picture file as a URL. The list knows no entries itself
// and asks pathOf, which the dialog sets.
QMimeData* HistoryList::mimeData(const QList<QListWidgetItem*>& items) const {
  auto* data = new QMimeData;  // the drag owns it
  QList<QUrl> urls;
  for (const QListWidgetItem* item : items)
    if (pathOf)
      urls << QUrl::fromLocalFile(QString::fromStdString(pathOf(item->data(Qt::UserRole).toInt())));
  data->setUrls(urls);
  return data;
}

// Builds and connects the widgets only; the list stays empty until Reload is called.
HistoryDialog::HistoryDialog(std::string folder, PinBoard& pins,
                             std::function<void(const HistoryEntry&)> open, QWidget* parent)
    : QDialog(parent), m_history(std::move(folder)), m_pins(pins), m_open(std::move(open)) {
  setWindowTitle(QString::fromUtf8(pin_text::kHistoryTitle));
  setObjectName(QStringLiteral("history"));
  m_search = new QLineEdit(this);
  m_search->setPlaceholderText(QString::fromUtf8(pin_text::kSearchPlaceholder));
  m_search->setClearButtonEnabled(true);
  m_list = new HistoryList(this);
  m_list->setViewMode(QListView::IconMode);
  m_list->setIconSize(kThumbnail);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setMovement(QListView::Static);
  m_list->setWordWrap(true);
  m_list->setSpacing(6);
  // Must come after setMovement, since static movement switches dragging off.
  m_list->setDragEnabled(true);
  m_list->setDragDropMode(QAbstractItemView::DragOnly);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Looks the entry up at the time of the drag, so it follows every Reload. An index outside
  // m_entries gives an empty path.
  m_list->pathOf = [this](int row) {
    return row >= 0 && static_cast<size_t>(row) < m_entries.size() ? m_entries[row].picturePath
                                                                   : std::string();
  };
  m_status = new QLabel(this);
  m_keep = new QCheckBox(QString::fromUtf8(pin_text::kKeepHistory), this);
  m_keep->setObjectName(QStringLiteral("keep"));
  connect(m_keep, &QCheckBox::toggled, this, &HistoryDialog::SetKeep);

  auto* buttons = new QHBoxLayout;
  const struct {
    const char* text;
    void (HistoryDialog::*run)();
    const char* name;
  } actions[] = {
      {pin_text::kOpen, &HistoryDialog::Open, "open"},
      {pin_text::kCopyEntry, &HistoryDialog::Copy, "copy"},
      {pin_text::kExport, &HistoryDialog::Export, "export"},
      {pin_text::kPinEntry, &HistoryDialog::Pin, "pin"},
      {pin_text::kDelete, &HistoryDialog::Delete, "delete"},
      {pin_text::kShowInFolder, &HistoryDialog::ShowInFolder, "folder"},
  };
  for (const auto& a : actions) {
    auto* button = new QPushButton(QString::fromUtf8(a.text), this);
    button->setObjectName(QString::fromLatin1(a.name));
    // Push buttons in a dialog are auto-default, and Enter in the list or search field would
    // otherwise also press one of them.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, a.run);
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_keep);
  layout->addWidget(m_search);
  layout->addWidget(m_list, 1);
  layout->addWidget(m_status);
  layout->addLayout(buttons);
  resize(760, 520);

  connect(m_search, &QLineEdit::textChanged, this, &HistoryDialog::Filter);
  // Ctrl+F goes to the search, whatever has the focus.
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
  });
  connect(m_list, &QListWidget::itemActivated, this, &HistoryDialog::Open);
  // An interval of 0 fires once per pass of the event loop, so the dialog stays usable between
  // thumbnails.
  m_thumbnails.setInterval(0);
  connect(&m_thumbnails, &QTimer::timeout, this, &HistoryDialog::LoadNextThumbnail);
}

// Replaces m_entries, so pointers obtained from Chosen or ShownEntries must not be used after this
// call.
void HistoryDialog::Reload() {
  m_entries = m_history.List();
  m_list->clear();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    auto* item = new QListWidgetItem(Caption(m_entries[i]), m_list);  // the list owns it
    item->setData(Qt::UserRole, static_cast<int>(i));
    // Leaves room around the icon for the caption: 184 x 184 for a 160 x 120 thumbnail.
    item->setSizeHint(QSize(kThumbnail.width() + 24, kThumbnail.height() + 64));
  }
  QSettingsProfile profile;
  const bool keep = HistoryLimits::FromProfile(profile).keep;
  // Without the blocker, setting the box to the stored value would emit toggled, and SetKeep would
  // write the setting, perhaps ask its question and call Reload again.
  const QSignalBlocker quiet(m_keep);
  m_keep->setChecked(keep);
  m_status->setText(QString::fromUtf8(!keep               ? pin_text::kHistoryOff
                                      : m_entries.empty() ? pin_text::kEmptyHistory
                                                          : ""));
  // The new items all start visible, so the text still in the search field has to be applied
  // again.
  Filter();
  if (m_list->count() > 0) m_list->setCurrentRow(0);
  m_list->setFocus();  // Enter opens the newest
  // Restarts loading from the first item, also when an earlier run was still under way.
  m_nextThumbnail = 0;
  m_thumbnails.start();
}

// Runs when the user toggles the box. The setting is stored first, because Reload reads it back to
// set the box and the status text.
void HistoryDialog::SetKeep(bool keep) {
  QSettingsProfile profile;
  profile.WriteProfileInt("History", "Keep", keep ? 1 : 0);
  // Turned off: what was kept may go too, when the user says so.
  if (!keep && !m_entries.empty() &&
      QMessageBox::question(this, QString::fromUtf8(pin_text::kHistoryTitle),
                            QString::fromUtf8(pin_text::kClearQuestion)) == QMessageBox::Yes) {
    std::string error;
    if (!m_history.Clear(error)) m_status->setText(QString::fromStdString(error));
  }
  Reload();
}

// Loads one picture per timer tick and stops the timer after the last item. Hidden items get
// theirs too, so they are ready when the search changes.
void HistoryDialog::LoadNextThumbnail() {
  if (m_nextThumbnail >= m_list->count()) {
    m_thumbnails.stop();
    return;
  }
  QListWidgetItem* item = m_list->item(m_nextThumbnail++);
  QImageReader reader(
      QString::fromStdString(m_entries[item->data(Qt::UserRole).toInt()].picturePath));
  const QSize size = reader.size();
  // Scaling while reading avoids holding the full picture where the format supports it. 1920 x
  // 1080 becomes 160 x 90. If the size can't be told in advance, the picture is read unscaled.
  if (size.isValid()) reader.setScaledSize(size.scaled(kThumbnail, Qt::KeepAspectRatio));
  const QImage thumbnail = reader.read();
  // An unreadable file leaves the item with its caption alone.
  if (!thumbnail.isNull()) item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
}

void HistoryDialog::Filter() {
  const std::string query = m_search->text().toStdString();
  std::string shown;  // the titles still listed, for tests watching the debug output
  int count = 0;
  for (int row = 0; row < m_list->count(); ++row) {
    QListWidgetItem* item = m_list->item(row);
    const HistoryRecord& record = m_entries[item->data(Qt::UserRole).toInt()].record;
    const bool match = MatchesHistorySearch(record, query);
    item->setHidden(!match);
    // count is still 0 at the first match, so the separator appears only between titles.
    if (match) shown += (count++ ? " | " : "") + record.title;
  }
  DebugOutput("quillon: history search \"" + query + "\" shows " + std::to_string(count) + ": " +
              shown);
}

// The pointers lead into m_entries and last until the next Reload.
std::vector<const HistoryEntry*> HistoryDialog::ShownEntries() const {
  std::vector<const HistoryEntry*> shown;
  for (int row = 0; row < m_list->count(); ++row)
    if (!m_list->item(row)->isHidden())
      shown.push_back(&m_entries[m_list->item(row)->data(Qt::UserRole).toInt()]);
  return shown;
}

const HistoryEntry* HistoryDialog::Chosen() const {
  const QListWidgetItem* item = m_list->currentItem();
  // A search can hide the current item without changing which one is current. Treating it as not
  // chosen keeps the buttons from acting on something the user can't see.
  if (!item || item->isHidden()) return nullptr;
  return &m_entries[item->data(Qt::UserRole).toInt()];
}

// Reads the picture at full size, since the list holds only thumbnails. A file that can't be read
// is reported in the status line; having nothing chosen is not.
std::optional<QImage> HistoryDialog::ChosenPicture() {
  const HistoryEntry* e = Chosen();
  if (!e) return std::nullopt;
  QImage picture(QString::fromStdString(e->picturePath));
  if (picture.isNull()) {
    m_status->setText(QString::fromUtf8(pin_text::kUnreadableEntry));
    return std::nullopt;
  }
  return picture;
}

void HistoryDialog::Open() {
  if (const HistoryEntry* e = Chosen(); e && m_open) m_open(*e);
}

void HistoryDialog::Copy() {
  if (std::optional<QImage> picture = ChosenPicture())
    QGuiApplication::clipboard()->setImage(*picture);
}

void HistoryDialog::Export() {
  if (std::optional<QImage> picture = ChosenPicture()) SavePictureAs(*picture, this);
}

void HistoryDialog::Pin() {
  const HistoryEntry* e = Chosen();
  // Loading the picture leaves m_entries alone, so `e` stays valid for the rectangle below.
  std::optional<QImage> picture = ChosenPicture();
  if (!e || !picture) return;
  // Where it was captured, when that is known.
  std::optional<QPoint> place;
  // A rectangle starting at left 40, top 60 pins the picture at (40, 60). With an empty one,
  // `place` stays unset and PinBoard receives no position.
  if (!e->record.rect.IsEmpty()) place = QPoint(e->record.rect.left, e->record.rect.top);
  m_pins.Pin(std::move(*picture), place);
}

void HistoryDialog::Delete() {
  const HistoryEntry* e = Chosen();
  if (!e) return;
  std::string error;
  // The id is used before Reload, which invalidates `e`.
  if (!m_history.Remove(e->id, error)) m_status->setText(QString::fromStdString(error));
  Reload();
}

void HistoryDialog::ShowInFolder() {
  const HistoryEntry* e = Chosen();
  if (!e) return;
  const QUrl file = QUrl::fromLocalFile(QString::fromStdString(e->picturePath));
  // The file manager's own interface selects the file; without one the folder opens.
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{file.toString()} << QString();
  // Blocks the dialog for up to 3 seconds. A missing service or a timeout comes back as an error
  // message rather than a reply, which leads to opening the folder.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  if (reply.type() != QDBusMessage::ReplyMessage)
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(m_history.folder())));
}

}  // namespace quillon
