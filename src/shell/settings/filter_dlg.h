// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "library/filters_library.h"
#include "shell/settings/modal_dialog.h"

class QComboBox;
class QSlider;

namespace quillon {

class CQuillonCaptureDoc;

// The gamma slider's scale: 0..1 in steps of 0.01 on the left half, 1..3 in
// steps of 0.02 on the right half.
int GammaToSliderPosition(double gamma);
double SliderPositionToGamma(int position);

// The image filter's settings with a live preview on the document's picture
// and a list of named filter presets kept in filters.lib.
class CFilterDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // document may be null: then nothing is previewed.
  CFilterDlg(CQuillonCaptureDoc* document, UserMessages* messages, QWidget* parent = nullptr);

  CQuillonCaptureDoc* m_pDocument;
  int m_bListChanged = 0;
  int m_bContrast = 0;   // 1054
  int m_bBright = 0;     // 1055
  int m_bBoost = 0;      // 1059
  int m_bGamma = 0;      // 1056
  double m_dGamma = 0;   // edit 1057
  int m_bAutoLevel = 0;  // 1058
  int m_bBW = 0;         // 1060
  int m_nPreset = 0;     // combobox 1021
  int m_nContrast = 0;   // -127..127, slider 1016
  int m_nBright = 0;     // -127..127, slider 1017
  int m_nBoost = 0;      // 0..255, slider 1018

  // Where filters.lib is read and written (beside the program by default).
  std::string m_strLibraryReadPath;
  std::string m_strLibrarySavePath;

  // The dialog's values as a preset, and set from one.
  FilterPreset Values(std::string storedName) const;
  void SetValues(const FilterPreset& values);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange& dx) override;

 private:
  void OnSliderEnd();
  void OnPresetSelected();
  void OnAddPreset();
  void OnDeletePreset();
  void PushToDocument();
  void SetSliders();
  QComboBox* Presets() const;
  QSlider* Slider(int id) const;

  std::vector<FilterPreset> m_presets;  // combobox entries 1..N
  // The list as read when the dialog opened, and the changes made to it since,
  // replayed on the latest file when OK closes the dialog.
  std::vector<FilterPreset> m_loadedPresets;
  std::vector<LibraryEdit<FilterPreset>> m_edits;
  bool m_bSettingSliders = false;
};

}  // namespace quillon
