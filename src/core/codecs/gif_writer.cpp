// SPDX-License-Identifier: MIT
#include "codecs/gif_writer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "codecs/byte_order.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "codecs/file_handle.h"

namespace quillon {

namespace {

// Packs rows of palette indices into a GIF byte stream. IndexedToGifFile writes the header through
// ByteSink, then hands the pixels one at a time to GifEncoder, which gathers equal neighbours into
// runs and compares code counts to choose how to send them. The encoder mirrors the decoder's
// table and code width by counting the codes since the last clear, so pixel and run codes must go
// through Plain. Finish must come before the closing bytes, and Flush before the file is closed.
constexpr int kBits = 8;
constexpr int kMaxGifSide = 65535;

// Bytes on their way to the file, written in large pieces; remembers a failed
// write and the system's reason for it.
class ByteSink {
 public:
  explicit ByteSink(std::FILE* file) : m_file(file) { m_buffer.reserve(kChunk); }
  void Put(uint8_t b) {
    m_buffer.push_back(b);
    if (m_buffer.size() >= kChunk) Flush();
  }
  void Put(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(p[i]);
  }
  // After a failed write the bytes are dropped, so the buffer cannot grow and the first reason is
  // kept. The destructor does not flush: the caller must.
  void Flush() {
    if (!m_buffer.empty() && !m_error &&
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
      m_error = errno != 0 ? errno : EIO;
    m_buffer.clear();
  }
  int error() const { return m_error; }

 private:
  static constexpr size_t kChunk = 1 << 16;
  std::FILE* m_file;
  std::vector<uint8_t> m_buffer;
  int m_error = 0;
};

// The smallest n with n (n + 1) / 2 >= count: the codes a run of `count` pixels
// takes when its codes grow by one pixel each, from a fresh table.
int64_t TriangleSteps(int64_t count) {
  // The root is only an estimate that the integer loops settle: for 5 pixels it gives 3, the first
  // loop goes down to 2 and the second back to 3, as 2 * 3 < 10.
  int64_t n = static_cast<int64_t>(std::sqrt(2.0 * static_cast<double>(count)));
  while (n > 0 && n * (n + 1) >= 2 * count) --n;
  while (n * (n + 1) < 2 * count) ++n;
  return n;
}

// Codes for a run of `count` pixels sent as runs of 1, 2, ... k pixels from a
// fresh table, starting over every time k codes have been used.
int64_t TriangleCost(int64_t count, int64_t k) {
  // k must be at least 1, or the loop would not end.
  const int64_t per = k * (k + 1) / 2;
  int64_t cost = 0;
  while (count >= per) {
    cost += k;
    count -= per;
  }
  if (count > 0) cost += TriangleSteps(count);
  return cost;
}

// The code stream of one image. Every code is a single pixel or a run of one
// pixel value whose string the decoder has built itself (after a clear, the
// codes p, BC, BC + 1 ... stand for runs of 1, 2, 3 ... pixels). Clear codes
// keep the table from filling.
class GifEncoder {
 public:
  GifEncoder(int minCodeSize, ByteSink& out)
      : m_k(minCodeSize + 1),
        m_clear(1u << minCodeSize),
        m_end(m_clear + 1),
        m_base(m_clear + 2),
        m_initialBump(static_cast<int64_t>(m_clear) - 1),
        m_initialClear(m_k <= 3 ? 9 : static_cast<int64_t>(m_clear) - 2),
        m_maxCodes(4093 - static_cast<int64_t>(m_clear)),
        m_out(out) {
    // Sets m_width, which Emit needs for the first clear code.
    ResetAfterClear();
    Emit(m_clear);
  }

  // Sends nothing until the value changes, so a run may cross row ends and the last one waits for
  // Finish.
  void Pixel(uint8_t p) {
    if (m_runLength > 0 && p != m_runPixel) FlushRun();
    if (m_runLength > 0) {
      ++m_runLength;
    } else {
      m_runPixel = p;
      m_runLength = 1;
    }
  }

  void Finish() {
    if (m_runLength > 0) FlushRun();
    Emit(m_end);
    if (m_bitCount > 0) PutByte(static_cast<uint8_t>(m_bits));
    // A length of 0 would end the image data, so an empty block is not written here.
    if (m_fill > 0) WriteBlock();
  }

 private:
  void PutByte(uint8_t b) {
    m_block[m_fill++] = b;
    if (m_fill == 255) WriteBlock();
  }
  void WriteBlock() {
    m_out.Put(static_cast<uint8_t>(m_fill));
    m_out.Put(m_block, static_cast<size_t>(m_fill));
    m_fill = 0;
  }
  void Emit(uint32_t code) {
    m_bits |= static_cast<uint64_t>(code) << m_bitCount;
    m_bitCount += m_width;
    while (m_bitCount >= 8) {
      PutByte(static_cast<uint8_t>(m_bits));
      m_bits >>= 8;
      m_bitCount -= 8;
    }
  }
  void ResetAfterClear() {
    m_width = m_k;
    m_bump = m_initialBump;
    m_clearThreshold = m_initialClear;
    m_sinceClear = 0;
    m_tableMax = 0;
    m_justCleared = true;
  }
  // The clear code goes out at the width the decoder still uses; only then does the width drop
  // back.
  void EmitClear() {
    Emit(m_clear);
    ResetAfterClear();
  }
  void Plain(uint32_t code) {
    // Set before the threshold test below, so that a clear sent by this call leaves the flag true.
    m_justCleared = false;
    Emit(code);
    ++m_sinceClear;
    // The decoder adds no entry for the first code after a clear. With minCodeSize 8, its next
    // free entry after 255 codes is 258 + 254 = 512, and it goes on to read 10 bits; the next step
    // is at 255 + 512 = 767.
    if (m_sinceClear == m_bump) {
      m_bump += int64_t{1} << m_width;
      ++m_width;
    }
    if (m_sinceClear == m_clearThreshold) EmitClear();
  }
  void OpenClearThreshold() { m_clearThreshold = m_maxCodes; }
  // Plain tests for equality only, so a count that passed the lower threshold while it was raised
  // is caught here.
  void RestoreClearThreshold() {
    m_clearThreshold = m_initialClear;
    if (m_sinceClear >= m_clearThreshold) EmitClear();
  }
  // For lengths of 2 and more; a length of 1 would give m_end.
  uint32_t RunCode(int64_t length) const { return m_base + static_cast<uint32_t>(length) - 2; }

  // Must start right after a clear, when k is one more than the codes sent since. With minCodeSize
  // 8, a run of 8 goes out as p, 258, 259, 258 (1 + 2 + 3 + 2 pixels).
  void FlushFromClear(int64_t count) {
    OpenClearThreshold();
    m_tablePixel = m_runPixel;
    int64_t k = 1;
    while (count > 0) {
      if (k == 1) {
        m_tableMax = 1;
        Plain(m_runPixel);
        count -= 1;
      } else if (count >= k) {
        // Set before Plain, which may send a clear and put m_tableMax back to 0.
        m_tableMax = k;
        Plain(RunCode(k));
        count -= k;
      } else if (count == 1) {
        ++m_tableMax;
        Plain(m_runPixel);
        count = 0;
      } else {
        // Even for a shorter code the decoder adds the previous run plus one pixel, so the longest
        // known run still grows.
        ++m_tableMax;
        Plain(RunCode(count));
        count = 0;
      }
      k = m_sinceClear == 0 ? 1 : k + 1;
    }
    RestoreClearThreshold();
  }

  void FlushByClearOrRepetition(int64_t count) {
    // Counts codes, not bits. A run of 4 would take 1 + 3 codes after a clear and stays 4 single
    // pixels; a run of 5 also takes 1 + 3 and is sent that way.
    if (1 + TriangleCost(count, m_maxCodes) < count) {
      EmitClear();
      FlushFromClear(count);
    } else {
      for (int64_t i = 0; i < count; ++i) Plain(m_runPixel);
    }
  }

  void FlushWithTable(int64_t count) {
    int64_t rep = count / m_tableMax;
    int64_t left = count % m_tableMax;
    int64_t repLeft = left > 0 ? 1 : 0;
    // The table would run out first: rep becomes the codes that still fit before the forced clear,
    // and the rest is costed as a fresh start.
    if (m_sinceClear + rep + repLeft > m_maxCodes) {
      rep = m_maxCodes - m_sinceClear;
      left = count - rep * m_tableMax;
      repLeft = 1 + TriangleCost(left, m_maxCodes);
    }
    // With m_tableMax 4, a run of 11 takes 3 codes (4 + 4 + 3 pixels) against 1 + 5 after a clear.
    // With m_tableMax 2, a run of 20 takes 10 against 1 + 6, so the table is given up.
    if (1 + TriangleCost(count, m_maxCodes) < rep + repLeft) {
      EmitClear();
      FlushFromClear(count);
      return;
    }
    OpenClearThreshold();
    // Taken before the loop, where a clear would set m_tableMax to 0.
    const uint32_t longest = RunCode(m_tableMax);
    for (int64_t i = 0; i < rep; ++i) Plain(longest);
    if (left > 0) {
      // The loop may have ended on a clear, and then no run code is valid any more.
      if (m_justCleared)
        FlushFromClear(left);
      else if (left == 1)
        Plain(m_runPixel);
      else
        Plain(RunCode(left));
    }
    RestoreClearThreshold();
  }

  // Run codes outlive other pixels sent in between, because they are the first entries after the
  // clear; they serve only the pixel value they were built for.
  void FlushRun() {
    if (m_runLength == 1)
      Plain(m_runPixel);
    else if (m_justCleared)
      FlushFromClear(m_runLength);
    else if (m_tableMax < 2 || m_tablePixel != m_runPixel)
      FlushByClearOrRepetition(m_runLength);
    else
      FlushWithTable(m_runLength);
    m_runLength = 0;
  }

  const int m_k;
  const uint32_t m_clear;
  const uint32_t m_end;
  const uint32_t m_base;
  const int64_t m_initialBump;
  // 254 for minCodeSize 8, one code before the width would grow, so single pixels stay at 9 bits.
  const int64_t m_initialClear;
  // 3837 for minCodeSize 8: the decoder's next free entry is then 4094, and codes are still 12
  // bits wide.
  const int64_t m_maxCodes;
  ByteSink& m_out;

  int m_width = 0;
  int64_t m_bump = 0;
  int64_t m_clearThreshold = 0;
  int64_t m_sinceClear = 0;
  int64_t m_tableMax = 0;
  bool m_justCleared = true;
  uint32_t m_runPixel = 0;
  int64_t m_runLength = 0;
  uint32_t m_tablePixel = 0;

  uint64_t m_bits = 0;
  int m_bitCount = 0;
  uint8_t m_block[255] = {};
  int m_fill = 0;
};

void WriteHeader(ByteSink& out, int w, int h, int background, int transparent,
                 const uint8_t* palette) {
  const char* signature = transparent < 0 ? "GIF87a" : "GIF89a";
  out.Put(reinterpret_cast<const uint8_t*>(signature), 6);
  uint8_t screen[7];
  WriteLe16(screen, static_cast<uint32_t>(w));
  WriteLe16(screen + 2, static_cast<uint32_t>(h));
  // Gives 0xF7: a global map is present, with 2 << 7 = 256 entries.
  screen[4] = static_cast<uint8_t>(0x80 | ((kBits - 1) << 4) | (kBits - 1));
  screen[5] = static_cast<uint8_t>(background);
  screen[6] = 0;
  out.Put(screen, sizeof screen);
  for (int i = 0; i < (1 << kBits); ++i) {
    const uint8_t* entry = palette + 4 * i;
    const uint8_t rgb[3] = {entry[2], entry[1], entry[0]};
    out.Put(rgb, 3);
  }
  if (transparent >= 0) {
    const uint8_t control[8] = {
        0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, static_cast<uint8_t>(transparent), 0x00};
    out.Put(control, sizeof control);
  }
  // The image sits at 0, 0; the last byte says no local map and no interlacing.
  uint8_t descriptor[10] = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0x00};
  WriteLe16(descriptor + 5, static_cast<uint32_t>(w));
  WriteLe16(descriptor + 7, static_cast<uint32_t>(h));
  out.Put(descriptor, sizeof descriptor);
}

}  // namespace

bool IndexedToGifFile(const std::string& path, const uint8_t* idx, int w, int h, int background,
                      int transparent, const uint8_t* palette) {
  CodecCall call;
  // Checked before the file is opened, since "wb" empties an existing file.
  if (!idx || !palette || w <= 0 || h <= 0 || w > kMaxGifSide || h > kMaxGifSide)
    return call.Fail(kCodecBadParam);
  FileHandle file = OpenFile(path, "wb");
  if (!file) return call.FailWithSystemReason(kCodecOpenFailed);

  ByteSink out(file.get());
  WriteHeader(out, w, h, background, transparent, palette);
  constexpr int minCodeSize = kBits;  // never below 2
  out.Put(static_cast<uint8_t>(minCodeSize));
  bool cancelled = false;
  {
    GifEncoder encoder(minCodeSize, out);
    for (int y = 0; y < h && !cancelled; ++y) {
      // Widened first because the offset can pass the range of int: 65534 * 65535 is 4294770690.
      const uint8_t* row = idx + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) encoder.Pixel(row[x]);
      cancelled = !CodecProgress(y + 1, h);
    }
    encoder.Finish();
  }
  out.Put(0x00);
  out.Put(0x3B);
  out.Flush();
  // release() keeps the handle from closing the stream again. The stream may still hold bytes, so
  // a full disk can show up only in this result.
  const bool closed = std::fclose(file.release()) == 0;
  // fclose may change errno, so the reason of an earlier failed write is put back.
  if (out.error()) errno = out.error();
  if (out.error() || !closed) return call.FailWithSystemReason(kCodecWriteFailed);
  // A cancelled write keeps the error 14 the progress check left.
  return true;
}

}  // namespace quillon
