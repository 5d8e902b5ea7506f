// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "codecs/dib.h"
#include "document/capture_doc.h"
#include "platform/memory_profile.h"
#include "platform/recording_user_messages.h"
#include "support/test_support.h"

namespace quillon {
namespace {

// Exercises the document itself, without running the effects: its starting state, its settings'
// way into and out of the profile, the replacing of the source, the accent list and the telling of
// observers. Each test builds documents over the fixture's profile, so what one document writes
// when destroyed the next one reads. The view counts its updates and remembers the sender, which
// shows who was told and on whose behalf.
class CountingView : public CDocumentObserver {
 public:
  void OnUpdate(CDocumentObserver* sender) override {
    ++updates;
    lastSender = sender;
  }
  int updates = 0;
  CDocumentObserver* lastSender = nullptr;
};

class CaptureDoc : public ::testing::Test {
 protected:
  // The struct holds plain pointers to the fixture's members. The documents are locals of the
  // tests and so die before them, which matters because a document writes to the profile in its
  // destructor.
  DocumentServices Services() {
    DocumentServices s;
    s.profile = &m_profile;
    s.messages = &m_messages;
    s.autoSaveFolder = "/opt/quillon";
    return s;
  }
  MemoryProfile m_profile;
  RecordingUserMessages m_messages;
};

TEST_F(CaptureDoc, StartsWithoutPictureAtOneHundredSquare) {
  CQuillonCaptureDoc doc(Services());
  EXPECT_FALSE(doc.HasImage());
  // The size is 100 x 100 even with no picture, so it can't tell whether there is one; HasImage
  // does.
  EXPECT_EQ(doc.GetImageWidth(), 100);
  EXPECT_EQ(doc.GetImageHeight(), 100);
  EXPECT_EQ(doc.Filename, "/opt/quillon/snap1.bmp");
  EXPECT_TRUE(doc.m_rcCapture.IsEmpty());
}

TEST_F(CaptureDoc, WritesItsSettingsWhenDestroyed) {
  {
    // The inner scope ends this document's life, and with it writes the settings, before the
    // profile is read.
    CQuillonCaptureDoc doc(Services());
    doc.Shadow = 1;
    doc.DGamma = 1.857;
  }
  EXPECT_EQ(m_profile.GetProfileInt("Settings", "Shadow", 0), 1);
  // Stored as hundredths and truncated: 185.7 becomes 185.
  EXPECT_EQ(m_profile.GetProfileInt("Settings", "DGamma", 0), 185);
  CQuillonCaptureDoc again(Services());
  EXPECT_EQ(again.Shadow, 1);
}

TEST_F(CaptureDoc, FontHeightInProfileOnlyReachesTheLogFont) {
  m_profile.WriteProfileInt("Font", "Height", 99);
  CQuillonCaptureDoc doc(Services());
  EXPECT_EQ(doc.m_lfCaption.lfHeight, 99);
  // The caption size is a setting of its own and keeps its default whatever the stored height.
  EXPECT_DOUBLE_EQ(doc.m_dCaptionSize, 11);
}

TEST_F(CaptureDoc, NewSourceDropsAccentsAndCaptionAndTellsViews) {
  CQuillonCaptureDoc doc(Services());
  CountingView view;
  doc.AddObserver(&view);
  // The file need not exist, since adding an accent just lists it; files are read when the effects
  // run.
  doc.AddAccent(1, 2, "/a/1.bmp");
  doc.m_bCaption = 1;
  RgbBuffer pic = test::RandomPicture(4, 3, 1);
  Bitmap bitmap = RgbToBitmap(pic.data(), 4, 3);
  doc.SetSourceImage(bitmap);
  EXPECT_TRUE(doc.m_Accents.empty());
  EXPECT_EQ(doc.m_bCaption, 0);
  EXPECT_EQ(doc.m_nSourceWidth, 4);
  EXPECT_EQ(doc.m_nSourceHeight, 3);
  // A new source is stored but not processed, so there is no shown picture until ApplyEffects.
  EXPECT_FALSE(doc.HasImage());
  EXPECT_EQ(test::PixelsOf(doc.m_pSource.get(), pic.size()), test::PixelsOf(pic));
  EXPECT_EQ(view.updates, 1);
  EXPECT_EQ(view.lastSender, nullptr);
}

TEST_F(CaptureDoc, FailedConversionKeepsTheOldSource) {
  CQuillonCaptureDoc doc(Services());
  CountingView view;
  doc.AddObserver(&view);
  doc.ReplaceSource(test::RandomPicture(2, 2, 3));
  // An empty bitmap can't be converted.
  doc.SetSourceImage(Bitmap{});
  EXPECT_EQ(doc.m_nSourceWidth, 2);
  EXPECT_NE(doc.m_pSource, nullptr);
  // One update from ReplaceSource and one from the failed call, which tells the views all the
  // same.
  EXPECT_EQ(view.updates, 2);
}

TEST_F(CaptureDoc, AccentListOperations) {
  CQuillonCaptureDoc doc(Services());
  // An empty list is reported by the return value, not treated as an error.
  EXPECT_FALSE(doc.RemoveLastAccent());
  doc.AddAccent(1, 1, "a");
  doc.AddAccent(2, 2, "b");
  ASSERT_TRUE(doc.RemoveLastAccent());
  ASSERT_EQ(doc.m_Accents.size(), 1u);
  EXPECT_EQ(doc.m_Accents[0].path, "a");
  doc.m_bCaption = 1;
  doc.ClearAccents(true);
  EXPECT_TRUE(doc.m_Accents.empty());
  EXPECT_EQ(doc.m_bCaption, 1);
  doc.ClearAccents(false);
  EXPECT_EQ(doc.m_bCaption, 0);
}

TEST_F(CaptureDoc, UpdateSkipsTheSenderAndToleratesRemovalDuringUpdate) {
  CQuillonCaptureDoc doc(Services());
  CountingView a, b;
  doc.AddObserver(&a);
  doc.AddObserver(&b);
  // Adding the same observer again must not get it told twice; the count of a at the end checks
  // this.
  doc.AddObserver(&a);
  doc.UpdateAllViews(&a);
  EXPECT_EQ(a.updates, 0);
  EXPECT_EQ(b.updates, 1);
  struct Leaving : CDocumentObserver {
    CQuillonCaptureDoc* doc;
    int updates = 0;
    void OnUpdate(CDocumentObserver*) override {
      ++updates;
      // Changes the observer list while the document is walking it.
      doc->RemoveObserver(this);
    }
  } leaving;
  leaving.doc = &doc;
  doc.AddObserver(&leaving);
  doc.UpdateAllViews(nullptr);
  doc.UpdateAllViews(nullptr);
  EXPECT_EQ(leaving.updates, 1);
  // As the sender, a was passed over in the first update; it then heard the other two once each.
  EXPECT_EQ(a.updates, 2);
}

}  // namespace
}  // namespace quillon
