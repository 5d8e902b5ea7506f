// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace quillon {

// The installed face fontconfig draws `face` with, when that is the face
// itself or a metric-compatible substitute its configuration binds to the
// name as strongly as the name ("Arial" -> "Liberation Sans", "Times New
// Roman" -> "Liberation Serif"). Nothing when only a generic fallback would be
// drawn, as for a face that is really absent.
std::optional<std::string> MetricCompatibleFace(const std::string& face);

}  // namespace quillon
