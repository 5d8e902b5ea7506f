// SPDX-License-Identifier: MIT
// Every effect's fast form against its plain reference loop, byte for byte, on random
// pictures of odd sizes (and screenshot-like ones with flat areas and hard edges). With
// QUILLON_TEST_THREADS=N the fast forms share each picture among N threads in row bands.
#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

#include "codecs/parallel_bands.h"
#include "effects/border.h"
#include "effects/drop_shadow.h"
#include "effects/emboss_light.h"
#include "effects/feather.h"
#include "effects/gaussian_blur.h"
#include "effects/image_filter.h"
#include "effects/resampler.h"
#include "effects/sharpen.h"
#include "effects/tone_curve.h"
#include "platform/thread_pool.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Runs fast effects and their plain loops on equal input and demands equal bytes. A test first
// creates a ThreadsFromEnvironment, which keeps a pool in use until the test ends, then walks
// kSizes with pictures from Picture, random and, except for the drop shadow, flat too. Effects
// that change a picture in place share one table of named pairs from InPlaceCases; blur, shadow,
// sharpening and resampling have their own loops because their inputs or outputs differ in shape.
// An unset, zero, negative or non-numeric thread count means one thread.
unsigned ThreadsAskedFor() {
  const char* threads = std::getenv("QUILLON_TEST_THREADS");
  return threads ? static_cast<unsigned>(std::max(1, std::atoi(threads))) : 1;
}

// The threads QUILLON_TEST_THREADS asks for, in use while the object lives.
class ThreadsFromEnvironment {
  // Declared before m_use because members are built in order and destroyed in reverse: the pool
  // exists before its address is handed on and outlives the object that received it.
  ThreadPool m_pool{ThreadsAskedFor()};
  ScopedThreadPool m_use{&m_pool};
};

struct Size {
  int w, h;
};
// Sides of 1 and 2 leave a kernel or an edge copy short of neighbours, and the odd 641x479 leaves
// a remainder after steps of two, four or eight.
const Size kSizes[] = {{1, 1}, {1, 23}, {29, 1}, {3, 7}, {2, 2}, {2, 9}, {641, 479}};

// Random bytes, or blocks of flat colour with a few sharp lines, as in a screenshot.
RgbBuffer Picture(Size s, uint32_t seed, bool flat) {
  RgbBuffer p = test::RandomPicture(s.w, s.h, seed);
  if (!flat) return p;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      // Tiles are 24 wide and 16 high; the remainder keeps the index inside pictures with fewer
      // pixels than the sum can reach.
      const uint8_t* block = p.data() + ((y / 16 * 7 + x / 24) % (s.w * s.h)) * 3;
      uint8_t* q = p.row(y) + x * 3;
      const bool line = (x % 37 == 5) || (y % 29 == 3);
      // Bit 7 keeps block bytes at 128 or more, so a line of 0 is a step of at least 128 in each
      // channel.
      for (int c = 0; c < 3; ++c) q[c] = line ? 0 : block[c] | 0x80;
    }
  return p;
}

std::vector<uint8_t> MaskFrom(const RgbBuffer& p) {
  // Takes the first third of the pixel bytes as they lie, channels mixed, so a w x h picture holds
  // more than enough for a w x h mask.
  return std::vector<uint8_t>(p.data(), p.data() + static_cast<size_t>(p.width) * p.height);
}

using InPlace = std::function<void(uint8_t* picture, int w, int h)>;

struct InPlaceCase {
  std::string name;
  InPlace fast;
  InPlace plain;
};

std::vector<InPlaceCase> InPlaceCases() {
  std::vector<InPlaceCase> cases = {
      {"feather white", [](uint8_t* p, int w, int h) { Feather(p, w, h, 0xFFFFFF); },
       [](uint8_t* p, int w, int h) { reference::Feather(p, w, h, 0xFFFFFF); }},
      {"feather colour", [](uint8_t* p, int w, int h) { Feather(p, w, h, 0x123456); },
       [](uint8_t* p, int w, int h) { reference::Feather(p, w, h, 0x123456); }},
      {"buttonize", [](uint8_t* p, int w, int h) { Buttonize(p, w, h); },
       [](uint8_t* p, int w, int h) { reference::Buttonize(p, w, h); }},
      {"border", [](uint8_t* p, int w, int h) { Border(p, w, h); },
       [](uint8_t* p, int w, int h) { reference::Border(p, w, h); }},
      {"grey", [](uint8_t* p, int w, int h) { ConvertToGrey(p, w, h); },
       [](uint8_t* p, int w, int h) { reference::ConvertToGrey(p, w, h); }},
      {"auto levels", [](uint8_t* p, int w, int h) { AutoLevels(p, w, h, 0); },
       [](uint8_t* p, int w, int h) {
         // The table comes from ToneCurve on the plain side as well, so the separate reference
         // loop covers just the lookup. The curve has to be built before the pixels are changed,
         // since it is measured from them.
         ToneCurve curve;
         curve.AutoLevelsCurve(p, w, h, 0);
         reference::ApplyCurve(curve, p, w, h);
       }},
      {"gamma 1.8", [](uint8_t* p, int w, int h) { ApplyGamma(p, w, h, 1.8); },
       [](uint8_t* p, int w, int h) {
         ToneCurve curve;
         curve.Levels(0, 255, 0, 255, 1.8);
         reference::ApplyCurve(curve, p, w, h);
       }},
  };
  for (int amount : {0, 60, 180, 254}) {
    // The amount is captured by value, as the functions run after this loop variable is gone.
    cases.push_back(
        {"boost " + std::to_string(amount),
         [amount](uint8_t* p, int w, int h) { ColourBoost(p, w, h, amount); },
         [amount](uint8_t* p, int w, int h) { reference::ColourBoost(p, w, h, amount); }});
  }
  for (auto [b, c] : {std::pair{0, 20}, std::pair{-40, 90}, std::pair{70, -100}}) {
    // Both functions hold the same finished table, and shared ownership keeps it alive after this
    // loop body ends.
    auto curve = std::make_shared<ToneCurve>();
    curve->BrightnessContrast(b, c);
    cases.push_back(
        {"brightness-contrast " + std::to_string(b) + "/" + std::to_string(c),
         [curve](uint8_t* p, int w, int h) { curve->Apply(p, w, h); },
         [curve](uint8_t* p, int w, int h) { reference::ApplyCurve(*curve, p, w, h); }});
  }
  struct EmbossCase {
    double azimuth, elevation;
    int depth;
    bool squared, blocky;
  };
  for (const EmbossCase e :
       {EmbossCase{45.0, 30.0, 75, false, false}, EmbossCase{200.0, 10.0, 150, true, false},
        EmbossCase{-30.0, 60.0, -40, false, false}, EmbossCase{45.0, 30.0, 75, false, true}}) {
    const std::string name = "emboss " + std::to_string(static_cast<int>(e.azimuth)) +
                             (e.squared ? " squared" : "") + (e.blocky ? " blocky mask" : "");
    // Wraps either form in the picture-only signature of InPlace. The generic lambdas passed in
    // below stand for the functions, so one piece of code gives both the same arguments, which are
    // copied because the result outlives the loop.
    auto run = [=](auto emboss) {
      return [=](uint8_t* p, int w, int h) {
        // Rebuilt on each call, but from the same seed and size, so both forms see one mask; seed
        // 77 differs from the picture's seed 5.
        const std::vector<uint8_t> mask = MaskFrom(Picture({w, h}, 77, e.blocky));
        emboss(p, mask.data(), w, h, e.azimuth, e.elevation, 255, e.depth, e.squared);
      };
    };
    cases.push_back({name, run([](auto... a) { EmbossLight(a...); }),
                     run([](auto... a) { reference::EmbossLight(a...); })});
  }
  return cases;
}

TEST(FastMatchesReference, InPlaceEffects) {
  ThreadsFromEnvironment threads;
  for (const InPlaceCase& c : InPlaceCases())
    for (Size s : kSizes)
      for (bool flat : {false, true}) {
        // Two separate pictures from one seed, since each form overwrites its input. The 18 pairs,
        // 7 sizes and 2 kinds make 252 comparisons.
        RgbBuffer fast = Picture(s, 5, flat);
        RgbBuffer plain = Picture(s, 5, flat);
        c.fast(fast.data(), s.w, s.h);
        c.plain(plain.data(), s.w, s.h);
        ASSERT_EQ(0, memcmp(fast.data(), plain.data(), fast.size()))
            << c.name << " on " << s.w << "x" << s.h << (flat ? " flat" : " random");
      }
}

TEST(FastMatchesReference, GaussianBlur8) {
  ThreadsFromEnvironment threads;
  for (double sigma : {3.2, 1.6, 0.4, 7.3})
    for (Size s : kSizes)
      for (bool flat : {false, true}) {
        std::vector<uint8_t> fast = MaskFrom(Picture(s, 6, flat));
        std::vector<uint8_t> plain = fast;
        GaussianBlur8(fast.data(), s.w, s.h, sigma);
        reference::GaussianBlur8(plain.data(), s.w, s.h, sigma);
        ASSERT_EQ(fast, plain) << "sigma " << sigma << " on " << s.w << "x" << s.h;
      }
}

TEST(FastMatchesReference, GaussianBlur8UniformRows) {
  ThreadsFromEnvironment threads;
  for (double sigma : {3.2, 1.6, 0.4})
    for (Size s : kSizes)
      for (bool flat : {false, true}) {
        const std::vector<uint8_t> first = MaskFrom(Picture({s.w, 1}, 10, flat));
        std::vector<uint8_t> fast;
        // This form is meant for masks whose rows are all alike, so one row is repeated h times.
        // It must agree with the general reference blur, top and bottom edges included.
        for (int y = 0; y < s.h; ++y) fast.insert(fast.end(), first.begin(), first.end());
        std::vector<uint8_t> plain = fast;
        GaussianBlur8UniformRows(fast.data(), s.w, s.h, sigma);
        reference::GaussianBlur8(plain.data(), s.w, s.h, sigma);
        ASSERT_EQ(fast, plain) << "sigma " << sigma << " on " << s.w << "x" << s.h;
      }
}

TEST(FastMatchesReference, DropShadow) {
  ThreadsFromEnvironment threads;
  for (uint32_t colour : {0xFFFFFFu, 0x40A0C0u, 0u})
    for (Size s : kSizes) {
      const RgbBuffer picture = Picture(s, 7, false);
      const RgbBuffer fast = DropShadow(picture.data(), s.w, s.h, colour);
      const RgbBuffer plain = reference::DropShadow(picture.data(), s.w, s.h, colour);
      ASSERT_EQ(test::PixelsOf(fast), test::PixelsOf(plain)) << s.w << "x" << s.h;
    }
}

TEST(FastMatchesReference, SharpenRgb) {
  ThreadsFromEnvironment threads;
  for (int amount : {12, 37, 100})
    for (Size s : kSizes)
      for (bool flat : {false, true}) {
        const RgbBuffer picture = Picture(s, 8, flat);
        RgbBuffer fast = RgbBuffer::Allocate(s.w, s.h);
        RgbBuffer plain = RgbBuffer::Allocate(s.w, s.h);
        // A false result stops the test here, before the comparison reads output that may not have
        // been filled.
        ASSERT_TRUE(SharpenRgb(picture.data(), fast.data(), s.w, s.h, amount));
        ASSERT_TRUE(reference::SharpenRgb(picture.data(), plain.data(), s.w, s.h, amount));
        ASSERT_EQ(test::PixelsOf(fast), test::PixelsOf(plain))
            << "amount " << amount << " on " << s.w << "x" << s.h;
      }
}

TEST(FastMatchesReference, Resample) {
  ThreadsFromEnvironment threads;
  for (const ResampleFilter* filter : {&TriangleFilter, &BoxFilter})
    for (Size s : kSizes) {
      // For 641x479 these are 320x239, 1283x1437, 641x319, 1069x479 and 91x958: both sides
      // smaller, both larger, one side kept, and one shrunk while the other grows. The lower bound
      // of 1 matters for a side of 1, where 1 / 2 would give 0.
      const Size targets[] = {{std::max(1, s.w / 2), std::max(1, s.h / 2)},
                              {s.w * 2 + 1, s.h * 3},
                              {s.w, std::max(1, s.h * 2 / 3)},
                              {s.w * 5 / 3 + 1, s.h},
                              {std::max(1, s.w / 7), s.h * 2}};
      for (Size t : targets)
        for (bool flat : {false, true}) {
          const RgbBuffer picture = Picture(s, 9, flat);
          RgbBuffer fast = RgbBuffer::Allocate(t.w, t.h);
          RgbBuffer plain = RgbBuffer::Allocate(t.w, t.h);
          Resample(picture.data(), s.w, s.h, fast.data(), t.w, t.h, *filter);
          reference::Resample(picture.data(), s.w, s.h, plain.data(), t.w, t.h, *filter);
          ASSERT_EQ(test::PixelsOf(fast), test::PixelsOf(plain))
              << (filter == &BoxFilter ? "box " : "triangle ") << s.w << "x" << s.h << " to " << t.w
              << "x" << t.h;
        }
    }
}

}  // namespace
}  // namespace quillon
