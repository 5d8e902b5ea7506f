// SPDX-License-Identifier: MIT
// The capture history's record files: a record read back from what it writes
// is the same record.
#include <cstdlib>

#include "history/history_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  const std::optional<HistoryRecord> record = ParseHistoryRecord({data, size});
  if (!record) return 0;
  const std::string text = FormatHistoryRecord(*record);
  const std::optional<HistoryRecord> again =
      ParseHistoryRecord({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!again || !(*again == *record)) std::abort();
  return 0;
}
