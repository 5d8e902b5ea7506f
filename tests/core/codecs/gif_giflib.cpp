// SPDX-License-Identifier: MIT
#include "gif_giflib.h"

#include <gif_lib.h>

namespace quillon::test {

// Slurps the whole file with giflib and copies the size, indices, colours and transparent index of
// its first image into a GiflibImage. If opening or slurping fails, ok stays false.
GiflibImage DecodeWithGiflib(const std::string& path) {
  GiflibImage out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& image = gif->SavedImages[0];
    out.width = image.ImageDesc.Width;
    out.height = image.ImageDesc.Height;
    out.indices.assign(image.RasterBits,
                       image.RasterBits + static_cast<size_t>(out.width) * out.height);
    // An image's own map takes precedence over the global one; with neither, rgb keeps its zero
    // fill.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    out.rgb.assign(out.indices.size() * 3, 0);
    for (size_t i = 0; i < out.indices.size(); ++i) {
      if (!map || out.indices[i] >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[out.indices[i]];
      out.rgb[3 * i] = c.Red;
      out.rgb[3 * i + 1] = c.Green;
      out.rgb[3 * i + 2] = c.Blue;
    }
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) out.transparent = gcb.TransparentColor;
    out.ok = true;
  }
  // Closing frees the saved images, so everything needed has been copied by now.
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace quillon::test
