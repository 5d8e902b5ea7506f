// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "annotations/annotation.h"

namespace quillon {

// One `--annotate` SPEC: a kind, its place in finished-picture pixels, then
// options, separated by blanks (a text in double quotes, \" and \\ inside):
//   rect X,Y,W,H   ellipse X,Y,W,H   line X1,Y1,X2,Y2   arrow X1,Y1,X2,Y2
//   pen X1,Y1,X2,Y2,…   highlight X1,Y1,X2,Y2,…   text X,Y "words"   step X,Y
//   redact X,Y,W,H [pixelate]
//   options: color=#RRGGBB  width=N (1..64)  size=N (text height in pixels)
//            font=NAME  bold  italic  seed=N (the pixelation's noise)
// The annotation's points are in picture pixels (line ends and steps at the
// pixel's centre, boxes and text at its top-left corner). An empty text font
// face means the caption's face. Returns the error line naming the part that
// could not be read, or nothing.
std::optional<std::string> ParseAnnotationSpec(const std::string& spec, Annotation& out,
                                               bool& seedGiven);

}  // namespace quillon
