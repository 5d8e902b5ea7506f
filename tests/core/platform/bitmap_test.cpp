// SPDX-License-Identifier: MIT
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quillon {
namespace {

// Checks that turning premultiplied BGRA rows into a Bitmap drops the padding after each row, sets
// the fourth byte of each pixel to 0 and leaves the other three as they were, with no division by
// alpha. The first test pins exact bytes; the second compares the overload that reads through a
// pointer with the one that is given the vector.
TEST(BitmapTest, PremultipliedRowsLoseTheirPaddingAndAlphaAndKeepTheirColours) {
  // Two rows of two pixels, each row padded to 12 bytes.
  const std::vector<uint8_t> rows{1, 2, 3, 255, 4,  5,  6,  128, 99, 99, 99, 99,
                                  7, 8, 9, 0,   10, 11, 12, 255, 99, 99, 99, 99};
  const Bitmap b = BitmapFromPremultipliedBgra(rows.data(), 12, 2, 2);
  ASSERT_EQ(b.width, 2);
  ASSERT_EQ(b.height, 2);
  EXPECT_EQ(b.pixels, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}));
}

TEST(BitmapTest, RowsGivenUpBecomeTheSameBitmapAsACopyOfThem) {
  struct Case {
    int width, height;
    size_t padding;  // bytes after each row
  };
  std::mt19937 random(23);
  for (const Case c : {Case{1, 1, 0}, Case{3, 5, 4}, Case{17, 9, 0}, Case{31, 7, 12},
                       Case{255, 3, 60}, Case{641, 13, 4}}) {
    const size_t stride = static_cast<size_t>(c.width) * 4 + c.padding;
    std::vector<uint8_t> rows(stride * static_cast<size_t>(c.height));
    for (uint8_t& byte : rows) byte = static_cast<uint8_t>(random());
    // The copy has to come first: the next call gives the vector up, and its contents cannot be
    // relied on afterwards.
    const Bitmap copied = BitmapFromPremultipliedBgra(rows.data(), stride, c.width, c.height);
    const Bitmap moved = BitmapFromPremultipliedBgra(std::move(rows), stride, c.width, c.height);
    EXPECT_EQ(moved.width, c.width);
    EXPECT_EQ(moved.height, c.height);
    EXPECT_EQ(moved.pixels, copied.pixels) << c.width << " x " << c.height << " + " << c.padding;
  }
}

}  // namespace
}  // namespace quillon
