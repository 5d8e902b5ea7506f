// SPDX-License-Identifier: MIT
// The document's annotations: drawn on the finished picture after the accents
// and the caption, kept through every pipeline run, taken off and put back
// around anything drawn below them.
#include "document/annotation_overlay.h"

#include "document/capture_doc.h"
#include "effects/drop_shadow.h"

namespace quillon {

AnnotationsLifted::AnnotationsLifted(CQuillonCaptureDoc& doc)
    : m_doc(doc), m_bLifted(doc.m_Annotations.Lift(doc.ShownPicture())) {}

AnnotationsLifted::~AnnotationsLifted() { Restore(); }

void AnnotationsLifted::Restore() {
  if (m_bLifted) m_doc.FlattenAnnotations();
  m_bLifted = false;
}

PictureRef CQuillonCaptureDoc::ShownPicture() {
  if (!m_pImage) return {};
  return PictureRef{m_pImage.get(), m_nWidth, m_nHeight};
}

PicturePlacement CQuillonCaptureDoc::SourcePlacement() const {
  PicturePlacement placement;
  if (m_nSourceWidth <= 0 || m_nSourceHeight <= 0) return placement;
  // The size stage scales the source; the shadow's canvas then adds its
  // margin and moves the picture in; the caption band only adds rows below.
  const bool shadow = Shadow && !Feather;
  const int margin = shadow ? kShadowMargin : 0;
  const int width = m_nWidth - margin;
  const int height = m_nBaseHeight - margin;
  if (width > 0 && height > 0) {
    placement.scaleX = static_cast<double>(width) / m_nSourceWidth;
    placement.scaleY = static_cast<double>(height) / m_nSourceHeight;
  }
  if (shadow) placement.offsetX = placement.offsetY = kShadowPictureOffset;
  return placement;
}

void CQuillonCaptureDoc::FlattenAnnotations() {
  m_Annotations.SetPlacement(SourcePlacement());
  m_Annotations.Flatten(ShownPicture());
}

void CQuillonCaptureDoc::AnnotationsChanged(CDocumentObserver* owner) {
  if (owner && Clipboard) CopyToClipboard(owner);
  ShownPictureChanged();
}

bool CQuillonCaptureDoc::UndoAnnotation(CDocumentObserver* owner) {
  return StepAnnotations(owner, false);
}

bool CQuillonCaptureDoc::RedoAnnotation(CDocumentObserver* owner) {
  return StepAnnotations(owner, true);
}

bool CQuillonCaptureDoc::StepAnnotations(CDocumentObserver* owner, bool forward) {
  if (!(forward ? m_Annotations.CanRedo() : m_Annotations.CanUndo())) return false;
  if (forward)
    m_Annotations.Redo(ShownPicture());
  else
    m_Annotations.Undo(ShownPicture());
  AnnotationsChanged(owner);
  UpdateAllViews(nullptr);
  return true;
}

}  // namespace quillon
