// SPDX-License-Identifier: MIT
#include "document/capture_doc.h"

#include <algorithm>
#include <utility>

#include "codecs/dib.h"
#include "platform/profile.h"

namespace quillon {

// Carries the document from one source picture to the next and tells its views. Settings come from
// the profile here and go back to it in the destructor, so the profile must outlive the document.
// A new picture passes through ReplaceSource, which drops all that belonged to the old one and
// leaves no shown picture until the pipeline has run.
CQuillonCaptureDoc::CQuillonCaptureDoc(DocumentServices services)
    : m_services(std::move(services)) {
  LoadSettings(*this, *m_services.profile, m_services.autoSaveFolder);
  m_Annotations.SetTextRasterizer(m_services.textRasterizer);
  m_bCaption = 0;
}

CQuillonCaptureDoc::~CQuillonCaptureDoc() {
  RewriteSavedFiles();
  ClearAccents(false);
  WriteSettings();
}

void CQuillonCaptureDoc::WriteSettings() { SaveSettings(*this, *m_services.profile); }

void CQuillonCaptureDoc::SetSourceImage(const Bitmap& bitmap) {
  RgbBuffer picture = BitmapToRgb(bitmap);
  // A bitmap that cannot be converted leaves the old picture, accents and annotations in place.
  if (picture.empty()) {
    UpdateAllViews(nullptr);
    return;
  }
  ReplaceSource(std::move(picture));
}

void CQuillonCaptureDoc::ReplaceSource(RgbBuffer picture) {
  // The files of the old picture keep what it showed last, and stop following.
  RewriteSavedFiles();
  // Cleared only after the rewrite above, which still needs the list and the old m_pImage.
  m_FollowedFiles.clear();
  m_bFollowedFilesStale = false;
  m_pImage.reset();
  m_pSource.reset();
  m_nWidth = m_nHeight = m_nSourceWidth = m_nSourceHeight = 0;
  m_pSource = std::move(picture.pixels);
  ClearAccents(false);
  m_Annotations.Reset();
  m_nSourceWidth = picture.width;
  m_nSourceHeight = picture.height;
  // Views told here find HasImage() false and a width and height of 0.
  UpdateAllViews(nullptr);
}

void CQuillonCaptureDoc::AddAccent(int x, int y, std::string path) {
  m_Accents.push_back(AccentStamp{x, y, std::move(path)});
}

bool CQuillonCaptureDoc::RemoveLastAccent() {
  if (m_Accents.empty()) return false;
  m_Accents.pop_back();
  return true;
}

void CQuillonCaptureDoc::ClearAccents(bool keepCaption) {
  m_Accents.clear();
  if (!keepCaption) m_bCaption = 0;
}

void CQuillonCaptureDoc::AddObserver(CDocumentObserver* view) {
  // A view registered twice is still told once.
  if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CQuillonCaptureDoc::RemoveObserver(CDocumentObserver* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CQuillonCaptureDoc::UpdateAllViews(CDocumentObserver* sender) {
  // A view may unregister while being told; walk a copy.
  std::vector<CDocumentObserver*> views = m_views;
  // With a null sender every registered view is told.
  for (CDocumentObserver* view : views)
    if (view != sender) view->OnUpdate(sender);
}

}  // namespace quillon
