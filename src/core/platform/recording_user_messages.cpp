// SPDX-License-Identifier: MIT
#include "platform/recording_user_messages.h"

namespace quillon {

void RecordingUserMessages::ShowMessage(const std::string& text) { m_messages.push_back(text); }

}  // namespace quillon
