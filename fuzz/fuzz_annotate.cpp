// SPDX-License-Identifier: MIT
// `--annotate` SPECs, one per line, parsed and drawn on a small picture under a
// placement that scales and moves them, then hit-tested and changed again.
#include <cstdint>
#include <cstring>
#include <string>

#include "annotations/annotation_geometry.h"
#include "annotations/annotation_layer.h"
#include "cli/annotation_spec.h"

namespace {

// Inks every other pixel of a box as large as the font asks.
class BoxRasterizer : public quillon::TextRasterizer {
 public:
  quillon::TextPicture RenderText(const std::string&, const quillon::TextFont& font, int width,
                                  quillon::TextAlign) override {
    quillon::TextPicture picture;
    if (width <= 0 || font.pixelHeight <= 0 || font.pixelHeight > 256) return picture;
    picture.width = width;
    picture.height = font.pixelHeight;
    picture.ink.resize(static_cast<size_t>(width) * picture.height);
    for (size_t i = 0; i < picture.ink.size(); i += 2) picture.ink[i] = 1;
    return picture;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  constexpr int kW = 37, kH = 23;
  static uint8_t pixels[kW * kH * 3];
  std::memset(pixels, 90, sizeof pixels);
  BoxRasterizer text;
  AnnotationLayer layer;
  layer.SetTextRasterizer(&text);
  layer.SetPlacement(PicturePlacement{0.5, 1.5, 7, -3});
  const PictureRef picture{pixels, kW, kH};
  layer.Flatten(picture);
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= input.size() && layer.size() < 16) {
    const size_t end = std::min(input.find('\n', start), input.size());
    Annotation a;
    bool seedGiven = false;
    if (!ParseAnnotationSpec(input.substr(start, end - start), a, seedGiven))
      layer.Insert(InSourceCoordinates(a, layer.placement()), picture);
    start = end + 1;
  }
  for (int y = 0; y < kH; y += 5) layer.HitTest(kW / 2, y, 4);
  if (!layer.empty()) {
    Annotation moved = layer.items().front();
    for (AnnotationPoint& p : moved.points) p.x += 3;
    layer.Replace(0, moved, picture);
    layer.Erase(layer.size() - 1, picture);
  }
  return 0;
}
