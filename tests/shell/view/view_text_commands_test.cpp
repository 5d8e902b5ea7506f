// SPDX-License-Identifier: MIT
// The image view's text commands on real widgets (offscreen), on a picture
// with text drawn by Qt: copying the text out, and hiding what is sensitive.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "codecs/dib.h"
#include "document/image_exchange.h"
#include "document_fixture.h"
#include "shell/resources/command_ids.h"
#include "shell/view/capture_view.h"
#include "shell/view/view_text_commands.h"

namespace quillon::test {
namespace {

const char* const kLines[] = {"Contact alice.wong@example.com today",
                              "Gateway 192.168.1.254 is up", "今天下午三点开会"};

// Three lines of 16 pixel text, black on white.
RgbBuffer TextPicture() {
  QImage image(520, 120, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(16);
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (int i = 0; i < 3; ++i)
    painter.drawText(12, 28 + i * 34, QString::fromUtf8(kLines[i]));
  painter.end();
  RgbBuffer picture = RgbBuffer::Allocate(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    std::copy_n(image.constScanLine(y), static_cast<size_t>(image.width()) * 3, picture.row(y));
  return picture;
}

// The dragged rectangle: a part of the picture as the crop overlay hands it back.
class CropTo : public CropOverlay {
 public:
  explicit CropTo(Rect r) : m_rect(r) {}
  std::optional<Bitmap> RunCrop(const uint8_t* rgb, int w, int) override {
    std::vector<uint8_t> part;
    for (int y = m_rect.top; y < m_rect.bottom; ++y)
      part.insert(part.end(), rgb + (static_cast<size_t>(y) * w + m_rect.left) * 3,
                  rgb + (static_cast<size_t>(y) * w + m_rect.right) * 3);
    return RgbToBitmap(part.data(), m_rect.Width(), m_rect.Height());
  }

 private:
  Rect m_rect;
};

struct TextViewFixture : DocumentFixture {
  TextViewFixture() {
    view = std::make_unique<CQuillonCaptureView>(doc.get());
    commands = std::make_unique<CViewTextCommands>(*view);
    Load(TextPicture());
  }
  std::unique_ptr<CQuillonCaptureView> view;
  std::unique_ptr<CViewTextCommands> commands;
};

TEST(ViewTextCommandsTest, CopiesThePicturesTextOrARectanglesToTheClipboard) {
  TextViewFixture f;
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(f.commands->OnCommand(cmd::kCopyText));
  const QString all = QGuiApplication::clipboard()->text();
  for (const char* line : kLines) EXPECT_TRUE(all.contains(QString::fromUtf8(line))) << line;

  // The second line alone; the default settings show the picture as it is.
  ASSERT_EQ(f.doc->m_nHeight, 120);
  CropTo crop(Rect{0, 38, f.doc->m_nWidth, 70});
  f.commands->SetCropOverlay(&crop);
  ASSERT_TRUE(f.commands->OnCommand(cmd::kCopyRegionText));
  EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QString::fromUtf8(kLines[1]));
}

TEST(ViewTextCommandsTest, HidesTheTickedFindsAsOneUndoStep) {
  TextViewFixture f;
  std::vector<SensitiveKind> offered;
  f.commands->SetChooser([&](std::vector<SensitiveFind> found) {
    for (const SensitiveFind& find : found) offered.push_back(find.kind);
    found.erase(found.begin());  // the user unticks the first
    return found;
  });
  const std::vector<uint8_t> before = f.Image();
  ASSERT_TRUE(f.commands->OnCommand(cmd::kFindAndHide));
  EXPECT_EQ(offered, (std::vector<SensitiveKind>{SensitiveKind::kEmail, SensitiveKind::kIpAddress}));
  AnnotationLayer& layer = f.doc->m_Annotations;
  ASSERT_EQ(layer.size(), 1u);
  EXPECT_EQ(layer.items()[0].kind, AnnotationKind::kRedact);
  EXPECT_NE(f.Image(), before);
  ASSERT_TRUE(f.doc->UndoAnnotation(nullptr));
  EXPECT_TRUE(layer.empty());
  EXPECT_FALSE(layer.CanUndo());
  EXPECT_EQ(f.Image(), before);

  // Nothing ticked: nothing changes, and no undo step.
  f.commands->SetChooser([](std::vector<SensitiveFind>) { return std::vector<SensitiveFind>{}; });
  ASSERT_TRUE(f.commands->OnCommand(cmd::kFindAndHide));
  EXPECT_TRUE(layer.empty());
  EXPECT_FALSE(layer.CanUndo());
}

}  // namespace
}  // namespace quillon::test
