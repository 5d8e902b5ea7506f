// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_services.h"
#include "document/capture_doc.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "platform/text_rasterizer.h"
#include "support/test_support.h"

namespace quillon::test {

// A profile that answers from a shared memory profile and counts every write,
// so a test can prove the command line never writes the user's settings.
class WatchedProfile : public Profile {
 public:
  WatchedProfile(const MemoryProfile& values, int& writes) : m_values(values), m_writes(writes) {}
  int GetProfileInt(const std::string& s, const std::string& e, int d) const override {
    return m_values.GetProfileInt(s, e, d);
  }
  std::string GetProfileString(const std::string& s, const std::string& e,
                               const std::string& d) const override {
    return m_values.GetProfileString(s, e, d);
  }
  bool WriteProfileInt(const std::string&, const std::string&, int) override { return ++m_writes; }
  bool WriteProfileString(const std::string&, const std::string&, const std::string&) override {
    return ++m_writes;
  }

 private:
  const MemoryProfile& m_values;
  int& m_writes;
};

// Inks the first `width` pixels of one row per character of the text, so a
// caption band appears without a font.
class StripeTextRasterizer : public TextRasterizer {
 public:
  TextPicture RenderText(const std::string& text, const TextFont&, int width,
                         TextAlign) override {
    TextPicture picture;
    picture.width = width;
    picture.height = static_cast<int>(text.size());
    picture.ink.assign(static_cast<size_t>(width) * text.size(), 0);
    for (size_t row = 0; row < text.size(); ++row)
      for (int x = row % 2 ? 0 : 1; x < width; x += 2) picture.ink[row * width + x] = 1;
    return picture;
  }
};

// A document over a memory profile, recording its messages and drawing text
// with the stripes: what the command line does to a picture, done in-process.
struct CommandLineDocument {
  CommandLineDocument();
  MemoryProfile profile;
  RecordingUserMessages messages;
  StripeTextRasterizer text;
  std::unique_ptr<CQuillonCaptureDoc> doc;
};

// A written file's bytes, with a PNG's tIME chunk blanked: it holds the second
// the file was written, the one part two runs may differ in.
std::vector<uint8_t> OutputBytes(const std::string& path);

// Runs the command line in-process over a temporary folder, a memory profile
// and captured output streams.
class CliFixture {
 public:
  CliFixture();
  ~CliFixture();
  CliFixture(const CliFixture&) = delete;
  CliFixture& operator=(const CliFixture&) = delete;

  // Runs "quillon ARGS…"; out() and err() hold what it printed.
  int Run(std::vector<std::string> args);
  const std::string& out() const { return m_out; }
  const std::string& err() const { return m_err; }

  std::string File(const std::string& name) const { return m_dir.File(name); }
  // Writes a picture as a 24-bit BMP file in the folder; returns its path.
  std::string WritePicture(const std::string& name, const RgbBuffer& picture) const;

  MemoryProfile profile;
  int profileWrites = 0;
  CommandLineServices services;

 private:
  TempDir m_dir;
  std::FILE* m_outFile = nullptr;
  std::FILE* m_errFile = nullptr;
  std::string m_out;
  std::string m_err;
};

}  // namespace quillon::test
