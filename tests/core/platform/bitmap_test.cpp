// SPDX-License-Identifier: MIT
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillon {
namespace {

TEST(BitmapTest, PremultipliedRowsLoseTheirPaddingAndAlphaAndKeepTheirColours) {
  // Two rows of two pixels, each row padded to 12 bytes.
  const std::vector<uint8_t> rows{1, 2, 3, 255, 4,  5,  6,  128, 99, 99, 99, 99,
                                  7, 8, 9, 0,   10, 11, 12, 255, 99, 99, 99, 99};
  const Bitmap b = BitmapFromPremultipliedBgra(rows.data(), 12, 2, 2);
  ASSERT_EQ(b.width, 2);
  ASSERT_EQ(b.height, 2);
  EXPECT_EQ(b.pixels, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}));
}

}  // namespace
}  // namespace quillon
