// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace quillon {

class CQuillonCaptureDoc;

// Dragging the picture out of the view as a file. Each drag writes the
// picture to "ddimage<n>" with the extension of "Settings"/"DragType" in the
// program's own folder and offers it as a file URL (text/uri-list) with copying as
// the only action. The number advances only when a drop target took the file;
// a cancelled drag deletes its file at once and the next drag reuses the name.
// The files of completed drops are deleted when this object goes.
class CDragOut {
 public:
  // Runs the drag of the data and tells whether it ended with a drop.
  using DragRunner = std::function<bool(std::unique_ptr<QMimeData>)>;

  CDragOut(CQuillonCaptureDoc& doc, QWidget* source);
  ~CDragOut();
  CDragOut(const CDragOut&) = delete;
  CDragOut& operator=(const CDragOut&) = delete;

  // The whole drag-out, started on a button press.
  void Start();
  // The path the next drag writes.
  std::string NextPath() const;
  // Replaces the platform's drag (tests).
  void SetDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

  std::string m_strDragFile;                 // the last file made for a drag
  std::vector<std::string> m_arrDroppedFiles;  // files drop targets took
  int m_nDragCount = 0;                      // number of the next file
  QString m_strStatusText;                   // what the status pane was told last

 private:
  bool RunPlatformDrag(std::unique_ptr<QMimeData> data);
  void ShowStatus(const QString& text);

  CQuillonCaptureDoc& m_doc;
  QWidget* m_pSource;
  DragRunner m_runDrag;
};

}  // namespace quillon
