// SPDX-License-Identifier: MIT
#include "history/history_keeper.h"

#include <chrono>
#include <cstring>

#include "document/capture_doc.h"

namespace quillon {

namespace {

// The document's finished picture, copied; empty without one.
RgbBuffer CopyShownPicture(const CQuillonCaptureDoc& doc) {
  if (!doc.m_pImage || doc.m_nWidth <= 0 || doc.m_nHeight <= 0) return {};
  RgbBuffer copy = RgbBuffer::AllocateForOverwrite(doc.m_nWidth, doc.m_nHeight);
  // Copies as many bytes as the new buffer holds, so the document's image must have the same row
  // layout and at least that size.
  std::memcpy(copy.data(), doc.m_pImage.get(), copy.size());
  return copy;
}

}  // namespace

HistoryKeeper::HistoryKeeper(std::string folder, Profile& profile,
                             std::function<void(const std::string&)> failed)
    : m_folder(std::move(folder)), m_profile(profile), m_failed(std::move(failed)) {}

HistoryKeeper::~HistoryKeeper() = default;

// The writer is made at first use and told the current capture state, because CaptureRunning may
// have been called before there was a writer to tell.
HistoryWriter& HistoryKeeper::Writer() {
  if (!m_writer) {
    m_writer = std::make_unique<HistoryWriter>(m_folder, m_failed);
    m_writer->HoldBack(m_capturing);
  }
  return *m_writer;
}

void HistoryKeeper::KeepCapture(const CQuillonCaptureDoc& doc, std::string mode, Rect rect,
                                std::string title) {
  // Cleared before anything can return early: when this capture is not kept, later mark-up must
  // not rewrite the entry of the one before.
  m_ticket = 0;
  const HistoryLimits limits = HistoryLimits::FromProfile(m_profile);
  if (!limits.keep) return;
  RgbBuffer picture = CopyShownPicture(doc);
  if (!picture) return;
  HistoryRecord record;
  record.timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  record.mode = std::move(mode);
  record.rect = rect;
  record.title = std::move(title);
  m_ticket = Writer().Add(std::move(picture), std::move(record), limits);
  // Remembered so that MarkUpChanged can tell whether the document still shows this picture.
  m_source = doc.m_nSourceCount;
}

void HistoryKeeper::FollowEntry(const CQuillonCaptureDoc& doc, uint64_t id) {
  m_ticket = Writer().Follow(id);
  m_source = doc.m_nSourceCount;
}

void HistoryKeeper::MarkUpChanged(const CQuillonCaptureDoc& doc) {
  // A differing source count means the document moved on to another picture, which must not
  // overwrite the followed entry.
  if (m_ticket == 0 || !m_writer || doc.m_nSourceCount != m_source) return;
  if (RgbBuffer picture = CopyShownPicture(doc)) m_writer->Replace(m_ticket, std::move(picture));
}

void HistoryKeeper::CaptureRunning(bool running) {
  // Stored even without a writer, for Writer() to pass on later.
  m_capturing = running;
  if (m_writer) m_writer->HoldBack(running);
}

void HistoryKeeper::Flush() {
  if (m_writer) m_writer->Flush();
}

}  // namespace quillon
