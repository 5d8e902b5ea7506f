// SPDX-License-Identifier: MIT
#include "png_reference.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "support/test_support.h"

namespace quillon::test {

namespace {

// Decodes PNG files through libpng, works out where a composited and gamma-corrected sample may
// lie, and takes PNG files apart and puts them together chunk by chunk. DecodeRawPng fills a
// RawPng that ExpectedSample then reads, and it consults PngChunkTypes to learn whether the file
// itself carries a gAMA chunk. Errors from libpng become exceptions, and the owners set up in
// DecodeRawPng release the file and the library's structs as they unwind. The chunk functions walk
// the same layout of length, type, data and CRC that MakePng writes.
[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
  // libpng does not allow its error handler to return; throwing meets that.
  throw std::runtime_error(message);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The top byte is widened before the shift, because 0x80 or more shifted by 24 would not fit a
// signed int.
uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

RawPng DecodeRawPng(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw std::runtime_error("cannot open " + path);
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError, IgnoreWarning);
  png_infop info = png_create_info_struct(png);
  // Declared after the file owner, so the structs are destroyed before the file is closed, on a
  // throw as well.
  struct Destroy {
    png_structp& png;
    png_infop& info;
    ~Destroy() { png_destroy_read_struct(&png, &info, nullptr); }
  } destroy{png, info};

  RawPng raw;
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Depth and colour type are taken before the transformations are set up, since
  // png_read_update_info later changes them to describe the output.
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  raw.width = static_cast<int>(png_get_image_width(png, info));
  raw.height = static_cast<int>(png_get_image_height(png, info));
  raw.maxValue = depth == 16 ? 65535 : 255;

  png_color_16p bkgd = nullptr;
  if (png_get_bKGD(png, info, &bkgd)) {
    raw.hasBackground = true;
    if (type == PNG_COLOR_TYPE_PALETTE) {
      png_colorp palette = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &palette, &count);
      // An index beyond the palette leaves the background black, with hasBackground still set.
      if (bkgd->index < count) {
        raw.background[0] = palette[bkgd->index].red;
        raw.background[1] = palette[bkgd->index].green;
        raw.background[2] = palette[bkgd->index].blue;
      }
    } else if ((type & PNG_COLOR_MASK_COLOR) == 0) {
      // Grey below 8 bits is stretched to 0..255, as the expanded samples are: at depth 4 the
      // factor is 255 / 15 = 17, at depth 1 it is 255.
      const int scale = depth < 8 ? 255 / ((1 << depth) - 1) : 1;
      raw.background[0] = raw.background[1] = raw.background[2] =
          static_cast<uint16_t>(bkgd->gray * scale);
    } else {
      raw.background[0] = bkgd->red;
      raw.background[1] = bkgd->green;
      raw.background[2] = bkgd->blue;
    }
  }
  // The library also reports the gamma an sRGB chunk implies; only a gAMA chunk counts.
  const std::vector<std::string> types = PngChunkTypes(ReadBytes(path));
  raw.hasGamma = std::find(types.begin(), types.end(), "gAMA") != types.end() &&
                 png_get_gAMA(png, info, &raw.gamma) != 0;

  png_set_expand(png);
  png_set_gray_to_rgb(png);
  // Opaque alpha is added only if neither the colour type nor a tRNS chunk supplies it. So the
  // output has four samples per pixel for every file, which the size of rgba relies on.
  if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // This has to follow all the transformations, or the row size would still be that of the stored
  // format.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<uint8_t> image(rowBytes * raw.height);
  std::vector<png_bytep> rows(raw.height);
  for (int y = 0; y < raw.height; ++y) rows[y] = image.data() + y * rowBytes;
  png_read_image(png, rows.data());

  raw.rgba.resize(static_cast<size_t>(raw.width) * raw.height * 4);
  // Rows lie end to end without padding, so one index runs through the image. 16-bit samples come
  // high byte first: 0x12, 0x34 gives 0x1234.
  for (size_t i = 0; i < raw.rgba.size(); ++i) {
    raw.rgba[i] =
        depth == 16 ? static_cast<uint16_t>((image[2 * i] << 8) | image[2 * i + 1]) : image[i];
  }
  return raw;
}

SampleRange ExpectedSample(const RawPng& png, size_t pixel, int c, double screenGamma) {
  const bool wide = png.maxValue == 65535;
  const double max = png.maxValue;
  const int stored = png.rgba[pixel * 4 + c];
  const int alphaStored = png.rgba[pixel * 4 + 3];
  const double alpha = alphaStored / max;
  const double background = png.hasBackground ? png.background[c] / max : 0.0;
  // Without a file gamma the product with the screen gamma is 1, so opaque samples count as
  // needing no correction.
  const double fileGamma = png.hasGamma ? png.gamma : 1.0 / screenGamma;
  // The library's gamma tables for 16-bit files look up the top 11 bits only.
  const double low = wide ? (stored & ~31) / max : stored / max;
  const double high = wide ? (stored | 31) / max : stored / max;
  // One step is added on each side of the rounding: 0.5 is 127.5 of 255 and gives 126 to 129.
  auto range = [](double a, double b) {
    return SampleRange{static_cast<int>(std::floor(255 * a)) - 1,
                       static_cast<int>(std::ceil(255 * b)) + 1};
  };

  if (alphaStored == png.maxValue) {
    // Opaque: corrected only when file and screen gamma do not cancel out.
    if (std::fabs(fileGamma * screenGamma - 1.0) <= 0.05) {
      // Uncorrected 16-bit samples keep just their high byte: 0x1234 becomes 0x12, or 18.
      const double v = wide ? std::floor(stored / 256.0) / 255 : stored / max;
      return range(v, v);
    }
    const double e = 1.0 / (fileGamma * screenGamma);
    return range(std::pow(low, e), std::pow(high, e));
  }
  // Transparent: composited in linear light, then encoded for the screen. The
  // library holds the linear values of 8-bit files in 8 bits, so partly
  // transparent pixels may land anywhere a one-step change in linear light
  // would take them.
  const double slack = alphaStored == 0 ? 0 : wide ? 1.0 / 2048 : 1.0 / 255;
  const double e = 1.0 / fileGamma;
  auto encode = [&](double v, double delta) {
    // The slack is added before encoding because the curve is steep near black: at a screen gamma
    // of 2.2, 1/255 in linear light is about 20 steps of output.
    const double linear = std::pow(v, e) * alpha + std::pow(background, e) * (1 - alpha) + delta;
    return std::pow(std::clamp(linear, 0.0, 1.0), 1.0 / screenGamma);
  };
  return range(encode(low, -slack), encode(high, slack));
}

std::vector<std::string> PngChunkTypes(const std::vector<uint8_t>& file) {
  std::vector<std::string> types;
  // The walk starts after the 8-byte signature and goes on while a length and a type can still be
  // read. The stored length counts the data alone, so 12 is added for length, type and CRC.
  for (size_t p = 8; p + 8 <= file.size();) {
    const uint32_t length = Be32(&file[p]);
    types.emplace_back(reinterpret_cast<const char*>(&file[p + 4]), 4);
    p += 12 + static_cast<size_t>(length);
  }
  return types;
}

std::vector<uint8_t> PngChunkData(const std::vector<uint8_t>& file, const std::string& type) {
  for (size_t p = 8; p + 8 <= file.size();) {
    const uint32_t length = Be32(&file[p]);
    if (std::string(reinterpret_cast<const char*>(&file[p + 4]), 4) == type)
      return std::vector<uint8_t>(file.begin() + p + 8, file.begin() + p + 8 + length);
    p += 12 + static_cast<size_t>(length);
  }
  // A chunk that is absent and one without data both give an empty vector.
  return {};
}

std::vector<uint8_t> MakePng(
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& [type, data] : chunks) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(length >> s));
    // The CRC covers type and data but not the length, so those two are joined first.
    std::vector<uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
  }
  return out;
}

}  // namespace quillon::test
