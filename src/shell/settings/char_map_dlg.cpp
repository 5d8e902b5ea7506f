// SPDX-License-Identifier: MIT
#include "shell/settings/char_map_dlg.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>

#include "shell/resources/control_ids.h"
#include "shell/settings/caption_templates.h"

namespace quillon {

namespace ids = ctl::char_map;

namespace {

// Shows the characters 32 to 255 of a face in a grid, with an enlarged preview of the chosen one,
// and leaves that character in m_strResult. The grid and preview are plain labels whose paint
// events the dialog's event filter takes over. A click on the grid is turned into a code by
// CharMapCodeAt, which must use the same cell size and column count as PaintGrid. The caller sets
// m_lfFont before running the dialog.
constexpr int kColumns = 23;
constexpr int kRows = 10;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;

// The face at a character-cell height (ascent plus descent) of `cellHeight`
// pixels, as a font height is given for the grid and the preview.
QFont FaceFont(const LogFont& logFont, int cellHeight) {
  QFont font(QString::fromStdString(logFont.lfFaceName));
  font.setItalic(false);
  font.setWeight(QFont::Normal);
  // The pixel size does not cover the full ascent plus descent, so the result is measured and
  // scaled down if too tall. For a cell of 26 and a measured height of 30 the size becomes 26 * 26
  // / 30 = 22.
  font.setPixelSize(cellHeight);
  const int height = QFontMetrics(font).height();
  if (height > cellHeight) font.setPixelSize(std::max(1, cellHeight * cellHeight / height));
  return font;
}

// The character of a code: codes 128..255 are the code points U+0080..U+00FF.
QString CodeText(int code) { return QString(QChar(static_cast<char16_t>(code))); }

}  // namespace

int CharMapCodeAt(int x, int y, int cell) {
  if (x < 0 || y < 0 || cell <= 0) return 0;
  // With 26-pixel cells, the point (60, 30) is row 1, column 2: 23 + 2 + 32 = 57, the digit 9.
  // Code 255 sits in row 9, column 16; the cells after it give 0, meaning no character.
  const int code = (y / cell) * kColumns + x / cell + kFirstCode;
  return code <= kLastCode ? code : 0;
}

CCharMapDlg::CCharMapDlg(UserMessages* messages, QWidget* parent)
    : CTemplateDialog(CharMapDialogTemplate(), messages, parent) {
  for (int id : {ids::kGrid, ids::kPreview})
    if (auto* frame = Item<QLabel>(id)) frame->installEventFilter(this);
  // Relies on the zoom ids being consecutive.
  for (int id = ids::kZoom1; id <= ids::kZoom4; ++id)
    connect(Item<QRadioButton>(id), &QRadioButton::clicked, this, [this] {
      // The zoom has to be read into m_nZoom first, as PaintPreview takes the text height from it.
      UpdateData(true);
      update();
      Item<QLabel>(ids::kPreview)->update();
    });
}

void CCharMapDlg::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, ids::kZoom1, m_nZoom); }

void CCharMapDlg::OnInitDialog() {
  // Set before the base class sets up the dialog, so that painting and clicks find a valid cell
  // size.
  m_nCellSize = 26;
  CTemplateDialog::OnInitDialog();
}

bool CCharMapDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget == Item<QLabel>(ids::kGrid)) PaintGrid(widget);
  if (widget == Item<QLabel>(ids::kPreview)) PaintPreview(widget);
  // Returning true stops the label from painting itself over what was just drawn.
  return true;
}

void CCharMapDlg::PaintGrid(QWidget* grid) {
  QPainter painter(grid);
  const QRect all = grid->rect();
  const int cell = m_nCellSize;
  painter.fillRect(all, Qt::white);
  painter.setFont(FaceFont(m_lfFont, cell));
  painter.setPen(Qt::black);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const int code = kFirstCode + kColumns * r + c;
      if (code > kLastCode) break;
      // The fill covers pixels 1 to 24 of a 26-pixel cell, inside the grid lines. These numbers
      // are fixed, so they must change along with m_nCellSize.
      if (code == m_nSelected)
        painter.fillRect(
            QRect(QPoint(cell * c + 1, cell * r + 1), QPoint(cell * c + 24, cell * r + 24)),
            QColor(0xFF, 0x80, 0x80));
      // Centred on the cell's middle, the top of the text at the cell's top.
      painter.drawText(QRect(cell * c, cell * r, cell, cell), Qt::AlignHCenter | Qt::AlignTop,
                       CodeText(code));
    }
  }
  // The lines come last so that large glyphs do not cover them.
  painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
  for (int r = 0; r < kRows; ++r) painter.drawLine(0, cell * r, all.width(), cell * r);
  for (int c = 0; c < kColumns; ++c) painter.drawLine(cell * c, 0, cell * c, all.height());
}

void CCharMapDlg::PaintPreview(QWidget* preview) {
  // Until a character is chosen the preview stays blank.
  if (m_nSelected <= 0 || m_nSelected > kLastCode) return;
  QPainter painter(preview);
  painter.fillRect(preview->rect(), Qt::white);
  painter.setFont(FaceFont(m_lfFont, 60 * (m_nZoom + 1)));
  painter.setPen(Qt::black);
  painter.drawText(preview->rect(), Qt::AlignCenter | Qt::TextSingleLine, CodeText(m_nSelected));
}

void CCharMapDlg::mousePressEvent(QMouseEvent* event) {
  const QLabel* grid = Item<QLabel>(ids::kGrid);
  // The press arrives in the dialog's coordinates, so the grid's corner is subtracted.
  const QPoint p = event->position().toPoint() - grid->geometry().topLeft();
  // Only clicks on the grid choose; the frame's part right of the last column
  // still counts as that row's next cell.
  if (grid->rect().contains(p)) {
    // A click on an empty cell gives 0 and keeps the earlier choice. Otherwise the code and the
    // result text change together, so the highlighted cell is what the caller receives.
    if (const int code = CharMapCodeAt(p.x(), p.y(), m_nCellSize)) {
      m_nSelected = code;
      m_strResult = CodeText(code);
      update();
      Item<QLabel>(ids::kGrid)->update();
      Item<QLabel>(ids::kPreview)->update();
    }
  }
  CTemplateDialog::mousePressEvent(event);
}

}  // namespace quillon
