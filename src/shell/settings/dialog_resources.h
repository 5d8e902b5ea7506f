// SPDX-License-Identifier: MIT
#pragma once

#include "shell/settings/dialog_builder.h"

namespace quillon {

// The program's dialog templates, by resource id.
const DialogTemplate& SettingsFormTemplate();    // 131, the settings pane
const DialogTemplate& SettingsDialogTemplate();  // 133, advanced settings
const DialogTemplate& ResizeDialogTemplate();    // 135
const DialogTemplate& FilterDialogTemplate();    // 139
const DialogTemplate& PresetNameTemplate();      // 141
const DialogTemplate& AboutBoxTemplate();        // 100

// Placeholder entry 0 of every preset list.
inline constexpr const char* kPresetPlaceholder = "--- 选择预设 ---";
inline constexpr const char* kNewPresetName = "新增预设";

}  // namespace quillon
