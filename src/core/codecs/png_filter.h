// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

// Filters one row of a PNG picture with the adaptive choice libpng makes: each of
// the five filters (none, sub, up, average, Paeth) is tried and the one whose
// bytes, read as signed, have the smallest sum of magnitudes is kept, the earlier
// filter on a tie. `out` receives the filter type and then rowBytes filtered bytes.
// `previous` is the row above, null for the first row; `bpp` is bytes per pixel.
class PngRowFilter {
 public:
  PngRowFilter(size_t rowBytes, int bpp);
  void Filter(const uint8_t* row, const uint8_t* previous, uint8_t* out);

 private:
  size_t m_rowBytes;
  int m_bpp;
  std::vector<uint8_t> m_scratch;  // four candidates and a row of zeros
};

// The Paeth predictor of a byte from its left, upper and upper-left neighbours.
inline int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

// The same choice between the two filters that do not read the row above (none and
// sub), for the first row of a strip that a reader unfilters apart from the rows above.
void FilterPngRowAlone(const uint8_t* row, size_t rowBytes, int bpp, uint8_t* out);

namespace reference {
// The same choice as a plain loop per filter and byte.
void FilterPngRow(const uint8_t* row, const uint8_t* previous, size_t rowBytes, int bpp,
                  uint8_t* out);
}  // namespace reference

}  // namespace quillon
