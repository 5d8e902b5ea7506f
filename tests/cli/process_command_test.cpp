// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "cli/setting_assignments.h"
#include "cli_fixture.h"
#include "document/capture_doc.h"
#include "exchange/export_image.h"
#include "exchange/image_reader.h"
#include "library/ansi_names.h"
#include "library/presets_library.h"
#include "platform/recording_user_messages.h"

namespace quillon {
namespace {

using test::CliFixture;

// What the window does for the same picture and settings: the document's
// pipeline, then the export.
std::vector<uint8_t> InProcess(const std::string& input, const std::vector<std::string>& sets,
                               int choice, const std::string& caption, const std::string& out) {
  test::CommandLineDocument in;
  CQuillonCaptureDoc& doc = *in.doc;
  RecordingUserMessages& messages = in.messages;
  // Settings, source and caption have to be in place before ApplyEffects, which builds m_pImage
  // from them. The size is read after that call because effects such as resizing change it.
  EXPECT_FALSE(ApplySettingAssignments(doc, sets));
  doc.ReplaceSource(ReadImageFile(input).picture);
  if (!caption.empty()) {
    // The text alone does not switch the caption on, so the flag is set with it. An empty caption
    // leaves both as the settings have them.
    doc.m_strCaption = caption;
    doc.m_bCaption = 1;
  }
  doc.ApplyEffects(nullptr);
  // EXPECT is used because ASSERT can only stand in a function that returns void. Passing doc.JPG
  // lets an assignment such as Settings/JPG=55 reach the encoder.
  EXPECT_EQ(ExportPicture(out, choice, doc.m_pImage.get(), doc.m_nWidth, doc.m_nHeight, doc.JPG,
                          messages),
            ExportOutcome::kWritten);
  return test::OutputBytes(out);
}

TEST(ProcessCommand, WritesTheSameBytesAsTheDocumentPipelineAndExport) {
  // The format is the command line's word and the choice is the export constant for the same
  // format. The two must agree in each row, or the comparison is between different encodings.
  struct Case {
    const char* format;
    int choice;
    std::vector<std::string> sets;
    std::string caption;
  };
  const Case cases[] = {
      {"png", kExportPng24,
       {"Settings/Resize=1", "Resize/Percent=50", "Settings/Sharpen=1", "Settings/Shadow=1"}, ""},
      {"bmp8", kExportBmp8,
       {"Settings/Feather=1", "Settings/PhotoFilter=1", "Settings/Gamma=1", "Settings/DGamma=0.7",
        "Settings/BackColor=0x00FF8000"},
       ""},
      {"jpg", kExportJpeg, {"Settings/Border=1", "Settings/Butonize=1", "Settings/JPG=55"}, "hi"},
      {"gif", kExportGif, {"Resize/Type=3", "Settings/Resize=1", "Resize/Width=40"}, "two"},
  };
  for (const Case& c : cases) {
    // A new fixture for each row keeps the files and settings of one case out of the next.
    CliFixture cli;
    const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(53, 37, 7));
    // The output name ends in .out, which names no picture format, so --format alone decides the
    // encoding.
    std::vector<std::string> args = {"process", input, "-o", cli.File("cli.out"), "--format",
                                     c.format};
    // Each assignment gets its own --set, in the order of the row: four assignments add eight
    // arguments.
    for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
    if (!c.caption.empty()) args.insert(args.end(), {"--caption", c.caption});
    ASSERT_EQ(cli.Run(args), 0) << c.format << cli.err();
    EXPECT_EQ(test::OutputBytes(cli.File("cli.out")),
              InProcess(input, c.sets, c.choice, c.caption, cli.File("doc.out")))
        << c.format;
    EXPECT_EQ(cli.profileWrites, 0);
  }
}

TEST(ProcessCommand, StampsAccentsByNameAsTheDocumentDoes) {
  CliFixture cli;
  // The first folder does not exist, so the accents are found only if the search goes on to the
  // second.
  cli.services.accentFolders = {cli.File("none"), QUILLON_ACCENTS_DIR};
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(90, 70, 11));
  ASSERT_EQ(cli.Run({"process", input, "-o", cli.File("a.bmp"), "--accent", "01-箭头@30,20",
                     "--accent", "03-红圈@80,65"}),
            0)
      << cli.err();

  MemoryProfile profile;
  RecordingUserMessages messages;
  DocumentServices ds;
  // The document works through these pointers, so the profile and the messages are declared before
  // it and are destroyed after it.
  ds.profile = &profile;
  ds.messages = &messages;
  CQuillonCaptureDoc doc(ds);
  doc.ReplaceSource(ReadImageFile(input).picture);
  doc.AddAccent(30, 20, std::string(QUILLON_ACCENTS_DIR) + "/01-箭头.bmp");
  // The point (80,65) is 10 pixels from the right edge and 5 from the bottom of the 90 x 70
  // picture, so a mark reaching further than that must be cut in the same way on both paths.
  doc.AddAccent(80, 65, std::string(QUILLON_ACCENTS_DIR) + "/03-红圈.bmp");
  doc.ApplyEffects(nullptr);
  ASSERT_EQ(ExportPicture(cli.File("d.bmp"), kExportBmp24, doc.m_pImage.get(), doc.m_nWidth,
                          doc.m_nHeight, doc.JPG, messages),
            ExportOutcome::kWritten);
  EXPECT_EQ(test::ReadBytes(cli.File("a.bmp")), test::ReadBytes(cli.File("d.bmp")));
  // Equal results would also come from two runs that stamped nothing, so the output must differ
  // from the input as well.
  EXPECT_NE(test::ReadBytes(cli.File("a.bmp")), test::ReadBytes(input));

  // An accent name found in none of the folders, and a position without its second number, both
  // count as wrong arguments and give 2.
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("x.bmp"), "--accent", "99-none@1,1"}), 2);
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("x.bmp"), "--accent", "01-箭头@1"}), 2);
}

TEST(ProcessCommand, OutputIsTheSameForAnyNumberOfJobs) {
  CliFixture cli;
  std::vector<std::string> inputs;
  // The sizes run from 31 x 17 to 43 x 23, with a different seed for each, so a result stored
  // under another input's name shows up as a difference.
  for (int i = 0; i < 7; ++i)
    inputs.push_back(cli.WritePicture("p" + std::to_string(i) + ".bmp",
                                      test::RandomPicture(31 + 2 * i, 17 + i, 100 + i)));
  auto run = [&](const std::string& jobs, const std::string& dir) {
    // The test does not create the output folder; the command has to do that.
    std::vector<std::string> args = {"process", "--outdir", cli.File(dir), "-j", jobs,
                                     "--set", "Settings/Shadow=1", "--set", "Settings/Sharpen=1"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    EXPECT_EQ(cli.Run(args), 0) << cli.err();
  };
  run("1", "one");
  run("5", "five");
  for (int i = 0; i < 7; ++i) {
    // With --outdir and no --format, the output keeps the input's base name and becomes a PNG:
    // p0.bmp gives one/p0.png.
    const std::string name = "p" + std::to_string(i) + ".png";
    const auto one = test::OutputBytes(cli.File("one/" + name));
    // Two empty results would compare equal, so the first one is checked for content.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, test::OutputBytes(cli.File("five/" + name))) << name;
  }
}

TEST(ProcessCommand, PipesAsInputsOrAccentsAndHugeJobCountsAreHarmless) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(9, 7, 3));
  const std::string fifo = cli.File("fifo.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Neither blocks: a pipe is no picture file.
  EXPECT_EQ(cli.Run({"process", fifo, "-o", cli.File("a.png")}), 1);
  EXPECT_NE(cli.err().find("not a regular file"), std::string::npos) << cli.err();
  EXPECT_EQ(cli.Run({"convert", fifo, cli.File("b.png")}), 1);
  ASSERT_EQ(mkfifo(cli.File("fifo.bmm").c_str(), 0600), 0);
  // The accent is given here as a path to something that exists but is not a picture file. That
  // fails with 1, unlike an unknown accent name, which is refused with 2.
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("c.png"), "--accent", fifo + "@1,1"}), 1);
  // Accents far outside the picture, at the int limits, stamp nothing.
  cli.services.accentFolders = {QUILLON_ACCENTS_DIR};
  EXPECT_EQ(
      cli.Run({"process", input, "-o", cli.File("d.bmp"), "--accent",
               "01-箭头@2147483647,-2147483648", "--accent", "01-箭头@-2147483648,2147483647"}),
      0)
      << cli.err();
  // Equality with the input also shows that a run with no settings changes no pixel.
  EXPECT_EQ(test::ReadBytes(cli.File("d.bmp")), test::ReadBytes(input));

  // A job count far above the single input is within the allowed range and must neither be refused
  // nor make the run fail.
  EXPECT_EQ(cli.Run({"process", "--outdir", cli.File("many"), "-j", "100000", input}), 0)
      << cli.err();
  EXPECT_TRUE(std::filesystem::exists(cli.File("many/in.png")));
}

TEST(ProcessCommand, SetAcceptsEverySettingOfTheTable) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::SolidPicture(9, 9, 1, 2, 3));
  CaptureSettings defaults;
  ApplyDefaultSettings(defaults, "/prog");
  std::vector<std::string> args = {"process", input, "-o", cli.File("out.png")};
  // Walking the table itself means that a setting added to it is covered here without a change to
  // the test.
  for (const SettingDef& d : SettingsTable()) {
    // Strings and font names keep their default text, because 0 or a colour would not be a
    // meaningful value for them.
    std::string value = SettingToText(defaults, d);
    // Every setting off its default where a number allows, so each one is parsed.
    if (d.kind != SettingKind::kString && d.kind != SettingKind::kFontName)
      value = d.kind == SettingKind::kColour ? "0x123456" : "0";
    args.insert(args.end(), {"--set", d.Key() + "=" + value});
    // Starting from a new copy of the defaults checks this assignment alone, while args collects
    // them all for the one run at the end.
    CaptureSettings one = defaults;
    EXPECT_FALSE(ApplySettingAssignments(one, {d.Key() + "=" + value})) << d.Key();
    // Written back as text, the value must equal what was given, so a colour has to keep the 0x
    // form with six digits.
    EXPECT_EQ(SettingToText(one, d), value) << d.Key();
  }
  EXPECT_EQ(cli.Run(args), 0) << cli.err();
}

TEST(ProcessCommand, BadSettingsAreUsageErrorsNamingTheKey) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::SolidPicture(4, 4, 9, 9, 9));
  // The rows cover an unknown key, a value that is no number, a number below the allowed range and
  // an argument without an equals sign. The second field is the key that the message has to name.
  const struct {
    const char* set;
    const char* named;
  } cases[] = {
      {"Settings/Shadoww=1", "Settings/Shadoww"},
      {"Settings/Shadow=yes", "Settings/Shadow"},
      {"Settings/DGamma=-1", "Settings/DGamma"},
      {"Settings/Shadow", "Settings/Shadow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("o.png"), "--set", c.set}), 2) << c.set;
    EXPECT_NE(cli.err().find(c.named), std::string::npos) << cli.err();
    // Settings are checked before any output is written. The rows share one output name, so a file
    // left by one row would also fail the rows after it.
    EXPECT_FALSE(std::filesystem::exists(cli.File("o.png")));
  }
}

TEST(CommandLine, BadUsageIsOneShortLineThenWhereToLookWithStatusTwo) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::SolidPicture(4, 4, 9, 9, 9));
  const std::string out = cli.File("o.jpg");
  // The value 1s must be refused as a whole, not read as 1. The twenty nines do not fit in 64
  // bits, yet they must be reported as out of range and not as something other than an integer.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"nosuch", "--help"}, "nosuch: 没有这个子命令 (可用的子命令: convert, process"},
      {{"nosuch"}, "nosuch: 没有这个子命令"},
      {{"process", input, "-o", out, "-j", "1s"}, "--jobs: 1s 不是整数"},
      {{"process", input, "-o", out, "-j", "0"}, "--jobs: 0 不在允许的范围内: 1 到 2147483647"},
      {{"convert", input, out, "--quality", "200"}, "--quality: 200 不在允许的范围内: 0 到 100"},
      {{"convert", input, out, "--quality", "99999999999999999999"},
       "--quality: 99999999999999999999 不在允许的范围内: 0 到 100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli.Run(c.args), 2) << c.says;
    EXPECT_NE(cli.err().find("quillon: " + c.says), std::string::npos) << cli.err();
    // Two line ends allow for the message and the hint on where to look. The limit of 200 below
    // counts bytes, and a Chinese character takes three of them in UTF-8.
    EXPECT_LE(std::count(cli.err().begin(), cli.err().end(), '\n'), 2) << cli.err();
    EXPECT_LT(cli.err().size(), 200u) << cli.err();
    EXPECT_EQ(cli.out(), "") << cli.out();
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(ProcessCommand, AFailedInputDoesNotStopTheOthers) {
  CliFixture cli;
  const std::string good = cli.WritePicture("good.bmp", test::SolidPicture(5, 5, 1, 1, 1));
  // The BMP signature is right but the file ends after five bytes, short of the 14-byte file
  // header, so it fails while being decoded.
  test::WriteBytes(cli.File("bad.bmp"), {'B', 'M', 1, 2, 3});
  // The good picture comes last, so it is reached only if the two failures before it do not end
  // the run. The status is still 1 because some input failed.
  EXPECT_EQ(cli.Run({"process", cli.File("missing.png"), cli.File("bad.bmp"), good, "--outdir",
                     cli.File("out")}),
            1);
  EXPECT_TRUE(std::filesystem::exists(cli.File("out/good.png")));
  EXPECT_FALSE(std::filesystem::exists(cli.File("out/bad.png")));
  EXPECT_NE(cli.err().find("missing.png: "), std::string::npos);
  EXPECT_NE(cli.err().find("bad.bmp: "), std::string::npos);
}

TEST(ProcessCommand, RefusesOutputsThatCollideOrReplaceAnInput) {
  CliFixture cli;
  const std::string a = cli.WritePicture("a.bmp", test::SolidPicture(3, 3, 0, 0, 0));
  const std::string b = cli.WritePicture("b.bmp", test::SolidPicture(3, 3, 0, 0, 0));
  std::filesystem::create_directory(cli.File("sub"));
  const std::string a2 = cli.WritePicture("sub/a.bmp", test::SolidPicture(3, 3, 0, 0, 0));
  const std::vector<uint8_t> before = test::ReadBytes(a);
  // Both inputs have the base name a, so both would be written to out/a.png.
  EXPECT_EQ(cli.Run({"process", a, a2, "--outdir", cli.File("out")}), 2);
  // The output folder is the input's own and the format is BMP, so the result would replace a.bmp
  // itself.
  EXPECT_EQ(cli.Run({"process", a, "--outdir", cli.File(""), "--format", "bmp"}), 2);
  EXPECT_EQ(test::ReadBytes(a), before);
  // One -o name cannot take the results of two inputs.
  EXPECT_EQ(cli.Run({"process", a, b, "-o", cli.File("x.png")}), 2);
  EXPECT_EQ(cli.Run({"process", a, "-o", cli.File("x.tif")}), 2);
  // An unknown --format is refused even though the output's extension would have given a usable
  // one.
  EXPECT_EQ(cli.Run({"process", a, "--format", "tiff", "-o", cli.File("x.png")}), 2);
}

TEST(ProcessCommand, AppliesPresetsThenEachSet) {
  CliFixture cli;
  const std::string input = cli.WritePicture("in.bmp", test::RandomPicture(20, 15, 3));
  CaptureSettings settings;
  ApplyDefaultSettings(settings, "/prog");
  settings.Shadow = 1;
  settings.Sharpen = 1;
  settings.Value = 80;
  std::vector<SettingsPreset> presets = {
      PresetFromSettings(settings, Utf8ToAnsiName("阴影").value())};
  // The library is written straight to the path the command reads from, with the preset's name
  // already converted to the library's encoding.
  ASSERT_FALSE(SavePresetsLibrary(cli.services.presetsReadPath, presets));
  // The saved profile says no shadow; the preset turns it on; --set changes the amount.
  cli.profile.WriteProfileInt("Settings", "Shadow", 0);
  // Shadow goes from 0 in the profile to 1 in the preset, and Value from 80 in the preset to 30 by
  // --set. Applying --set before the preset would leave 80.
  ASSERT_EQ(cli.Run({"process", input, "-o", cli.File("p.png"), "--preset", "阴影", "--set",
                     "Sharpen/Value=30"}),
            0)
      << cli.err();
  ASSERT_EQ(cli.Run({"process", input, "-o", cli.File("s.png"), "--set", "Settings/Shadow=1",
                     "--set", "Settings/Sharpen=1", "--set", "Sharpen/Value=30"}),
            0);
  // The second run reaches Shadow 1, Sharpen 1 and Value 30 without a preset, so equal output
  // shows that the three sources were merged in the right order.
  EXPECT_EQ(test::OutputBytes(cli.File("p.png")), test::OutputBytes(cli.File("s.png")));
  EXPECT_EQ(cli.Run({"process", input, "-o", cli.File("n.png"), "--preset", "无"}), 2);
}

}  // namespace
}  // namespace quillon
