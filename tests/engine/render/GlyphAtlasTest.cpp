#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/internal/GlyphAtlas.h"

using namespace engine;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlyphAtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    atlas().Load(kFont);
  }
  static GlyphAtlas& atlas() {
    static GlyphAtlas a;
    return a;
  }
  void SetUp() override {
    if (!atlas().loaded()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  }
};

TEST_F(GlyphAtlasTest, LaysOutLinesCentredWithOneQuadPerVisibleCharacter) {
  auto one = atlas().LayoutText("Ab");
  auto two = atlas().LayoutText("Ab Ab\nAb");
  EXPECT_EQ(one.quads.size(), 2u);
  EXPECT_EQ(two.quads.size(), 6u);  // the space has no quad
  EXPECT_EQ(two.lines, 2);
  EXPECT_GT(two.width, one.width * 2);
  // Centred: the line spans as far left of zero as right of it; the second line sits lower.
  EXPECT_NEAR(one.quads.front().x0 + one.quads.back().x1, 0, 4.0f);
  EXPECT_LT(two.quads[4].y1, two.quads[0].y0);
  for (const auto& q : two.quads) {
    EXPECT_LT(q.x0, q.x1);
    EXPECT_LT(q.y0, q.y1);
  }
}

TEST_F(GlyphAtlasTest, AccentedLettersAreTheirOwnGlyphsAndUnknownOnesAQuestionMark) {
  auto accented = atlas().LayoutText("\xC3\xA9");    // é
  auto plain = atlas().LayoutText("e");
  auto unknown = atlas().LayoutText("\xF0\x9F\x98\x80");  // an emoji the atlas lacks
  auto question = atlas().LayoutText("?");
  ASSERT_EQ(accented.quads.size(), 1u);
  ASSERT_EQ(unknown.quads.size(), 1u);
  EXPECT_GT(accented.quads[0].y1, plain.quads[0].y1);  // the accent rises above the e
  EXPECT_FLOAT_EQ(unknown.quads[0].s0, question.quads[0].s0);
  auto broken = atlas().LayoutText("a\xC3");  // cut off mid-sequence
  EXPECT_EQ(broken.quads.size(), 2u);
}

TEST(GlyphAtlas, MissingFontFailsWithOneLine) {
  Log::SetEcho(false);
  Log::Capture log;
  GlyphAtlas a;
  EXPECT_FALSE(a.Load("/nonexistent/font.ttf"));
  EXPECT_FALSE(a.loaded());
  EXPECT_TRUE(a.LayoutText("x").quads.empty());
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
