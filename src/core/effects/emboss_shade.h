// SPDX-License-Identifier: MIT
#pragma once

// The per-pixel lighting of EmbossLight, shared by its plain and fast loops (not API).

#include <cmath>
#include <cstdint>

namespace quillon::effects_detail {

// Parameters beyond these would overflow the integer steps of the shading; EmbossLight
// leaves the picture unchanged for them.
inline constexpr double kMaxEmbossScale = 10000;
inline constexpr int kMaxEmbossDepth = 10000;

struct EmbossShade {
  double lx;
  double ly;
  double lzNz;
  int depth;
  bool squared;
};

inline bool EmbossParametersValid(double azimuth, double elevation, double scale, int depth) {
  return std::isfinite(azimuth) && std::isfinite(elevation) &&
         std::fabs(scale) <= kMaxEmbossScale && depth >= -kMaxEmbossDepth &&
         depth <= kMaxEmbossDepth;
}

// The light components stay doubles; the angles use pi as 3.1415926535.
inline EmbossShade MakeEmbossShade(double azimuth, double elevation, double scale, int depth,
                                   bool squared) {
  const double toRadians = 3.1415926535 / 180;
  const double az = azimuth * toRadians;
  const double el = elevation * toRadians;
  return {std::cos(az) * std::cos(el) * scale, std::sin(az) * std::cos(el) * scale,
          std::sin(el) * scale * 120, depth, squared};
}

// What a sloped normal (nx, ny not both 0) adds to each channel.
inline int EmbossDelta(const EmbossShade& s, int nx, int ny) {
  const int d = static_cast<int>(s.lx * nx + s.ly * ny + s.lzNz);
  int64_t shade = 0;
  if (d >= 0)
    shade =
        static_cast<int64_t>(2.0 * d / std::sqrt(static_cast<double>(nx * nx + ny * ny + 14400)));
  if (s.squared) shade = shade * shade / 255;
  return static_cast<int>(s.depth * 0.01 * static_cast<double>(shade - 255));
}

inline uint8_t AddClamped(uint8_t value, int delta) {
  const int v = value + delta;
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace quillon::effects_detail
