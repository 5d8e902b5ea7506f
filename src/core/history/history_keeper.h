// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "history/history_writer.h"
#include "platform/rect.h"

namespace quillon {

class CQuillonCaptureDoc;
class Profile;

// Keeps every finished capture of a document in the history, as the user
// sees it (after the pipeline, with the mark-up drawn in: never the bare
// source), and rewrites it while its mark-up changes, until the document
// shows another picture. The profile's "History" section says whether and how
// much; the pictures are copied here and written on the writer's thread.
class HistoryKeeper {
 public:
  // `failed` gets the reason of each failed write, on the writer's thread.
  HistoryKeeper(std::string folder, Profile& profile,
                std::function<void(const std::string&)> failed = {});
  ~HistoryKeeper();

  // The document holds a new finished capture taken as `mode` of `rect`.
  void KeepCapture(const CQuillonCaptureDoc& doc, std::string mode, Rect rect,
                   std::string title = {});
  // The document now shows history entry `id` (opened from the history): its
  // mark-up rewrites that entry.
  void FollowEntry(const CQuillonCaptureDoc& doc, uint64_t id);
  // The document's mark-up changed: the capture kept last is rewritten while
  // the document still shows it (not after a picture was opened or pasted).
  void MarkUpChanged(const CQuillonCaptureDoc& doc);
  // A capture starts (true) or has ended (false): meanwhile nothing is written.
  void CaptureRunning(bool running);
  // Returns once everything asked for so far is written.
  void Flush();

  const std::string& folder() const { return m_folder; }

 private:
  HistoryWriter& Writer();

  std::string m_folder;
  Profile& m_profile;
  std::function<void(const std::string&)> m_failed;
  std::unique_ptr<HistoryWriter> m_writer;  // started by the first capture kept
  uint64_t m_ticket = 0;                    // the capture followed, 0 for none
  uint64_t m_source = 0;                    // its m_nSourceCount
  bool m_capturing = false;
};

}  // namespace quillon
