// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "codecs/dib.h"
#include "codecs/parallel_bands.h"
#include "document/capture_doc.h"
#include "effects/border.h"
#include "effects/drop_shadow.h"
#include "effects/emboss_light.h"
#include "effects/feather.h"
#include "effects/image_filter.h"
#include "effects/resampler.h"
#include "effects/sharpen.h"
#include "platform/clipboard.h"
#include "platform/user_messages.h"
#include "platform/wait_cursor.h"

namespace quillon {

namespace {

// The gamma the filter applies: not-a-number counts as 0, then 0..10.
double ClampedGamma(double gamma) {
  if (!std::isfinite(gamma)) return 0.0;
  return std::clamp(gamma, 0.0, 10.0);
}

// A block of `bytes` bytes that the caller writes in full: a spare one of that size
// when there is one (no fresh pages to fault in), else a new one.
PixelBlock TakeBlock(std::array<SpareBlock, 2>& spares, size_t bytes) {
  for (SpareBlock& spare : spares)
    if (spare.block && spare.bytes == bytes) return std::move(spare.block);
  return AllocateUninitialisedPixels(bytes);
}

// Keeps `block` as the newest spare; the oldest one goes.
void KeepBlock(std::array<SpareBlock, 2>& spares, PixelBlock block, size_t bytes) {
  spares[1] = std::move(spares[0]);
  spares[0] = SpareBlock{std::move(block), bytes};
}

// Copies a picture's rows, shared among the pool's threads.
void CopyInBands(const uint8_t* from, uint8_t* to, int rows, size_t rowBytes) {
  ForEachRowBand(rows, rowBytes, [&](int first, int end) {
    const size_t at = static_cast<size_t>(first) * rowBytes;
    std::memcpy(to + at, from + at, static_cast<size_t>(end - first) * rowBytes);
  });
}

}  // namespace

void CQuillonCaptureDoc::ApplyEffects(CDocumentObserver* clipboardOwner) {
  CaptureSettings& settings = Settings();
  if (!m_pSource) return;
  ScopedWaitCursor wait(m_services.waitCursor);
  const auto keep = [this](PixelBlock block, size_t bytes) {
    if (!m_services.singleRun) KeepBlock(m_Spares, std::move(block), bytes);
  };
  // Size stage: the only allocation besides the shadow's canvas that is guarded. The
  // last run's picture, when it has the size this one needs, takes the new picture.
  if (m_pImage) keep(std::move(m_pImage), ImageBytes(m_nWidth, m_nHeight, 3));
  m_nWidth = m_nSourceWidth;
  m_nHeight = m_nSourceHeight;
  size_t firstBytes = 0;  // the picture after the size stage
  try {
    if (settings.Resize) {
      const ResizeTarget target =
          ResizeTargetSize(m_nSourceWidth, m_nSourceHeight, settings.Type, settings.Percent,
                           settings.Width, settings.Height);
      m_nWidth = target.width;
      m_nHeight = target.height;
    }
    firstBytes = ImageBytes(m_nWidth, m_nHeight, 3);
    if (firstBytes == 0) throw std::bad_alloc();
    const bool sameSize = m_nWidth == m_nSourceWidth && m_nHeight == m_nSourceHeight;
    if (sameSize && m_services.singleRun) {
      m_pImage = std::move(m_pSource);  // not needed again: taken, not copied
    } else if (sameSize) {
      m_pImage = TakeBlock(m_Spares, firstBytes);
      CopyInBands(m_pSource.get(), m_pImage.get(), m_nHeight, static_cast<size_t>(m_nWidth) * 3);
    } else {
      m_pImage = TakeBlock(m_Spares, firstBytes);
      Resample(m_pSource.get(), m_nSourceWidth, m_nSourceHeight, m_pImage.get(), m_nWidth,
               m_nHeight, ResampleFilterFor(settings.Filter));
    }
  } catch (const std::bad_alloc&) {
    m_pImage.reset();
    m_services.messages->ReportOutOfMemory();
    return;
  }
  if (m_services.singleRun) m_pSource.reset();
  uint8_t* image = m_pImage.get();

  if (settings.Sharpen && settings.Value > 0) {
    // The sharpened picture is written in full into a second block, which then becomes
    // the picture; the first is kept for the next run.
    const size_t bytes = ImageBytes(m_nWidth, m_nHeight, 3);
    PixelBlock sharpened = TakeBlock(m_Spares, bytes);
    SharpenRgb(image, sharpened.get(), m_nWidth, m_nHeight,
               static_cast<int>(settings.Value * 0.5));
    m_pImage.swap(sharpened);
    keep(std::move(sharpened), bytes);
    image = m_pImage.get();
  }

  if (settings.PhotoFilter) {
    if (settings.AutoLevel) AutoLevels(image, m_nWidth, m_nHeight, 0.0);
    if (settings.Gamma) {
      // The clamped value is kept, so the profile stores what was applied.
      settings.DGamma = ClampedGamma(settings.DGamma);
      if (settings.DGamma != 0.0) ApplyGamma(image, m_nWidth, m_nHeight, settings.DGamma);
    }
    if (settings.BW) ConvertToGrey(image, m_nWidth, m_nHeight);
    if (settings.Boost) ColourBoost(image, m_nWidth, m_nHeight, settings.IBoost);
    if (settings.Contrast || settings.Bright)
      ApplyBrightnessContrast(image, m_nWidth, m_nHeight, settings.Bright ? settings.IBright : 0,
                              settings.Contrast ? settings.IContrast : 0);
  }

  const uint32_t backColor = static_cast<uint32_t>(settings.BackColor);
  if (settings.Feather) quillon::Feather(image, m_nWidth, m_nHeight, backColor);
  if (settings.Butonize && !settings.Feather) Buttonize(image, m_nWidth, m_nHeight);
  if (settings.Border) quillon::Border(image, m_nWidth, m_nHeight);
  if (settings.Shadow && !settings.Feather) {
    try {
      RgbBuffer canvas = DropShadow(image, m_nWidth, m_nHeight, backColor);
      keep(std::move(m_pImage), ImageBytes(m_nWidth, m_nHeight, 3));
      m_pImage = std::move(canvas.pixels);
      m_nWidth = canvas.width;
      m_nHeight = canvas.height;
    } catch (const std::bad_alloc&) {
      m_pImage.reset();
      m_services.messages->ReportOutOfMemory();
      return;
    }
  }

  // Only blocks of this run's first picture size are likely to serve the next run.
  for (SpareBlock& spare : m_Spares)
    if (spare.bytes != firstBytes) spare = SpareBlock{};

  m_nBaseHeight = m_nHeight;
  ReapplyOverlays();
  if (settings.Clipboard && clipboardOwner) CopyToClipboard(clipboardOwner);
  ShownPictureChanged();
  UpdateAllViews(nullptr);
}

void CQuillonCaptureDoc::ReapplyOverlays() {
  m_Annotations.ForgetPicture();  // the picture is new: nothing is drawn on it yet
  // A message box shown while stamping runs a message loop; never hold an
  // iterator or a reference into the list across it.
  for (size_t i = 0; i < m_Accents.size(); ++i) {
    const AccentStamp accent = m_Accents[i];
    StampAccent(nullptr, accent.path, accent.x, accent.y);
  }
  if (m_bCaption) RenderCaption(nullptr);
  FlattenAnnotations();
}

void CQuillonCaptureDoc::CopyToClipboard(CDocumentObserver* owner) {
  if (!m_pImage || !owner || !m_services.clipboard) return;
  // Convert first: the clipboard is only replaced when there is a picture for it.
  Bitmap bitmap = RgbToBitmap(m_pImage.get(), m_nWidth, m_nHeight);
  if (!bitmap.empty()) m_services.clipboard->SetImage(bitmap);
}

}  // namespace quillon
