// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "codecs/bmp_writer.h"
#include "codecs/parallel_bands.h"
#include "document/accent_stamper.h"
#include "document_fixture.h"
#include "effects/border.h"
#include "effects/drop_shadow.h"
#include "effects/emboss_light.h"
#include "effects/feather.h"
#include "effects/image_filter.h"
#include "effects/resampler.h"
#include "effects/sharpen.h"
#include "platform/thread_pool.h"
#include "platform/user_messages.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// Holds the whole effects pipeline to exact bytes. A run starts from the stored source, so a test
// sets the document's settings, loads a picture, and compares the result with the effect functions
// called directly or with a second document. The tests cover the order of the effects, which of
// them suppress others, and where shadow, accents and caption land. The rest check reused memory,
// single runs, thread counts, clamped values, the clipboard, undo and failures.
constexpr int kW = 37;
constexpr int kH = 29;

// Butonize and Shadow stay on with feather too, so a feathered run also shows that the pipeline
// skips them.
void EveryEffectOn(CaptureSettings& s, bool feather) {
  s.Resize = 1;
  s.Type = 0;
  s.Percent = 150;
  s.Filter = 0;
  s.Sharpen = 1;
  s.Value = 60;
  s.PhotoFilter = s.AutoLevel = s.Gamma = s.BW = s.Boost = s.Contrast = s.Bright = 1;
  s.DGamma = 1.4;
  s.IBoost = 40;
  s.IContrast = 25;
  s.IBright = -10;
  s.Feather = feather;
  s.Butonize = s.Border = s.Shadow = 1;
  // Three different bytes, so a mix-up of the colour channels on the way to an effect would show.
  s.BackColor = 0x30A0F0;
}

// The effects called one after the other in the order the pipeline promises.
RgbBuffer ExpectedPipeline(const RgbBuffer& source, const CaptureSettings& s) {
  const ResizeTarget t =
      ResizeTargetSize(source.width, source.height, s.Type, s.Percent, s.Width, s.Height);
  RgbBuffer image = ResizePicture(source.data(), source.width, source.height, t.width, t.height,
                                  ResampleFilterFor(s.Filter));
  const int w = image.width, h = image.height;
  RgbBuffer sharpened = RgbBuffer::Allocate(w, h);
  // The setting is halved to get the strength: 60 gives 30. Sharpening writes to a second buffer,
  // while the filters after it work in place.
  SharpenRgb(image.data(), sharpened.data(), w, h, s.Value / 2);
  image = std::move(sharpened);
  // Each filter reads what the one before it wrote, so swapping two of them generally changes the
  // bytes.
  AutoLevels(image.data(), w, h, 0);
  ApplyGamma(image.data(), w, h, s.DGamma);
  ConvertToGrey(image.data(), w, h);
  ColourBoost(image.data(), w, h, s.IBoost);
  ApplyBrightnessContrast(image.data(), w, h, s.IBright, s.IContrast);
  const auto back = static_cast<uint32_t>(s.BackColor);
  if (s.Feather) Feather(image.data(), w, h, back);
  // Feathering excludes both the button edge and the shadow.
  if (!s.Feather) Buttonize(image.data(), w, h);
  Border(image.data(), w, h);
  // Last, because it returns a larger canvas; the border before it is therefore drawn around the
  // picture itself.
  if (!s.Feather) image = DropShadow(image.data(), w, h, back);
  return image;
}

TEST(PipelineTest, WithoutASourceDoesNothingAtAll) {
  DocumentFixture f;
  f.doc->ApplyEffects(&f.view);
  EXPECT_FALSE(f.doc->HasImage());
  EXPECT_EQ(f.waitCursor.begun, 0);
  // No update goes out even though the caller names an owner.
  EXPECT_EQ(f.view.updates, 0);
}

TEST(PipelineTest, WithEveryEffectOffTheImageIsAByteCopyOfTheSource) {
  DocumentFixture f;
  const RgbBuffer source = RandomPicture(kW, kH, 1);
  f.doc->ReplaceSource(CopyOf(source));
  // ReplaceSource has already told the view, so the count is taken here and the run must add
  // exactly one.
  const int updates = f.view.updates;
  f.doc->ApplyEffects(nullptr);
  EXPECT_EQ(f.Image(), PixelsOf(source));
  EXPECT_EQ(f.doc->m_nBaseHeight, kH);
  EXPECT_EQ(f.waitCursor.begun, 1);
  EXPECT_EQ(f.waitCursor.ended, 1);
  EXPECT_EQ(f.view.updates, updates + 1);
}

TEST(PipelineTest, EveryEffectRunsInItsFixedOrder) {
  for (bool feather : {false, true}) {
    DocumentFixture f;
    EveryEffectOn(*f.doc, feather);
    const RgbBuffer source = RandomPicture(kW, kH, 2);
    f.Load(source);
    // Reads the settings back after the run. A run may rewrite an out-of-range gamma, but 1.4 is
    // left as it is.
    const RgbBuffer expected = ExpectedPipeline(source, *f.doc);
    EXPECT_EQ(f.doc->m_nWidth, expected.width) << feather;
    EXPECT_EQ(f.doc->m_nHeight, expected.height);
    EXPECT_EQ(f.Image(), PixelsOf(expected)) << "feather " << feather;
  }
}

TEST(PipelineTest, FeatherSuppressesTheShadowAndButtonize) {
  DocumentFixture a, b;
  const RgbBuffer source = RandomPicture(kW, kH, 3);
  a.doc->Feather = 1;
  b.doc->Feather = b.doc->Shadow = b.doc->Butonize = 1;
  a.Load(source);
  b.Load(source);
  // An unchanged size shows that no shadow margin was added; the equal bytes below rule out the
  // button edge as well.
  EXPECT_EQ(b.doc->m_nWidth, kW);
  EXPECT_EQ(b.doc->m_nHeight, kH);
  EXPECT_EQ(b.Image(), a.Image());
}

TEST(PipelineTest, WithAShadowTheBorderFramesThePictureNotTheCanvas) {
  DocumentFixture f;
  f.doc->Border = f.doc->Shadow = 1;
  f.Load(SolidPicture(kW, kH, 200, 200, 200));
  ASSERT_EQ(f.doc->m_nWidth, kW + kShadowMargin);
  ASSERT_EQ(f.doc->m_nHeight, kH + kShadowMargin);
  auto at = [&](int x, int y) {
    return f.doc->m_pImage.get() + (static_cast<size_t>(y) * f.doc->m_nWidth + x) * 3;
  };
  // The picture sits this far in from the canvas's top left corner, so its last pixel is at o + kW
  // - 1, o + kH - 1.
  const int o = kShadowPictureOffset;
  for (auto [x, y] : {std::pair{o, o}, {o + kW - 1, o}, {o, o + kH - 1}, {o + kW - 1, o + kH - 1}})
    EXPECT_EQ(at(x, y)[0] + at(x, y)[1] + at(x, y)[2], 0) << x << "," << y;
  // One step inside the corner the picture's grey is untouched, so the frame is one pixel thick.
  EXPECT_EQ(at(o + 1, o + 1)[0], 200);
  EXPECT_GT(at(0, 0)[0], 200);  // the canvas corner is background, not frame
}

TEST(PipelineTest, AShadowGrowsThePictureAndTheCaptionSpansTheGrownCanvas) {
  DocumentFixture f;
  f.doc->Shadow = 1;
  f.doc->m_dCaptionSize = 11;
  f.doc->m_strCaption = std::string(80, 'x');  // longer than a line: fills the width
  // The caption text is set, but RenderCaption hasn't been called, so this run draws no band and
  // the size is picture plus shadow.
  f.Load(SolidPicture(kW, kH, 10, 10, 10));
  EXPECT_EQ(f.doc->m_nWidth, kW + 20);
  EXPECT_EQ(f.doc->m_nHeight, kH + 20);
  f.doc->RenderCaption(nullptr);
  // This run has to rebuild both shadow and band; the base height then counts the shadow but not
  // the band.
  f.doc->ApplyEffects(nullptr);
  EXPECT_EQ(f.doc->m_nBaseHeight, kH + 20);
  // The text width is 57 - 5 = 52, which holds 8 cells, so 80 characters make 10 lines of 11 rows:
  // 49 + 5 + 110 = 164 rows in all.
  EXPECT_GT(f.doc->m_nHeight, kH + 20 + 5);
  EXPECT_EQ(f.text.lastWidth, kW + 20 - 5);
  // The band is not shadowed: its first rows are exactly the background.
  const uint8_t* band = f.doc->m_pImage.get() + static_cast<size_t>(kH + 20) * (kW + 20) * 3;
  for (int x = 0; x < kW + 20; ++x) EXPECT_EQ(band[x * 3], 255) << x;
}

TEST(PipelineTest, AccentsComeAfterTheShadowAndAreNeitherFilteredNorSharpened) {
  TempDir dir;
  const std::string path = dir.File("a.bmp");
  const RgbBuffer colour = RandomPicture(9, 7, 4);
  RgbBuffer mask = RandomPicture(9, 7, 5);
  ASSERT_TRUE(RgbToBmpFile(path, colour.data(), 9, 7));
  // The mask lies beside the accent picture under the same name with the extension bmm.
  ASSERT_TRUE(RgbToBmpFile(dir.File("a.bmm"), mask.data(), 9, 7));

  DocumentFixture plain, stamped;
  // Both documents get the same settings, so the accent is the one difference between them.
  for (DocumentFixture* f : {&plain, &stamped}) {
    f->doc->Sharpen = 1;
    f->doc->Value = 100;
    f->doc->PhotoFilter = f->doc->BW = 1;
    f->doc->Shadow = 1;
  }
  const RgbBuffer source = RandomPicture(kW, kH, 6);
  plain.Load(source);
  stamped.doc->ReplaceSource(CopyOf(source));
  stamped.doc->AddAccent(kW + 15, kH + 15, path);  // on the shadow, outside the source's size
  stamped.doc->ApplyEffects(nullptr);

  // The expected bytes are the finished plain picture with the accent blended on top. Greying or
  // sharpening the accent, or putting the shadow over it, would change them.
  std::vector<uint8_t> expected = plain.Image();
  BlendAccent(expected.data(), kW + 20, kH + 20, colour, mask, kW + 15, kH + 15);
  EXPECT_EQ(stamped.Image(), expected);
}

TEST(PipelineTest, RunningTwiceGivesIdenticalBytes) {
  DocumentFixture f;
  EveryEffectOn(*f.doc, false);
  f.doc->m_dCaptionSize = 11;
  f.doc->m_strCaption = "twice";
  f.Load(RandomPicture(kW, kH, 7));
  f.doc->RenderCaption(nullptr);
  const auto first = f.Image();
  // A run that took the shown picture instead of the source as its input would enlarge it by half
  // again and add a second band.
  f.doc->ApplyEffects(nullptr);
  EXPECT_EQ(f.Image(), first);
}

TEST(PipelineTest, ARunReusingTheLastRunsBlocksGivesWhatAFreshDocumentGives) {
  // Each step's settings (from the defaults) change what the last run left in the
  // blocks the next one writes into.
  const RgbBuffer source = RandomPicture(kW, kH, 13);
  const std::function<void(CaptureSettings&)> steps[] = {
      [](CaptureSettings& s) { EveryEffectOn(s, false); },
      [](CaptureSettings&) {},
      [](CaptureSettings& s) { s.Sharpen = 1, s.Value = 90; },
      [](CaptureSettings& s) { s.Shadow = 1; },
      [](CaptureSettings& s) { s.Sharpen = 1, s.Value = 30; },
      [](CaptureSettings& s) { EveryEffectOn(s, true); },
  };
  DocumentFixture reused;
  // Leaves blocks the size of the plain picture, so the first step, which enlarges it, can't make
  // do with them.
  reused.Load(source);
  for (size_t i = 0; i < std::size(steps); ++i) {
    // Back to plain settings, so that nothing but the memory carries over from the step before.
    reused.doc->Settings() = CaptureSettings();
    steps[i](*reused.doc);
    reused.doc->ApplyEffects(nullptr);
    DocumentFixture fresh;
    fresh.doc->Settings() = CaptureSettings();
    // Set before the load, so the new document runs the pipeline once, with these settings.
    steps[i](*fresh.doc);
    fresh.Load(source);
    EXPECT_EQ(reused.Image(), fresh.Image()) << "step " << i;
  }
}

TEST(PipelineTest, ASingleRunLetsTheSourceGoAndGivesTheSameBytes) {
  const RgbBuffer source = RandomPicture(kW, kH, 17);
  const std::function<void(CaptureSettings&)> settings[] = {
      [](CaptureSettings&) {},
      [](CaptureSettings& s) { s.Sharpen = 1, s.Value = 90, s.Shadow = 1; },
      [](CaptureSettings& s) { s.Resize = 1, s.Type = 0, s.Percent = 70; },
      [](CaptureSettings& s) { EveryEffectOn(s, true); },
  };
  for (size_t i = 0; i < std::size(settings); ++i) {
    // The second document is made for a single run and gives up its source during it. Without a
    // source ApplyEffects does nothing, so another run would need a new one.
    DocumentFixture kept, once("/nonexistent", true);
    for (DocumentFixture* f : {&kept, &once}) {
      f->doc->Settings() = CaptureSettings();
      settings[i](*f->doc);
      f->Load(source);
    }
    EXPECT_EQ(once.Image(), kept.Image()) << "settings " << i;
    // An ordinary document must keep its source, since later runs start from it.
    EXPECT_TRUE(kept.doc->m_pSource);
    EXPECT_FALSE(once.doc->m_pSource) << "settings " << i;
  }
}

TEST(PipelineTest, GivesTheSameBytesOnOneThreadAndOnSeven) {
  // Odd sizes tall enough for several row bands in every stage (the resize enlarges).
  const RgbBuffer source = RandomPicture(613, 457, 12);
  for (bool feather : {false, true}) {
    std::vector<uint8_t> results[2];
    for (unsigned threads : {1u, 7u}) {
      ThreadPool pool(threads);
      // Declared after the pool, so it stops being the pool in use before the pool itself is
      // destroyed.
      ScopedThreadPool use(&pool);
      DocumentFixture f;
      EveryEffectOn(*f.doc, feather);
      f.Load(source);
      results[threads == 1 ? 0 : 1] = f.Image();
    }
    EXPECT_EQ(results[0], results[1]) << "feather " << feather;
  }
}

TEST(PipelineTest, AGammaAboveTenIsAppliedAsTenAndStoredOnlyWhenTheFilterIsOn) {
  const RgbBuffer source = RandomPicture(kW, kH, 8);
  DocumentFixture on;
  on.doc->PhotoFilter = on.doc->Gamma = 1;
  // Contrast is on by default; off, it leaves gamma as the one filter that changes the picture.
  on.doc->Contrast = 0;
  on.doc->DGamma = 12.5;
  on.Load(source);
  // The run writes the limited value back into the settings, so it is also what gets saved.
  EXPECT_EQ(on.doc->DGamma, 10.0);
  RgbBuffer expected = CopyOf(source);
  ApplyGamma(expected.data(), kW, kH, 10.0);
  EXPECT_EQ(on.Image(), PixelsOf(expected));

  DocumentFixture off;
  // Gamma without PhotoFilter: the filter stage is skipped, so the value is neither limited nor
  // applied.
  off.doc->Gamma = 1;
  off.doc->DGamma = 12.5;
  off.Load(source);
  EXPECT_EQ(off.doc->DGamma, 12.5);
  EXPECT_EQ(off.Image(), PixelsOf(source));
}

TEST(PipelineTest, ANegativeOrNonFiniteGammaIsStoredAsZeroAndSkipped) {
  const RgbBuffer source = RandomPicture(kW, kH, 9);
  // Comparisons with NaN are false, so a plain test for values below zero would let it through; it
  // needs handling of its own.
  for (double gamma : {-3.0, std::nan("")}) {
    DocumentFixture f;
    f.doc->PhotoFilter = f.doc->Gamma = 1;
    f.doc->Contrast = 0;
    f.doc->DGamma = gamma;
    f.Load(source);
    EXPECT_EQ(f.doc->DGamma, 0.0);
    EXPECT_EQ(f.Image(), PixelsOf(source));
  }
}

TEST(PipelineTest, SharpenValuesBelowTwoLeaveThePictureUnchanged) {
  const RgbBuffer source = RandomPicture(kW, kH, 10);
  // Halved as integers these give 0, 0 and -2, none of them a positive strength.
  for (int value : {0, 1, -5}) {
    DocumentFixture f;
    f.doc->Sharpen = 1;
    f.doc->Value = value;
    f.Load(source);
    EXPECT_EQ(f.Image(), PixelsOf(source)) << value;
  }
}

TEST(PipelineTest, TheClipboardIsTouchedOnlyWithAnOwnerAndClipboardOn) {
  DocumentFixture f;
  f.doc->Clipboard = 1;
  // Load passes no owner, so nothing is copied even with the setting on.
  f.Load(RandomPicture(kW, kH, 11));
  EXPECT_TRUE(f.clipboard.images.empty());
  f.doc->ApplyEffects(&f.view);
  ASSERT_EQ(f.clipboard.images.size(), 1u);
  EXPECT_EQ(f.clipboard.images[0].width, kW);
  f.doc->Clipboard = 0;
  f.doc->ApplyEffects(&f.view);
  // Still the one picture from before: with the setting off an owner isn't enough.
  EXPECT_EQ(f.clipboard.images.size(), 1u);
}

TEST(PipelineTest, UndoAfterTwoAccentsLeavesTheFirstOnTheFreshPicture) {
  TempDir dir;
  const std::string path = dir.File("s.bmp");
  ASSERT_TRUE(RgbToBmpFile(path, SolidPicture(5, 5, 0, 0, 0).data(), 5, 5));
  ASSERT_TRUE(RgbToBmpFile(dir.File("s.bmm"), SolidPicture(5, 5, 0, 0, 0).data(), 5, 5));
  const RgbBuffer source = SolidPicture(kW, kH, 255, 255, 255);

  DocumentFixture one, two;
  // The reference holds the first accent alone and has never had the second.
  one.doc->ReplaceSource(CopyOf(source));
  one.doc->AddAccent(5, 5, path);
  one.doc->ApplyEffects(nullptr);
  two.Load(source);
  for (auto [x, y] : {std::pair{5, 5}, {20, 20}}) {
    // StampAccent draws on the shown picture at once, and AddAccent lists the accent for later
    // runs. Without the second call the next run would lose it.
    two.doc->StampAccent(&two.view, path, x, y);
    two.doc->AddAccent(x, y, path);
  }
  ASSERT_TRUE(two.doc->RemoveLastAccent());
  // The stamp is in the shown picture but not in the source, so rebuilding without its list entry
  // makes it vanish.
  two.doc->ApplyEffects(&two.view);
  EXPECT_EQ(two.Image(), one.Image());
  EXPECT_TRUE(two.doc->RemoveLastAccent());
  EXPECT_FALSE(two.doc->RemoveLastAccent());
  two.doc->ApplyEffects(&two.view);
  // With the list empty the run gives back the plain source.
  EXPECT_EQ(two.Image(), PixelsOf(source));
}

TEST(PipelineTest, AMissingAccentIsToldAtEveryRunUntilUndone) {
  DocumentFixture f;
  f.doc->ReplaceSource(SolidPicture(kW, kH, 1, 2, 3));
  f.doc->AddAccent(3, 3, "/nonexistent/a.bmp");
  f.doc->ApplyEffects(nullptr);
  f.doc->ApplyEffects(nullptr);
  // One message per run, even without an owner, since the entry stays in the list when its file
  // can't be read.
  EXPECT_EQ(f.messages.messages().size(), 2u);
  f.doc->RemoveLastAccent();
  f.doc->ApplyEffects(nullptr);
  EXPECT_EQ(f.messages.messages().size(), 2u);
}

TEST(PipelineTest, AnImpossibleSizeIsReportedAndLeavesNoPicture) {
  DocumentFixture f;
  f.doc->ReplaceSource(SolidPicture(kW, kH, 1, 2, 3));
  f.doc->Resize = 1;
  f.doc->Type = 4;
  // Three bytes a pixel would make this 30,000,000,000 bytes.
  f.doc->Width = 100000;
  f.doc->Height = 100000;
  // Taken after ReplaceSource, which tells the view itself; the failed run must add nothing.
  const int updates = f.view.updates;
  f.doc->ApplyEffects(&f.view);
  EXPECT_FALSE(f.doc->HasImage());
  ASSERT_EQ(f.messages.messages().size(), 1u);
  EXPECT_EQ(f.messages.messages()[0], UserMessages::kOutOfMemoryText);
  // The wait cursor is ended on the failure path too.
  EXPECT_EQ(f.waitCursor.begun, f.waitCursor.ended);
  EXPECT_EQ(f.view.updates, updates);
  // The source is untouched: the next run with a sound size brings the picture back.
  f.doc->Resize = 0;
  f.doc->ApplyEffects(nullptr);
  EXPECT_TRUE(f.doc->HasImage());
}

}  // namespace
}  // namespace quillon::test
