// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "document/capture_settings.h"
#include "shell/settings/modal_dialog.h"


namespace quillon {

// The owner-drawn typeface list: every scalable face of the system, sorted by
// name, each entry 40 pixels high with its name and a sample in its face. It
// draws the drop-down list built from the dialog template.
class CFontComboBox : public QObject {
 public:
  CFontComboBox();
  ~CFontComboBox() override;

  void Attach(QComboBox* combo);
  QComboBox* combo() const { return m_pCombo; }
  // Lists the system's faces; each entry keeps the LOGFONT of its face.
  void FillNow();
  // Copies the selected entry's LOGFONT into `font`; the selected index, or -1
  // (nothing copied) when there is no selection.
  int GetSelectedLogFont(LogFont& font) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Delegate;
  QPointer<QComboBox> m_pCombo;
  std::vector<LogFont> m_fonts;  // by entry index
};

// The caption dialog (template 155): text, face, size, bold, italic and
// alignment of the caption.
class CCaptionDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  explicit CCaptionDlg(UserMessages* messages, QWidget* parent = nullptr);

  CFontComboBox m_wndFonts;  // control 1021
  QString m_strCaption;      // 1028
  int m_bItalic = 0;         // 1035
  double m_dSize = 0.0;      // 1033
  int m_bBold = 0;           // 1034
  int m_nAlign = -1;         // radios 1024-1026: left, centre, right
  LogFont m_lfFont;          // its face selects the list entry

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void OnCharMap();

  // The entry of the face that draws m_lfFont's absent face in its stead;
  // confirmed unchanged, the stored face name stays. -1 for none.
  int m_nSubstituteEntry = -1;
};

}  // namespace quillon
