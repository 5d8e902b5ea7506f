// SPDX-License-Identifier: MIT
#include <cstring>
#include <new>

#include "codecs/dib.h"
#include "document/capture_doc.h"
#include "platform/clipboard.h"
#include "platform/user_messages.h"
#include "platform/wait_cursor.h"

namespace quillon {

// Replaces the working image with a fresh copy of the source, offers it to the clipboard when
// Clipboard is set and an owner was passed, then tells the views. If memory runs out, the image
// stays empty and neither the clipboard nor the views are reached.
void CQuillonCaptureDoc::ApplyEffects(CDocumentObserver* clipboardOwner) {
  if (!m_pSource) return;
  ScopedWaitCursor wait(m_services.waitCursor);
  m_nWidth = m_nSourceWidth;
  m_nHeight = m_nSourceHeight;
  // The old image goes before the new one is allocated, so both are not held at once.
  m_pImage.reset();
  try {
    const size_t bytes = ImageBytes(m_nWidth, m_nHeight, 3);
    m_pImage = AllocatePixels(bytes);
    std::memcpy(m_pImage.get(), m_pSource.get(), bytes);
  } catch (const std::bad_alloc&) {
    m_pImage.reset();
    m_services.messages->ReportOutOfMemory();
    return;
  }
  m_nBaseHeight = m_nHeight;
  if (Clipboard && clipboardOwner) CopyToClipboard(clipboardOwner);
  UpdateAllViews(nullptr);
}

void CQuillonCaptureDoc::CopyToClipboard(CDocumentObserver* owner) {
  if (!m_pImage || !owner || !m_services.clipboard) return;
  Bitmap bitmap = RgbToBitmap(m_pImage.get(), m_nWidth, m_nHeight);
  if (!bitmap.empty()) m_services.clipboard->SetImage(bitmap);
}

}  // namespace quillon
