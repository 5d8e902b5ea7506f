// SPDX-License-Identifier: MIT
#include "history/history_keeper.h"

#include <gtest/gtest.h>

#include <cstring>

#include "codecs/png_codec.h"
#include "document/after_capture.h"
#include "document/capture_doc.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

// A document whose finished captures go to a history, as the program's do.
struct KeptDocument {
  TempDir dir;
  MemoryProfile profile;
  RecordingUserMessages messages;
  HistoryKeeper keeper{dir.File("history"), profile};
  std::unique_ptr<CQuillonCaptureDoc> doc;
  int told = 0;

  KeptDocument() {
    DocumentServices services;
    services.profile = &profile;
    services.messages = &messages;
    services.captureFinished = [this](CQuillonCaptureDoc& d, const CaptureDelivery& delivery) {
      ++told;
      if (delivery.mode)
        keeper.KeepCapture(d, delivery.mode, d.m_rcCapture);
      else
        keeper.MarkUpChanged(d);
    };
    services.markUpChanged = [this] { keeper.MarkUpChanged(*doc); };
    doc = std::make_unique<CQuillonCaptureDoc>(std::move(services));
  }

  bool Finish(const char* mode, CaptureDelivery::File file = CaptureDelivery::File::kNone,
              std::string name = {}) {
    CaptureDelivery delivery;
    delivery.file = file;
    delivery.name = std::move(name);
    delivery.mode = mode;
    return FinishCapture(*doc, delivery);
  }

  std::vector<HistoryEntry> Kept() {
    keeper.Flush();
    return CaptureHistory(keeper.folder()).List();
  }

  std::vector<uint8_t> Shown() const {
    return PixelsOf(doc->m_pImage.get(), static_cast<size_t>(doc->m_nWidth) * doc->m_nHeight * 3);
  }
};

TEST(HistoryKeeperTest, KeepsEachFinishedCaptureAsShownAndFollowsItUntilTheNext) {
  KeptDocument k;
  k.doc->ReplaceSource(RandomPicture(13, 9, 1));
  k.doc->m_rcCapture = Rect{5, 6, 18, 15};
  ASSERT_TRUE(k.Finish("region"));
  std::vector<HistoryEntry> kept = k.Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].record.mode, "region");
  EXPECT_EQ(kept[0].record.rect, (Rect{5, 6, 18, 15}));
  EXPECT_EQ(PixelsOf(PngFileToRgb(kept[0].picturePath)), k.Shown());

  // A cancelled capture runs the pipeline again: the kept copy follows, nothing new.
  ASSERT_TRUE(k.Finish(nullptr));
  kept = k.Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(PixelsOf(PngFileToRgb(kept[0].picturePath)), k.Shown());

  // Its mark-up rewrites it.
  k.doc->m_pImage.get()[0] ^= 0xFF;  // as a drawn annotation would
  k.doc->AnnotationsChanged(nullptr);
  EXPECT_EQ(PixelsOf(PngFileToRgb(k.Kept()[0].picturePath)), k.Shown());

  // A picture opened after it is not the capture: marking it up leaves the kept copy.
  const std::vector<uint8_t> capture = k.Shown();
  k.doc->ReplaceSource(RandomPicture(13, 9, 2));
  k.doc->ApplyEffects(nullptr);
  k.keeper.MarkUpChanged(*k.doc);
  EXPECT_EQ(PixelsOf(PngFileToRgb(k.Kept()[0].picturePath)), capture);

  // A failed file is no finished capture; with the history off nothing is kept.
  EXPECT_FALSE(k.Finish("full", CaptureDelivery::File::kAutoSave, k.dir.File("no/such/x.bmp")));
  EXPECT_EQ(k.told, 2);
  k.profile.WriteProfileInt("History", "Keep", 0);
  ASSERT_TRUE(k.Finish("full"));
  EXPECT_EQ(k.Kept().size(), 1u);
}

TEST(HistoryKeeperTest, AnEntryOpenedFromTheHistoryIsRewrittenByItsMarkUp) {
  KeptDocument k;
  k.doc->ReplaceSource(RandomPicture(8, 8, 3));
  ASSERT_TRUE(k.Finish("window"));
  const HistoryEntry entry = k.Kept()[0];
  k.doc->ReplaceSource(RandomPicture(8, 8, 4));  // opened from the history, say
  k.doc->ApplyEffects(nullptr);
  k.keeper.FollowEntry(*k.doc, entry.id);
  k.doc->AnnotationsChanged(nullptr);
  EXPECT_EQ(PixelsOf(PngFileToRgb(k.Kept()[0].picturePath)), k.Shown());
}

}  // namespace
}  // namespace quillon::test
