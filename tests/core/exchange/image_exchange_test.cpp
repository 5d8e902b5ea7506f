// SPDX-License-Identifier: MIT
// Pictures entering the document by paste, open and crop; the names and texts
// of the drag-out; the file dialogs' filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "codecs/codec_errors.h"
#include "codecs/dib.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "document/image_exchange.h"
#include "document_fixture.h"
#include "exchange/drag_file_name.h"
#include "exchange/exchange_texts.h"
#include "exchange/file_filter.h"
#include "support/hostile_files.h"
#include "support/test_support.h"

namespace quillon::test {
namespace {

constexpr const char* kLoadError = "图像载入错误";

// A document with a 6 x 4 picture, one accent and a caption.
// The folder comes first: the document is made in it.
struct TempFolder {
  TempDir dir;
};

// Base classes are constructed in the order listed, so the folder exists when its path is passed
// to DocumentFixture. As a member of this struct it would only be made after both bases.
struct LoadedDocument : TempFolder, DocumentFixture {
  LoadedDocument() : DocumentFixture(dir.path().string()) {
    Load(RandomPicture(6, 4, 7));
    doc->AddAccent(1, 1, "/nonexistent/ring.bmp");
    doc->m_bCaption = 1;
    // Clears whatever the setup may have told, so the tests count only messages of their own.
    messages.Clear();
  }
  // Returns the unprocessed source, while Image() gives the picture after the effects. The width
  // is widened before multiplying so that the product is not computed in int.
  std::vector<uint8_t> Source() const {
    return PixelsOf(doc->m_pSource.get(),
                    static_cast<size_t>(doc->m_nSourceWidth) * doc->m_nSourceHeight * 3);
  }
};

class FixedChooser : public ImageFileChooser {
 public:
  explicit FixedChooser(std::optional<std::string> answer) : m_answer(std::move(answer)) {}
  std::optional<std::string> ChooseImageToOpen(const std::string& lastPath) override {
    asked = lastPath;
    return m_answer;
  }
  // Stays empty until the dialog is asked; afterwards it holds the path the dialog was offered as
  // its starting point.
  std::optional<std::string> asked;

 private:
  std::optional<std::string> m_answer;
};

class FixedCrop : public CropOverlay {
 public:
  // An empty answer stands for a cancelled crop.
  explicit FixedCrop(std::optional<Bitmap> answer) : m_answer(std::move(answer)) {}
  std::optional<Bitmap> RunCrop(const uint8_t* rgb, int w, int h) override {
    shown = PixelsOf(rgb, static_cast<size_t>(w) * h * 3);
    return m_answer;
  }
  // Remains empty if the overlay was not run, which is how a test can tell.
  std::vector<uint8_t> shown;

 private:
  std::optional<Bitmap> m_answer;
};

TEST(PasteImageTest, ReplacesTheSourceDropsAccentsAndRunsThePipeline) {
  LoadedDocument f;
  // Sends each processed picture to the clipboard, so the paste is expected to add a second image
  // there.
  f.doc->Clipboard = 1;
  const RgbBuffer pasted = RandomPicture(5, 3, 11);
  f.clipboard.images.push_back(RgbToBitmap(pasted.data(), 5, 3));
  const int updates = f.view.updates;
  f.doc->PasteImage(&f.view);
  EXPECT_EQ(f.doc->m_nSourceWidth, 5);
  EXPECT_EQ(f.doc->m_nSourceHeight, 3);
  EXPECT_EQ(f.Source(), PixelsOf(pasted));
  EXPECT_EQ(f.Image(), PixelsOf(pasted));  // no effects on: the pipeline copied it
  EXPECT_TRUE(f.doc->m_Accents.empty());
  EXPECT_EQ(f.doc->m_bCaption, 0);
  EXPECT_GT(f.view.updates, updates);
  // "Send"/"Clipboard" on: the processed picture went back onto the clipboard.
  EXPECT_EQ(f.clipboard.images.size(), 2u);
}

TEST(PasteImageTest, WithoutAPictureOnTheClipboardChangesNothing) {
  // The clipboard list is left empty, so the paste has nothing to take.
  LoadedDocument f;
  const std::vector<uint8_t> before = f.Source();
  const int updates = f.view.updates;
  f.doc->PasteImage(&f.view);
  EXPECT_EQ(f.Source(), before);
  EXPECT_EQ(f.doc->m_Accents.size(), 1u);
  EXPECT_EQ(f.view.updates, updates);
}

TEST(OpenImageTest, ChoosesTheReaderByTheLastFourCharactersInAnyCase) {
  LoadedDocument f;
  const RgbBuffer photo = SolidPicture(8, 6, 200, 100, 50);
  const std::string jpeg = (f.dir.path() / "PHOTO.Jpg").string();
  ASSERT_TRUE(RgbToJpegFile(jpeg, photo.data(), 8, 6, 95, 1, 0));
  // The same file under endings the opening does not know.
  for (const char* other : {"photo.jpeg", "scan.tiff", "noending"})
    std::filesystem::copy_file(jpeg, f.dir.path() / other);
  f.doc->OpenImage(&f.view, jpeg, nullptr);
  EXPECT_TRUE(f.messages.messages().empty());
  EXPECT_EQ(f.doc->m_nSourceWidth, 8);
  EXPECT_EQ(f.doc->m_nSourceHeight, 6);
  EXPECT_TRUE(f.doc->m_Accents.empty());
  EXPECT_EQ(f.waitCursor.begun, f.waitCursor.ended);

  // From here on the JPEG is the current source, and the refused files must leave it in place.
  const std::vector<uint8_t> opened = f.Source();
  for (const char* other : {"photo.jpeg", "scan.tiff", "noending"}) {
    f.messages.Clear();
    // These are copies of a file that has just opened well, so only the ending can be the reason
    // for refusing them. The last four characters of photo.jpeg are "jpeg", which is not ".jpg".
    f.doc->OpenImage(&f.view, (f.dir.path() / other).string(), nullptr);
    ASSERT_EQ(f.messages.messages().size(), 1u) << other;
    EXPECT_EQ(f.messages.messages()[0],
              std::string(kLoadError) + "\n" + exchange_texts::kUnknownPictureEnding)
        << other;
    EXPECT_EQ(f.Source(), opened) << other;  // the old picture is kept
  }
}

TEST(OpenImageTest, APictureBeyondTheReadsMemoryIsToldAsOutOfMemory) {
  LoadedDocument f;
  const std::string jpeg = (f.dir.path() / "bomb.jpg").string();
  WriteBytes(jpeg, ProgressiveJpegBomb());
  const std::vector<uint8_t> before = f.Source();
  f.doc->OpenImage(&f.view, jpeg, nullptr);
  ASSERT_EQ(f.messages.messages().size(), 1u);
  // Code 1 is the codec's out-of-memory error. Its text follows the general load error on a line
  // of its own.
  EXPECT_EQ(f.messages.messages()[0], std::string(kLoadError) + "\n" + FormatCodecError(1));
  EXPECT_EQ(f.Source(), before);
}

TEST(OpenImageTest, AFailedReadSaysWhyUnderTheLoadError) {
  LoadedDocument f;
  const std::string png = (f.dir.path() / "text.png").string();
  WriteBytes(png, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
  const std::string broken = (f.dir.path() / "broken.jpg").string();
  WriteBytes(broken, {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0xFF, 0xD9});
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {(f.dir.path() / "missing.bmp").string(),
       FormatCodecError(kCodecOpenFailed) + ": No such file or directory"},
      {png, std::string(exchange_texts::kBadPngFile) + " (Not a PNG file)"},
      {broken, FormatCodecError(kCodecBadJpeg) + " ("},
  };
  for (const auto& c : cases) {
    f.messages.Clear();
    f.doc->OpenImage(&f.view, c.path, nullptr);
    ASSERT_EQ(f.messages.messages().size(), 1u) << c.path;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix. The rest is left open because the JPEG case ends in a detail that follows the
    // opening bracket.
    EXPECT_EQ(f.messages.messages()[0].rfind(std::string(kLoadError) + "\n" + c.why, 0), 0u)
        << f.messages.messages()[0];
  }
}

TEST(OpenImageTest, AFailedGifTellsTheReadersOwnMessage) {
  LoadedDocument f;
  const std::string gif = (f.dir.path() / "broken.gif").string();
  WriteBytes(gif, {'N', 'O', 'T', 'G', 'I', 'F', 0, 0});
  const std::vector<uint8_t> before = f.Source();
  f.doc->OpenImage(&f.view, gif, nullptr);
  ASSERT_EQ(f.messages.messages().size(), 1u);
  EXPECT_NE(f.messages.messages()[0], kLoadError);
  // The GIF reader words its own message, which names the file, so it is looked for by path and
  // not by the fixed load error.
  EXPECT_NE(f.messages.messages()[0].find(gif), std::string::npos);
  EXPECT_EQ(f.Source(), before);
  EXPECT_EQ(f.doc->m_Accents.size(), 1u);
}

TEST(OpenImageTest, AnEmptyPathAsksAndRemembersOnlyAChosenFile) {
  LoadedDocument f;
  const RgbBuffer picture = RandomPicture(3, 2, 5);
  const std::string png = (f.dir.path() / "a.png").string();
  ASSERT_TRUE(RgbToPngFile(png, picture.data(), 3, 2, 0.0));
  // Puts a remembered path in place, so the test can see both that the dialog is offered it and
  // that cancelling keeps it.
  f.profile.WriteProfileString("Import", "Path", "/old/b.png");

  FixedChooser cancel(std::nullopt);
  f.doc->OpenImage(&f.view, "", &cancel);
  EXPECT_EQ(cancel.asked, "/old/b.png");
  EXPECT_EQ(f.profile.GetProfileString("Import", "Path", ""), "/old/b.png");
  EXPECT_EQ(f.doc->m_nSourceWidth, 6);

  // Now the dialog returns a file, and only this choice replaces the stored path.
  FixedChooser choose(png);
  f.doc->OpenImage(&f.view, "", &choose);
  EXPECT_EQ(f.profile.GetProfileString("Import", "Path", ""), png);
  EXPECT_EQ(f.Source(), PixelsOf(picture));

  // A dropped or given path never becomes the dialog's folder.
  f.doc->OpenImage(&f.view, png, nullptr);
  EXPECT_EQ(f.profile.GetProfileString("Import", "Path", ""), png);
}

TEST(CropCaptureTest, KeepsTheSelectedPartAndTheCaptureRectangle) {
  LoadedDocument f;
  // The rectangle measures 16 - 10 = 6 by 24 - 20 = 4, the size of the loaded picture. After the
  // crop the source is 2x2, but the rectangle still describes the original capture.
  f.doc->m_rcCapture = Rect{10, 20, 16, 24};
  const std::vector<uint8_t> source = f.Source();
  const RgbBuffer part = RandomPicture(2, 2, 3);
  FixedCrop crop(RgbToBitmap(part.data(), 2, 2));
  f.doc->CropCapture(crop);
  EXPECT_EQ(crop.shown, source);  // the overlay showed the unprocessed capture
  EXPECT_EQ(f.Source(), PixelsOf(part));
  EXPECT_TRUE(f.doc->m_Accents.empty());
  EXPECT_EQ(f.doc->m_rcCapture, (Rect{10, 20, 16, 24}));
}

TEST(CropCaptureTest, ACancelledCropOrNoSourceLeavesTheSource) {
  LoadedDocument f;
  const std::vector<uint8_t> source = f.Source();
  FixedCrop cancel(std::nullopt);
  f.doc->CropCapture(cancel);
  EXPECT_EQ(f.Source(), source);
  EXPECT_EQ(f.doc->m_Accents.size(), 1u);

  DocumentFixture empty;
  // Would answer with a cancel if it were run, but without a source the overlay must not appear at
  // all.
  FixedCrop never(std::nullopt);
  empty.doc->CropCapture(never);
  EXPECT_TRUE(never.shown.empty());
}

TEST(DragFileNameTest, NamesByCountAndDragType) {
  struct Case {
    int type;
    int count;
    const char* path;
  };
  // Drag types have a numbering of their own: jpg 0, bmp 1, png 2 and gif 3, with jpg for anything
  // else. Export choices start at 1 and put png before bmp, so the two must not be mixed.
  for (const Case& c : {Case{0, 0, "/p/ddimage0.jpg"}, Case{1, 3, "/p/ddimage3.bmp"},
                        Case{2, 0, "/p/ddimage0.png"}, Case{3, 12, "/p/ddimage12.gif"},
                        Case{7, 1, "/p/ddimage1.jpg"}, Case{-1, 0, "/p/ddimage0.jpg"}})
    EXPECT_EQ(DragFilePath("/p", c.count, c.type), c.path) << c.type;
}

TEST(DragFileNameTest, StatusTextShowsNameAndKilobytes) {
  EXPECT_EQ(DragStatusText(0, 0, 512), "(ddimage0.jpg) 大小: 0.5 kB");
  // 123456 / 1024 = 120.5625, shown with four significant digits as 120.6.
  EXPECT_EQ(DragStatusText(4, 2, 123456), "(ddimage4.png) 大小: 120.6 kB");
  // Three gigabytes are 3145728 kB, too long for four digits, so the text changes to exponent
  // form. The ull suffix keeps the product from overflowing an int.
  EXPECT_EQ(DragStatusText(1, 1, 1024ull * 1024 * 1024 * 3), "(ddimage1.bmp) 大小: 3.146E+06 kB");
  // A size that is not known is shown as 0.
  EXPECT_EQ(DragStatusText(0, 3, std::nullopt), "(ddimage0.gif) 大小: 0 kB");
}

TEST(FileFilterTest, KeepsTheEntriesInTheirOrder) {
  const std::vector<FileFilterEntry> exportEntries = ParseFileFilter(exchange_texts::kExportFilter);
  ASSERT_EQ(exportEntries.size(), 7u);
  EXPECT_EQ(FileFilterLabel(exportEntries[0]), "JPG 文件 (*.jpg)");
  // The position plus one equals the export choice: index 4 is choice 5, the 8-bit BMP, and index
  // 6 is choice 7, the GIF. Reordering the filter text would therefore pair a label with another
  // format.
  EXPECT_EQ(FileFilterLabel(exportEntries[4]), "8 位 BMP (*.bmp)");
  EXPECT_EQ(FileFilterLabel(exportEntries[6]), "非 LZW gif (*.gif)");

  const std::vector<FileFilterEntry> openEntries = ParseFileFilter(exchange_texts::kOpenFilter);
  ASSERT_EQ(openEntries.size(), 8u);
  EXPECT_EQ(FileFilterLabel(openEntries[0]), "图像文件 (*.BMP *.JPG *.PCX *.PNG *.TIF *.GIF)");
  EXPECT_EQ(FileFilterLabel(openEntries[1]), "JPG 文件 (*.JPG)");
  EXPECT_EQ(FileFilterLabel(openEntries[7]), "所有文件 (*.*)");
}

}  // namespace
}  // namespace quillon::test
