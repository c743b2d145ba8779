#include <gtest/gtest.h>

#include "engine/render/Bitmap.h"

using namespace engine;

namespace {

// Mip levels are made on the CPU: their sizes follow the GL rule (half, rounded down, at least
// one), an even-sized level is the rounded mean of each 2x2 block, and nothing drifts at the
// edges on the way down to 1x1.
TEST(BitmapMipTest, EachLevelHalvesTheSizeDownToOnePixel) {
  struct Case {
    int w, h, nextW, nextH;
  };
  const Case cases[] = {{8, 4, 4, 2}, {5, 3, 2, 1}, {1, 4, 1, 2}, {7, 1, 3, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    Bitmap next = Bitmap(c.w, c.h, 2).NextMipLevel();
    EXPECT_EQ(next.width(), c.nextW) << c.w << "x" << c.h;
    EXPECT_EQ(next.height(), c.nextH) << c.w << "x" << c.h;
    EXPECT_EQ(next.channels(), 2);
  }
}

TEST(BitmapMipTest, AnEvenLevelIsTheMeanOfEachBlock) {
  Bitmap b(4, 2, 4);
  const std::uint8_t block[4][4] = {{0, 255, 10, 255}, {100, 255, 20, 255}, {50, 0, 30, 255}, {51, 0, 40, 255}};
  const int at[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    b.Set(at[i][0], at[i][1], block[i][0], block[i][1], block[i][2], block[i][3]);
    b.Set(at[i][0] + 2, at[i][1], 200, 200, 200, 0);
  }
  Bitmap m = b.NextMipLevel();
  ASSERT_EQ(m.width(), 2);
  const std::uint8_t* left = m.at(0, 0);
  EXPECT_EQ(left[0], 50);   // (0 + 100 + 50 + 51) / 4 = 50.25
  EXPECT_EQ(left[1], 128);  // 127.5 rounds up
  EXPECT_EQ(left[2], 25);
  EXPECT_EQ(left[3], 255);
  const std::uint8_t* right = m.at(1, 0);
  EXPECT_EQ(right[0], 200);
  EXPECT_EQ(right[3], 0);
}

TEST(BitmapMipTest, AFlatImageStaysFlatToTheLastLevel) {
  for (auto [w, h] : {std::pair{37, 21}, std::pair{64, 64}, std::pair{3, 100}}) {
    Bitmap b(w, h, 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.Set(x, y, 77);
    int levels = 0;
    while (b.width() > 1 || b.height() > 1) {
      b = b.NextMipLevel();
      ++levels;
      for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) ASSERT_EQ(*b.at(x, y), 77) << w << "x" << h << " level " << levels;
    }
    EXPECT_GT(levels, 0);
  }
}

}  // namespace
