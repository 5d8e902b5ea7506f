// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QImage>
#include <QPointer>
#include <string>
#include <vector>

#include "shell/settings/modal_dialog.h"


namespace quillon {

class Profile;

// Where an accent preview of w x h pixels is drawn in its entry, relative to
// the entry's top-left corner: centred in a 102-pixel square, 2 pixels in.
QPoint AccentPreviewOffset(int w, int h);

// The caption of an accent entry: its file name without folder and extension.
QString AccentCaption(const QString& path);

// The owner-drawn accent list: one entry per bitmap file (its full path), each
// 114 pixels high with the picture and its name. Draws the list box built
// from the dialog template.
class CAccentListBox {
 public:
  CAccentListBox();
  ~CAccentListBox();
  CAccentListBox(const CAccentListBox&) = delete;
  CAccentListBox& operator=(const CAccentListBox&) = delete;

  void Attach(QListWidget* list);
  QListWidget* list() const { return m_pList; }
  // (Re)fills the list with the folders' bitmap files, folder by folder and
  // sorted by name within each; a name already listed is left out.
  void Fill(const std::vector<std::string>& folders);

 private:
  class Delegate;
  QPointer<QListWidget> m_pList;
  Delegate* m_pDelegate = nullptr;  // owned by the list
};

// The accent chooser (template 142): pick an accent bitmap to place.
class CAccentDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  CAccentDlg(Profile* profile, std::vector<std::string> folders, UserMessages* messages,
             QWidget* parent = nullptr);

  CAccentListBox m_wndList;  // control 1062
  std::string m_strPath;     // the chosen file; empty when nothing was chosen

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange&) override {}

 private:
  Profile* m_pProfile;
  std::vector<std::string> m_folders;
};

}  // namespace quillon
