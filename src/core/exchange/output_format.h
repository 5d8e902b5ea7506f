// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace quillon {

// The export choice of a --format name, or, without one, of the output
// file's extension (.jpg/.jpeg, .png, .bmp, .gif in any case); `fallback`
// when there is neither (0: an error). Standard output ("-") has no extension
// and takes 24-bit PNG. Nothing when the name is unknown.
std::optional<int> ResolveExportChoice(const std::string& format, const std::string& outputPath,
                                       int fallback);

}  // namespace quillon
