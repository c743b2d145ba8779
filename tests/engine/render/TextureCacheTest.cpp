#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/internal/TextureCache.h"

using namespace engine;

namespace {

// Each level's pitch has its own size, so a long run meets many: the cache keeps what is drawn
// and lets go of what has not been asked for in a while, and makes it again when it comes back.
TEST(TextureCacheTest, TexturesNotDrawnForAWhileAreReleasedAndMadeAgain) {
  Log::SetEcho(false);
  auto context = OffscreenContext::Create(16, 16);
  if (!context) GTEST_SKIP() << "no OpenGL ES 3.0 through EGL here";
  TextureCache cache;
  const Vec2 oldPitch(20, 40), newPitch(30, 50);
  const GLuint first = cache.Get(TextureKind::Pitch, 2, oldPitch);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(cache.Get(TextureKind::Pitch, 2, oldPitch), first);  // shared while it is kept
  EXPECT_TRUE(glIsTexture(first));

  // The new level's pitch and the stripes are drawn every frame; the old pitch no more.
  std::int64_t frame = 1;
  for (; frame <= TextureCache::kKeepFrames + 1; ++frame) {
    cache.SetFrame(frame);
    cache.Get(TextureKind::Pitch, 2, newPitch);
    cache.Get(TextureKind::Stripes);
    cache.Collect();
  }
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_FALSE(glIsTexture(first));

  // Back on the old level: its pitch is made again, a working texture.
  cache.SetFrame(frame);
  const GLuint again = cache.Get(TextureKind::Pitch, 2, oldPitch);
  EXPECT_TRUE(glIsTexture(again));
  EXPECT_EQ(cache.size(), 3u);
  cache.Clear();
  EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
