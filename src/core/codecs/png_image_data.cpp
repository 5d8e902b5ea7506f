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

std::optional<PngImageData> CompressPngImage(const uint8_t* pixels, int height, size_t rowBytes,
                                             int bpp, bool adaptive) {
  const size_t filteredRow = rowBytes + 1;
  const int perStrip =
      static_cast<int>(std::clamp<size_t>(kPngStripBytes / filteredRow, 1, 1u << 30));
  const size_t strips = (static_cast<size_t>(height) + perStrip - 1) / perStrip;
  PngImageData data;
  data.pieces.resize(strips);
  data.firstRows.resize(strips);
  std::vector<uint32_t> adler(strips, 1);
  std::vector<size_t> lengths(strips, 0);
  ToolShelf shelf(rowBytes, bpp);
  ForEachBand(strips, [&](size_t s) {
    std::unique_ptr<StripTools> tools = shelf.Take();
    const int first = static_cast<int>(s) * perStrip;
    const int end = std::min(height, first + perStrip);
    std::vector<uint8_t>& filtered = tools->filtered;
    filtered.resize(static_cast<size_t>(end - first) * filteredRow);
    for (int y = first; y < end; ++y) {
      const uint8_t* row = pixels + static_cast<size_t>(y) * rowBytes;
      uint8_t* out = filtered.data() + static_cast<size_t>(y - first) * filteredRow;
      if (adaptive) {
        tools->filter.Filter(row, y > 0 ? row - rowBytes : nullptr, out);
      } else {
        out[0] = 0;
        std::memcpy(out + 1, row, rowBytes);
      }
    }
    data.firstRows[s] = first;
    adler[s] = Adler32(1, filtered.data(), filtered.size());
    lengths[s] = filtered.size();
    data.pieces[s] = tools->compressor.Compress(filtered.data(), filtered.size(), s + 1 == strips);
    shelf.Return(std::move(tools));
  });
  uint32_t total = 1;
  for (size_t s = 0; s < strips; ++s) {
    if (data.pieces[s].empty()) return std::nullopt;
    total = s == 0 ? adler[0] : CombineAdler32(total, adler[s], lengths[s]);
  }
  const std::vector<uint8_t> header = ZlibHeader();
  data.pieces.front().insert(data.pieces.front().begin(), header.begin(), header.end());
  const std::vector<uint8_t> trailer = ZlibTrailer(total);
  data.pieces.back().insert(data.pieces.back().end(), trailer.begin(), trailer.end());
  return data;
}

}  // namespace quillon
