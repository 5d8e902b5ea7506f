// SPDX-License-Identifier: MIT
#include "cli/process_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <random>
#include <stdexcept>

#include "annotations/annotation_geometry.h"
#include "cli/annotation_syntax.h"
#include "cli/cli_messages.h"
#include "cli/cli_texts.h"
#include "cli/library_listing.h"
#include "cli/parallel_batch.h"
#include "cli/setting_assignments.h"
#include "cli/text_command.h"
#include "cli/text_redaction.h"
#include "document/capture_doc.h"
#include "exchange/exchange_texts.h"
#include "exchange/export_image.h"
#include "exchange/image_reader.h"
#include "exchange/output_format.h"
#include "exchange/picture_streams.h"
#include "library/filters_library.h"
#include "library/presets_library.h"
#include "platform/memory_profile.h"
#include "platform/option_number.h"
#include "platform/text_rasterizer.h"
#include "text/text_reader.h"

namespace quillon {

namespace {

namespace fs = std::filesystem;

// Runs a batch of pictures through the capture document and exports each result. RunProcess first
// has MakePlan resolve the settings, format, accents, annotations and output paths, so a bad
// command line ends before any picture is read. It then prepares the output folder, the text
// rasterizer and the text reader, and lets RunParallel call ProcessOne for each input. The workers
// share the plan as const and each builds a document of its own. Captions pass through one locked
// rasterizer, and results are collected by input index.
struct AccentOption {
  std::string path;
  int x = 0;
  int y = 0;
};

// Everything every input shares, resolved once before any work starts.
struct ProcessPlan {
  CaptureSettings settings;
  int choice = 0;
  std::vector<AccentOption> accents;
  std::vector<Annotation> annotations;  // in finished-picture pixels
  bool needsText = false;               // a caption, a text or a step
  std::vector<std::string> outputs;     // one per input
  // Null when no redaction was asked for; ProcessOne then skips reading the text.
  std::unique_ptr<SensitiveFinder> redaction;  // text to find and hide, if any
};

// Several workers may draw captions; the rasterizer is used by one at a time.
class SerializedTextRasterizer : public TextRasterizer {
 public:
  explicit SerializedTextRasterizer(std::unique_ptr<TextRasterizer> inner)
      : m_inner(std::move(inner)) {}
  TextPicture RenderText(const std::string& text, const TextFont& font, int width,
                         TextAlign align) override {
    std::lock_guard lock(m_mutex);
    return m_inner->RenderText(text, font, width, align);
  }

 private:
  std::unique_ptr<TextRasterizer> m_inner;
  std::mutex m_mutex;
};

// "processed k of N" on a terminal, rewritten in place.
class ProgressCount {
 public:
  // The count is shown only for more than one input and when err is a terminal, so a redirected
  // log gets no control characters.
  ProgressCount(std::FILE* err, size_t total)
      : m_err(err), m_total(total), m_shown(total > 1 && isatty(fileno(err))) {}
  ~ProgressCount() {
    // Returns to the start of the line and erases it, so the count does not stay on the terminal.
    if (m_shown) std::fputs("\r\033[K", m_err);
  }
  ProgressCount(const ProgressCount&) = delete;
  ProgressCount& operator=(const ProgressCount&) = delete;
  void Step() {
    if (!m_shown) return;
    std::lock_guard lock(m_mutex);
    // The increment and the print share one lock, so the numbers appear in rising order even when
    // several workers finish together.
    std::fprintf(m_err, cli_texts::kProgressFormat, ++m_done, m_total);
    std::fflush(m_err);
  }

 private:
  std::FILE* m_err;
  size_t m_total;
  bool m_shown;
  size_t m_done = 0;
  std::mutex m_mutex;
};

// Splits NAME@X,Y at the last @ and the first comma after it. For "arrow@10,20" the @ is at 5 and
// the comma at 8, so X is the 2 characters from 6 and Y is everything from 9. A name may therefore
// hold an @ or a comma itself: "a@b@1,2" names "a@b". Returns the error line, or nothing when out
// is filled.
std::optional<std::string> ParseAccent(const std::string& text,
                                       const CommandLineServices& services, AccentOption& out) {
  const size_t at = text.rfind('@');
  const size_t comma = text.find(',', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || at == 0 || comma == std::string::npos)
    return text + ": " + cli_texts::kAccentSyntax;
  auto number = [](std::string_view s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "10px" is refused, as are an empty number and one too
    // large for int. A minus sign is accepted.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
  };
  const std::string_view view(text);
  if (!number(view.substr(at + 1, comma - at - 1), out.x) || !number(view.substr(comma + 1), out.y))
    return text + ": " + cli_texts::kAccentSyntax;

  // The accent is its preview picture's path; its mask and colour picture are
  // named after it. A name with a folder is a path, otherwise it is looked up.
  std::string name = text.substr(0, at);
  // "star" and "star.bmp" mean the same accent. The four-character ending is also what lets the
  // loop below swap the last three letters.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bmp") != 0) name += ".bmp";
  std::vector<std::string> candidates;
  if (name.find('/') != std::string::npos) {
    candidates.push_back(name);
  } else {
    for (const std::string& folder : services.accentFolders) candidates.push_back(folder + "/" + name);
  }
  for (const std::string& path : candidates) {
    std::error_code ec;
    // The test is for the mask beside the preview, "star.bmm" for "star.bmp", but the preview's
    // path is what is kept. The first folder that has the mask wins, so the order of accentFolders
    // matters. The error_code form keeps an unreadable folder from throwing.
    if (fs::exists(path.substr(0, path.size() - 3) + "bmm", ec)) {
      out.path = path;
      return std::nullopt;
    }
  }
  return text.substr(0, at) + ": " + cli_texts::kNoSuchAccent;
}

// Where each input is written; two inputs never share an output, and no
// output replaces an input.
std::optional<std::string> PlanOutputs(const ProcessOptions& o, int choice,
                                       std::vector<std::string>& outputs) {
  // Maps each resolved output path to the index of the input that claimed it.
  std::map<fs::path, size_t> seen;
  std::vector<fs::path> inputs;
  std::error_code ec;
  for (const std::string& input : o.inputs)
    if (!IsStandardStream(input)) inputs.push_back(fs::weakly_canonical(input, ec));
  for (size_t i = 0; i < o.inputs.size(); ++i) {
    std::string out = o.output;
    if (out.empty()) {
      // Standard input has no name to name its output after.
      if (IsStandardStream(o.inputs[i])) return std::string(cli_texts::kStandardInputNeedsOutput);
      const fs::path folder = o.outdir.empty() ? fs::path(".") : fs::path(o.outdir);
      // The stem drops the folder and the last extension, so a/cat.png and b/cat.jpg both become
      // "cat" and are refused below as the same output.
      fs::path name = fs::path(o.inputs[i]).stem();
      name += ExportChoiceExtension(choice);
      out = (folder / name).string();
    }
    // Standard output is no path to compare. It cannot be claimed twice, since MakePlan refuses -o
    // with several inputs.
    if (IsStandardStream(out)) {
      outputs.push_back(out);
      continue;
    }
    // Links and dots are resolved so that another spelling of an input's path is still recognised.
    // The weak form is needed because an output usually does not exist yet.
    const fs::path key = fs::weakly_canonical(out, ec);
    for (const fs::path& input : inputs)
      if (key == input) return out + ": " + cli_texts::kOutputIsInput;
    // A failed emplace leaves the earlier entry in place, so seen[key] still gives the first input
    // for the message.
    if (!seen.emplace(key, i).second)
      return out + ": " + cli_texts::kSameOutput + " (" + o.inputs[seen[key]] + ", " +
             o.inputs[i] + ")";
    outputs.push_back(out);
  }
  return std::nullopt;
}

// Resolves the settings, the format, the accents and the outputs; the error
// line of a bad command line, or nothing.
std::optional<std::string> MakePlan(const ProcessOptions& o, const CommandLineServices& services,
                                    ProcessPlan& plan) {
  // Standard input can be read only once, so a second "-" would find nothing left.
  if (std::count_if(o.inputs.begin(), o.inputs.end(), IsStandardStream) > 1)
    return std::string(cli_texts::kStandardInputOnce);
  if (!o.output.empty() && o.inputs.size() > 1) return std::string(cli_texts::kOneOutputFile);
  if (auto refused = UnusableOutput(o.output, services.out)) return o.output + ": " + *refused;
  // Without -o there is no file name to take a format from, so 24-bit PNG is the fallback. With
  // -o, a format that cannot be resolved is an error.
  const std::optional<int> choice =
      ResolveExportChoice(o.format, o.output, o.output.empty() ? kExportPng24 : 0);
  if (!choice)
    return o.format.empty() ? o.output + ": " + cli_texts::kFormatFromName
                            : o.format + ": " + exchange_texts::kUnknownFormat;
  plan.choice = *choice;

  // Later sources win: the saved settings, then the preset, then the filter, then each --set.
  // Moving a step would change which value survives.
  LoadSettings(plan.settings, *services.openProfile(), services.autoSaveFolder);
  if (!o.preset.empty()) {
    PresetsLibraryLoad load = LoadPresetsLibrary(services.presetsReadPath);
    // A damaged library is only reported here; the run goes on when the wanted preset could still
    // be read.
    ReportLoadStatus(services, load);
    const SettingsPreset* preset = FindPreset(load.presets, o.preset);
    if (!preset) return o.preset + ": " + cli_texts::kNoSuchPreset + " " + services.presetsReadPath;
    ApplyPreset(*preset, plan.settings);
  }
  if (!o.filter.empty()) {
    FiltersLibraryLoad load = LoadFiltersLibrary(services.filtersReadPath);
    ReportLoadStatus(services, load);
    const FilterPreset* preset = FindFilterPreset(load.presets, o.filter);
    if (!preset) return o.filter + ": " + cli_texts::kNoSuchPreset + " " + services.filtersReadPath;
    ApplyFilterPreset(*preset, plan.settings);
  }
  if (auto error = ApplySettingAssignments(plan.settings, o.sets)) return error;

  for (const std::string& text : o.accents) {
    AccentOption accent;
    if (auto error = ParseAccent(text, services, accent)) return error;
    plan.accents.push_back(accent);
  }
  std::random_device random;
  for (const std::string& text : o.annotations) {
    Annotation a;
    bool seedGiven = false;
    if (auto error = ParseAnnotation(text, a, seedGiven)) return error;
    // The seed is drawn once while planning, so every input in the batch is pixelated with the
    // same one. A seed given on the command line is kept, which makes a run repeatable.
    if (a.pixelate && !seedGiven) a.seed = random();
    plan.needsText = plan.needsText || a.kind == AnnotationKind::kText ||
                     a.kind == AnnotationKind::kStep;
    plan.annotations.push_back(std::move(a));
  }
  if (auto error = MakeRedactionFinder(o.redactText, o.redactMatch, plan.redaction)) return error;
  plan.needsText = plan.needsText || !o.caption.empty();
  // Only the factory's presence is checked here; RunProcess calls it and handles a null result.
  if (plan.needsText && !services.makeTextRasterizer)
    return std::string(cli_texts::kNoTextRasterizer);
  // Comes last because output names need the format choice made above.
  return PlanOutputs(o, plan.choice, plan.outputs);
}

// One input through the document, as opening the file in the window would,
// then exported. True when the file was written and nothing went wrong.
bool ProcessOne(const std::string& input, const std::string& output, const ProcessPlan& plan,
                const std::string& caption, TextRasterizer* rasterizer, TextReader* reader,
                const CommandLineServices& services) {
  ImageReadResult read = ReadImageInput(input, services.in);
  if (read.picture.empty()) {
    PrintError(services, input, read.error);
    return false;
  }
  // The document reads and writes its settings here, never the user's profile.
  MemoryProfile scratch;
  // Collects what the document reports about this input. Any message makes the input count as
  // failed at the end, even if its file was written.
  CommandLineMessages messages(services, input);
  DocumentServices ds;
  ds.profile = &scratch;
  ds.messages = &messages;
  ds.textRasterizer = rasterizer;
  ds.autoSaveFolder = services.autoSaveFolder;
  ds.singleRun = true;
  CQuillonCaptureDoc doc(ds);
  // A copy for this document, so nothing it changes reaches the plan that other workers are
  // reading.
  doc.Settings() = plan.settings;
  doc.ReplaceSource(std::move(read.picture));
  for (const AccentOption& a : plan.accents) doc.AddAccent(a.x, a.y, a.path);
  // The option replaces the caption text and switches the caption on; without it, both members
  // stay as they are.
  if (!caption.empty()) {
    doc.m_strCaption = caption;
    doc.m_bCaption = 1;
  }
  doc.ApplyEffects(nullptr);
  if (!doc.HasImage()) return false;
  // The text is read in the finished picture, below every annotation; its
  // redactions go on top of them all.
  std::vector<Annotation> annotations = plan.annotations;
  if (plan.redaction) {
    const std::vector<SensitiveFind> hidden =
        plan.redaction->Find(reader->Read(doc.m_pImage.get(), doc.m_nWidth, doc.m_nHeight));
    PrintError(services, input, HiddenSummary(hidden));
    for (Annotation& a : RedactionsFor(hidden, doc.m_nWidth, doc.m_nHeight))
      annotations.push_back(std::move(a));
  }
  for (Annotation& a : annotations) {
    // A text annotation without a font face takes the caption's.
    if (a.kind == AnnotationKind::kText && a.font.faceName.empty())
      a.font.faceName = doc.m_lfCaption.lfFaceName;
    // Annotations are given in pixels of the finished picture, but the document takes them in
    // source coordinates. The conversion uses this document's placement, which can differ between
    // inputs, so it cannot be done once in the plan. It also has to follow ApplyEffects, which
    // produces the finished picture.
    a = InSourceCoordinates(std::move(a), doc.m_Annotations.placement());
  }
  doc.m_Annotations.InsertAll(std::move(annotations), doc.ShownPicture());

  // A separate object, so that messages about writing name the output instead of the input. They
  // are not part of messages.count(); the outcome tells whether the write succeeded.
  CommandLineMessages writeMessages(services, output);
  const ExportOutcome outcome =
      ExportPictureOutput(output, services.out, plan.choice, doc.m_pImage.get(), doc.m_nWidth,
                          doc.m_nHeight, doc.JPG, writeMessages);
  return outcome == ExportOutcome::kWritten && messages.count() == 0;
}

}  // namespace

void AddProcessCommand(CLI::App& app, ProcessOptions& o, const CommandLineServices& services,
                       int& status) {
  CLI::App* cmd = app.add_subcommand("process", cli_texts::kProcessDescription);
  cmd->add_option("INPUT", o.inputs,
                  "Pictures to process (bmp, jpg, png, gif, tif, pcx; - for standard input)")
      ->required();
  auto* output = cmd->add_option("-o,--output", o.output,
                                 "The output file (one input only; - for standard output)");
  // Giving both --outdir and -o is a parse error, so PlanOutputs never has to choose between them.
  cmd->add_option("--outdir", o.outdir,
                  "Folder for the outputs, named INPUT-STEM.EXT (default: the current folder)")
      ->excludes(output);
  cmd->add_option("--format", o.format, exchange_texts::kFormatHelp);
  cmd->add_option("--preset", o.preset, "Apply a preset of presets.lib after the saved settings");
  cmd->add_option("--filter", o.filter, "Apply an image-filter preset of filters.lib");
  // One value for each --set, so in "--set A/B=1 cat.png" the picture is still taken as an INPUT.
  // The other repeatable options need the same.
  cmd->add_option("--set", o.sets, cli_texts::kSetHelp)->allow_extra_args(false);
  cmd->add_option("--caption", o.caption, "Caption text drawn in a band below the picture");
  cmd->add_option("--accent", o.accents,
                  "Stamp an accent (a name in the Accents folder, or a path) centred on X,Y "
                  "(repeatable)")
      ->allow_extra_args(false);
  cmd->add_option("--annotate", o.annotations, cli_texts::kAnnotateHelp)->allow_extra_args(false);
  // The function form sets the optional only when the option appears, which keeps an absent option
  // distinct from an empty value.
  cmd->add_option_function<std::string>(
      "--redact-text", [&o](const std::string& kinds) { o.redactText = kinds; },
      cli_texts::kRedactTextHelp);
  cmd->add_option("--redact-match", o.redactMatch, cli_texts::kRedactMatchHelp)
      ->allow_extra_args(false);
  cmd->add_option("-j,--jobs", o.jobs,
                  "The most threads at work: up to N pictures at once, a picture's row bands on "
                  "threads left idle (default: QUILLON_THREADS, else the usable cores; at most twice "
                  "the usable cores)")
      ->check(CLI::Validator(
          [](std::string& n) { return WholeNumberProblem(n, 1, INT_MAX).value_or(""); },
          "POSITIVE"));
  cmd->callback([&o, &services, &status] { status = RunProcess(o, services); });
}

int RunProcess(const ProcessOptions& o, const CommandLineServices& services) {
  ProcessPlan plan;
  if (auto error = MakePlan(o, services, plan)) {
    PrintError(services, "", *error);
    return kExitUsage;
  }
  if (!o.outdir.empty()) {
    std::error_code ec;
    // An existing folder is no error, so ec is tested and not the return value, which is false in
    // that case.
    fs::create_directories(o.outdir, ec);
    if (ec) {
      PrintError(services, o.outdir, ec.message());
      return kExitFailed;
    }
  }
  // Stays null when no caption, text or step was asked for; ProcessOne passes it to the document
  // as it is.
  std::unique_ptr<TextRasterizer> rasterizer;
  if (plan.needsText) {
    std::unique_ptr<TextRasterizer> made = services.makeTextRasterizer();
    if (!made) {
      PrintError(services, "", cli_texts::kNoTextRasterizer);
      return kExitFailed;
    }
    rasterizer = std::make_unique<SerializedTextRasterizer>(std::move(made));
  }
  TextReader reader;
  // Opened before the batch, so a reader that cannot start fails the run before any output is
  // written.
  if (plan.redaction && !OpenTextReader(reader, services)) return kExitFailed;

  // One byte for each input, 0 until it succeeds. Workers write neighbouring elements at the same
  // time, which vector<bool> would not allow because it packs several flags into one byte.
  std::vector<char> ok(o.inputs.size(), 0);
  ProgressCount progress(services.err, o.inputs.size());
  // With 8 usable cores and QUILLON_THREADS unset, no -j gives 8 threads and -j 40 is cut to 16.
  const unsigned jobs = std::min(o.jobs ? o.jobs : DefaultJobCount(), MaxJobCount());
  RunParallel(o.inputs.size(), jobs, [&](size_t i) {
    // A failure the document does not catch itself ends this input, not the batch.
    try {
      // If ProcessOne throws, the assignment never happens and ok[i] keeps its 0, so the input
      // counts as failed.
      ok[i] = ProcessOne(o.inputs[i], plan.outputs[i], plan, o.caption, rasterizer.get(),
                         &reader, services);
    } catch (const std::bad_alloc&) {
      PrintError(services, o.inputs[i], UserMessages::kOutOfMemoryText);
    } catch (const std::exception& e) {
      PrintError(services, o.inputs[i], e.what());
    }
    // Reached after a failure too, so the count runs up to the total.
    progress.Step();
  });
  // RunParallel returns only when all work is done, so the flags can be read without a lock.
  for (char good : ok)
    if (!good) return kExitFailed;
  return kExitOk;
}

}  // namespace quillon
