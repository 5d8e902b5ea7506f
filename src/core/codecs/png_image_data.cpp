// SPDX-License-Identifier: MIT
#include "codecs/png_image_data.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "codecs/deflate_strips.h"
#include "codecs/parallel_bands.h"
#include "codecs/png_filter.h"

namespace quillon {
namespace {

// What one strip needs besides its result: kept from strip to strip, so a thread's next
// strip reuses the tables and buffers its last one allocated.
struct StripTools {
  StripTools(size_t rowBytes, int bpp) : filter(rowBytes, bpp) {}
  StripCompressor compressor;
  PngRowFilter filter;
  std::vector<uint8_t> filtered;
};

// Idle tools form a stack under the mutex, the last returned being the first taken. A set belongs
// to one strip from Take to Return, so its use needs no lock, and an empty shelf builds a new set
// after the lock is released.
class ToolShelf {
 public:
  ToolShelf(size_t rowBytes, int bpp) : m_rowBytes(rowBytes), m_bpp(bpp) {}
  std::unique_ptr<StripTools> Take() {
    {
      std::lock_guard lock(m_mutex);
      if (!m_tools.empty()) {
        std::unique_ptr<StripTools> tools = std::move(m_tools.back());
        m_tools.pop_back();
        return tools;
      }
    }
    return std::make_unique<StripTools>(m_rowBytes, m_bpp);
  }
  void Return(std::unique_ptr<StripTools> tools) {
    std::lock_guard lock(m_mutex);
    m_tools.push_back(std::move(tools));
  }

 private:
  size_t m_rowBytes;
  int m_bpp;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<StripTools>> m_tools;
};

}  // namespace

PngImageDataResult WritePngImageData(const uint8_t* pixels, int height, size_t rowBytes, int bpp,
                                     bool adaptive, const PngPieceSink& sink) {
  const size_t filteredRow = rowBytes + 1;
  // At least one row, even when a row is longer than kPngStripBytes. For 3840 x 2160 at 3 bytes a
  // pixel, a filtered row is 11521 bytes, so a strip has 45 rows and the picture 48 strips.
  const int perStrip =
      static_cast<int>(std::clamp<size_t>(kPngStripBytes / filteredRow, 1, 1u << 30));
  const size_t strips = (static_cast<size_t>(height) + perStrip - 1) / perStrip;
  ToolShelf shelf(rowBytes, bpp);
  uint32_t adler = 1;
  for (size_t group = 0; group < strips; group += kPngStripsPerGroup) {
    const size_t count = std::min(kPngStripsPerGroup, strips - group);
    // Sized before the bands run: each band writes only its own slot k, so these need no lock.
    std::vector<std::vector<uint8_t>> pieces(count);
    std::vector<uint32_t> adlers(count, 1);
    std::vector<size_t> lengths(count, 0);
    ForEachBand(count, [&](size_t k) {
      std::unique_ptr<StripTools> tools = shelf.Take();
      const int first = static_cast<int>(group + k) * perStrip;
      const int end = std::min(height, first + perStrip);
      std::vector<uint8_t>& filtered = tools->filtered;
      filtered.resize(static_cast<size_t>(end - first) * filteredRow);
      for (int y = first; y < end; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
        uint8_t* out = filtered.data() + static_cast<size_t>(y - first) * filteredRow;
        // Row 0 has no row above anyway, so the first strip goes through the full choice with a
        // null `previous`.
        if (adaptive && y == first && y > 0) {
          FilterPngRowAlone(row, rowBytes, bpp, out);
        } else if (adaptive) {
          // The row above is read from the source pixels, not from `filtered`, so no strip waits
          // for another.
          tools->filter.Filter(row, y > 0 ? row - rowBytes : nullptr, out);
        } else {
          out[0] = 0;
          std::memcpy(out + 1, row, rowBytes);
        }
      }
      adlers[k] = Adler32(1, filtered.data(), filtered.size());
      lengths[k] = filtered.size();
      // The flag marks the last strip of the picture, not of the group: with 70 strips it is set
      // at group 64, k 5.
      pieces[k] = tools->compressor.Compress(filtered.data(), filtered.size(),
                                             group + k + 1 == strips);
      shelf.Return(std::move(tools));
    });
    for (size_t k = 0; k < count; ++k) {
      const size_t s = group + k;
      std::vector<uint8_t>& piece = pieces[k];
      // Tested before the header goes in, which would make a failed, empty piece look filled.
      if (piece.empty()) return PngImageDataResult::kCompressorFailed;
      // Each strip's checksum started afresh from 1, so joining it needs the length of its
      // filtered bytes and must follow strip order.
      adler = s == 0 ? adlers[k] : CombineAdler32(adler, adlers[k], lengths[k]);
      if (s == 0) {
        const std::vector<uint8_t> header = ZlibHeader();
        piece.insert(piece.begin(), header.begin(), header.end());
      }
      // A picture of one strip gets both the header and the trailer.
      if (s + 1 == strips) {
        const std::vector<uint8_t> trailer = ZlibTrailer(adler);
        piece.insert(piece.end(), trailer.begin(), trailer.end());
      }
      const int first = static_cast<int>(s) * perStrip;
      // False drops the group's remaining pieces, already compressed, and starts no further group.
      if (!sink(piece, first, std::min(height, first + perStrip)))
        return PngImageDataResult::kStopped;
      piece = {};
    }
  }
  return PngImageDataResult::kWritten;
}

}  // namespace quillon
