// SPDX-License-Identifier: MIT
#pragma once

// The drawing toolbar's texts, in one place.
namespace quillon::drawing_texts {

// One row per drawing tool, in the order of AnnotationTool: its name, its key
// and its tooltip.
struct ToolText {
  const char* name;
  const char* key;
  const char* tip;
};

inline constexpr ToolText kTools[] = {
    {"选择", "V", "选择、移动或调整标注 (V)"},
    {"矩形", "R", "画矩形框 (R)"},
    {"椭圆", "E", "画椭圆 (E)"},
    {"直线", "L", "画直线 (L)"},
    {"箭头", "A", "画箭头, 箭头指向松开鼠标处 (A)"},
    {"画笔", "P", "随手画 (P)"},
    {"荧光笔", "H", "半透明荧光笔 (H)"},
    {"文字", "T", "添加文字 (T)"},
    {"步骤编号", "N", "添加自动编号的步骤标记 1, 2, 3... (N)"},
    {"遮盖", "X", "用实心色块遮盖隐私内容: 最安全的隐藏方式 (X)"},
    {"马赛克", "M",
     "马赛克: 大色块取平均值并加噪声, 看不出原来的内容; 但要确保无法还原, 请用实心遮盖 (M)"},
};

inline constexpr const char* kToolBarTitle = "绘图工具栏";
inline constexpr const char* kColour = "颜色";
inline constexpr const char* kColourTip = "标注颜色";
inline constexpr const char* kWidthTip = "线宽 (像素)";
inline constexpr const char* kUndo = "撤消标注";
inline constexpr const char* kUndoTip = "撤消上一次标注修改 (Alt+Backspace)";
inline constexpr const char* kRedo = "重做标注";
inline constexpr const char* kRedoTip = "重做撤消的标注修改 (Ctrl+Y)";
inline constexpr const char* kDelete = "删除标注";
inline constexpr const char* kDeleteTip = "删除选中的标注 (Delete)";
inline constexpr const char* kClear = "清除所有标注";
inline constexpr const char* kClearTip = "清除所有标注 (可撤消)";

}  // namespace quillon::drawing_texts
