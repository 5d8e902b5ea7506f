// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillon {

// A private ancillary chunk after the image data, written by this program: where
// each strip of the image data starts, so a reader can inflate the strips apart.
// Its body: the rows per strip, then one start per strip, each a 4-byte big-endian
// count; a start is an offset into the zlib stream the IDAT chunks carry (the first
// is 2, just after the stream's header). Each strip's deflate blocks begin on a byte
// boundary at its start and refer to nothing before it, and (in what this program
// writes) its first row's filter does not read the row above. The name's letters say:
// ancillary, private, and unsafe to copy (it describes the IDAT bytes, which an
// editor rewrites).
inline constexpr char kPngStripChunk[5] = "stRP";

struct PngStripLayout {
  uint32_t rowsPerStrip = 0;
  std::vector<uint32_t> starts;
};

std::vector<uint8_t> PngStripChunkBody(const PngStripLayout& layout);

// The layout a chunk body records, when it is whole and fits a picture of `height`
// rows whose zlib stream holds `streamBytes` bytes: a start per strip, the first 2,
// each above the last and inside the stream. Nothing otherwise.
std::optional<PngStripLayout> ParsePngStripChunk(const uint8_t* body, size_t size, uint32_t height,
                                                 size_t streamBytes);

enum class PngRowsResult { kDone, kDamaged, kCancelled };

// Inflates and unfilters the image data (`stream`: the zlib stream of the IDAT chunks)
// of a non-interlaced picture: `height` rows of `rowBytes` bytes, `bpp` bytes per pixel.
// `out` holds height x (rowBytes + 1) bytes: the filtered rows are inflated into it and
// unfiltered in place, leaving the rows packed at its start. Inflating stops when the
// rows are complete, so data after them costs nothing and its checksum is not read,
// as libpng reads it. With a `layout`, the strips are inflated on the calling thread's
// pool and each is checked to end where the next begins, on a block boundary; a layout
// that does not hold is read as the plain stream.
PngRowsResult ReadPngRows(const uint8_t* stream, size_t size, uint32_t height, size_t rowBytes,
                          int bpp, const PngStripLayout* layout, uint8_t* out);

namespace reference {
// Undoes one row's filter (type 0 to 4) the plain way; `previous` is the unfiltered
// row above, null for the first row. False for an unknown type.
bool UnfilterPngRow(uint8_t type, const uint8_t* in, const uint8_t* previous, size_t rowBytes,
                    int bpp, uint8_t* out);
}  // namespace reference

}  // namespace quillon
