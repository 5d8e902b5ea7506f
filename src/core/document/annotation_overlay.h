// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

class CQuillonCaptureDoc;

// Takes the annotations off the shown picture for as long as it lives, so an
// accent or a caption drawn meanwhile lies below them; then draws them again.
class AnnotationsLifted {
 public:
  explicit AnnotationsLifted(CQuillonCaptureDoc& doc);
  ~AnnotationsLifted();
  AnnotationsLifted(const AnnotationsLifted&) = delete;
  AnnotationsLifted& operator=(const AnnotationsLifted&) = delete;
  // Draws them again now (before the picture goes to the clipboard).
  void Restore();

 private:
  CQuillonCaptureDoc& m_doc;
  bool m_bLifted;
};

}  // namespace quillon
