// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>
#include <QString>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "library/ansi_names.h"
#include "shell/settings/dialog_resources.h"

class QWidget;

namespace quillon {

class UserMessages;

// The drop-down list of a preset library: a placeholder first, then each
// preset by name, so list row i + 1 is preset i.

// Lists the placeholder and the presets' names and selects the placeholder.
template <class Preset>
void FillPresetCombo(QComboBox& combo, const std::vector<Preset>& presets) {
  combo.clear();
  combo.addItem(QString::fromUtf8(kPresetPlaceholder));
  for (const Preset& p : presets) combo.addItem(QString::fromStdString(AnsiNameToUtf8(p.name)));
  combo.setCurrentIndex(0);
}

// The preset the list selects; nothing while the placeholder is selected.
template <class Preset>
const Preset* SelectedPreset(const QComboBox& combo, const std::vector<Preset>& presets) {
  const int index = combo.currentIndex();
  if (index <= 0 || index > static_cast<int>(presets.size())) return nullptr;
  return &presets[static_cast<size_t>(index - 1)];
}

// Shows `updated` (the library as it was just written) in place of `presets`,
// keeping the selection on the same preset while it is there.
template <class Preset>
void RefillPresetCombo(QComboBox& combo, std::vector<Preset>& presets,
                       std::vector<Preset> updated) {
  const Preset* selected = SelectedPreset(combo, presets);
  auto kept = selected ? std::find(updated.begin(), updated.end(), *selected) : updated.end();
  const int index = kept == updated.end() ? 0 : static_cast<int>(kept - updated.begin()) + 1;
  presets = std::move(updated);
  FillPresetCombo(combo, presets);
  combo.setCurrentIndex(index);
}

// Removes the selected preset from the list and from `presets` and selects the
// placeholder; false, changing nothing, while the placeholder is selected.
template <class Preset>
bool DeleteSelectedPreset(QComboBox& combo, std::vector<Preset>& presets) {
  const int index = combo.currentIndex();
  if (index <= 0 || index > static_cast<int>(presets.size())) return false;
  presets.erase(presets.begin() + (index - 1));
  combo.removeItem(index);
  combo.setCurrentIndex(0);
  return true;
}

// A new preset's name as typed and as the library stores it.
struct NewPresetName {
  QString shown;
  std::string stored;
};

// Asks the name of a new preset, offering the usual one; nothing when
// cancelled. A name the library cannot hold is refused while the dialog is open.
std::optional<NewPresetName> AskNewPresetName(UserMessages* messages, QWidget* parent);

}  // namespace quillon
