// SPDX-License-Identifier: MIT
#pragma once

#include "platform/wait_cursor.h"

namespace quillon {

// The busy cursor as the application's override cursor; calls nest.
class QtWaitCursor : public WaitCursor {
 public:
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
};

}  // namespace quillon
