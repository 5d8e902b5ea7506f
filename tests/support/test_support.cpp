// SPDX-License-Identifier: MIT
#include "support/test_support.h"

#include <sys/wait.h>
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

Pnm ReadPnm(const std::string& path) {
  const std::vector<uint8_t> bytes = test::ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  std::istringstream in(text);
  std::string magic;
  int maxval = 1;
  Pnm p;
  if (!(in >> magic >> p.width >> p.height) || p.width <= 0 || p.height <= 0) return {};
  if (magic != "P4") in >> maxval;
  in.get();
  const size_t at = static_cast<size_t>(in.tellg());
  const size_t pixels = static_cast<size_t>(p.width) * p.height;
  const size_t need = magic == "P6"   ? 3 * pixels
                      : magic == "P5" ? pixels
                                      : (static_cast<size_t>(p.width) + 7) / 8 * p.height;
  if (!in || at + need > bytes.size()) return {};
  for (size_t i = 0; i < pixels; ++i) {
    if (magic == "P6") {
      for (int c = 0; c < 3; ++c) p.rgb.push_back(bytes[at + 3 * i + c]);
    } else if (magic == "P5") {
      for (int c = 0; c < 3; ++c) p.rgb.push_back(bytes[at + i]);
    } else {
      const size_t rowBytes = (static_cast<size_t>(p.width) + 7) / 8;
      const size_t x = i % p.width, y = i / p.width;
      const bool black = (bytes[at + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
      for (int c = 0; c < 3; ++c) p.rgb.push_back(black ? 0 : 255);
    }
  }
  return p;
}

pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

std::string TemporaryOf(const std::string& name, pid_t pid, std::string host) {
  if (host.empty()) {
    char here[256] = {};
    gethostname(here, sizeof here - 1);
    host = here;
  }
  return "." + name + ".quillon-" + host + "-" + std::to_string(pid) + "-a1b2c3";
}

}  // namespace quillon::test
