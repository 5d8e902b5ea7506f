// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quillon {

// Filtered rows per strip: about this many bytes, so a 4K picture splits into enough
// strips for many cores while the strips' independent starts cost the file little.
inline constexpr size_t kPngStripBytes = size_t{512} << 10;

// Strips compressed together before they are handed on, so memory holds the compressed
// data of a group at most, never of a whole large picture.
inline constexpr size_t kPngStripsPerGroup = 64;

// Receives the next piece of the image data and the rows it carries; false stops.
using PngPieceSink = std::function<bool(const std::vector<uint8_t>& piece, int firstRow,
                                        int endRow)>;

enum class PngImageDataResult { kWritten, kStopped, kCompressorFailed };

// The image data of a PNG, what its IDAT chunks carry: one zlib stream of the filtered
// rows, made in strips compressed on the calling thread's pool and handed to `sink` in
// order, one piece per strip (the first starting with the zlib header, the last ending
// with the checksum). The bytes depend only on the picture, never on the number of
// threads. Rows of `rowBytes` bytes with `bpp` bytes per pixel; truecolour rows
// (`adaptive`) get libpng's adaptive filter choice, palette rows are left unfiltered, as
// libpng leaves them. The first row of each strip but the first is filtered without the
// row above (none or sub), so a reader can unfilter every strip on its own. Throws
// std::bad_alloc when memory is short.
PngImageDataResult WritePngImageData(const uint8_t* pixels, int height, size_t rowBytes, int bpp,
                                     bool adaptive, const PngPieceSink& sink);

}  // namespace quillon
