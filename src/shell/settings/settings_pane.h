// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollArea>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/capture_doc.h"
#include "library/presets_library.h"
#include "shell/qt/command_target.h"
#include "shell/settings/data_exchange.h"

class QComboBox;
class QSlider;

namespace quillon {

struct PaneCheckBox;

// The automatic-save name for a path chosen in the file dialog: ".jpg",
// ".bmp", ".png" and ".gif" in any case become lower case; a path whose
// fourth-last character is not a dot gets ".bmp". Any other extension is kept
// as typed (the automatic save then tells the user it knows no such format).
QString AutoSaveNameFromChosenPath(const QString& path);
// The part of a path after its last separator (the whole path when none).
QString DisplayedFileName(const QString& path);
// The part before the last separator (empty when none).
QString FolderOfPath(const QString& path);

// The left pane ("Setings" is spelt so on purpose: the name is kept from the
// stored interface): the automatic-capture settings as check boxes, a slider and
// buttons, each change written straight into the document, and the list of
// named presets kept in presets.lib.
class CSetingsView : public QScrollArea,
                     public CDocumentObserver,
                     public CCommandTarget,
                     public CDataExchangeHost {
  Q_OBJECT

 public:
  explicit CSetingsView(CQuillonCaptureDoc* document, QWidget* parent = nullptr);
  ~CSetingsView() override;

  CQuillonCaptureDoc* GetDocument() const { return m_pDocument; }
  // The form's size in pixels (the settings column is this wide).
  int FormWidth() const;
  int FormHeight() const;
  QWidget* form() const { return m_pForm; }

  void OnInitialUpdate();
  void OnUpdate(CDocumentObserver* sender) override;

  bool OnCommand(int id) override;
  bool HandlesCommand(int id) const override;

  // Where presets.lib is read and written (beside the program by default).
  std::string m_strPresetsReadPath;
  std::string m_strPresetsSavePath;
  // Asks for the automatic-save file, starting in a folder; nothing on
  // Cancel. The save-as dialog by default; tests put their own here.
  std::function<std::optional<QString>(const QString& folder)> m_chooseFile;

  // Members exchanged with the controls, in exchange order.
  int m_bRestore = 0;
  int m_bClipboard = 0;
  int m_bDisk = 0;
  QString m_strFileName;
  int m_bBorder = 0;
  int m_bShadow = 0;
  int m_bSharpen = 0;
  int m_bResize = 0;
  int m_bDrag = 0;
  int m_bPhotoFilter = 0;
  int m_bButonize = 0;
  int m_bFeather = 0;

 protected:
  QWidget* ExchangeHost() override { return m_pForm; }
  UserMessages* ExchangeMessages() override;
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void Connect();
  void OnCheck(const PaneCheckBox& box);
  void OnSharpenScroll();
  void OnChooseFile();
  void OnResizeSettings();
  void OnFilterSettings();
  void OnAdvancedSettings();
  void OnPresetSelected();
  void OnReset();
  void OnAddPreset();
  void OnDeletePreset();
  void MembersFromDocument();
  // The controls from the document's settings, their enabling included.
  void ShowDocumentSettings();
  // Greys the controls whose check box is off (or on, for feather).
  void EnableControls();
  void Enable(int id, bool on);
  void SetSharpenPosition(int value);
  void ChangePresets(const LibraryEdit<SettingsPreset>& edit);
  void ApplyEffects();

  CQuillonCaptureDoc* m_pDocument;
  QWidget* m_pForm;
  QComboBox* m_cbPresets;
  QSlider* m_sliderSharpen;
  std::vector<SettingsPreset> m_presets;  // combobox entries 1..N
  bool m_bSettingSlider = false;
};

}  // namespace quillon
