// SPDX-License-Identifier: MIT
#include "cli_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "cli/cli_app.h"
#include "codecs/bmp_writer.h"

namespace quillon::test {

namespace {

// Runs the command line inside the test process and gives back its exit status and what it
// printed. The CliFixture constructor points the services at a temporary folder, a memory profile
// and two temporary files that stand in for the output streams. Run empties those files, calls
// RunCommandLine and reads them back through Drain. OutputBytes makes two written files comparable
// byte by byte.
std::string Drain(std::FILE* f) {
  std::string text;
  std::fflush(f);
  std::rewind(f);
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::rewind(f);
  return text;
}

}  // namespace

// The services point at members of this object. doc is declared after them, so it is destroyed
// first and the pointers hold for its whole life.
CommandLineDocument::CommandLineDocument() {
  DocumentServices services;
  services.profile = &profile;
  services.messages = &messages;
  services.textRasterizer = &text;
  doc = std::make_unique<CQuillonCaptureDoc>(services);
}

// Walks the PNG chunks: 4 bytes of length, 4 of type, the data, then a 4-byte checksum. A first
// chunk at 8 with 13 data bytes puts the next at 33. Files without the PNG signature come back
// unchanged.
std::vector<uint8_t> OutputBytes(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return bytes;
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const size_t length = static_cast<size_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
                          bytes[at + 2] << 8 | bytes[at + 3];
    // The loop condition guarantees 12 bytes from here, so the subtraction cannot wrap. A chunk
    // claiming more data than the file holds ends the walk.
    if (length > bytes.size() - at - 12) break;
    // Blanks the checksum along with the data, because it changes with the time as well.
    if (std::equal(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8, "tIME"))
      std::fill(bytes.begin() + static_cast<long>(at) + 8, bytes.begin() + static_cast<long>(at + 12 + length), 0);
    at += 12 + length;
  }
  return bytes;
}

CliFixture::CliFixture() : m_outFile(std::tmpfile()), m_errFile(std::tmpfile()) {
  // Every profile opened shares this fixture's values and write counter, so profileWrites adds up
  // over all runs.
  services.openProfile = [this] { return std::make_unique<WatchedProfile>(profile, profileWrites); };
  services.makeTextRasterizer = [] { return std::make_unique<StripeTextRasterizer>(); };
  services.autoSaveFolder = m_dir.path().string();
  services.presetsReadPath = services.presetsSavePath = m_dir.File("presets.lib");
  services.filtersReadPath = m_dir.File("filters.lib");
  services.accentFolders = {m_dir.File("Accents")};
  services.out = m_outFile;
  services.err = m_errFile;
}

CliFixture::~CliFixture() {
  std::fclose(m_outFile);
  std::fclose(m_errFile);
}

int CliFixture::Run(std::vector<std::string> args) {
  args.insert(args.begin(), "quillon");
  // The pointers lead into the strings of args, which must not change until the call returns. The
  // closing null is not counted in the size passed on, as with main.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Each run starts with empty streams.
  if (ftruncate(fileno(m_outFile), 0) != 0 || ftruncate(fileno(m_errFile), 0) != 0) ADD_FAILURE();
  // Truncating does not move the file position. Without the rewind, output would start at the old
  // offset, after a gap of zero bytes.
  std::rewind(m_outFile);
  std::rewind(m_errFile);
  const int status = RunCommandLine(static_cast<int>(args.size()), argv.data(), services);
  m_out = Drain(m_outFile);
  m_err = Drain(m_errFile);
  return status;
}

std::string CliFixture::WritePicture(const std::string& name, const RgbBuffer& picture) const {
  const std::string path = File(name);
  EXPECT_TRUE(RgbToBmpFile(path, picture.data(), picture.width, picture.height));
  return path;
}

}  // namespace quillon::test
