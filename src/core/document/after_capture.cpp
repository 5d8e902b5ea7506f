// SPDX-License-Identifier: MIT
#include "document/after_capture.h"

#include "document/capture_doc.h"
#include "exchange/export_image.h"
#include "exchange/picture_streams.h"

namespace quillon {

namespace {

// Runs a finished capture through the document's effects, then delivers it in a fixed order: the
// file first, the extra clipboard copy last. A failure at one stage ends the run, so that copy is
// made only after WriteFile reports true, which it also does when no file is wanted.
bool WriteFile(CQuillonCaptureDoc& doc, const CaptureDelivery& delivery) {
  switch (delivery.file) {
    case CaptureDelivery::File::kNone:
      return true;
    case CaptureDelivery::File::kBySettings:
      // With Disk off this counts as success, so the later clipboard copy still goes ahead.
      return !doc.Disk || doc.AutoSave("");
    case CaptureDelivery::File::kAutoSave:
      return doc.AutoSave(delivery.name);
    case CaptureDelivery::File::kExport:
      return ExportPictureOutput(delivery.name, delivery.standardOutput, delivery.exportChoice,
                                 doc.m_pImage.get(), doc.m_nWidth, doc.m_nHeight, doc.JPG,
                                 *doc.services().messages) == ExportOutcome::kWritten;
  }
  return false;
}

}  // namespace

bool FinishCapture(CQuillonCaptureDoc& doc, const CaptureDelivery& delivery) {
  doc.ApplyEffects(delivery.view);
  if (!doc.HasImage()) return false;
  if (!WriteFile(doc, delivery)) return false;
  if (delivery.clipboardAfterFile) {
    // The copy is made in no view's name: nothing of the window is told.
    struct NoView : CDocumentObserver {
      void OnUpdate(CDocumentObserver*) override {}
    } owner;
    doc.CopyToClipboard(&owner);
  }
  return true;
}

}  // namespace quillon
