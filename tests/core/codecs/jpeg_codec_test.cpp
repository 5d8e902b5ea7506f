// SPDX-License-Identifier: MIT
#include "codecs/jpeg_codec.h"

#include <gtest/gtest.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <jpeglib.h>

#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"
#include "platform/recording_user_messages.h"
#include "support/test_support.h"

namespace quillon {
namespace {

using test::CorpusEntries;
using test::CorpusPath;
using test::PixelsOf;
using test::ReadBytes;
using test::TempDir;

// A file decoded by the JPEG library directly, as its own tools do.
struct LibraryDecode {
  int width = 0;
  int height = 0;
  // Samples per pixel in the output: 1 for grey files, 3 for colour.
  int components = 0;
  bool progressive = false;
  // Rows from the top without padding, the components of a pixel side by side.
  std::vector<uint8_t> samples;
};

// The library does not expect error_exit to return, and its default handler ends the process.
// Throwing makes a bad file fail one test with the library's own text.
[[noreturn]] void ThrowJpegError(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  throw std::runtime_error(text);
}

LibraryDecode DecodeWithLibrary(const std::string& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  err.error_exit = ThrowJpegError;
  // Frees the decoder on every way out, including an exception from ThrowJpegError. It is declared
  // after cinfo and err, so it is destroyed while both still exist.
  struct Destroy {
    jpeg_decompress_struct& c;
    ~Destroy() { jpeg_destroy_decompress(&c); }
  } destroy{cinfo};
  jpeg_create_decompress(&cinfo);
  // The library reads straight from bytes, which must stay unchanged until decoding is finished.
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // The output size and component count read below are set by this call.
  jpeg_start_decompress(&cinfo);
  LibraryDecode out;
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.components = cinfo.output_components;
  out.progressive = cinfo.progressive_mode != 0;
  const size_t row = static_cast<size_t>(out.width) * out.components;
  out.samples.resize(row * out.height);
  // jpeg_read_scanlines moves output_scanline on, so the loop needs no counter of its own. The row
  // pointer is worked out from it before each call.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = out.samples.data() + cinfo.output_scanline * row;
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return out;
}

double MeanAbsoluteDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Different sizes are a failure, yet the sum goes on over the common part, so the caller still
  // gets a number. {10, 20} against {13, 19} gives (3 + 1) / 2 = 2.
  EXPECT_EQ(a.size(), b.size());
  double sum = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(a[i] - b[i]);
  return a.empty() ? 0 : sum / static_cast<double>(a.size());
}

// A smooth picture that JPEG keeps well: three gradients.
RgbBuffer TestPhoto(int w, int h) {
  RgbBuffer p = RgbBuffer::Allocate(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p.row(y) + 3 * x;
      // Red rises to the right, green downwards and blue along the diagonal. With w = 16 the last
      // column gets 15 * 255 / 15 = 255. The max keeps a picture one pixel wide or high from
      // dividing by zero.
      px[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      px[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      px[2] = static_cast<uint8_t>((x + y) * 255 / std::max(1, w + h - 2));
    }
  }
  return p;
}

TEST(JpegFileToRgb, ReadsTheCorpusAsItsManifestSays) {
  int valid = 0;
  for (const auto& entry : CorpusEntries("jpeg")) {
    SCOPED_TRACE(entry.path);
    RgbBuffer picture = JpegFileToRgb(CorpusPath(entry.path));
    // Entries not marked valid may decode or be refused. If refused, they must leave an error
    // code.
    if (entry.status == "valid") {
      ASSERT_FALSE(picture.empty()) << "error " << GetLastCodecError();
      EXPECT_EQ(GetLastCodecError(), kCodecOk);
      EXPECT_EQ(picture.width, entry.width);
      EXPECT_EQ(picture.height, entry.height);
      ++valid;
    } else if (picture.empty()) {
      EXPECT_NE(GetLastCodecError(), kCodecOk);  // refused cleanly
    }
  }
  // Keeps the test from passing on an empty or much shortened manifest.
  EXPECT_GE(valid, 20);
}

TEST(JpegFileToRgb, DecodesLikeTheLibraryAndCloseToTheOriginal) {
  const std::string path = CorpusPath("jpeg/libjpeg-turbo/testorig.jpg");
  RgbBuffer picture = JpegFileToRgb(path);
  ASSERT_FALSE(picture.empty());
  const LibraryDecode library = DecodeWithLibrary(path);
  ASSERT_EQ(library.components, 3);
  // Must match to the byte, as both sides decode the same file. The comparison with the
  // uncompressed original below allows for the loss of JPEG itself.
  EXPECT_EQ(PixelsOf(picture), library.samples);

  // The uncompressed original (binary PPM, 227 x 149, 255).
  std::vector<uint8_t> ppm = ReadBytes(CorpusPath("jpeg/libjpeg-turbo/testorig.ppm"));
  const std::string header = "P6\n227 149\n255\n";
  // The header is checked before it is cut off, so what remains is exactly the samples: 227 * 149
  // * 3 = 101,469 bytes. A different header would shift them all.
  ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + header.size()), header);
  ppm.erase(ppm.begin(), ppm.begin() + header.size());
  EXPECT_LT(MeanAbsoluteDifference(PixelsOf(picture), ppm), 4.0);
}

TEST(JpegFileToRgb, GreyFilesReadWithEqualSamplesAndKeepTheirMetadata) {
  CodecThreadState& state = GetCodecThreadState();
  const std::string path = CorpusPath("jpeg/pillow/hopper_gray.jpg");
  RgbBuffer picture = JpegFileToRgb(path);
  ASSERT_FALSE(picture.empty());
  const LibraryDecode library = DecodeWithLibrary(path);
  ASSERT_EQ(library.components, 1);
  // Grey sample i must appear three times, at 3i, 3i + 1 and 3i + 2. ASSERT stops at the first
  // difference instead of reporting thousands.
  for (size_t i = 0; i < library.samples.size(); ++i) {
    ASSERT_EQ(picture.data()[3 * i], library.samples[i]);
    ASSERT_EQ(picture.data()[3 * i + 1], library.samples[i]);
    ASSERT_EQ(picture.data()[3 * i + 2], library.samples[i]);
  }
  EXPECT_EQ(state.jpegReadDensity.x, 96);
  EXPECT_EQ(state.jpegReadDensity.y, 96);
  // Unit 1 is dots per inch, as JFIF defines it.
  EXPECT_EQ(state.jpegReadDensity.unit, 1);
}

TEST(JpegFileToRgb, KeepsCommentsAndDensityOfTheLastFileRead) {
  CodecThreadState& state = GetCodecThreadState();
  ASSERT_FALSE(JpegFileToRgb(CorpusPath("jpeg/pillow/hopper.jpg")).empty());
  // The state refers to the last read of this thread, so these checks have to come before the next
  // file is read.
  ASSERT_EQ(state.jpegReadComments.size(), 1u);
  EXPECT_FALSE(state.jpegReadComments[0].empty());
  EXPECT_EQ(state.jpegReadDensity.x, 96);
  EXPECT_EQ(state.jpegReadDensity.unit, 1);

  ASSERT_FALSE(JpegFileToRgb(CorpusPath("jpeg/pillow/jfif_unit_cm.jpg")).empty());
  // The second file has no comment, and the one from the first must be gone. Its density is 1 by 2
  // per centimetre, unit 2.
  EXPECT_TRUE(state.jpegReadComments.empty());
  EXPECT_EQ(state.jpegReadDensity.x, 1);
  EXPECT_EQ(state.jpegReadDensity.y, 2);
  EXPECT_EQ(state.jpegReadDensity.unit, 2);
}

TEST(JpegFileToRgb, ThreadsReadAtOnceEachWithItsOwnMetadata) {
  // Each thread writes to its own element, and the main thread looks at them after the joins, so
  // no lock is needed.
  struct Result {
    int failures = 0;
    size_t comments = 0;
    int unit = -1;
  } results[4];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &results] {
      // Odd threads read the file with a comment and a density per inch, even ones the file with
      // no comment and a density per centimetre. State shared between threads would show up as the
      // other file's values.
      const char* file = t % 2 ? "jpeg/pillow/hopper.jpg" : "jpeg/pillow/jfif_unit_cm.jpg";
      for (int i = 0; i < 20; ++i)
        if (JpegFileToRgb(CorpusPath(file)).empty()) ++results[t].failures;
      // Must be read inside the thread, since GetCodecThreadState gives the state of the thread
      // that calls it.
      results[t].comments = GetCodecThreadState().jpegReadComments.size();
      results[t].unit = GetCodecThreadState().jpegReadDensity.unit;
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(results[t].failures, 0);
    EXPECT_EQ(results[t].comments, t % 2 ? 1u : 0u);
    EXPECT_EQ(results[t].unit, t % 2 ? 1 : 2);
  }
}

// A JPEG of 4-component inks stored as CMYK or YCCK, with or without the
// Adobe marker that names the transform, or of other samples in no colour
// space the library knows (JCS_UNKNOWN).
void WriteInkJpeg(const std::string& path, int w, int h, int components,
                  const std::vector<uint8_t>& samples, J_COLOR_SPACE stored, bool adobeMarker,
                  bool progressive) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // Ends only this helper. The calling test goes on and then fails at reading the file.
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = components;
  // The samples are handed over as CMYK even when YCCK is stored, and the library converts them.
  // Two-component samples go in and out as JCS_UNKNOWN, with no conversion.
  cinfo.in_color_space = stored == JCS_UNKNOWN ? JCS_UNKNOWN : JCS_CMYK;
  // The order matters. The defaults depend on the input colour space set above, and
  // jpeg_set_colorspace replaces the stored space they chose. It also sets the Adobe marker flag,
  // so the override has to come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, stored);
  cinfo.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  jpeg_set_quality(&cinfo, 95, TRUE);
  // The scan script depends on the stored colour space and component count, so it is made after
  // both are settled.
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline. The cast is there because the library's row
    // type is not const.
    JSAMPROW row =
        const_cast<JSAMPROW>(samples.data() + size_t{cinfo.next_scanline} * w * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

// The picture djpeg, the JPEG library's own tool, makes of a file as a PPM
// (it converts CMYK to RGB), or nothing when it fails.
test::Pnm DecodedByDjpeg(const std::string& path, const std::string& ppm) {
  // Needs djpeg on the search path. Its complaints are thrown away, and a nonzero exit gives an
  // empty result, which the caller has to check for.
  const std::string command = "djpeg -pnm -outfile '" + ppm + "' '" + path + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return test::ReadPnm(ppm);
}

// CMYK and YCCK files come out in their colours, as djpeg converts them, never
// black: the inks are stored inverted (Adobe's convention, which the tools
// also take for files without Adobe's marker).
TEST(JpegFileToRgb, ConvertsCmykAndYcckFilesToTheColoursDjpegGives) {
  TempDir dir;
  const int w = 37, h = 23;
  // Inverted inks: 255 is none. Smooth, so that JPEG keeps them close.
  std::vector<uint8_t> inks;
  // x ends at 36 and y at 22, so no value wraps: the inks stay at or above 39, 35, 40 and 139, and
  // the third reaches 40 + 144 + 66 = 250 at most. A wrap would make a hard edge that JPEG blurs.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      inks.insert(
          inks.end(),
          {static_cast<uint8_t>(255 - x * 6), static_cast<uint8_t>(255 - y * 10),
           static_cast<uint8_t>(40 + x * 4 + y * 3), static_cast<uint8_t>(255 - (x + y) * 2)});
  const struct {
    const char* name;
    J_COLOR_SPACE stored;
    bool adobeMarker;
    bool progressive;
  } cases[] = {{"cmyk.jpg", JCS_CMYK, true, false},
               {"ycck.jpg", JCS_YCCK, true, false},
               {"cmyk-no-marker.jpg", JCS_CMYK, false, false},
               {"ycck-progressive.jpg", JCS_YCCK, true, true}};
  // The corpus file is tested along with the four written here, so the conversion is not checked
  // against this test's own files alone.
  std::vector<std::string> files = {CorpusPath("jpeg/pillow/pil_sample_cmyk.jpg")};
  for (const auto& c : cases) {
    files.push_back(dir.File(c.name));
    WriteInkJpeg(files.back(), w, h, 4, inks, c.stored, c.adobeMarker, c.progressive);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const RgbBuffer picture = JpegFileToRgb(file);
    ASSERT_FALSE(picture.empty()) << GetLastCodecError();
    EXPECT_EQ(GetLastCodecError(), kCodecOk);
    const test::Pnm djpeg = DecodedByDjpeg(file, dir.File("djpeg.ppm"));
    ASSERT_EQ(djpeg.width, picture.width) << "djpeg decodes the file";
    ASSERT_EQ(djpeg.height, picture.height);
    EXPECT_EQ(PixelsOf(picture), djpeg.rgb);
    // Guards against both decoders agreeing on an all-black picture.
    EXPECT_NE(PixelsOf(picture), std::vector<uint8_t>(picture.size(), 0));
  }
  // Two components have no colours to show: a bad file, not a black picture.
  WriteInkJpeg(dir.File("two.jpg"), w, h, 2,
               std::vector<uint8_t>(inks.begin(), inks.begin() + w * h * 2), JCS_UNKNOWN, false,
               false);
  EXPECT_TRUE(JpegFileToRgb(dir.File("two.jpg")).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadJpeg);

  // The conversion itself, against the inks written: no ink is white, full
  // black is black, and each channel is its ink times the black.
  const uint8_t cmyk[] = {255, 255, 255, 255, 0, 0, 0, 0, 255, 128, 0, 255, 200, 100, 50, 128};
  uint8_t rgb[12];
  CmykRowToRgb(cmyk, 4, rgb);
  // The third pixel has no black and keeps 255, 128, 0. The fourth has black 128, so 200 * 128 /
  // 255 is about 100.4 and gives 100, and likewise 100 gives 50 and 50 gives 25.
  const std::vector<uint8_t> expected = {255, 255, 255, 0, 0, 0, 255, 128, 0, 100, 50, 25};
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 12), expected);
}

TEST(JpegFileToRgb, ReadsProgressiveFilesLikeTheLibrary) {
  const std::string path = CorpusPath("jpeg/image/progressive-cat.jpg");
  RgbBuffer picture = JpegFileToRgb(path);
  ASSERT_FALSE(picture.empty());
  const LibraryDecode library = DecodeWithLibrary(path);
  // Makes sure the corpus file really is progressive, as the comparison would prove little
  // otherwise.
  EXPECT_TRUE(library.progressive);
  EXPECT_EQ(PixelsOf(picture), library.samples);
}

TEST(JpegFileToRgb, ReportsMissingBadAndEmptyInput) {
  TempDir dir;
  test::WriteBytes(dir.File("junk.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
  test::WriteBytes(dir.File("empty.jpg"), {});
  // An empty path is a bad parameter, while a path that leads nowhere is a failed open. A file
  // that opens but holds no usable JPEG, even one of zero bytes, is a bad JPEG.
  const std::pair<std::string, int> cases[] = {
      {"/nonexistent/a.jpg", kCodecOpenFailed},
      {"", kCodecBadParam},
      {dir.File("junk.jpg"), kCodecBadJpeg},
      {dir.File("empty.jpg"), kCodecBadJpeg},
      {CorpusPath("jpeg/libjpeg-turbo/monkey12.jpg"), kCodecBadJpeg},  // 12-bit samples
  };
  for (const auto& [path, error] : cases) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(JpegFileToRgb(path).empty());
    EXPECT_EQ(GetLastCodecError(), error);
  }
}

// Offsets of the markers of a JPEG file up to the first scan's data.
size_t FindMarker(const std::vector<uint8_t>& file, uint8_t marker) {
  // Starts after the two bytes of the start marker and steps from segment to segment. The length
  // is stored high byte first and counts its own two bytes, so a segment at 2 with length 16 leads
  // to 2 + 2 + 16 = 20. A byte other than 0xFF where a marker should be ends the search.
  for (size_t i = 2; i + 4 <= file.size();) {
    if (file[i] != 0xFF) return std::string::npos;
    if (file[i + 1] == marker) return i;
    i += 2 + ((file[i + 2] << 8) | file[i + 3]);
  }
  return std::string::npos;
}

TEST(JpegFileToRgb, RefusesSizesTheFileCannotHold) {
  TempDir dir;
  std::vector<uint8_t> file = ReadBytes(CorpusPath("jpeg/libjpeg-turbo/testorig.jpg"));
  // 0xC0 is the baseline frame header. After the marker, the length and the sample precision, the
  // height is at offsets 5 and 6 and the width at 7 and 8, high byte first. 16000 is 0x3E80, so
  // 0x3E and 0x80 are written. As RGB that size would take 768,000,000 bytes.
  const size_t sof = FindMarker(file, 0xC0);
  ASSERT_NE(sof, std::string::npos);
  // 16000 x 16000 in under 6 kB.
  file[sof + 5] = 16000 >> 8;
  file[sof + 6] = 16000 & 0xFF;
  file[sof + 7] = 16000 >> 8;
  file[sof + 8] = 16000 & 0xFF;
  test::WriteBytes(dir.File("huge.jpg"), file);
  EXPECT_TRUE(JpegFileToRgb(dir.File("huge.jpg")).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadJpeg);  // a damaged file, not a lack of memory
}

TEST(JpegFileToRgb, RefusesProgressiveFilesWithThousandsOfScans) {
  TempDir dir;
  RgbBuffer picture = TestPhoto(16, 16);
  const std::string path = dir.File("p.jpg");
  // The last argument asks for a progressive file, which is what allows several scans over the
  // same picture.
  ASSERT_TRUE(RgbToJpegFile(path, picture.data(), 16, 16, 75, 1, 1));
  std::vector<uint8_t> file = ReadBytes(path);
  // Repeat the last scan (its header and data run up to the end marker).
  size_t last = std::string::npos;
  // Keeps the last match. Inside scan data a 0xFF is followed by 0x00 or a restart marker, so the
  // final FF DA is the header of a scan.
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) last = i;
  ASSERT_NE(last, std::string::npos);
  // The two bytes left off are the end marker FF D9. It is removed from the copy of the file as
  // well and added back once, after the 600 repeated scans, since a decoder would stop at an
  // earlier one.
  const std::vector<uint8_t> scan(file.begin() + last, file.end() - 2);
  std::vector<uint8_t> many(file.begin(), file.end() - 2);
  for (int i = 0; i < 600; ++i) many.insert(many.end(), scan.begin(), scan.end());
  many.push_back(0xFF);
  many.push_back(0xD9);
  test::WriteBytes(path, many);
  EXPECT_TRUE(JpegFileToRgb(path).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecBadJpeg);
}

TEST(JpegCodec, ShowsLibraryMessagesOnlyWhenAsked) {
  CodecThreadState& state = GetCodecThreadState();
  RecordingUserMessages messages;
  // The state keeps a pointer to this local object, so it is set back to null before the test
  // ends.
  state.messages = &messages;
  const std::string bad = CorpusPath("jpeg/pillow/truncated_jpeg.jpg");
  // The result is ignored, since what counts here is that no message appears while
  // showMessageBoxes is off.
  JpegFileToRgb(bad);
  EXPECT_TRUE(messages.messages().empty());

  state.showMessageBoxes = 1;
  JpegFileToRgb(bad);  // decodes with a warning about the missing data
  ASSERT_FALSE(messages.messages().empty());
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // library's own wording open.
  EXPECT_EQ(messages.messages().back().rfind("JPEG Error: ", 0), 0u);
  // Without this, the check after the next read could pass on the message of the truncated file.
  messages.Clear();
  TempDir dir;
  // A start marker followed by FF 00, which begins no segment. The read fails for good here, and
  // its message carries a different prefix from that of the warning above.
  test::WriteBytes(dir.File("junk.jpg"), {0xFF, 0xD8, 0xFF, 0x00});
  EXPECT_TRUE(JpegFileToRgb(dir.File("junk.jpg")).empty());
  ASSERT_FALSE(messages.messages().empty());
  EXPECT_EQ(messages.messages().back().rfind("JPEG 严重错误: ", 0), 0u);

  state.showMessageBoxes = 0;
  state.messages = nullptr;
}

TEST(JpegGreyValue, TruncatesTheWeightedSum) {
  struct Case {
    // With the usual weights of 0.299, 0.587 and 0.114, full green comes to 149.685 and gives 149,
    // where rounding would give 150. Equal channels are not always kept: 128 turns into 127, while
    // 255 stays 255.
    uint8_t r, g, b, grey;
  } cases[] = {{255, 0, 0, 76},      {0, 255, 0, 149},     {0, 0, 255, 29},
               {255, 255, 255, 255}, {128, 128, 128, 127}, {0, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(JpegGreyValue(c.r, c.g, c.b), c.grey);
}

TEST(RgbToJpegFile, WritesFilesTheLibraryDecodesCloseToTheSource) {
  TempDir dir;
  CodecThreadState& state = GetCodecThreadState();
  struct Case {
    int w, h, quality, colour, progressive, dct;
    double tolerance;
  } cases[] = {{64, 48, 90, 1, 0, 0, 3.0},
               {33, 17, 90, 1, 1, 1, 4.0},
               {40, 40, 80, 0, 0, 2, 3.0},
               {7, 5, 95, 1, 0, 3, 10.0}};  // steep gradients lose most to subsampling
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    RgbBuffer picture = TestPhoto(c.w, c.h);
    const std::string path = dir.File("out.jpg");
    // The DCT method comes from the thread state and not from an argument, so it is set just
    // before the write and put back to 0 for whatever runs next.
    state.jpegDctMethod = c.dct;
    ASSERT_TRUE(RgbToJpegFile(path, picture.data(), c.w, c.h, c.quality, c.colour, c.progressive));
    state.jpegDctMethod = 0;
    EXPECT_EQ(GetLastCodecError(), kCodecOk);
    const LibraryDecode library = DecodeWithLibrary(path);
    EXPECT_EQ(library.width, c.w);
    EXPECT_EQ(library.height, c.h);
    EXPECT_EQ(library.components, c.colour ? 3 : 1);
    EXPECT_EQ(library.progressive, c.progressive != 0);
    std::vector<uint8_t> expected = PixelsOf(picture);
    // A grey file has one sample per pixel, so the expected picture is reduced with the same
    // JpegGreyValue the codec offers. The tolerance then covers the JPEG loss alone.
    if (!c.colour) {
      expected.clear();
      for (size_t i = 0; i < picture.size(); i += 3)
        expected.push_back(
            JpegGreyValue(picture.data()[i], picture.data()[i + 1], picture.data()[i + 2]));
    }
    EXPECT_LT(MeanAbsoluteDifference(library.samples, expected), c.tolerance);
  }
}

TEST(RgbToJpegFile, GreyOutputStoresTheTruncatedGrey) {
  TempDir dir;
  RgbBuffer red = test::SolidPicture(16, 16, 255, 0, 0);
  // Red 255 weighs 0.299 * 255 = 76.245, cut to 76. A flat picture at quality 100 loses nothing in
  // the coding, so the result can be compared exactly.
  ASSERT_TRUE(RgbToJpegFile(dir.File("grey.jpg"), red.data(), 16, 16, 100, 0, 0));
  RgbBuffer back = JpegFileToRgb(dir.File("grey.jpg"));
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(PixelsOf(back), PixelsOf(test::SolidPicture(16, 16, 76, 76, 76)));
}

TEST(RgbToJpegFile, WritesCommentsAndDensityFromTheThreadState) {
  TempDir dir;
  CodecThreadState& state = GetCodecThreadState();
  // The length 13 keeps the zero byte inside the third string, which a plain literal would end at.
  state.jpegWriteComments = {"first", "", std::string("second\0hidden", 13)};
  state.jpegWriteDensity = {300, 200, 1};
  RgbBuffer picture = TestPhoto(8, 8);
  const std::string path = dir.File("c.jpg");
  ASSERT_TRUE(RgbToJpegFile(path, picture.data(), 8, 8, 75, 1, 0));
  EXPECT_EQ(state.jpegWriteComments.size(), 3u);  // kept after the write
  // The write leaves its settings in place, so they are reset by hand. Otherwise the second write
  // below would not show the defaults.
  state.jpegWriteComments.clear();
  state.jpegWriteDensity = {1, 1, 0};

  ASSERT_FALSE(JpegFileToRgb(path).empty());
  // The empty comment is not written, and the third is cut at its zero byte.
  EXPECT_EQ(state.jpegReadComments, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(state.jpegReadDensity.x, 300);
  EXPECT_EQ(state.jpegReadDensity.y, 200);
  EXPECT_EQ(state.jpegReadDensity.unit, 1);

  // By default: no comment, density unit 0 with aspect 1:1.
  ASSERT_TRUE(RgbToJpegFile(path, picture.data(), 8, 8, 75, 1, 0));
  ASSERT_FALSE(JpegFileToRgb(path).empty());
  EXPECT_TRUE(state.jpegReadComments.empty());
  EXPECT_EQ(state.jpegReadDensity.x, 1);
  EXPECT_EQ(state.jpegReadDensity.y, 1);
  EXPECT_EQ(state.jpegReadDensity.unit, 0);
}

TEST(RgbToJpegFile, PassesAnyQualityToTheLibrary) {
  TempDir dir;
  RgbBuffer picture = TestPhoto(24, 24);
  // The library takes 1 to 100 and pulls other values to the nearer end, so -5 and 250 still have
  // to give files that can be read.
  for (int quality : {-5, 0, 1, 100, 250}) {
    SCOPED_TRACE(quality);
    EXPECT_TRUE(RgbToJpegFile(dir.File("q.jpg"), picture.data(), 24, 24, quality, 1, 0));
    EXPECT_FALSE(JpegFileToRgb(dir.File("q.jpg")).empty());
  }
}

TEST(RgbToJpegFile, ReportsBadParametersAndUnwritablePaths) {
  TempDir dir;
  RgbBuffer picture = TestPhoto(4, 4);
  EXPECT_FALSE(RgbToJpegFile(dir.File("a.jpg"), nullptr, 4, 4, 75, 1, 0));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  EXPECT_FALSE(RgbToJpegFile(dir.File("a.jpg"), picture.data(), 0, 4, 75, 1, 0));
  EXPECT_EQ(GetLastCodecError(), kCodecBadParam);
  // The pixels and sizes are good here, so the error is that of the directory that does not exist.
  EXPECT_FALSE(RgbToJpegFile(dir.File("none/a.jpg"), picture.data(), 4, 4, 75, 1, 0));
  EXPECT_EQ(GetLastCodecError(), kCodecOpenFailed);
  // A comment longer than a marker can hold is a library error.
  GetCodecThreadState().jpegWriteComments = {std::string(70000, 'x')};
  // A marker's length field has 16 bits and counts its own two bytes, which leaves 65533 for the
  // comment, less than the 70000 given.
  EXPECT_FALSE(RgbToJpegFile(dir.File("long.jpg"), picture.data(), 4, 4, 75, 1, 0));
  EXPECT_EQ(GetLastCodecError(), kCodecBadJpeg);
  // Left in the thread state, the long comment would make later writes on this thread fail too.
  GetCodecThreadState().jpegWriteComments.clear();
}

// Counts calls across CancelAtSecond, which returns 1 on the first call and 0 from the second on.
// It has to be set to 0 before each use, or the next operation would be cancelled at its first
// call.
int g_calls = 0;
int CancelAtSecond(int, int) { return ++g_calls < 2 ? 1 : 0; }

TEST(JpegCodec, ProgressCallbackCancelsReadsAndWrites) {
  TempDir dir;
  CodecThreadState& state = GetCodecThreadState();
  RgbBuffer picture = TestPhoto(16, 16);
  state.progress = CancelAtSecond;
  g_calls = 0;
  // A cancelled JPEG write returns false, unlike the GIF writer, which returns true and finishes a
  // shortened file.
  EXPECT_FALSE(RgbToJpegFile(dir.File("a.jpg"), picture.data(), 16, 16, 75, 1, 0));
  EXPECT_EQ(GetLastCodecError(), kCodecCancelled);
  g_calls = 0;
  EXPECT_TRUE(JpegFileToRgb(CorpusPath("jpeg/libjpeg-turbo/testorig.jpg")).empty());
  EXPECT_EQ(GetLastCodecError(), kCodecCancelled);
  // A callback left in the thread state would cancel the reads and writes of later tests.
  state.progress = nullptr;
}

}  // namespace
}  // namespace quillon
