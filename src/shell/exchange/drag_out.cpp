// SPDX-License-Identifier: MIT
#include "shell/exchange/drag_out.h"

#include <QDrag>
#include <QMainWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <optional>
#include <system_error>

#include "document/capture_doc.h"
#include "exchange/drag_file_name.h"
#include "platform/program_folder.h"

namespace quillon {

// Saves the picture to a numbered file, offers that file's URL in a drag and then either keeps or
// deletes it, depending on how the drag ended. Start runs these steps in order; m_runDrag is the
// replaceable step between saving and cleaning up. It captures `this`, so it is tied to this one
// object.
CDragOut::CDragOut(CQuillonCaptureDoc& doc, QWidget* source)
    : m_doc(doc), m_pSource(source), m_runDrag([this](std::unique_ptr<QMimeData> data) {
        return RunPlatformDrag(std::move(data));
      }) {}

CDragOut::~CDragOut() {
  for (const std::string& path : m_arrDroppedFiles) {
    // With an error code, a file that can't be removed does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
}

std::string CDragOut::NextPath() const {
  return DragFilePath(m_doc.services().userFolder, m_nDragCount, m_doc.DragType);
}

void CDragOut::Start() {
  // Taken once, because NextPath gives another name as soon as the count goes up.
  const std::string path = NextPath();
  CreateFolderForWriting(m_doc.services().userFolder);
  m_doc.AutoSave(path);  // a given path: the automatic-save name stays
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(path, error);
  ShowStatus(QString::fromStdString(DragStatusText(
      m_nDragCount, m_doc.DragType, error ? std::nullopt : std::optional<uintmax_t>(bytes))));
  m_strDragFile = path;
  auto data = std::make_unique<QMimeData>();
  data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  if (m_runDrag(std::move(data))) {
    ++m_nDragCount;
    m_arrDroppedFiles.push_back(path);
    // While it is on disk, the dropped file shows the picture as it changes.
    m_doc.FollowSavedFile(path);
  } else {
    std::filesystem::remove(path, error);
  }
}

bool CDragOut::RunPlatformDrag(std::unique_ptr<QMimeData> data) {
  auto* drag = new QDrag(m_pSource);  // owned by the source widget, deleted by Qt
  drag->setMimeData(data.release());
  // exec returns only when the drag is over; a cancelled one yields IgnoreAction.
  return drag->exec(Qt::CopyAction, Qt::CopyAction) != Qt::IgnoreAction;
}

void CDragOut::ShowStatus(const QString& text) {
  m_strStatusText = text;
  if (!m_pSource) return;
  // Outside a main window the text is only remembered.
  if (auto* frame = qobject_cast<QMainWindow*>(m_pSource->window()))
    frame->statusBar()->showMessage(text);
}

}  // namespace quillon
