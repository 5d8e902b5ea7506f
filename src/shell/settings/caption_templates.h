// SPDX-License-Identifier: MIT
#pragma once

#include "shell/settings/dialog_builder.h"

namespace quillon {

// The templates of the accent chooser (142), the caption dialog (155) and the
// character map (172).
const DialogTemplate& AccentDialogTemplate();
const DialogTemplate& CaptionDialogTemplate();
const DialogTemplate& CharMapDialogTemplate();

// Lets the template's uncaptioned-id statics wrap their text inside their own
// rectangle (the builder sizes labels for one line).
void WrapStaticTexts(QWidget* host, const DialogTemplate& dialog,
                     const DialogUnits& units = DialogUnits());

// The caption dialog's messages.
namespace caption_texts {
inline constexpr const char* kMissingFontBefore = "This Object was originally designed with the '";
inline constexpr const char* kMissingFontAfter =
    "' font.\n您的系统中没有此字体，请选择其他字体或按『取消』按钮。";
inline constexpr const char* kSizeTooLarge =
    "拜托，请将字体设置小点儿！\n我不认为您有足够的内存，或我有足够的耐心来计算它。";
inline constexpr const char* kSizeTooSmall = "尺寸必须大于 1";
inline constexpr const char* kFontSample = "ABCDabcd";
}  // namespace caption_texts

}  // namespace quillon
