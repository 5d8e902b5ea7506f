// SPDX-License-Identifier: MIT
#include "library/presets_library.h"
#include "library_round_trip.h"

// Parses each input as a presets library and lets CheckLibraryRoundTrip abort if writing and
// parsing again changes a record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  auto parse = [](std::span<const uint8_t> bytes) { return ParsePresetsLibrary(bytes, "fuzz.lib"); };
  CheckLibraryRoundTrip(parse({data, size}), parse, PresetsLibraryBytes);
  return 0;
}
