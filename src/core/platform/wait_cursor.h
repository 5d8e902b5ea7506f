// SPDX-License-Identifier: MIT
#pragma once

namespace quillon {

// The busy cursor shown while long work runs on the interface thread.
class WaitCursor {
 public:
  virtual ~WaitCursor() = default;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

// Shows the wait cursor for the lifetime of the object; a null cursor does nothing.
class ScopedWaitCursor {
 public:
  explicit ScopedWaitCursor(WaitCursor* cursor) : m_cursor(cursor) {
    if (m_cursor) m_cursor->BeginWaitCursor();
  }
  ~ScopedWaitCursor() {
    if (m_cursor) m_cursor->EndWaitCursor();
  }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  WaitCursor* m_cursor;
};

}  // namespace quillon
