// SPDX-License-Identifier: MIT
#pragma once

// Control ids of the settings pane and the dialogs, shared by the templates
// that make the controls and the code that reads them. A control carries its
// id as its objectName, and tests and stored layouts refer to the numbers:
// never renumber. Ids are per dialog, so one number may name different
// controls in different dialogs.
namespace quillon::ctl {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// The settings pane (form 131).
namespace pane {
inline constexpr int kRestore = 1000;
inline constexpr int kClipboard = 1001;
inline constexpr int kDisk = 1002;
inline constexpr int kChooseFile = 1003;
inline constexpr int kFileName = 1005;
inline constexpr int kShadow = 1006;
inline constexpr int kBorder = 1007;
inline constexpr int kButonize = 1008;
inline constexpr int kFeather = 1009;
inline constexpr int kSharpen = 1014;
inline constexpr int kPhotoFilter = 1015;
inline constexpr int kSharpenSlider = 1016;
inline constexpr int kResize = 1017;
inline constexpr int kResizeSettings = 1018;
inline constexpr int kDrag = 1020;
inline constexpr int kPresets = 1021;
inline constexpr int kAdvancedSettings = 1022;
inline constexpr int kFilterSettings = 1023;
}  // namespace pane

// The advanced settings dialog (133).
namespace settings {
inline constexpr int kDragType = 1021;
inline constexpr int kJpegQuality = 1035;
inline constexpr int kBackColor = 1036;
inline constexpr int kStartTray = 1053;
inline constexpr int kShade = 1065;
inline constexpr int kWait = 1067;
}  // namespace settings

// The resize dialog (135): radios kFirstType..kLastType choose "Resize"/"Type" 0..4.
namespace resize {
inline constexpr int kFirstType = 1024;
inline constexpr int kLastType = 1028;
inline constexpr int kPercent = 1029;
inline constexpr int kHeight = 1030;
inline constexpr int kWidth = 1032;
inline constexpr int kBilinear = 1033;
inline constexpr int kBicubic = 1034;
}  // namespace resize

// The image-filter dialog (139).
namespace filter {
inline constexpr int kContrastSlider = 1016;
inline constexpr int kBrightSlider = 1017;
inline constexpr int kBoostSlider = 1018;
inline constexpr int kPresets = 1021;
inline constexpr int kAddPreset = 1022;
inline constexpr int kDeletePreset = 1023;
inline constexpr int kContrast = 1054;
inline constexpr int kBright = 1055;
inline constexpr int kGamma = 1056;
inline constexpr int kGammaValue = 1057;
inline constexpr int kAutoLevel = 1058;
inline constexpr int kBoost = 1059;
inline constexpr int kBW = 1060;
inline constexpr int kGammaSlider = 1061;
}  // namespace filter

// The new-preset name dialog (141).
namespace preset_name {
inline constexpr int kName = 1057;
}  // namespace preset_name

// The about box (100).
namespace about {
inline constexpr int kLink = 1063;
}  // namespace about

// The accent chooser (142).
namespace accent {
inline constexpr int kList = 1062;
}  // namespace accent

// The caption dialog (155): radios kAlignLeft..kAlignRight choose the alignment 0..2.
namespace caption {
inline constexpr int kFonts = 1021;
inline constexpr int kAlignLeft = 1024;
inline constexpr int kAlignCentre = 1025;
inline constexpr int kAlignRight = 1026;
inline constexpr int kText = 1028;
inline constexpr int kSize = 1033;
inline constexpr int kBold = 1034;
inline constexpr int kItalic = 1035;
inline constexpr int kCharMap = 1065;
inline constexpr int kLeftPicture = 219;
inline constexpr int kCentrePicture = 23290;
inline constexpr int kRightPicture = 23291;
}  // namespace caption

// The character map (172): radios kZoom1..kZoom4 choose 1x, 2x, 4x.
namespace char_map {
inline constexpr int kZoom1 = 1024;
inline constexpr int kZoom2 = 1025;
inline constexpr int kZoom4 = 1026;
inline constexpr int kGrid = 1064;
inline constexpr int kPreview = 1066;
}  // namespace char_map

// The hot-keys dialog (136): per row CTRL, SHIFT, ALT, Win and the key's edit box.
namespace hot_keys {
// Per row: CTRL, SHIFT, ALT, Win, the key's edit box and the row's state
// (whether the combination works or another program holds it).
struct RowIds {
  int ctrl, shift, alt, win, key, state;
};
inline constexpr RowIds kRows[4] = {{1037, 1038, 1039, 1053, 1040, 1068},
                                    {1041, 1042, 1043, 1054, 1044, 1069},
                                    {1045, 1046, 1047, 1055, 1048, 1070},
                                    {1049, 1050, 1051, 1056, 1052, 1071}};
inline constexpr int kCtrlPicture = 138;
inline constexpr int kShiftPicture = 139;
inline constexpr int kAltPicture = 140;
inline constexpr int kWinPicture = 141;
}  // namespace hot_keys

}  // namespace quillon::ctl
