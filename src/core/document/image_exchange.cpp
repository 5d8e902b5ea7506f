// SPDX-License-Identifier: MIT
// Pictures that enter the document other than by capturing: pasted from the
// clipboard, opened from a file, or cut down from the current source.
#include "document/image_exchange.h"

#include <optional>
#include <utility>

#include "codecs/codec_errors.h"
#include "codecs/dib.h"
#include "document/capture_doc.h"
#include "exchange/image_reader.h"
#include "platform/clipboard.h"
#include "platform/profile.h"
#include "platform/user_messages.h"
#include "platform/wait_cursor.h"

namespace quillon {

void CQuillonCaptureDoc::PasteImage(CDocumentObserver* owner) {
  if (!m_services.clipboard) return;
  const Bitmap bitmap = m_services.clipboard->GetImage();
  if (bitmap.empty()) return;  // no picture on the clipboard
  RgbBuffer picture = BitmapToRgb(bitmap);
  if (!picture.empty()) {
    ReplaceSource(std::move(picture));
    ApplyEffects(owner);
  }
  UpdateAllViews(nullptr);
}

void CQuillonCaptureDoc::OpenImage(CDocumentObserver* owner, const std::string& givenPath,
                                   ImageFileChooser* chooser) {
  std::string path = givenPath;
  if (path.empty()) {
    if (!chooser) return;
    std::optional<std::string> chosen =
        chooser->ChooseImageToOpen(m_services.profile->GetProfileString("Import", "Path", ""));
    if (!chosen || chosen->empty()) return;
    path = std::move(*chosen);
    m_services.profile->WriteProfileString("Import", "Path", path);
  }
  std::optional<ScopedWaitCursor> wait(std::in_place, m_services.waitCursor);
  ImageReadResult read = ReadImageFile(path);
  // The old picture stays until the new one has been decoded.
  if (read.picture.empty()) {
    wait.reset();  // no busy cursor over the message
    // The load error with why, a picture beyond the memory of one read included.
    m_services.messages->ShowMessage(read.error);
    return;
  }
  ReplaceSource(std::move(read.picture));
  wait.reset();
  ApplyEffects(owner);
  UpdateAllViews(nullptr);
}

void CQuillonCaptureDoc::CropCapture(CropOverlay& overlay) {
  if (!m_pSource) return;
  // The user cuts the unprocessed capture; m_rcCapture keeps the capture's own
  // rectangle, so a repeat takes the same part of the screen as before.
  std::optional<Bitmap> part = overlay.RunCrop(m_pSource.get(), m_nSourceWidth, m_nSourceHeight);
  if (part) SetSourceImage(*part);
}

}  // namespace quillon
