// SPDX-License-Identifier: MIT
#include "text/text_strips.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quillon {

namespace {

// Lines of text are at least this far apart, in blank columns, from the next
// column of text beside them, relative to their height (and within these bounds):
// wider than the widest space between words, narrower than a panel's margin.
constexpr double kColumnGapPerHeight = 1.0;
constexpr int kMinColumnGap = 8;
constexpr int kMaxColumnGap = 20;
// Lines are at least this many blank rows apart: one blank row is found inside
// small lines too (a faint row of a Chinese line, between letters and descenders).
constexpr int kMinLineGap = 2;
// A run of rows at most half as high as a neighbour within kJoinGap rows is
// part of it: the dots of i and j, accents, an underline, the tops of Chinese
// characters.
constexpr int kJoinGap = 3;
// Smaller than this nothing is read.
constexpr int kMinStripWidth = 3;
constexpr int kMinStripHeight = 5;
constexpr int kMaxCutDepth = 16;
// Edges that run straight on for this long are a rule, a frame or a panel's
// border, not letters (no stroke of a line of text is this long): they are
// dropped, so they neither join the lines beside them nor keep columns apart.
constexpr int kMinRuleLength = 50;

struct EdgeMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;
  uint8_t& at(int x, int y) { return bits[static_cast<size_t>(y) * width + x]; }
  bool at(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

// Clears the runs of at least kMinRuleLength marks along rows (step 1) or columns.
void DropLongRuns(EdgeMask& mask, bool alongRows) {
  const int lines = alongRows ? mask.height : mask.width;
  const int length = alongRows ? mask.width : mask.height;
  for (int line = 0; line < lines; ++line) {
    auto mark = [&](int i) -> uint8_t& { return alongRows ? mask.at(i, line) : mask.at(line, i); };
    for (int i = 0; i < length;) {
      if (!mark(i)) {
        ++i;
        continue;
      }
      int end = i + 1;
      while (end < length && mark(end)) ++end;
      if (end - i >= kMinRuleLength)
        for (int k = i; k < end; ++k) mark(k) = 0;
      i = end;
    }
  }
}

// The pixels on either side of a step of at least kEdgeStep grey levels.
// Steps across rows (a horizontal border) and along them are kept apart, so
// that only a long straight border is dropped, never the letters it touches.
EdgeMask EdgesOf(const GreyPlane& plane) {
  const size_t size = static_cast<size_t>(plane.width) * plane.height;
  EdgeMask across{plane.width, plane.height, std::vector<uint8_t>(size)};
  EdgeMask along{plane.width, plane.height, std::vector<uint8_t>(size)};
  for (int y = 0; y < plane.height; ++y)
    for (int x = 0; x < plane.width; ++x) {
      const int v = plane.at(x, y);
      if (x > 0 && std::abs(v - plane.at(x - 1, y)) >= kEdgeStep) along.at(x, y) = along.at(x - 1, y) = 1;
      if (y > 0 && std::abs(v - plane.at(x, y - 1)) >= kEdgeStep) across.at(x, y) = across.at(x, y - 1) = 1;
    }
  DropLongRuns(across, true);
  DropLongRuns(along, false);
  for (size_t i = 0; i < size; ++i) across.bits[i] |= along.bits[i];
  return across;
}

struct Run {
  int first;
  int end;
};

// The runs of marked positions in `marks`, apart where at least `minGap` unmarked ones lie between.
std::vector<Run> RunsOf(const std::vector<char>& marks, int offset, int minGap) {
  std::vector<Run> runs;
  const int n = static_cast<int>(marks.size());
  int i = 0;
  while (i < n) {
    if (!marks[i]) {
      ++i;
      continue;
    }
    int end = i + 1;
    while (end < n && marks[end]) ++end;
    if (!runs.empty() && offset + i - runs.back().end < minGap)
      runs.back().end = offset + end;
    else
      runs.push_back({offset + i, offset + end});
    i = end;
  }
  return runs;
}

// Thin runs join the neighbour they nearly touch.
void JoinThinRuns(std::vector<Run>& runs) {
  for (size_t i = 0; i < runs.size();) {
    const int height = runs[i].end - runs[i].first;
    auto thinBeside = [&](const Run& other, int gap) {
      return gap <= kJoinGap && height * 2 <= other.end - other.first;
    };
    const bool joinsPrevious = i > 0 && thinBeside(runs[i - 1], runs[i].first - runs[i - 1].end);
    const bool joinsNext =
        i + 1 < runs.size() && thinBeside(runs[i + 1], runs[i + 1].first - runs[i].end);
    if (joinsPrevious) {
      runs[i - 1].end = runs[i].end;
      runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
    } else if (joinsNext) {
      runs[i + 1].first = runs[i].first;
      runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

class StripCutter {
 public:
  StripCutter(const GreyPlane& plane, std::vector<TextStrip>& out)
      : m_plane(plane), m_mask(EdgesOf(plane)), m_out(out) {}

  void Cut(Rect r, int depth) {
    std::vector<char> rows(static_cast<size_t>(r.Height()));
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right && !rows[y - r.top]; ++x) rows[y - r.top] = m_mask.at(x, y);
    std::vector<Run> lines = RunsOf(rows, r.top, kMinLineGap);
    JoinThinRuns(lines);
    if (lines.empty()) return;
    if (lines.size() > 1 && depth < kMaxCutDepth) {
      for (const Run& line : lines) Cut(Rect{r.left, line.first, r.right, line.end}, depth + 1);
      return;
    }
    r.top = lines.front().first;
    r.bottom = lines.back().end;

    std::vector<char> columns(static_cast<size_t>(r.Width()));
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom && !columns[x - r.left]; ++y)
        columns[x - r.left] = m_mask.at(x, y);
    const int gap = std::clamp(static_cast<int>(r.Height() * kColumnGapPerHeight), kMinColumnGap,
                               kMaxColumnGap);
    const std::vector<Run> pieces = RunsOf(columns, r.left, gap);
    if (pieces.size() > 1 && depth < kMaxCutDepth) {
      for (const Run& piece : pieces) Cut(Rect{piece.first, r.top, piece.end, r.bottom}, depth + 1);
      return;
    }
    r.left = pieces.front().first;
    r.right = pieces.front().end;
    if (r.Width() >= kMinStripWidth && r.Height() >= kMinStripHeight) m_out.push_back(Describe(r));
  }

 private:
  // The ground is the commonest grey level; a dark one means light text.
  TextStrip Describe(const Rect& r) const {
    std::array<int, 256> counts{};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++counts[m_plane.at(x, y)];
    const auto ground =
        static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    const bool dark = ground < 128;
    return TextStrip{r, dark, dark ? static_cast<uint8_t>(255 - ground) : ground};
  }

  const GreyPlane& m_plane;
  EdgeMask m_mask;
  std::vector<TextStrip>& m_out;
};

}  // namespace

GreyPlane GreyOf(const uint8_t* rgb, int width, int height) {
  GreyPlane plane{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
  for (size_t i = 0; i < plane.levels.size(); ++i, rgb += 3)
    plane.levels[i] =
        static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
  return plane;
}

std::vector<TextStrip> FindTextStrips(const GreyPlane& plane) {
  std::vector<TextStrip> strips;
  if (plane.width <= 0 || plane.height <= 0) return strips;
  StripCutter(plane, strips).Cut(Rect{0, 0, plane.width, plane.height}, 0);
  return strips;
}

}  // namespace quillon
