// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>

namespace quillon {

// The font of every dialog and form: 9 point in a Simplified Chinese face. The
// face is chosen once, from the fonts installed, in this order of preference.
QFont DialogFont();

// Dialog units to pixels for a font, as dialog templates measure: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font = DialogFont());
  int X(int units) const;
  int Y(int units) const;
  QRect ToPixels(int x, int y, int w, int h) const;

 private:
  int m_baseX;
  int m_baseY;
};

}  // namespace quillon
