// SPDX-License-Identifier: MIT
// Draws the program's own accents and writes each as NAME.bmp (the preview, the
// accent over white), NAME.bmm (the mask: 0 where the accent covers the
// picture, 255 where the picture shows through) and NAME.bmc (the accent's
// colours). Shapes are signed distance functions sampled 4 x 4 times per pixel,
// so the mask carries clean antialiased edges.
//
// Usage: quillon_accent_generator OUTPUT_FOLDER

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codecs/bmp_writer.h"
#include "codecs/codec_errors.h"
#include "codecs/codec_state.h"

namespace quillon {

namespace {

struct Point {
  double x;
  double y;
};

struct Colour {
  double r;
  double g;
  double b;
};

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kRed{214, 32, 32};
constexpr Colour kGreen{28, 150, 58};

// Distance from p to the segment a-b.
double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Signed distance to a closed polygon (negative inside, even-odd rule).
double PolygonDistance(Point p, const std::vector<Point>& poly) {
  double d = 1e9;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, poly[j], poly[i]));
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

// Signed distance to a stroked polyline of the given width (round ends).
double StrokeDistance(Point p, const std::vector<Point>& line, double width) {
  double d = 1e9;
  for (size_t i = 1; i < line.size(); ++i)
    d = std::min(d, SegmentDistance(p, line[i - 1], line[i]));
  return d - width / 2;
}

double CircleDistance(Point p, Point c, double r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

double RingDistance(Point p, Point c, double r, double width) {
  return std::abs(CircleDistance(p, c, r)) - width / 2;
}

// Signed distance to a rectangle of half sizes hx, hy with rounded corners.
double RoundBoxDistance(Point p, Point c, double hx, double hy, double radius) {
  const double qx = std::abs(p.x - c.x) - hx + radius;
  const double qy = std::abs(p.y - c.y) - hy + radius;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// One accent: the colour of the topmost layer at a point, or nothing. The
// canvas is `size` pixels square or as given, with the hot spot at its centre
// pixel (the point the accent is stamped on) at coordinate (0, 0).
struct Accent {
  std::string name;
  int width;
  int height;
  // Returns false where the accent leaves the picture alone.
  std::function<bool(Point, Colour&)> shade;
};

// A filled shape with an outline: fill inside -inner, outline out to +outer.
bool Outlined(double d, Colour fill, Colour outline, double inner, double outer, Colour& out) {
  if (d > outer) return false;
  out = d <= -inner ? fill : outline;
  return true;
}

bool Solid(double d, Colour colour, Colour& out) {
  if (d > 0) return false;
  out = colour;
  return true;
}

std::vector<Point> Scaled(std::vector<Point> points, double s, Point offset = {0, 0}) {
  for (Point& p : points) p = {p.x * s + offset.x, p.y * s + offset.y};
  return points;
}

// The digits 1 to 9 as strokes in a box of about 7 x 11 units around (0, 0).
std::vector<std::vector<Point>> DigitStrokes(int digit) {
  std::vector<Point> six = {{2.6, -5},   {0.5, -5.6}, {-1.8, -4.8}, {-3, -2.2}, {-3.2, 1.6},
                            {-2.4, 4.5}, {-0.2, 5.6}, {2, 5},       {3.1, 3},   {2.8, 0.6},
                            {1, -0.6},   {-1, -0.5},  {-2.6, 0.6},  {-3.1, 1.6}};
  switch (digit) {
    case 1:
      return {{{-1.8, -3.6}, {0.6, -5.5}, {0.6, 5.5}}};
    case 2:
      return {{{-3, -3},
               {-2.2, -4.8},
               {0, -5.5},
               {2.2, -4.8},
               {3, -3},
               {2.4, -1.2},
               {-3, 5.5},
               {3.3, 5.5}}};
    case 3:
      return {
          {{-3, -4.6}, {-1, -5.5}, {1.6, -5.4}, {3, -4}, {2.8, -1.8}, {0.8, -0.4}, {-0.6, -0.4}},
          {{0.8, -0.4}, {3, 0.8}, {3.2, 3.2}, {1.8, 5.2}, {-0.5, 5.6}, {-3, 4.6}}};
    case 4:
      return {{{1.8, 5.5}, {1.8, -5.5}, {-3.4, 2.4}, {3.5, 2.4}}};
    case 5:
      return {{{3, -5.5},
               {-2.4, -5.5},
               {-2.8, -0.6},
               {-0.5, -1.2},
               {1.6, -1},
               {3, 0.4},
               {3.2, 2.8},
               {2, 4.9},
               {-0.3, 5.6},
               {-3, 4.7}}};
    case 6:
      return {six};
    case 7:
      return {{{-3.2, -5.5}, {3.2, -5.5}, {-0.6, 5.5}}};
    case 9:
      for (Point& p : six) p = {-p.x, -p.y};
      return {six};
    default:
      return {};
  }
}

std::vector<Accent> Accents() {
  std::vector<Accent> accents;

  // A white arrow pointer with a black outline; its tip is the hot spot.
  const std::vector<Point> arrow =
      Scaled({{0, 0}, {0, 17}, {4, 13.2}, {6.8, 19.8}, {9.4, 18.7}, {6.6, 12.2}, {12, 12.2}}, 1.6,
             {0.2, 0.2});
  accents.push_back({"01-箭头", 71, 71, [arrow](Point p, Colour& c) {
                       return Outlined(PolygonDistance(p, arrow), kWhite, kBlack, 1.1, 0.7, c);
                     }});

  // A pointing hand: the fingertip is the hot spot.
  accents.push_back({"02-手形", 61, 61, [](Point p, Colour& c) {
                       const double finger = RoundBoxDistance(p, {0, 9}, 3, 9, 3);
                       const double palm = RoundBoxDistance(p, {6.6, 21}, 9.6, 7.2, 4);
                       const double thumb = StrokeDistance(p, {{-2, 20}, {-7.5, 14.5}}, 5.6);
                       const double hand = std::min({finger, palm, thumb});
                       if (hand > 0.7) return false;
                       const double knuckles =
                           std::min({StrokeDistance(p, {{6.2, 13.8}, {6.2, 18.5}}, 1.5),
                                     StrokeDistance(p, {{10.6, 14.2}, {10.6, 18.5}}, 1.5),
                                     StrokeDistance(p, {{3, 17.8}, {3, 20.5}}, 1.5)});
                       c = hand <= -1.1 && knuckles > 0 ? kWhite : kBlack;
                       return true;
                     }});

  // A red ring and a red rectangle frame, to circle or box something in.
  accents.push_back({"03-红圈", 41, 41, [](Point p, Colour& c) {
                       return Solid(RingDistance(p, {0, 0}, 16.5, 3.4), kRed, c);
                     }});
  accents.push_back({"04-红框", 67, 45, [](Point p, Colour& c) {
                       const double outer = RoundBoxDistance(p, {0, 0}, 31, 20, 3);
                       const double inner = RoundBoxDistance(p, {0, 0}, 27.6, 16.6, 1);
                       return Solid(std::max(outer, -inner), kRed, c);
                     }});

  // A check mark and a cross, outlined in white so they show on dark pictures.
  accents.push_back({"05-对勾", 33, 33, [](Point p, Colour& c) {
                       const double d = StrokeDistance(p, {{-9, 0}, {-3, 7}, {10, -8}}, 4.6);
                       return Outlined(d, kGreen, kWhite, 0.0, 1.3, c);
                     }});
  accents.push_back({"06-叉号", 31, 31, [](Point p, Colour& c) {
                       const double d = std::min(StrokeDistance(p, {{-8, -8}, {8, 8}}, 4.4),
                                                 StrokeDistance(p, {{-8, 8}, {8, -8}}, 4.4));
                       return Outlined(d, kRed, kWhite, 0.0, 1.3, c);
                     }});

  // Numbered markers: a white digit on a red disc with a white rim.
  for (int digit = 1; digit <= 9; ++digit) {
    accents.push_back({"1" + std::to_string(digit) + "-数字" + std::to_string(digit), 29, 29,
                       [digit](Point p, Colour& c) {
                         const double disc = CircleDistance(p, {0, 0}, 12.5);
                         if (disc > 0) return false;
                         double glyph = 1e9;
                         if (digit == 8) {
                           glyph = std::min(RingDistance(p, {0, -2.9}, 2.5, 2.3),
                                            RingDistance(p, {0, 2.7}, 3.0, 2.3));
                         } else {
                           for (const auto& stroke : DigitStrokes(digit))
                             glyph = std::min(glyph, StrokeDistance(p, stroke, 2.3));
                         }
                         c = glyph <= 0 || disc > -1.3 ? kWhite : kRed;
                         return true;
                       }});
  }
  return accents;
}

constexpr int kSamples = 4;

bool WriteAccent(const Accent& accent, const std::filesystem::path& folder) {
  const size_t pixels = static_cast<size_t>(accent.width) * accent.height;
  std::vector<uint8_t> preview(pixels * 3), mask(pixels * 3), colour(pixels * 3);
  const double cx = accent.width / 2, cy = accent.height / 2;
  for (int y = 0; y < accent.height; ++y) {
    for (int x = 0; x < accent.width; ++x) {
      int covered = 0;
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{x - cx + (sx + 0.5) / kSamples, y - cy + (sy + 0.5) / kSamples};
          Colour c{};
          if (!accent.shade(p, c)) continue;
          ++covered;
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      const double cover = static_cast<double>(covered) / (kSamples * kSamples);
      const Colour own =
          covered ? Colour{sum.r / covered, sum.g / covered, sum.b / covered} : kWhite;
      const size_t i = (static_cast<size_t>(y) * accent.width + x) * 3;
      const double ownChannels[3] = {own.r, own.g, own.b};
      for (int k = 0; k < 3; ++k) {
        colour[i + k] = static_cast<uint8_t>(std::lround(ownChannels[k]));
        preview[i + k] =
            static_cast<uint8_t>(std::lround(ownChannels[k] * cover + 255 * (1 - cover)));
        mask[i + k] = static_cast<uint8_t>(std::lround(255 * (1 - cover)));
      }
    }
  }
  const std::string base = (folder / accent.name).string();
  const std::array<std::pair<std::string, const std::vector<uint8_t>*>, 3> files = {
      {{base + ".bmp", &preview}, {base + ".bmm", &mask}, {base + ".bmc", &colour}}};
  for (const auto& [path, data] : files) {
    if (!RgbToBmpFile(path, data->data(), accent.width, accent.height)) {
      std::fprintf(stderr, "quillon_accent_generator: %s: %s\n", path.c_str(),
                   FormatCodecError(GetLastCodecError()).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

}  // namespace quillon

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillon_accent_generator OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "quillon_accent_generator: %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  for (const quillon::Accent& accent : quillon::Accents())
    if (!quillon::WriteAccent(accent, folder)) return 1;
  return 0;
}
