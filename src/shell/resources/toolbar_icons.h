// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace quillon {

// The 16 x 15 toolbar picture of a command, drawn by the program; a null icon
// for commands without a button.
QIcon ToolBarIcon(int commandId);

// The pictures of the image view's drawing toolbar: the tools in the order of
// the drawing tools (AnnotationTool), then the toolbar's commands.
enum class DrawingIcon : int {
  kSelect, kRectangle, kEllipse, kLine, kArrow, kPen, kHighlighter, kText, kStep, kRedact,
  kPixelate, kUndo, kRedo, kDelete, kClear,
};
QIcon DrawingToolBarIcon(DrawingIcon icon);
// A square of one colour with a dark edge (the toolbar's colour button).
QIcon ColourSwatchIcon(const QColor& colour);

// The program's own icon (window, tray and desktop file).
QIcon ProgramIcon();

}  // namespace quillon
