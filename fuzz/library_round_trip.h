// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <cstring>

// Whatever a library parser read must write back and read again to the same
// records. The gamma is compared by its bits: a NaN from the file is not equal
// to itself.
template <class Load, class Parse, class Write>
void CheckLibraryRoundTrip(const Load& load, Parse parse, Write write) {
  Load again = parse(write(load.presets));
  if (!again.message.empty() || again.presets.size() != load.presets.size()) std::abort();
  for (size_t i = 0; i < load.presets.size(); ++i) {
    auto a = load.presets[i];
    auto b = again.presets[i];
    if (std::memcmp(&a.DGamma, &b.DGamma, sizeof a.DGamma) != 0) std::abort();
    a.DGamma = b.DGamma = 0;
    if (!(a == b)) std::abort();
  }
}
