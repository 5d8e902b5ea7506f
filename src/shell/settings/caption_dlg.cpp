// SPDX-License-Identifier: MIT
#include "shell/settings/caption_dlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/user_messages.h"
#include "shell/qt/font_alias.h"
#include "shell/resources/control_ids.h"
#include "shell/settings/caption_templates.h"
#include "shell/settings/char_map_dlg.h"

namespace quillon {

namespace ids = ctl::caption;

namespace {

// Edits a caption's text, face, size, style and alignment, with a typeface list that draws each
// face in itself. The caller sets the public members first; OnInitDialog then fills the face list
// and selects the entry for m_lfFont, and OnOK reads the controls back, checks the size and copies
// the chosen entry's LogFont. DrawFontEntry paints both the open list, through the delegate, and
// the closed field, through the event filter. The character map button opens a second dialog whose
// result goes into the text field.
constexpr int kEntryHeight = 40;

QFont NameFont() {
  QFont font(QStringLiteral("Arial"));
  // A size in pixels keeps the name at the same height whatever the screen's resolution, so it
  // stays within the 12 pixels above the sample.
  font.setPixelSize(10);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// One entry: the face name in blue and a 15-point sample in the face itself.
void DrawFontEntry(QPainter& painter, const QRect& r, const QString& face, bool selected) {
  painter.save();
  painter.fillRect(r, selected ? QColor(0xC0, 0x80, 0x80) : QColor(Qt::white));
  painter.setFont(NameFont());
  painter.setPen(QColor(0, 0, 255));
  const QFontMetrics nameMetrics(painter.font());
  // drawText takes the baseline at this point, so the ascent is added to put the top of the
  // letters at the top of the entry. The sample below does the same from 12 pixels down.
  painter.drawText(QPoint(r.left() + 3, r.top() + nameMetrics.ascent()), face);
  QFont sample(face);
  sample.setPointSizeF(15.0);
  painter.setFont(sample);
  painter.setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
  painter.drawText(QPoint(r.left() + 3, r.top() + 12 + QFontMetrics(sample).ascent()),
                   QString::fromUtf8(caption_texts::kFontSample));
  painter.restore();
}

// The alignment pictures: three bars of text lines set left, centred, right.
QPixmap AlignmentPicture(int align) {
  QPixmap pixmap(16, 12);
  // A new pixmap has undefined contents, so it is cleared before the lines are drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  const int widths[] = {14, 9, 12, 7};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    // With w = 9 the line starts at x = 1, 3 or 6 for left, centred and right; the last ends at
    // column 14, one pixel from the edge. The 14-pixel line starts at 1 in all three pictures.
    const int x = align == 0 ? 1 : align == 1 ? (16 - w) / 2 : 15 - w;
    p.drawLine(x, 1 + i * 3, x + w - 1, 1 + i * 3);
  }
  return pixmap;
}

}  // namespace

class CFontComboBox::Delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), kEntryHeight);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!index.isValid()) return;
    DrawFontEntry(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
                  option.state & QStyle::State_Selected);
  }
};

CFontComboBox::CFontComboBox() = default;
CFontComboBox::~CFontComboBox() = default;

void CFontComboBox::Attach(QComboBox* combo) {
  m_pCombo = combo;
  if (!combo) return;
  // A combo box does not take ownership of its delegate; being the parent is what gets it deleted.
  combo->setItemDelegate(new Delegate(combo));
  combo->view()->setItemDelegate(combo->itemDelegate());
  combo->installEventFilter(this);  // the selection field is drawn here too
}

// Entry i of the combo box and m_fonts[i] must describe the same face, as GetSelectedLogFont looks
// the font up by entry index. Both are therefore cleared together and filled in one loop, after
// the names are sorted.
void CFontComboBox::FillNow() {
  if (!m_pCombo) return;
  m_pCombo->clear();
  m_fonts.clear();
  QStringList faces;
  // Scalable outline faces only, as the caption renders at any size. A face
  // made by several foundries is listed once, by its name alone.
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    // Qt adds the maker in brackets when several supply one face: "Face [Maker]" is cut to "Face",
    // and the next maker's entry is then dropped as a duplicate.
    const QString face = foundry > 0 ? family.left(foundry) : family;
    if (!faces.contains(face)) faces.push_back(face);
  }
  // Ignoring case keeps names that start with a small letter from all ending up after "Z".
  std::sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  for (const QString& face : faces) {
    LogFont font;
    // The entry's drawing sets these in the stored copy; set them at once.
    font.lfHeight = 150;
    font.lfWidth = 0;
    font.lfWeight = 400;
    // Only the stored name is cut to the LogFont limit; the list shows the whole name.
    font.lfFaceName = face.left(static_cast<qsizetype>(kMaxFaceNameChars)).toStdString();
    m_fonts.push_back(font);
    m_pCombo->addItem(face);
  }
}

int CFontComboBox::GetSelectedLogFont(LogFont& font) const {
  const int index = m_pCombo ? m_pCombo->currentIndex() : -1;
  if (index < 0 || static_cast<size_t>(index) >= m_fonts.size()) return -1;
  font = m_fonts[static_cast<size_t>(index)];
  return index;
}

bool CFontComboBox::eventFilter(QObject* watched, QEvent* event) {
  // Only the paint event is taken over. Returning true for it keeps the combo box from painting
  // its plain text over the entry; everything else goes on to it unchanged.
  if (watched != m_pCombo || event->type() != QEvent::Paint) return false;
  QStylePainter painter(m_pCombo);
  QStyleOptionComboBox option;
  option.initFrom(m_pCombo);
  option.editable = false;
  option.frame = true;
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = m_pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, m_pCombo);
  // The closed field uses the selected colours to show keyboard focus. With no current entry just
  // the frame and arrow are drawn.
  if (m_pCombo->currentIndex() >= 0)
    DrawFontEntry(painter, field, m_pCombo->currentText(), m_pCombo->hasFocus());
  return true;
}

CCaptionDlg::CCaptionDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(CaptionDialogTemplate(), messages, parent) {
  m_wndFonts.Attach(Item<QComboBox>(ids::kFonts));
  // In the order of the alignment values: 0 left, 1 centre, 2 right, as AlignmentPicture and
  // m_nAlign use them.
  const int pictures[] = {ids::kLeftPicture, ids::kCentrePicture, ids::kRightPicture};
  for (int i = 0; i < 3; ++i)
    if (auto* label = Item<QLabel>(pictures[i])) label->setPixmap(AlignmentPicture(i));
  connect(Item<QPushButton>(ids::kCharMap), &QPushButton::clicked, this, [this] { OnCharMap(); });
}

void CCaptionDlg::DoDataExchange(CDataExchange& dx) {
  // Handled by hand in both directions: saving copies the field into m_strCaption, loading does
  // the reverse. An exchange that has already failed leaves the text alone.
  if (auto* text = Item<QPlainTextEdit>(ids::kText); text && !dx.failed()) {
    if (dx.saving())
      m_strCaption = text->toPlainText();
    else
      text->setPlainText(m_strCaption);
  }
  DDX_Check(dx, ids::kItalic, m_bItalic);
  DDX_Text(dx, ids::kSize, m_dSize);
  DDX_Check(dx, ids::kBold, m_bBold);
  DDX_Radio(dx, ids::kAlignLeft, m_nAlign);
}

void CCaptionDlg::OnInitDialog() {
  CTemplateDialog::OnInitDialog();
  QComboBox* combo = m_wndFonts.combo();
  // The closed field draws a whole entry, name and sample, so it needs the height of one.
  combo->setFixedHeight(kEntryHeight);
  m_wndFonts.FillNow();
  const QString face = QString::fromStdString(m_lfFont.lfFaceName);
  // Matching by prefix finds a long face whose stored name was cut short. As the list is sorted,
  // "Arial" comes before "Arial Black" and is found first when both are present.
  int index = face.isEmpty() ? -1 : combo->findText(face, Qt::MatchStartsWith);
  m_nSubstituteEntry = -1;
  if (index < 0 && !face.isEmpty()) {
    // A face drawn by a metric-compatible substitute ("Arial" by "Liberation
    // Sans") is present: the substitute is shown, the stored name kept.
    if (std::optional<std::string> drawn = MetricCompatibleFace(m_lfFont.lfFaceName))
      index = m_nSubstituteEntry =
          combo->findText(QString::fromStdString(*drawn), Qt::MatchFixedString);
  }
  // Reached when neither the face nor a listed substitute was found, or the stored name is empty.
  // The first entry stands in and the message names the wanted face.
  if (index < 0) {
    index = 0;
    if (UserMessages* messages = ExchangeMessages())
      messages->ShowMessage(std::string(caption_texts::kMissingFontBefore) + face.toStdString() +
                            caption_texts::kMissingFontAfter);
  }
  combo->setCurrentIndex(combo->count() > 0 ? index : -1);
}

void CCaptionDlg::OnOK() {
  if (!UpdateData(true)) return;
  UserMessages* messages = ExchangeMessages();
  // Callers return right after this without accept(), so the dialog stays open with the focus on
  // the size.
  auto refuse = [&](const char* text) {
    if (messages) messages->ShowMessage(text);
    if (auto* edit = Item<QWidget>(ids::kSize)) edit->setFocus();
  };
  // A size that is no finite number is refused like text that is no number.
  if (!std::isfinite(m_dSize)) return refuse(kNotNumberText);
  // Sizes from 1 up to but not including 4000 pass: 1 and 3999.5 are taken, 0.5 and 4000 refused.
  // NaN compares false with everything and would get past both tests, which is why the finite test
  // comes first.
  if (m_dSize >= 4000) return refuse(caption_texts::kSizeTooLarge);
  if (m_dSize < 1) return refuse(caption_texts::kSizeTooSmall);
  // GetSelectedLogFont overwrites the whole LogFont, so the name is saved beforehand. If "Arial"
  // is shown as "Liberation Sans" and that entry is confirmed, the name goes back to "Arial";
  // choosing another entry takes that entry's name.
  const std::string storedFace = m_lfFont.lfFaceName;
  const int chosen = m_wndFonts.GetSelectedLogFont(m_lfFont);
  if (chosen >= 0 && chosen == m_nSubstituteEntry) m_lfFont.lfFaceName = storedFace;
  accept();
}

void CCaptionDlg::OnCharMap() {
  CCharMapDlg map(ExchangeMessages(), this);
  // Opens the map in the face now selected in the list, which need not be the one in m_lfFont yet.
  m_wndFonts.GetSelectedLogFont(map.m_lfFont);
  if (map.DoModal() != QDialog::Accepted) return;
  auto* text = Item<QPlainTextEdit>(ids::kText);
  if (!text) return;
  // Replaces the selection, or inserts at the caret when nothing is selected.
  QTextCursor cursor = text->textCursor();
  cursor.insertText(map.m_strResult);
  // textCursor() returned a copy; setting it back puts the caret behind the inserted text.
  text->setTextCursor(cursor);
}

}  // namespace quillon
