// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QPrinter;
class QWidget;

namespace quillon {

class CQuillonCaptureDoc;

// Where a w x h picture is printed on a page `pageWidth` device pixels wide
// with the given resolutions: the full width, the height keeping the
// picture's proportions in physical size (truncated).
QRect PrintDestination(int pageWidth, int dpiX, int dpiY, int w, int h);

// Prints the document's picture on one page of the printer; false when there
// is no picture or the printer could not start.
bool PrintPicture(QPrinter& printer, const CQuillonCaptureDoc& doc);

// The print command: the print dialog, then printing.
void PrintWithDialog(QPrinter& printer, const CQuillonCaptureDoc& doc, QWidget* parent);
// The print preview command.
void PrintPreview(QPrinter& printer, const CQuillonCaptureDoc& doc, QWidget* parent);

}  // namespace quillon
