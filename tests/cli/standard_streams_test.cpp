// SPDX-License-Identifier: MIT
// "-" as a picture on the command line: standard input and standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli_fixture.h"
#include "codecs/file_handle.h"
#include "codecs/png_codec.h"

namespace quillon {
namespace {

using test::CliFixture;

// Gives the command line `bytes` as its standard input.
class StandardInput {
 public:
  // Puts the bytes in a temporary file and lends that file to the fixture. The object has to
  // outlive each Run that reads standard input, since its handle owns the stream.
  StandardInput(CliFixture& cli, const std::vector<uint8_t>& bytes) : m_file(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), m_file.get());
    // After writing, the position is at the end of the file, where a reader would find nothing.
    std::rewind(m_file.get());
    cli.services.in = m_file.get();
  }

 private:
  FileHandle m_file;
};

// Goes by the string's length, so zero bytes inside a picture are kept.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(StandardStreams, ConvertWritesToStandardOutputAndReadsStandardInput) {
  CliFixture cli;
  const RgbBuffer picture = test::RandomPicture(17, 9, 3);
  const std::string input = cli.WritePicture("in.bmp", picture);

  // To standard output: PNG without --format, the format asked for with it.
  ASSERT_EQ(cli.Run({"convert", input, "-"}), 0) << cli.err();
  test::WriteBytes(cli.File("piped.png"), Bytes(cli.out()));
  // PNG data is compared by its decoded pixels, because the same picture can be compressed to
  // different bytes.
  EXPECT_EQ(test::PixelsOf(PngFileToRgb(cli.File("piped.png"))), test::PixelsOf(picture));
  ASSERT_EQ(cli.Run({"convert", input, "-", "--format", "bmp"}), 0) << cli.err();
  EXPECT_EQ(Bytes(cli.out()), test::ReadBytes(input));

  // From standard input, a PNG to a BMP file.
  StandardInput standardInput(cli, test::ReadBytes(cli.File("piped.png")));
  // Standard input has no extension, so the reader must tell the PNG from its content.
  ASSERT_EQ(cli.Run({"convert", "-", cli.File("back.bmp")}), 0) << cli.err();
  EXPECT_EQ(test::ReadBytes(cli.File("back.bmp")), test::ReadBytes(input));
}

TEST(StandardStreams, ProcessRunsThePipelineFromStandardInputToStandardOutput) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(20, 14, 8));
  const std::vector<std::string> sets = {"--set", "Settings/Shadow=1", "--caption", "ab"};
  std::vector<std::string> toFile = {"process", input, "-o", cli.File("file.png")};
  toFile.insert(toFile.end(), sets.begin(), sets.end());
  ASSERT_EQ(cli.Run(toFile), 0) << cli.err();

  StandardInput standardInput(cli, test::ReadBytes(input));
  std::vector<std::string> piped = {"process", "-", "-o", "-"};
  piped.insert(piped.end(), sets.begin(), sets.end());
  // With no --format, a dash as output gives PNG, the same format as the file it is compared with.
  ASSERT_EQ(cli.Run(piped), 0) << cli.err();
  test::WriteBytes(cli.File("piped.png"), Bytes(cli.out()));
  EXPECT_EQ(test::OutputBytes(cli.File("piped.png")), test::OutputBytes(cli.File("file.png")));
}

TEST(StandardStreams, BadUseIsOneErrorLineAndNothingOnStandardOutput) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(4, 4, 1));
  struct Case {
    std::vector<std::string> args;
    bool pictureIn;  // standard input holds a picture, else text
    int status;
    const char* says;
  };
  // Status 1 is for input that cannot be decoded or output that cannot be written, and 2 for wrong
  // arguments. The last row shows that -o does not create a missing folder.
  const Case cases[] = {
      {{"convert", "-", cli.File("x.png")}, false, 1, "quillon: -: 图像载入错误"},
      {{"convert", input, "-", "--format", "tiff"}, true, 2, "unknown format"},
      {{"process", "-", "-", "-o", cli.File("x.png")}, true, 2, "read only once"},
      {{"process", "-"}, true, 2, "needs -o"},
      {{"process", "-", "-o", cli.File("missing/x.png")}, true, 1, "missing/x.png"},
  };
  for (const Case& c : cases) {
    // A new stream for each row starts at its first byte, whatever the previous command had read.
    StandardInput standardInput(cli, c.pictureIn ? test::ReadBytes(input) : Bytes("not a picture"));
    EXPECT_EQ(cli.Run(c.args), c.status) << c.args[1];
    // A program reading from the pipe must not receive part of a picture or an error text as
    // picture data.
    EXPECT_EQ(cli.out(), "") << c.args[1];
    EXPECT_NE(cli.err().find(c.says), std::string::npos) << cli.err();
    EXPECT_EQ(std::count(cli.err().begin(), cli.err().end(), '\n'), 1) << cli.err();
  }
  // Checked once after the loop, this covers each row that names x.png.
  EXPECT_FALSE(std::filesystem::exists(cli.File("x.png")));
}

}  // namespace
}  // namespace quillon
