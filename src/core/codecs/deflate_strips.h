// SPDX-License-Identifier: MIT
#pragma once

// One zlib stream made of pieces compressed independently (on several threads):
//   header | Compress(piece 0, false) | ... | Compress(last piece, true) | trailer
// with ZlibHeader() in front and ZlibTrailer(adler-32 of all pieces) behind. No match of a
// piece reaches back into an earlier one, so the bytes depend only on the pieces.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct libdeflate_compressor;

namespace quillon {

// The compression level of every piece (libdeflate's scale, like zlib's 6).
inline constexpr int kStripLevel = 6;

// Compresses pieces one after another, reusing its tables and buffer.
class StripCompressor {
 public:
  // Throws std::bad_alloc when memory is short.
  StripCompressor();
  ~StripCompressor();
  StripCompressor(const StripCompressor&) = delete;
  StripCompressor& operator=(const StripCompressor&) = delete;

  // Raw deflate blocks for `size` bytes. A piece that is not the last ends in a non-final
  // block followed by an empty stored block, so the next piece starts on a byte boundary.
  // Empty when the compressor failed; throws std::bad_alloc when memory is short.
  std::vector<uint8_t> Compress(const uint8_t* data, size_t size, bool last);

 private:
  libdeflate_compressor* m_compressor;
  std::vector<uint8_t> m_out;
};

// The two bytes that start a zlib stream (32 KiB window, default compression).
std::vector<uint8_t> ZlibHeader();

// The four bytes that end a zlib stream: the adler-32 of the uncompressed bytes.
std::vector<uint8_t> ZlibTrailer(uint32_t adler);

// The adler-32 of `size` bytes, continuing from `adler` (1 for none yet).
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);
// The adler-32 of two pieces from theirs and the second piece's length.
uint32_t CombineAdler32(uint32_t first, uint32_t second, size_t secondSize);

// Where the final block of a raw deflate stream starts and where it ends, in bits from
// the start; nothing when the stream is damaged or ends early.
struct FinalDeflateBlock {
  size_t headerBit = 0;
  size_t endBit = 0;
};
std::optional<FinalDeflateBlock> FindFinalDeflateBlock(const uint8_t* data, size_t size);

}  // namespace quillon
