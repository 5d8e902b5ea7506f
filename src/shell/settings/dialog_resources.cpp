// SPDX-License-Identifier: MIT
#include "shell/settings/dialog_resources.h"

#include "shell/resources/control_ids.h"

namespace quillon {

namespace {

using K = ControlKind;

// Holds the layouts of the settings pane and the dialogs as constant tables, with one row per
// control: id, kind, caption, x, y, width, height and optional style, measured in dialog units.
// Each table is wrapped in a DialogTemplate that adds resource id, title and overall size, and the
// functions at the end hand these out by reference. BuildDialog reads the rows in order, so moving
// a row changes tab order, stacking and radio grouping. Rows with id -1 are fixed decoration that
// code does not look up.
constexpr ControlTemplate kSettingsForm[] = {
    {-1, K::kGroupBox, "窗口", 3, 7, 99, 26},
    {ctl::pane::kRestore, K::kCheckBox, "在捕捉后恢复窗口", 9, 18, 88, 10},
    {-1, K::kGroupBox, "图像", 3, 36, 99, 71},
    {ctl::pane::kClipboard, K::kCheckBox, "自动发送到剪贴板", 9, 47, 84, 10},
    {ctl::pane::kDisk, K::kCheckBox, "自动保存到磁盘上", 9, 58, 84, 10},
    {ctl::pane::kFileName, K::kEdit, nullptr, 16, 71, 59, 14, kReadOnly},
    {ctl::pane::kChooseFile, K::kPushButton, "...", 79, 71, 16, 14},
    {ctl::pane::kDrag, K::kCheckBox, "允许拖放", 9, 91, 74, 10},
    {-1, K::kGroupBox, "自动效果", 3, 111, 99, 88},
    {ctl::pane::kBorder, K::kCheckBox, "添加边框", 9, 122, 51, 10},
    {ctl::pane::kShadow, K::kCheckBox, "添加阴影", 9, 133, 51, 10},
    {ctl::pane::kButonize, K::kCheckBox, "按钮化", 9, 144, 51, 10},
    {ctl::pane::kFeather, K::kCheckBox, "羽毛化", 9, 156, 51, 10},
    {ctl::pane::kSharpen, K::kCheckBox, "锐化", 9, 168, 31, 10},
    {ctl::pane::kSharpenSlider, K::kTrackBar, nullptr, 49, 169, 48, 9, kNoTicks},
    {ctl::pane::kPhotoFilter, K::kCheckBox, "图像滤镜", 9, 183, 51, 10},
    {ctl::pane::kFilterSettings, K::kPushButton, "设置", 61, 181, 30, 14},
    {-1, K::kGroupBox, "自动调整大小", 3, 202, 99, 30},
    {ctl::pane::kResize, K::kCheckBox, "调整大小", 9, 216, 46, 10},
    {ctl::pane::kResizeSettings, K::kPushButton, "设置", 61, 214, 30, 14},
    {ctl::pane::kPresets, K::kComboList, nullptr, 3, 237, 99, 131},
    {ctl::pane::kAdvancedSettings, K::kPushButton, "高级设置", 3, 256, 99, 15},
};

// OK and Cancel come first here, so they also lead the default tab order. The edits carry no
// caption; the label rows beside them, such as the one at y 137 for the edit at y 134, supply the
// text and sit about 3 units lower to line up with it.
constexpr ControlTemplate kSettingsDialog[] = {
    {ctl::kOk, K::kDefaultButton, "确定", 133, 7, 50, 15},
    {ctl::kCancel, K::kPushButton, "取消", 133, 25, 50, 15},
    {ctl::settings::kStartTray, K::kCheckBox, "启动后自动隐藏于托盘中", 7, 7, 109, 10},
    {ctl::settings::kShade, K::kCheckBox, "在捕捉窗口时遮住其余部分", 7, 19, 123, 10},
    {-1, K::kStatic, "在捕捉前等待", 7, 38, 123, 8},
    {ctl::settings::kWait, K::kEdit, nullptr, 20, 51, 22, 14},
    {-1, K::kStatic, "毫秒 (默认值为 500 毫秒)", 47, 55, 102, 8},
    {-1, K::kStatic, "背景颜色", 7, 73, 105, 8},
    {ctl::settings::kBackColor, K::kPushButton, "设置", 20, 88, 50, 15},
    {-1, K::kGroupBox, "格式设置", 7, 117, 158, 61},
    {-1, K::kStatic, "默认 JPG 质量", 14, 137, 87, 8},
    {ctl::settings::kJpegQuality, K::kEdit, nullptr, 108, 134, 39, 14},
    {-1, K::kStatic, "拖放文件为", 14, 157, 89, 8},
    {ctl::settings::kDragType, K::kComboList, nullptr, 108, 154, 39, 62},
};

// Holds two independent radio groups. The five size modes run from kFirstType to kLastType, and
// DDX_Radio reports them as 0 to 4 in row order. kBilinear needs its own kStartsGroup: without it
// both filter radios would join the first group, and picking a filter would clear the size mode.
constexpr ControlTemplate kResizeDialog[] = {
    {ctl::kOk, K::kDefaultButton, "确定", 176, 7, 50, 15},
    {ctl::kCancel, K::kPushButton, "取消", 176, 25, 50, 15},
    {ctl::resize::kFirstType, K::kRadio, "总是调整为原大的", 7, 9, 77, 10, kStartsGroup},
    {ctl::resize::kFirstType + 1, K::kRadio, "最大宽度为", 7, 24, 63, 10},
    {ctl::resize::kFirstType + 2, K::kRadio, "最大高度为", 7, 39, 66, 10},
    {ctl::resize::kFirstType + 3, K::kRadio, "必须小于等于", 7, 54, 63, 10},
    {ctl::resize::kLastType, K::kRadio, "总是调整为", 7, 69, 61, 10},
    {ctl::resize::kPercent, K::kEdit, nullptr, 87, 7, 20, 14},
    {-1, K::kStatic, "%", 116, 10, 8, 8},
    {-1, K::kStatic, "宽度", 84, 53, 20, 8},
    {-1, K::kStatic, "高度", 128, 53, 20, 8},
    {ctl::resize::kWidth, K::kEdit, nullptr, 83, 65, 28, 14},
    {-1, K::kStatic, "x", 117, 67, 8, 8},
    {ctl::resize::kHeight, K::kEdit, nullptr, 127, 65, 28, 14},
    {-1, K::kGroupBox, "滤镜", 7, 85, 149, 24},
    {ctl::resize::kBilinear, K::kRadio, "双线性", 13, 95, 39, 10, kStartsGroup},
    {ctl::resize::kBicubic, K::kRadio, "双立体", 61, 95, 38, 10},
    {-1, K::kEtchedLine, nullptr, 8, 113, 219, 2},
    {-1, K::kStatic,
     "提示: 如果您调整了图像大小，为了取得最佳质量，最好同时使用\n"
     "\u3000\u3000“自动效果”中的“锐化”功能。",
     7, 122, 225, 18},
};

// The -, 0 and + labels are placed by hand against the sliders: a slider from x 64 to 164 has its
// middle at 114, where the 0 label starts. Moving a slider means moving its labels too. The gamma
// edit is read-only, so its text changes only through code, while the slider beside it takes the
// input.
constexpr ControlTemplate kFilterDialog[] = {
    {-1, K::kStatic, "预设", 7, 9, 23, 8},
    {ctl::filter::kPresets, K::kComboList, nullptr, 32, 7, 92, 187},
    {ctl::filter::kAddPreset, K::kPushButton, "＋", 127, 7, 16, 14},
    {ctl::filter::kDeletePreset, K::kPushButton, "—", 145, 7, 16, 14},
    {ctl::filter::kAutoLevel, K::kCheckBox, "自动层次柱状图", 7, 43, 80, 10},
    {ctl::filter::kGamma, K::kCheckBox, "调整 Gamma值", 7, 61, 62, 10},
    {ctl::filter::kGammaValue, K::kEdit, nullptr, 70, 59, 19, 14, kReadOnly},
    {ctl::filter::kGammaSlider, K::kTrackBar, nullptr, 92, 56, 72, 18, kTicksAbove},
    {ctl::filter::kBW, K::kCheckBox, "降低颜色饱和度", 7, 79, 69, 10},
    {-1, K::kStatic, "0", 69, 101, 8, 8},
    {-1, K::kStatic, "100", 152, 101, 14, 8},
    {ctl::filter::kBoost, K::kCheckBox, "颜色增强", 7, 114, 51, 10},
    {ctl::filter::kBoostSlider, K::kTrackBar, nullptr, 64, 108, 100, 18, kTicksAbove},
    {-1, K::kStatic, "-", 70, 128, 8, 8},
    {-1, K::kStatic, "0", 114, 126, 8, 8},
    {-1, K::kStatic, "+", 156, 127, 8, 8},
    {ctl::filter::kContrast, K::kCheckBox, "对比度", 7, 139, 41, 10},
    {ctl::filter::kContrastSlider, K::kTrackBar, nullptr, 64, 134, 100, 18, kTicksAbove},
    {-1, K::kStatic, "-", 70, 152, 8, 8},
    {-1, K::kStatic, "0", 114, 152, 8, 8},
    {-1, K::kStatic, "+", 156, 152, 8, 8},
    {ctl::filter::kBright, K::kCheckBox, "亮度", 7, 164, 48, 10},
    {ctl::filter::kBrightSlider, K::kTrackBar, nullptr, 64, 159, 100, 18, kTicksAbove},
    {ctl::kOk, K::kDefaultButton, "确定", 32, 189, 50, 16},
    {ctl::kCancel, K::kPushButton, "取消", 89, 189, 50, 16},
};

// The edit is the first row so that it comes first in the default tab order, ahead of the buttons.
constexpr ControlTemplate kPresetName[] = {
    {ctl::preset_name::kName, K::kEdit, nullptr, 7, 7, 106, 14},
    {ctl::kOk, K::kDefaultButton, "确定", 8, 29, 50, 15},
    {ctl::kCancel, K::kPushButton, "取消", 62, 29, 50, 15},
};

// The first row has neither caption nor id, so BuildDialog makes an empty, unnamed label of it.
// QUILLON_VERSION must be a string literal, since it is joined to the text before it at compile
// time. The link label has an id so that it can be found and given behaviour.
constexpr ControlTemplate kAboutBox[] = {
    {-1, K::kStatic, nullptr, 11, 17, 20, 20},  // the program icon
    {-1, K::kStatic, "Quillon " QUILLON_VERSION, 40, 10, 150, 8},
    {-1, K::kStatic, "屏幕捕捉与图像修饰工具", 40, 22, 150, 8},
    {-1, K::kStatic, "Quillon 开发者", 40, 34, 150, 8},
    {ctl::about::kLink, K::kStatic, "https://quillon.example.org/", 40, 46, 150, 8},
    {ctl::kOk, K::kDefaultButton, "确定", 196, 7, 50, 14},
};

// The span takes its length from the array, so adding a row needs no count here. Width and height
// are not derived, though, and must be kept large enough by hand: the lowest button of this form
// ends at 256 + 15 = 271 of 279 units. The presets list, at 237 + 131 = 368, may reach past that
// because BuildDialog replaces its height. The null title leaves the host's window title as it is.
constexpr DialogTemplate kSettingsFormTemplate{131, nullptr, 106, 279, kSettingsForm};
constexpr DialogTemplate kSettingsDialogTemplate{133, "设置", 190, 185, kSettingsDialog};
// The hint text sets the height: it ends at 122 + 18 = 140, which leaves a margin of 7 units.
constexpr DialogTemplate kResizeDialogTemplate{135, "调整大小", 233, 147, kResizeDialog};
constexpr DialogTemplate kFilterDialogTemplate{139, "图像滤镜", 171, 211, kFilterDialog};
constexpr DialogTemplate kPresetNameTemplate{141, "输入新预设的名称", 120, 50, kPresetName};
constexpr DialogTemplate kAboutBoxTemplate{100, "关于 Quillon", 253, 62, kAboutBox};

}  // namespace

// The templates and the arrays their spans point to have static storage, so the references stay
// valid for the whole run.
const DialogTemplate& SettingsFormTemplate() { return kSettingsFormTemplate; }
const DialogTemplate& SettingsDialogTemplate() { return kSettingsDialogTemplate; }
const DialogTemplate& ResizeDialogTemplate() { return kResizeDialogTemplate; }
const DialogTemplate& FilterDialogTemplate() { return kFilterDialogTemplate; }
const DialogTemplate& PresetNameTemplate() { return kPresetNameTemplate; }
const DialogTemplate& AboutBoxTemplate() { return kAboutBoxTemplate; }

}  // namespace quillon
