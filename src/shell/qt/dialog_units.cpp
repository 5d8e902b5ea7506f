// SPDX-License-Identifier: MIT
#include "shell/qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace quillon {

namespace {

// Chooses the dialogs' font and converts dialog units to pixels with it. The face is looked up
// among the installed fonts in order of preference, falling back to the system's general font;
// DialogUnits then measures a font once and scales by those two base sizes.
QString ChooseDialogFace() {
  // "宋体" where it exists; otherwise a Simplified Chinese face from Debian.
  const QStringList preferred = {QStringLiteral("SimSun"), QStringLiteral("宋体"),
                                 QStringLiteral("WenQuanYi Micro Hei"),
                                 QStringLiteral("Noto Sans CJK SC"),
                                 QStringLiteral("WenQuanYi Zen Hei"),
                                 QStringLiteral("AR PL UMing CN")};
  const QStringList families = QFontDatabase::families();
  for (const QString& face : preferred)
    if (families.contains(face, Qt::CaseInsensitive)) return face;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QFont DialogFont() {
  // Looked up on the first call, which needs the application object to exist already.
  static const QString face = ChooseDialogFace();
  QFont font(face);
  font.setPointSize(9);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics metrics(font);
  const QString alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The average letter width, rounded: an advance of 390 gives (15 + 1) / 2 = 8.
  m_baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
  m_baseY = metrics.height();
  if (m_baseX < 1) m_baseX = 1;
  if (m_baseY < 1) m_baseY = 1;
}

int DialogUnits::X(int units) const { return units * m_baseX / 4; }
int DialogUnits::Y(int units) const { return units * m_baseY / 8; }

QRect DialogUnits::ToPixels(int x, int y, int w, int h) const {
  const int left = X(x), top = Y(y);
  // Converts the edges, not the size, so neighbouring rectangles meet without gaps. With m_baseX
  // 7, x 1 and w 1 give 3 - 1 = 2 pixels, where X(1) alone is 1.
  return QRect(left, top, X(x + w) - left, Y(y + h) - top);
}

}  // namespace quillon
