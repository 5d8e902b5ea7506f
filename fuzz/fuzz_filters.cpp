// SPDX-License-Identifier: MIT
#include "library/filters_library.h"
#include "library_round_trip.h"

// Parses each input as a filters library and lets CheckLibraryRoundTrip abort if writing and
// parsing again changes a record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  auto parse = [](std::span<const uint8_t> bytes) { return ParseFiltersLibrary(bytes, "fuzz.lib"); };
  CheckLibraryRoundTrip(parse({data, size}), parse, FiltersLibraryBytes);
  return 0;
}
