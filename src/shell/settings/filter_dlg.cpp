// SPDX-License-Identifier: MIT
#include "shell/settings/filter_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "document/capture_doc.h"
#include "library/library_file.h"
#include "platform/user_messages.h"
#include "shell/resources/control_ids.h"
#include "shell/settings/dialog_resources.h"
#include "shell/settings/preset_combo.h"

namespace quillon {

namespace ids = ctl::filter;

namespace {

// A hair above the stored value, so a gamma such as 0.29 (28.999... x 100)
// keeps its position and opening the dialog never drifts it.
constexpr double kScaleEpsilon = 1e-9;

}  // namespace

// Runs the image filter dialog: its members hold the settings, and each change is pushed to the
// document as a live preview. Check boxes, the gamma text and the preset index travel through
// UpdateData, while slider positions are copied by SetSliders and OnSliderEnd. Preset additions
// and deletions are only recorded in m_edits until OK writes them to the library. Gamma has a
// two-part slider scale with 1.0 at position 100, which the two functions at the top convert.
int GammaToSliderPosition(double gamma) {
  // A NaN would pass both range checks below and reach the integer cast, which is undefined for
  // it.
  if (!std::isfinite(gamma)) return 0;
  double position;
  if (gamma < 1)
    position = gamma * 100 + kScaleEpsilon;
  else if (gamma == 1)
    position = 100;
  else
    position = (gamma - 1) * 50 + 100 + kScaleEpsilon;
  // The ends of the scale are gamma 0 and gamma 3; values beyond them stop there. Gamma 2 gives (2
  // - 1) * 50 + 100 = 150.
  if (position < 0) return 0;
  if (position > 200) return 200;
  return static_cast<int>(position);
}

// Inverse of GammaToSliderPosition for positions 0 to 200: 50 gives 0.5 and 150 gives 1 + 50 *
// 0.02 = 2.
double SliderPositionToGamma(int position) {
  if (position < 100) return position * 0.01;
  if (position == 100) return 1.0;
  return 1 + (position - 100) * 0.02;
}

CFilterDlg::CFilterDlg(CQuillonCaptureDoc* document, UserMessages* messages, QWidget* parent)
    : CTemplateDialog(FilterDialogTemplate(), messages, parent),
      m_pDocument(document),
      m_strLibraryReadPath(LibraryFileReadPath(kFiltersLibraryName)),
      m_strLibrarySavePath(LibraryFileSavePath(kFiltersLibraryName)) {
  // clicked comes from the user and not from setChecked, so the UpdateData(false) inside
  // PushToDocument does not start another round.
  for (int id : {ids::kContrast, ids::kBright, ids::kBoost, ids::kAutoLevel, ids::kBW})
    connect(Item<QCheckBox>(id), &QCheckBox::clicked, this, [this] { PushToDocument(); });
  connect(Item<QCheckBox>(ids::kGamma), &QCheckBox::clicked, this, [this] {
    // Fetches the new check state first, because the next line enables the edit by it.
    UpdateData(true);
    Item<QLineEdit>(ids::kGammaValue)->setEnabled(m_bGamma);
    PushToDocument();
  });
  for (int id : {ids::kGammaSlider, ids::kBoostSlider, ids::kBrightSlider, ids::kContrastSlider}) {
    QSlider* slider = Slider(id);
    // Dragging changes nothing until the button is released; keyboard, page
    // and wheel steps end their own "tracking" at once.
    connect(slider, &QSlider::sliderReleased, this, [this] { OnSliderEnd(); });
    connect(slider, &QSlider::valueChanged, this, [this, slider] {
      if (!slider->isSliderDown() && !m_bSettingSliders) OnSliderEnd();
    });
  }
  // activated reports only a choice made by the user, so restoring the index in UpdateData(false)
  // does not load the preset again.
  connect(Presets(), &QComboBox::activated, this, [this] { OnPresetSelected(); });
  connect(Item<QPushButton>(ids::kAddPreset), &QPushButton::clicked, this,
          [this] { OnAddPreset(); });
  connect(Item<QPushButton>(ids::kDeletePreset), &QPushButton::clicked, this,
          [this] { OnDeletePreset(); });
}

QComboBox* CFilterDlg::Presets() const { return Item<QComboBox>(ids::kPresets); }
QSlider* CFilterDlg::Slider(int id) const { return Item<QSlider>(id); }

void CFilterDlg::DoDataExchange(CDataExchange& dx) {
  DDX_CBIndex(dx, ids::kPresets, m_nPreset);
  DDX_Check(dx, ids::kContrast, m_bContrast);
  DDX_Check(dx, ids::kBright, m_bBright);
  DDX_Check(dx, ids::kBoost, m_bBoost);
  DDX_Check(dx, ids::kGamma, m_bGamma);
  DDX_Text(dx, ids::kGammaValue, m_dGamma);
  DDX_Check(dx, ids::kAutoLevel, m_bAutoLevel);
  DDX_Check(dx, ids::kBW, m_bBW);
}

FilterPreset CFilterDlg::Values(std::string storedName) const {
  FilterPreset p;
  p.name = std::move(storedName);
  p.Contrast = m_bContrast;
  p.Bright = m_bBright;
  p.Boost = m_bBoost;
  p.Gamma = m_bGamma;
  p.DGamma = m_dGamma;
  p.AutoLevel = m_bAutoLevel;
  p.BW = m_bBW;
  p.IContrast = m_nContrast;
  p.IBright = m_nBright;
  p.IBoost = m_nBoost;
  return p;
}

// Changes members only; the caller must then refresh the controls with UpdateData(false) and
// SetSliders.
void CFilterDlg::SetValues(const FilterPreset& p) {
  m_bContrast = p.Contrast;
  m_bBright = p.Bright;
  m_bBoost = p.Boost;
  m_bGamma = p.Gamma;
  m_dGamma = p.DGamma;
  m_bAutoLevel = p.AutoLevel;
  m_bBW = p.BW;
  m_nContrast = p.IContrast;
  m_nBright = p.IBright;
  m_nBoost = p.IBoost;
}

void CFilterDlg::OnInitDialog() {
  CTemplateDialog::OnInitDialog();
  FiltersLibraryLoad load = LoadFiltersLibrary(m_strLibraryReadPath);
  // Two copies: m_presets follows the edits, m_loadedPresets stays as read and serves OnOK as the
  // base for replaying them.
  m_presets = m_loadedPresets = std::move(load.presets);
  FillPresetCombo(*Presets(), m_presets);
  if (!load.message.empty() && ExchangeMessages()) ExchangeMessages()->ShowMessage(load.message);

  // Setting a range can move a slider's value and emit valueChanged. Without the flag OnSliderEnd
  // would then overwrite the members with positions that were not yet set from them.
  m_bSettingSliders = true;
  Slider(ids::kBrightSlider)->setRange(0, 254);
  Slider(ids::kContrastSlider)->setRange(0, 254);
  Slider(ids::kBoostSlider)->setRange(0, 255);
  Slider(ids::kGammaSlider)->setRange(0, 200);
  for (int id : {ids::kBrightSlider, ids::kContrastSlider, ids::kBoostSlider}) {
    Slider(id)->setTickInterval(64);
    Slider(id)->setPageStep(64);
  }
  Slider(ids::kGammaSlider)->setTickInterval(100);
  Slider(ids::kGammaSlider)->setPageStep(10);
  m_bSettingSliders = false;
  SetSliders();
  Item<QLineEdit>(ids::kGammaValue)->setEnabled(m_bGamma);
}

void CFilterDlg::SetSliders() {
  m_bSettingSliders = true;
  // Sliders start at 0, so -127..127 is shifted to 0..254, with 127 as neutral.
  Slider(ids::kBrightSlider)->setValue(m_nBright + 127);
  Slider(ids::kContrastSlider)->setValue(m_nContrast + 127);
  Slider(ids::kBoostSlider)->setValue(m_nBoost);
  Slider(ids::kGammaSlider)->setValue(GammaToSliderPosition(m_dGamma));
  m_bSettingSliders = false;
}

// Reads all four sliders whichever one moved, so a gamma between two steps takes the lower one:
// 1.11 sits at position 105 and comes back as 1.1.
void CFilterDlg::OnSliderEnd() {
  m_nBright = Slider(ids::kBrightSlider)->value() - 127;
  m_nContrast = Slider(ids::kContrastSlider)->value() - 127;
  m_nBoost = Slider(ids::kBoostSlider)->value();
  UpdateData(true);
  // Must follow the save, which has just loaded the old gamma text into m_dGamma; the next call
  // then shows the new value.
  m_dGamma = SliderPositionToGamma(Slider(ids::kGammaSlider)->value());
  UpdateData(false);
  PushToDocument();
}

void CFilterDlg::PushToDocument() {
  UpdateData(true);
  if (m_pDocument) {
    ApplyFilterPreset(Values(std::string()), *m_pDocument);
    // No owner: the preview never touches the clipboard.
    m_pDocument->ApplyEffects(nullptr);
  }
  UpdateData(false);
}

void CFilterDlg::OnPresetSelected() {
  UpdateData(true);
  const FilterPreset* preset = SelectedPreset(*Presets(), m_presets);
  if (!preset) return;
  SetValues(*preset);
  // Must come before PushToDocument, which starts by saving the controls and would otherwise bring
  // back the old settings.
  UpdateData(false);
  SetSliders();
  Item<QLineEdit>(ids::kGammaValue)->setEnabled(m_bGamma);
  PushToDocument();
}

void CFilterDlg::OnAddPreset() {
  if (!UpdateData(true)) return;
  std::optional<NewPresetName> name = AskNewPresetName(ExchangeMessages(), this);
  if (!name) return;
  // Both the vector and the combo box grow at the end, which keeps entry i + 1 matched to
  // m_presets[i] after the placeholder.
  m_presets.push_back(Values(name->stored));
  m_edits.push_back({true, m_presets.back()});
  Presets()->addItem(name->shown);
  m_bListChanged = 1;
}

void CFilterDlg::OnDeletePreset() {
  const FilterPreset* selected = SelectedPreset(*Presets(), m_presets);
  if (!selected) return;
  // Copied before the deletion, since selected points into m_presets.
  m_edits.push_back({false, *selected});
  DeleteSelectedPreset(*Presets(), m_presets);
  m_bListChanged = 1;
}

// Without list changes the library file is not written. A write error is shown, and the dialog
// still closes.
void CFilterDlg::OnOK() {
  if (m_bListChanged) {
    // Replayed on the latest file, so changes made elsewhere meanwhile are kept.
    std::vector<FilterPreset> written;
    std::optional<std::string> error = EditFiltersLibrary(
        m_strLibraryReadPath, m_strLibrarySavePath, m_loadedPresets, m_edits, written);
    if (error && ExchangeMessages()) ExchangeMessages()->ShowMessage(*error);
  }
  CTemplateDialog::OnOK();
}

}  // namespace quillon
