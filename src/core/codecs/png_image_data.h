// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

// Filtered rows per strip: about this many bytes, so a 4K picture splits into enough
// strips for many cores while the strips' independent starts cost the file little.
inline constexpr size_t kPngStripBytes = size_t{512} << 10;

// The image data of a PNG, what its IDAT chunks carry: one zlib stream of the filtered
// rows, in strips compressed on the calling thread's pool. Joined in order, the pieces
// are the stream; strip s begins with row firstRows[s]. The bytes depend only on the
// picture, never on the number of threads.
struct PngImageData {
  std::vector<std::vector<uint8_t>> pieces;
  std::vector<int> firstRows;
};

// Rows of `rowBytes` bytes with `bpp` bytes per pixel. Truecolour rows (`adaptive`) get
// libpng's adaptive filter choice; palette rows are left unfiltered, as libpng leaves
// them. Nothing when the compressor failed; throws std::bad_alloc when memory is short.
std::optional<PngImageData> CompressPngImage(const uint8_t* pixels, int height, size_t rowBytes,
                                             int bpp, bool adaptive);

}  // namespace quillon
