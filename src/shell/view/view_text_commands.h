// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "shell/qt/command_target.h"
#include "text/sensitive_text.h"

class QWidget;

namespace quillon {

class CQuillonCaptureView;
class CropOverlay;
class TextReader;

// The image view's text commands: copy the text of the picture, or of a
// rectangle dragged over it, to the clipboard; find what is sensitive in the
// picture's text, let the user choose which of it to hide, and hide each
// under a solid redaction (one undo step for all).
class CViewTextCommands : public CCommandTarget {
 public:
  explicit CViewTextCommands(CQuillonCaptureView& view);
  ~CViewTextCommands() override;

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CCmdUI& ui) override;
  bool HandlesCommand(int id) const override;

  // What the user chooses among the finds: the ones to hide (tests replace it).
  using Chooser = std::function<std::vector<SensitiveFind>(std::vector<SensitiveFind>)>;
  void SetChooser(Chooser chooser) { m_choose = std::move(chooser); }
  // The rectangle dragged for "copy the text of a region" (tests replace it).
  void SetCropOverlay(CropOverlay* overlay) { m_pCrop = overlay; }

 private:
  // The reader with its language data loaded, or nothing (the user was told).
  TextReader* Reader();
  void CopyText(bool region);
  void FindAndHide();

  CQuillonCaptureView& m_view;
  std::unique_ptr<TextReader> m_reader;
  std::unique_ptr<CropOverlay> m_ownCrop;
  CropOverlay* m_pCrop;
  Chooser m_choose;
};

// The choosing dialog: each find as its kind and a masked preview, all ticked.
std::vector<SensitiveFind> ChooseFindsToHide(std::vector<SensitiveFind> found, QWidget* parent);

// The name of a kind in the window's language.
const char* SensitiveKindLabel(SensitiveKind kind);

}  // namespace quillon
