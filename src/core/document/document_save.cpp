// SPDX-License-Identifier: MIT
// The document writes its shown picture: exported to a file the user chose, or
// saved automatically under the next name.
#include "document/capture_doc.h"

#include <sys/stat.h>

#include "exchange/auto_save_name.h"
#include "exchange/exchange_texts.h"
#include "exchange/export_image.h"
#include "platform/profile.h"
#include "platform/path_parts.h"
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
  std::string target = name.empty() ? Filename : name;
  if (!m_pImage) return false;
  // The previous automatic save gets the last changes before a new one takes over.
  if (name.empty()) RewriteSavedFiles();
  const int choice = AutoSaveChoice(target);
  bool written = false;
  if (choice) {
    // The default folder (the pictures folder) is made when first saved into.
    if (FolderOf(target) == m_services.autoSaveFolder)
      CreateFolderForWriting(m_services.autoSaveFolder);
    // A name of the sequence is claimed, never taken over: a file that has it
    // (another program's capture, a file the user put there) is passed over.
    const ExportOutcome outcome =
        name.empty() ? ExportNewPicture(target, choice, m_pImage.get(), m_nWidth, m_nHeight, JPG,
                                        *m_services.messages)
                     : ExportPicture(target, choice, m_pImage.get(), m_nWidth, m_nHeight, JPG,
                                     *m_services.messages);
    if (outcome == ExportOutcome::kNotQuantized) return false;
    written = outcome == ExportOutcome::kWritten;
  } else if (target != m_strQuietAutoSaveName) {
    // Nothing can be written under this name: say so once, not at every capture.
    m_services.messages->ShowMessage(exchange_texts::kAutoSaveUnknownExtension + target);
  }
  if (!name.empty()) return written;
  if (written) {
    m_strLastAutoSaveFile = target;
    std::erase_if(m_FollowedFiles, [](const FollowedFile& f) { return f.automatic; });
    m_FollowedFiles.push_back({target, true});
  }
  Filename = NextAutoSaveName(target);
  if (!choice) m_strQuietAutoSaveName = Filename;
  // Stored at once, so a crash never lets a later capture overwrite this file.
  m_services.profile->WriteProfileString("Disk", "Filename", Filename);
  UpdateAllViews(nullptr);
  return written;
}

void CQuillonCaptureDoc::FollowSavedFile(const std::string& path) {
  m_FollowedFiles.push_back({path, false});
}

void CQuillonCaptureDoc::ShownPictureChanged() {
  if (m_FollowedFiles.empty()) return;
  m_bFollowedFilesStale = true;
  if (m_services.savedFilesStale)
    m_services.savedFilesStale();
  else
    RewriteSavedFiles();
}

void CQuillonCaptureDoc::RewriteSavedFiles() {
  if (!m_bFollowedFilesStale || !m_pImage) return;
  m_bFollowedFilesStale = false;
  for (const FollowedFile& file : m_FollowedFiles) {
    // A file the user (or a drop target) took away stays away; only the
    // program's own regular file is written again.
    struct stat st {};
    if (::lstat(file.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    ExportPicture(file.path, AutoSaveChoice(file.path), m_pImage.get(), m_nWidth, m_nHeight, JPG,
                  *m_services.messages);
  }
}

}  // namespace quillon
