// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "document/capture_settings.h"
#include "shell/settings/modal_dialog.h"

namespace quillon {

// The character code of a click at (x, y) relative to the grid's top-left
// corner: 23 cells of `cell` pixels a row from code 32 (a point right of the
// last column counts on into the next row); 0 left of or above the grid and
// past code 255.
int CharMapCodeAt(int x, int y, int cell);

// The character map (template 172): codes 32..255 of a face in a grid with an
// enlarged preview; OK hands back the chosen character.
class CCharMapDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CCharMapDlg(UserMessages* messages, QWidget* parent = nullptr);

  int m_nZoom = 0;         // radios 1024-1026: 1x, 2x, 4x
  LogFont m_lfFont;        // the face shown
  QString m_strResult;     // the chosen character; empty when none was clicked
  int m_nSelected = 0;     // the chosen code, 0 for none
  int m_nCellSize = 26;

 protected:
  void OnInitDialog() override;
  void DoDataExchange(CDataExchange& dx) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void PaintGrid(QWidget* grid);
  void PaintPreview(QWidget* preview);
};

}  // namespace quillon
