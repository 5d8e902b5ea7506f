// SPDX-License-Identifier: MIT
#include "document/caption.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/annotation_overlay.h"
#include "document/capture_doc.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

// Draws the caption as a band of text below the picture. RenderCaption turns the caption settings
// into a font, has the rasterizer make the text picture, and lets AppendCaptionBand build a new
// picture that replaces m_pImage. m_nBaseHeight marks where the picture ends and the band begins,
// so it must stay in step with m_pImage and m_nHeight.
constexpr int kWhite = 0xFFFFFF;

}  // namespace

TextFont CaptionFont(const LogFont& font, double size, int bold, int italic) {
  TextFont result;
  result.faceName = font.lfFaceName;
  result.pixelHeight = static_cast<int>(size);
  result.weight = bold ? 700 : 400;
  // Only the low byte counts, as in lfItalic: 1 is italic, 256 is not.
  result.italic = static_cast<uint8_t>(italic) != 0;
  result.underline = font.lfUnderline != 0;
  result.strikeOut = font.lfStrikeOut != 0;
  return result;
}

RgbBuffer AppendCaptionBand(const uint8_t* image, int width, int baseHeight,
                            const TextPicture& text, int backColor) {
  // Summed in 64 bits so that a height past INT32_MAX is caught before it is narrowed; it then
  // takes the caller's out-of-memory path.
  const int64_t height = int64_t{baseHeight} + text.height + kCaptionTopRows;
  if (height > INT32_MAX) throw std::bad_alloc();
  RgbBuffer out = RgbBuffer::Allocate(width, static_cast<int>(height));
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  if (backColor == kWhite) {
    // Only the band: the picture's own rows are copied over below.
    std::memset(out.row(baseHeight), 255, out.size() - rowBytes * baseHeight);
  } else {
    // Red is the low byte and is written first: 0xFF8000 gives the bytes 00, 80, FF.
    const uint8_t bg[3] = {static_cast<uint8_t>(backColor & 0xFF),
                           static_cast<uint8_t>((backColor >> 8) & 0xFF),
                           static_cast<uint8_t>((backColor >> 16) & 0xFF)};
    for (int r = baseHeight; r < out.height; ++r) {
      uint8_t* p = out.row(r);
      for (int x = 0; x < width; ++x) std::memcpy(p + x * 3, bg, 3);
    }
  }
  if (baseHeight > 0) std::memcpy(out.data(), image, rowBytes * baseHeight);
  // Keeps the ink inside the row: at a width of 100 at most 98 text columns are drawn, from column
  // 2 on.
  const int textWidth = std::min(text.width, width - kCaptionLeftMargin);
  for (int ty = 0; ty < text.height; ++ty) {
    uint8_t* p = out.row(baseHeight + kCaptionTopRows + ty);
    for (int tx = 0; tx < textWidth; ++tx)
      if (text.Ink(tx, ty)) std::memset(p + static_cast<size_t>(tx + kCaptionLeftMargin) * 3, 0, 3);
  }
  return out;
}

void CQuillonCaptureDoc::RenderCaption(CDocumentObserver* owner) {
  if (!m_pImage) return;
  if (m_strCaption.empty()) {
    m_bCaption = 0;
    return;
  }
  // Set before the early returns below, so the caption stays switched on even when this picture is
  // too narrow for it.
  m_bCaption = 1;
  AnnotationsLifted lifted(*this);  // the band is drawn under annotations that lie on it
  if (!m_services.textRasterizer || m_nWidth <= kCaptionWidthLoss) return;
  const TextFont font = CaptionFont(m_lfCaption, m_dCaptionSize, m_bCaptionBold, m_bCaptionItalic);
  const TextAlign align = m_nCaptionAlign == 1   ? TextAlign::kCenter
                          : m_nCaptionAlign == 2 ? TextAlign::kRight
                                                 : TextAlign::kLeft;
  const TextPicture text = m_services.textRasterizer->RenderText(
      m_strCaption, font, m_nWidth - kCaptionWidthLoss, align);
  if (text.empty()) return;
  // The band is rebuilt below the picture as the pipeline left it, so a second
  // caption replaces the first. Never copy more rows than the picture has.
  const int base = std::clamp(m_nBaseHeight, 0, m_nHeight);
  // The new picture is complete before any member changes, so a failed allocation leaves the old
  // picture and its heights as they were.
  try {
    RgbBuffer picture = AppendCaptionBand(m_pImage.get(), m_nWidth, base, text, BackColor);
    m_pImage = std::move(picture.pixels);
    m_nHeight = picture.height;
    m_nBaseHeight = base;
  } catch (const std::bad_alloc&) {
    m_services.messages->ReportOutOfMemory();
    return;
  }
  // Needs the new picture and heights in place, since the annotations are placed by them; the
  // destructor alone would run only after the clipboard copy.
  lifted.Restore();
  if (!owner) return;  // inside the pipeline, which tells once it is done
  if (Clipboard) CopyToClipboard(owner);
  ShownPictureChanged();
}

}  // namespace quillon
