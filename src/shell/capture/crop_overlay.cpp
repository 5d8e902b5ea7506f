// SPDX-License-Identifier: MIT
#include "shell/capture/crop_overlay.h"

#include "shell/capture/capture_overlay_dlg.h"

namespace quillon {

// Runs the overlay in crop mode over the caller's RGB rows, which are handed over by pointer and
// must outlive the call; any result but kIdOk gives nullopt.
std::optional<Bitmap> QtCropOverlay::RunCrop(const uint8_t* rgb, int w, int h) {
  CCaptureOverlayDlg overlay(nullptr, nullptr);
  overlay.m_pPicture = rgb;
  overlay.m_nPictureWidth = w;
  overlay.m_nPictureHeight = h;
  overlay.m_bMagnifier = false;
  if (overlay.DoModal() != CCaptureOverlayDlg::kIdOk) return std::nullopt;
  return std::move(overlay.m_bmpResult);
}

}  // namespace quillon
