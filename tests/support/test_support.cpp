// SPDX-License-Identifier: MIT
#include "support/test_support.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillon::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  m_path = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string CorpusPath(const std::string& relative) {
  return std::string(QUILLON_CORPUS_DIR) + "/" + relative;
}

std::vector<CorpusEntry> CorpusEntries(const std::string& format) {
  std::ifstream in(CorpusPath("MANIFEST.tsv"));
  if (!in) throw std::runtime_error("corpus manifest not found: " + CorpusPath("MANIFEST.tsv"));
  std::vector<CorpusEntry> entries;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string col;
    while (std::getline(ss, col, '\t')) cols.push_back(col);
    if (cols.size() < 8 || cols[1] != format) continue;
    CorpusEntry e;
    e.path = cols[0];
    e.format = cols[1];
    e.status = cols[2];
    e.exercises = cols[3];
    if (auto x = cols[4].find('x'); x != std::string::npos) {
      e.width = std::stoi(cols[4].substr(0, x));
      e.height = std::stoi(cols[4].substr(x + 1));
    }
    e.reference = cols[7];
    entries.push_back(e);
  }
  return entries;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

RgbBuffer RandomPicture(int w, int h, uint32_t seed) {
  RgbBuffer p = RgbBuffer::Allocate(w, h);
  std::mt19937 rng(seed);
  for (size_t i = 0; i < p.size(); ++i) p.data()[i] = static_cast<uint8_t>(rng() >> 24);
  return p;
}

RgbBuffer SolidPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  RgbBuffer p = RgbBuffer::Allocate(w, h);
  for (size_t i = 0; i < p.size(); i += 3) {
    p.data()[i] = r;
    p.data()[i + 1] = g;
    p.data()[i + 2] = b;
  }
  return p;
}

std::vector<uint8_t> PixelsOf(const RgbBuffer& picture) {
  return PixelsOf(picture.data(), picture.size());
}

std::vector<uint8_t> PixelsOf(const uint8_t* data, size_t bytes) {
  return std::vector<uint8_t>(data, data + bytes);
}

}  // namespace quillon::test
