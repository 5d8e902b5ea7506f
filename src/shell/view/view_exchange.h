// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <memory>
#include <string>

#include "shell/exchange/drag_out.h"
#include "shell/qt/command_target.h"

namespace quillon {

class CQuillonCaptureView;
class CropOverlay;
class ImageFileChooser;

// The image view's exchange and accent commands: paste, open, crop and
// export; adding, undoing and clearing accents and
// editing the caption; and, on the view's surface, the accent click, the
// drag-out on a button press and the opening of a dropped file.
class CViewExchange : public QObject, public CCommandTarget {
 public:
  explicit CViewExchange(CQuillonCaptureView& view);
  ~CViewExchange() override;

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CCmdUI& ui) override;
  bool HandlesCommand(int id) const override;

  // A left button press at a point of the view's client area.
  void OnLButtonDown(QPoint client);
  // A file dropped onto the view.
  void OnDropFile(const std::string& path);

  // Replace the dialogs (tests).
  void SetImageFileChooser(ImageFileChooser* chooser) { m_pChooser = chooser; }
  void SetCropOverlay(CropOverlay* overlay) { m_pCrop = overlay; }

  CDragOut m_DragOut;
  bool m_bPlaceAccent = false;
  std::string m_strAccentPath;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnCrop();
  void OnAddAccent();
  void OnCaption();
  void OnExport();
  void PlaceAccent(QPoint client);
  void Rebuild();

  CQuillonCaptureView& m_view;
  std::unique_ptr<ImageFileChooser> m_ownChooser;
  std::unique_ptr<CropOverlay> m_ownCrop;
  ImageFileChooser* m_pChooser;
  CropOverlay* m_pCrop;
  QCursor m_hHandCursor;  // shown while an accent is being placed
};

}  // namespace quillon
