// SPDX-License-Identifier: MIT
#include "document/accent_stamper.h"

#include <filesystem>
#include <system_error>

#include "codecs/bmp_reader.h"
#include "document/annotation_overlay.h"
#include "document/capture_doc.h"
#include "document/document_texts.h"
#include "platform/user_messages.h"

namespace quillon {

namespace {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

AccentFiles DeriveAccentFiles(const std::string& path) {
  // Never cut more characters than the name has.
  const std::string stem = path.substr(0, path.size() >= 3 ? path.size() - 3 : 0);
  return AccentFiles{stem + "bmm", stem + "bmc", stem + "bmp"};
}

void BlendAccent(uint8_t* picture, int width, int rows, const RgbBuffer& colour,
                 const RgbBuffer& mask, int x, int y) {
  // In 64 bits: a centre near the int limits (a stored or typed coordinate)
  // puts the corner outside the int range.
  const int64_t left = int64_t{x} - colour.width / 2;
  const int64_t top = int64_t{y} - colour.height / 2;
  for (int r = 0; r < colour.height; ++r) {
    const int64_t py = top + r;
    if (py < 0 || py >= rows) continue;
    const uint8_t* s = colour.row(r);
    const uint8_t* m = mask.row(r);
    uint8_t* out = picture + static_cast<size_t>(py) * width * 3;
    for (int c = 0; c < colour.width; ++c) {
      const int64_t px = left + c;
      if (px < 0 || px >= width) continue;
      const unsigned a = m[c * 3];
      uint8_t* p = out + static_cast<size_t>(px) * 3;
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<uint8_t>((s[c * 3 + k] * (255 - a) + p[k] * a) >> 8);
    }
  }
}

bool StampAccentFiles(uint8_t* picture, int width, int rows, const std::string& path, int x, int y,
                      UserMessages& messages) {
  const AccentFiles files = DeriveAccentFiles(path);
  const RgbBuffer mask = BmpFileToRgb(files.mask);
  if (mask.empty()) {
    messages.ShowMessage(document_texts::kMaskNotFound + files.mask);
    return false;
  }
  const std::string colourPath = FileExists(files.colour) ? files.colour : path;
  RgbBuffer colour = BmpFileToRgb(colourPath);
  // A colour picture that exists but cannot be read falls back to the preview,
  // and the accent is stamped with it.
  if (colour.empty()) colour = BmpFileToRgb(files.preview);
  if (colour.empty()) {
    messages.ShowMessage(document_texts::kImageNotFound + colourPath);
    return false;
  }
  if (colour.width != mask.width || colour.height != mask.height) {
    messages.ShowMessage(document_texts::kAccentSizeMismatch + files.mask + "\n" + colourPath);
    return false;
  }
  BlendAccent(picture, width, rows, colour, mask, x, y);
  return true;
}

void CQuillonCaptureDoc::StampAccent(CDocumentObserver* owner, const std::string& path, int x,
                                     int y) {
  if (!m_pImage) return;
  // Clip to the rows above a caption band, so an accent clicked onto the band
  // looks the way every later run draws it.
  const int rows = m_nBaseHeight > 0 && m_nBaseHeight < m_nHeight ? m_nBaseHeight : m_nHeight;
  AnnotationsLifted lifted(*this);  // under the annotations, as every later run stamps it
  if (!StampAccentFiles(m_pImage.get(), m_nWidth, rows, path, x, y, *m_services.messages)) return;
  lifted.Restore();
  if (!owner) return;  // inside the pipeline, which tells once it is done
  if (Clipboard) CopyToClipboard(owner);
  ShownPictureChanged();
}

}  // namespace quillon
