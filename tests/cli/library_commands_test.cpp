// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/cli_texts.h"
#include "cli_fixture.h"
#include "library/ansi_names.h"
#include "library/filters_library.h"
#include "library/presets_library.h"

namespace quillon {
namespace {

using test::CliFixture;

// Runs the command line inside the test process and checks its exit status, its captured output
// and the files it leaves, for preset and filter libraries, help and usage errors, and picture
// conversion. A test makes its own CliFixture, calls Run with the arguments, then reads out() and
// err(), which hold the text of the latest run. What a command wrote is read back through the
// library loader or as raw bytes. The expected status is 0 for success, 1 when a file or an entry
// fails, and 2 when an argument is refused.
TEST(PresetsCommand, AddsListsShowsAndDeletes) {
  CliFixture cli;
  const std::string file = cli.File("my.lib");
  // The preset takes its values from the saved profile first and from --set on top: Value 61 comes
  // from here, Shadow 1 from the argument.
  cli.profile.WriteProfileInt("Sharpen", "Value", 61);
  ASSERT_EQ(cli.Run({"presets", "add", "新增预设", "--set", "Settings/Shadow=1", "--file", file}), 0)
      << cli.err();
  ASSERT_EQ(cli.Run({"presets", "--file", file, "add", "second"}), 0) << cli.err();
  // The --set value belongs in the library file, so adding presets must not store it in the
  // profile as well.
  EXPECT_EQ(cli.profileWrites, 0);

  PresetsLibraryLoad load = LoadPresetsLibrary(file);
  ASSERT_EQ(load.presets.size(), 2u);
  // Names are held in GBK, two bytes for each of these four characters, although the command line
  // takes and prints them as UTF-8.
  EXPECT_EQ(load.presets[0].name, "\xD0\xC2\xD4\xF6\xD4\xA4\xC9\xE8");
  EXPECT_EQ(load.presets[0].Shadow, 1);
  EXPECT_EQ(load.presets[0].Value, 61);
  // The second add had no --set, so a 1 here would mean that the first run's assignment had leaked
  // into it.
  EXPECT_EQ(load.presets[1].Shadow, 0);

  ASSERT_EQ(cli.Run({"presets", "list", "--file", file}), 0);
  EXPECT_EQ(cli.out(), "新增预设\nsecond\n");
  ASSERT_EQ(cli.Run({"presets", "show", "新增预设", "--file", file}), 0);
  EXPECT_NE(cli.out().find("Settings/Shadow=1\n"), std::string::npos);
  EXPECT_NE(cli.out().find("Sharpen/Value=61\n"), std::string::npos);
  EXPECT_NE(cli.out().find("Settings/DGamma=1.8\n"), std::string::npos);
  EXPECT_EQ(cli.out().find("Settings/JPG"), std::string::npos);

  EXPECT_EQ(cli.Run({"presets", "delete", "nothing", "--file", file}), 1);
  ASSERT_EQ(cli.Run({"presets", "delete", "新增预设", "--file", file}), 0);
  ASSERT_EQ(cli.Run({"presets", "delete", "second", "--file", file}), 0);
  // Deleting the last preset leaves a valid empty library of eight bytes; the file itself is not
  // removed.
  EXPECT_EQ(test::ReadBytes(file), (std::vector<uint8_t>{0xF4, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(PresetsCommand, RefusesANameTheLibraryCannotHold) {
  CliFixture cli;
  const std::string file = cli.File("my.lib");
  ASSERT_EQ(cli.Run({"presets", "add", "kept", "--file", file}), 0) << cli.err();
  const std::vector<uint8_t> before = test::ReadBytes(file);
  EXPECT_EQ(cli.Run({"presets", "add", "a\U0001F600b", "--file", file}), 2);
  EXPECT_EQ(cli.err(), "quillon: a\U0001F600b: 预设名称无法保存: 含有无法用 GBK 表示的字符\n");
  // The name is refused before anything is saved, so the preset already there keeps its exact
  // bytes.
  EXPECT_EQ(test::ReadBytes(file), before);
}

TEST(PresetsCommand, UsesTheProgramLibraryWithoutFile) {
  CliFixture cli;
  ASSERT_EQ(cli.Run({"presets", "add", "p"}), 0) << cli.err();
  // Without --file the add goes to presetsSavePath, and the list that follows has to find it
  // there.
  EXPECT_EQ(LoadPresetsLibrary(cli.services.presetsSavePath).presets.size(), 1u);
  ASSERT_EQ(cli.Run({"presets", "list"}), 0);
  EXPECT_EQ(cli.out(), "p\n");
}

TEST(PresetsCommand, LeavesADamagedLibraryUnchanged) {
  CliFixture cli;
  const std::string file = cli.File("damaged.lib");
  std::vector<SettingsPreset> presets(2);
  presets[0].name = "kept";
  std::vector<uint8_t> bytes = PresetsLibraryBytes(presets);
  // Cutting five bytes off the end damages the second preset and leaves the first one whole, so
  // there is something left to list.
  bytes.resize(bytes.size() - 5);
  test::WriteBytes(file, bytes);

  EXPECT_EQ(cli.Run({"presets", "add", "new", "--file", file}), 1);
  EXPECT_EQ(cli.Run({"presets", "delete", "kept", "--file", file}), 1);
  // Saving after a partial read would drop the preset that could not be read, so both commands
  // must stop without writing.
  EXPECT_EQ(test::ReadBytes(file), bytes);
  EXPECT_NE(cli.err().find(file), std::string::npos);
  // Listing still shows what could be read, and says the file is damaged.
  EXPECT_EQ(cli.Run({"presets", "list", "--file", file}), 1);
  EXPECT_EQ(cli.out(), "kept\n");
}

TEST(PresetsCommand, RefusesFoldersPipesAndDevicesAtOnceAndLeavesThem) {
  CliFixture cli;
  const std::string fifo = cli.File("fifo.lib");
  // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the test.
  // In the same way /dev/zero has no end to read up to.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = cli.File("folder.lib");
  std::filesystem::create_directory(folder);
  const std::pair<std::string, const char*> cases[] = {{fifo, "not a regular file"},
                                                       {"/dev/zero", "not a regular file"},
                                                       {folder, "Is a directory"}};
  for (const auto& [file, reason] : cases) {
    EXPECT_EQ(cli.Run({"presets", "list", "--file", file}), 1) << file;
    EXPECT_NE(cli.err().find(reason), std::string::npos) << cli.err();
    EXPECT_EQ(cli.Run({"presets", "add", "x", "--file", file}), 1) << file;
    EXPECT_NE(cli.err().find(reason), std::string::npos) << cli.err();
    // Only why the file was not read: no word of a preset it could not hold.
    EXPECT_EQ(cli.Run({"filters", "show", "x", "--file", file}), 1) << file;
    EXPECT_NE(cli.err().find(reason), std::string::npos) << cli.err();
    EXPECT_EQ(cli.err().find(cli_texts::kNoSuchPreset), std::string::npos) << cli.err();
  }
  // A save that replaced its target would have left a regular file here.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(FiltersCommand, ListsAndShowsTheTenValues) {
  CliFixture cli;
  FilterPreset warm;
  warm.name = "warm";
  warm.Gamma = 1;
  warm.DGamma = 0.555;
  warm.IContrast = -20;
  std::vector<FilterPreset> presets = {warm};
  // A true result stands for an error, so false means that the library was written.
  ASSERT_FALSE(SaveFiltersLibrary(cli.services.filtersReadPath, presets));
  ASSERT_EQ(cli.Run({"filters", "list"}), 0);
  EXPECT_EQ(cli.out(), "warm\n");
  ASSERT_EQ(cli.Run({"filters", "show", "warm"}), 0);
  EXPECT_NE(cli.out().find("Settings/DGamma=0.555\n"), std::string::npos);
  EXPECT_NE(cli.out().find("Settings/IContrast=-20\n"), std::string::npos);
  EXPECT_EQ(cli.out().find("Settings/PhotoFilter"), std::string::npos);
  EXPECT_EQ(cli.Run({"filters", "show", "cold", "--file", cli.File("none.lib")}), 1);
}

TEST(CommandLine, HelpVersionAndUsageErrors) {
  CliFixture cli;
  EXPECT_EQ(cli.Run({"--help"}), 0);
  EXPECT_NE(cli.out().find("process"), std::string::npos);
  EXPECT_EQ(cli.Run({"--version"}), 0);
  EXPECT_NE(cli.out().find(QUILLON_VERSION), std::string::npos);
  // Help must win over the check for missing arguments: these subcommands succeed here with --help
  // alone, while three of them fail below without it.
  for (const char* sub : {"process", "convert", "presets", "filters"}) {
    EXPECT_EQ(cli.Run({sub, "--help"}), 0) << sub;
    EXPECT_NE(cli.out().find("Usage"), std::string::npos) << sub;
  }
  EXPECT_EQ(cli.Run({"process"}), 2);
  EXPECT_EQ(cli.Run({"convert", "only-one"}), 2);
  EXPECT_EQ(cli.Run({"presets"}), 2);
}

TEST(ConvertCommand, WritesEveryExportChoice) {
  CliFixture cli;
  // A width of 13 gives 39 bytes a row in a 24-bit BMP, which pads them to 40, so the row padding
  // is exercised too.
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(13, 11, 5));
  for (const char* format : {"jpg", "png", "png8", "bmp", "bmp8", "bmp4", "gif"}) {
    const std::string out = cli.File(std::string("out.") + format);
    EXPECT_EQ(cli.Run({"convert", input, out, "--format", format, "--quality", "90"}), 0)
        << format << cli.err();
    EXPECT_FALSE(test::ReadBytes(out).empty()) << format;
  }
  // Without --format the output's extension decides; a lossless round trip keeps the pixels.
  ASSERT_EQ(cli.Run({"convert", input, cli.File("back.PNG")}), 0) << cli.err();
  ASSERT_EQ(cli.Run({"convert", cli.File("back.PNG"), cli.File("back.bmp")}), 0) << cli.err();
  EXPECT_EQ(test::ReadBytes(cli.File("back.bmp")), test::ReadBytes(input));
  EXPECT_EQ(cli.Run({"convert", cli.File("missing.bmp"), cli.File("x.png")}), 1);
  EXPECT_NE(cli.err().find("missing.bmp"), std::string::npos);
}

}  // namespace
}  // namespace quillon
