// SPDX-License-Identifier: MIT
// The document writes its shown picture: exported to a file the user chose, or
// saved automatically under the next name.
#include "document/capture_doc.h"
#include "exchange/auto_save_name.h"
#include "exchange/exchange_texts.h"
#include "exchange/export_image.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/user_messages.h"
#include "platform/wait_cursor.h"

namespace quillon {

void CQuillonCaptureDoc::ExportImage(const std::string& path, int filterIndex) {
  if (!m_pImage) return;
  ScopedWaitCursor wait(m_services.waitCursor);
  m_services.profile->WriteProfileString("Export", "Path", path);
  ExportPicture(path, filterIndex, m_pImage.get(), m_nWidth, m_nHeight, JPG, *m_services.messages);
}

bool CQuillonCaptureDoc::AutoSave(const std::string& name) {
  const std::string target = name.empty() ? Filename : name;
  if (!m_pImage) return false;
  const int choice = AutoSaveChoice(target);
  bool written = false;
  if (choice) {
    // The default folder (the pictures folder) is made when first saved into.
    if (FolderOf(target) == m_services.autoSaveFolder)
      CreateFolderForWriting(m_services.autoSaveFolder);
    const ExportOutcome outcome = ExportPicture(target, choice, m_pImage.get(), m_nWidth, m_nHeight,
                                                JPG, *m_services.messages);
    if (outcome == ExportOutcome::kNotQuantized) return false;
    written = outcome == ExportOutcome::kWritten;
  } else if (target != m_strQuietAutoSaveName) {
    // Nothing can be written under this name: say so once, not at every capture.
    m_services.messages->ShowMessage(exchange_texts::kAutoSaveUnknownExtension + target);
  }
  if (!name.empty()) return written;
  Filename = NextAutoSaveName(Filename);
  if (!choice) m_strQuietAutoSaveName = Filename;
  // Stored at once, so a crash never lets a later capture overwrite this file.
  m_services.profile->WriteProfileString("Disk", "Filename", Filename);
  UpdateAllViews(nullptr);
  return written;
}

}  // namespace quillon
