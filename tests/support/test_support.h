// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "codecs/pixel_buffer.h"

namespace quillon::test {

// A fresh folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// Absolute path of a corpus file ("bmp/bmpsuite/g/pal8.bmp").
std::string CorpusPath(const std::string& relative);

// One row of the corpus MANIFEST.tsv.
struct CorpusEntry {
  std::string path;
  std::string format;
  std::string status;  // valid, questionable, invalid
  std::string exercises;
  int width = 0;  // from expected_size, 0 when none
  int height = 0;
  std::string reference;
};

// Every manifest row of one format ("bmp", "png" …).
std::vector<CorpusEntry> CorpusEntries(const std::string& format);

// Whole file contents, and writing bytes to a file.
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A picture of random bytes, the same for the same seed.
RgbBuffer RandomPicture(int w, int h, uint32_t seed);
// A picture of one colour.
RgbBuffer SolidPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b);
// A copy of the pixels as a vector, for comparing.
std::vector<uint8_t> PixelsOf(const RgbBuffer& picture);
std::vector<uint8_t> PixelsOf(const uint8_t* data, size_t bytes);

// A process id no process has now.
pid_t EndedProcess();
// The name a named temporary of the atomic writer for `name` has when a run
// with process `pid` on the machine `host` (this one when empty) writes it.
std::string TemporaryOf(const std::string& name, pid_t pid, std::string host = {});

// A binary PPM, PGM or PBM file as R, G, B bytes (PBM 1 is black); an empty
// picture when the file cannot be read.
struct Pnm {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};
Pnm ReadPnm(const std::string& path);

}  // namespace quillon::test
