// SPDX-License-Identifier: MIT
#include "text/text_reader.h"

#include <dlfcn.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <optional>
#include <numeric>
#include <stdexcept>

#include "codecs/parallel_bands.h"
#include "platform/thread_count.h"
#include "text/reading_schedule.h"
#include "text/text_strips.h"

namespace quillon {

namespace {

// Taller strips hold more than one line (or no text at all): the engine finds
// the lines itself, at the size they are.
constexpr int kMaxLineHeight = 48;
// The engine reads a line best with some ground round it.
constexpr int kBorder = 10;
// What the engine is told of the enlarged picture's resolution: the dots per
// inch of a screen at scale 1 (it then expects the faces' usual sizes).
constexpr int kScreenDpi = 96;
// Strips read by one engine at least, on the average.
constexpr size_t kStripsPerEngine = 6;
// Idle engines of each language kept once a picture is read.
constexpr size_t kKeptEngines = 2;

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// The strip as the engine reads it: grey, dark text on a light ground,
// enlarged by `scale` with a border of the ground's level.
PixPtr PrepareStrip(const GreyPlane& plane, const TextStrip& strip, int scale) {
  const Rect& r = strip.box;
  PixPtr grey(pixCreate(r.Width(), r.Height(), 8));
  if (!grey) throw std::bad_alloc();
  l_uint32* data = pixGetData(grey.get());
  const int wpl = pixGetWpl(grey.get());
  for (int y = 0; y < r.Height(); ++y) {
    l_uint32* line = data + static_cast<ptrdiff_t>(y) * wpl;
    for (int x = 0; x < r.Width(); ++x) {
      const uint8_t v = plane.at(r.left + x, r.top + y);
      SET_DATA_BYTE(line, x, strip.dark ? 255 - v : v);
    }
  }
  PixPtr scaled(scale > 1 ? pixScaleGrayLI(grey.get(), static_cast<l_float32>(scale),
                                           static_cast<l_float32>(scale))
                          : pixClone(grey.get()));
  if (!scaled) throw std::bad_alloc();
  PixPtr bordered(pixAddBorder(scaled.get(), kBorder * scale, strip.ground));
  if (!bordered) throw std::bad_alloc();
  return bordered;
}

uint32_t FirstCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  if (p[0] < 0x80) return p[0];
  if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
  if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3)
    return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
  return 0x10000;  // beyond the basic plane: treated as wide
}

uint32_t LastCodePoint(const std::string& s) {
  size_t i = s.size();
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  return i == 0 ? 0 : FirstCodePoint(s.substr(i - 1));
}

bool IsWide(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x10000;
}

// An engine built with OpenMP starts its own threads inside each line; the
// lines already keep every core busy, and the two together oversubscribe them
// several times over (reading took three times as long). The limit belongs to
// the calling thread, so each thread sets it before it reads; the call is
// looked up, as an engine built without OpenMP has no such library.
void KeepEngineOnThisThread() {
  using SetLevels = void (*)(int);
  static const auto set =
      reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
  if (set) set(0);
}

}  // namespace

int ReadScaleFor(int height) {
  if (height <= 0 || height > kMaxLineHeight) return 1;
  return std::clamp((kReadLineHeight + height / 2) / height, 1, kMaxReadScale);
}

std::string JoinWords(std::vector<TextWord>& words) {
  std::string text;
  for (TextWord& w : words) {
    if (!text.empty() && !(IsWide(LastCodePoint(text)) && IsWide(FirstCodePoint(w.text))))
      text += ' ';
    w.offset = text.size();
    text += w.text;
  }
  return text;
}

// An engine of one language taken from the reader's idle ones (or made) for one strip.
class TextReader::Lease {
 public:
  Lease(TextReader& reader, size_t language) : m_reader(reader), m_language(language) {
    {
      std::lock_guard lock(reader.m_mutex);
      auto& idle = reader.m_idle[language];
      if (!idle.empty()) {
        m_engine = std::move(idle.back());
        idle.pop_back();
      }
    }
    if (!m_engine) m_engine = MakeEngine(kLanguages[language]);
    if (!m_engine) throw std::runtime_error("the text engine could not load its data");
  }
  ~Lease() {
    std::lock_guard lock(m_reader.m_mutex);
    m_reader.m_idle[m_language].push_back(std::move(m_engine));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  tesseract::TessBaseAPI& engine() { return *m_engine; }

 private:
  TextReader& m_reader;
  size_t m_language;
  std::unique_ptr<tesseract::TessBaseAPI> m_engine;
};

TextReader::TextReader() = default;
TextReader::~TextReader() = default;

std::unique_ptr<tesseract::TessBaseAPI> TextReader::MakeEngine(const char* language) {
  auto engine = std::make_unique<tesseract::TessBaseAPI>();
  // The engine's complaints go nowhere, from before it looks for its data:
  // the caller says what is wrong.
  engine->SetVariable("debug_file", "/dev/null");
  if (engine->Init(nullptr, language, tesseract::OEM_LSTM_ONLY) != 0) return nullptr;
  // Lines come dark on light already (PrepareStrip): the engine's second try
  // of an unsure line inverted only doubles the time such a line takes.
  engine->SetVariable("tessedit_do_invert", "0");
  return engine;
}

std::optional<std::string> TextReader::Open() {
  // Only the data's presence is checked here: a full engine takes a tenth of a
  // second to start, and Read starts the engines it needs all at once.
  const std::vector<std::string> checkOnly{"tessedit_init_config_only"}, yes{"1"};
  std::string missing;
  for (size_t i = 0; i < kLanguageCount; ++i) {
    {
      std::lock_guard lock(m_mutex);
      if (!m_idle[i].empty()) continue;
    }
    tesseract::TessBaseAPI check;
    check.SetVariable("debug_file", "/dev/null");
    if (check.Init(nullptr, kLanguages[i], tesseract::OEM_LSTM_ONLY, nullptr, 0, &checkOnly, &yes,
                   false) != 0)
      missing += (missing.empty() ? "" : ", ") + std::string(kLanguages[i]);
  }
  if (missing.empty()) return std::nullopt;
  return missing + ": " + kNoLanguageDataText;
}

namespace {

// One reading of a strip: its lines in picture pixels and the engine's mean confidence.
struct StripReading {
  std::vector<TextLine> lines;
  int confidence = -1;        // the mean over the words
  float leastConfident = 0;   // the least sure word's
  bool Sure() const { return confidence >= kSureConfidence && leastConfident >= kSureWordConfidence; }
};

StripReading ReadStrip(tesseract::TessBaseAPI& api, Pix* pix, const TextStrip& strip, int scale) {
  StripReading reading;
  api.SetPageSegMode(strip.box.Height() <= kMaxLineHeight ? tesseract::PSM_SINGLE_LINE
                                                          : tesseract::PSM_SINGLE_BLOCK);
  api.SetImage(pix);
  api.SetSourceResolution(kScreenDpi * scale);
  if (api.Recognize(nullptr) != 0) return reading;
  reading.confidence = api.MeanTextConf();
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  std::vector<TextLine>& lines = reading.lines;
  // Back from the enlarged, bordered strip to picture pixels.
  const int offset = kBorder * scale;
  const Rect& bounds = strip.box;
  auto backX = [&](int v) {
    return std::clamp(bounds.left + (v - offset) / scale, bounds.left, bounds.right);
  };
  auto backY = [&](int v) {
    return std::clamp(bounds.top + (v - offset) / scale, bounds.top, bounds.bottom);
  };
  if (it && !it->Empty(tesseract::RIL_WORD)) {
    do {
      if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) lines.emplace_back();
      std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
      int left = 0, top = 0, right = 0, bottom = 0;
      if (!text || !*text.get() ||
          !it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
        continue;
      const Rect box{backX(left), backY(top), backX(right + scale - 1), backY(bottom + scale - 1)};
      const float confidence = it->Confidence(tesseract::RIL_WORD);
      reading.leastConfident = lines.size() == 1 && lines.back().words.empty()
                                   ? confidence
                                   : std::min(reading.leastConfident, confidence);
      lines.back().words.push_back(TextWord{box, text.get()});
    } while (it->Next(tesseract::RIL_WORD));
  }
  api.Clear();
  std::erase_if(lines, [](const TextLine& l) { return l.words.empty(); });
  for (TextLine& line : lines) {
    line.text = JoinWords(line.words);
    line.box = line.words.front().box;
    for (const TextWord& w : line.words)
      line.box = Rect{std::min(line.box.left, w.box.left), std::min(line.box.top, w.box.top),
                      std::max(line.box.right, w.box.right), std::max(line.box.bottom, w.box.bottom)};
  }
  return reading;
}

}  // namespace

std::vector<TextLine> TextReader::Read(const uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) return {};
  const GreyPlane plane = GreyOf(rgb, width, height);
  const std::vector<TextStrip> strips = FindTextStrips(plane);

  // The biggest strips start first, so no core is left with a long one at the end.
  std::vector<size_t> order(strips.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return int64_t{strips[a].box.Width()} * strips[a].box.Height() >
           int64_t{strips[b].box.Width()} * strips[b].box.Height();
  });
  // A new engine costs more than reading a line or two, so there are only as
  // many workers as the strips keep busy, each starting its engine at once.
  const size_t workers = std::clamp<size_t>(strips.size() / kStripsPerEngine, 1, ThreadCount());
  ReadingSchedule schedule(order.size(), kLanguageCount, workers);
  std::vector<StripReading> best(order.size());
  ForEachBand(workers, [&](size_t worker) {
    try {
      KeepEngineOnThisThread();
      std::optional<Lease> leases[kLanguageCount];
      if (const std::optional<size_t> language = schedule.Start(worker))
        leases[*language].emplace(*this, *language);
      while (const std::optional<ReadingSchedule::Task> task = schedule.Next(worker)) {
        const TextStrip& strip = strips[order[task->strip]];
        const int scale = ReadScaleFor(strip.box.Height());
        const PixPtr pix = PrepareStrip(plane, strip, scale);
        if (!leases[task->language]) leases[task->language].emplace(*this, task->language);
        StripReading reading = ReadStrip(leases[task->language]->engine(), pix.get(), strip, scale);
        StripReading& kept = best[task->strip];
        if (reading.confidence > kept.confidence) kept = std::move(reading);
        schedule.Done(*task, !kept.Sure());
      }
    } catch (...) {
      schedule.Abandon();
      throw;
    }
  });
  {
    // A few engines stay for the next picture; each holds tens of megabytes.
    std::lock_guard lock(m_mutex);
    for (auto& idle : m_idle)
      if (idle.size() > kKeptEngines) idle.resize(kKeptEngines);
  }
  std::vector<std::vector<TextLine>> found(strips.size());
  for (size_t i = 0; i < order.size(); ++i) found[order[i]] = std::move(best[i].lines);
  std::vector<TextLine> lines;
  for (std::vector<TextLine>& part : found)
    for (TextLine& line : part) lines.push_back(std::move(line));
  return lines;
}

}  // namespace quillon
