/*
 * Makes the procedural pattern textures on demand and keeps them in a map keyed by whatever
 * changes their pixels. Get returns a stored texture or draws and uploads a new one, stamping it
 * with the frame set by SetFrame; Collect later deletes those whose stamp is too old. The cache
 * owns the GL names, so a handle from Get must not be used after Collect or Clear has deleted it.
 * Everything that creates or deletes needs a current GL context.
 */
#include "engine/render/internal/TextureCache.h"

#include <cmath>

#include "engine/render/ProceduralTexture.h"

namespace engine {

namespace {

// Fills one level of whichever texture is bound to GL_TEXTURE_2D, so the caller binds first.
// Channel counts other than 1, 2 and 3 are sent as RGBA.
void SetImage(GLint level, const Bitmap& b) {
  GLenum format = GL_RGBA;
  GLint internal = GL_RGBA8;
  if (b.channels() == 1) format = GL_RED, internal = GL_R8;
  if (b.channels() == 2) format = GL_RG, internal = GL_RG8;
  if (b.channels() == 3) format = GL_RGB, internal = GL_RGB8;
  // Rows are tightly packed; with GL's default alignment of 4, a 3-channel row 5 pixels wide (15
  // bytes) would be read as 16 and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, level, internal, b.width(), b.height(), 0, format, GL_UNSIGNED_BYTE, b.data());
}

}  // namespace

TextureCache::~TextureCache() { Clear(); }

// Leaves the new texture bound, which the Net case in Get relies on. The caller owns the returned
// name.
GLuint TextureCache::Upload(const Bitmap& image, bool mipmaps, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  SetImage(0, image);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  // The chain is made here rather than by the driver: a software driver makes it by drawing,
  // which first compiles shaders for that (tens of milliseconds at start-up, and their memory).
  if (mipmaps) {
    GLint level = 1;
    // Runs down to 1x1, because a mipmapping filter on a chain with missing levels leaves the
    // texture incomplete.
    for (Bitmap mip = image; mip.width() > 1 || mip.height() > 1; ++level) {
      mip = mip.NextMipLevel();
      SetImage(level, mip);
    }
  }
  return t;
}

GLuint TextureCache::Get(TextureKind kind, int stripes, Vec2 pitchMetres, const BallPattern& ball) {
  if (kind == TextureKind::None) return 0;
  // Pitches differ by size (to half a metre) and band count; every other pattern is one texture.
  int w = 0, l = 0;
  if (kind == TextureKind::Pitch) {
    // Rounded to half metres: 68.2 m becomes 136, and the pitch is then drawn from 136 / 2 = 68 m,
    // so sizes sharing a key share the same picture.
    w = static_cast<int>(std::lround(std::max(pitchMetres.x, 1.0f) * 2));
    l = static_cast<int>(std::lround(std::max(pitchMetres.y, 1.0f) * 2));
  } else {
    stripes = 0;
  }
  const bool football = kind == TextureKind::Football;
  // Fields a pattern does not depend on are zeroed, so differing leftovers in the arguments cannot
  // create duplicate textures.
  auto key = std::make_tuple(static_cast<int>(kind), stripes, w, l, football ? static_cast<int>(ball.panels) : 0,
                             football ? ball.count : 0, football ? ball.stripes : 0);
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }

  GLuint t = 0;
  switch (kind) {
    case TextureKind::Stripes:
      t = Upload(ProceduralTexture::Stripes(), true, true);
      break;
    case TextureKind::Checker:
      t = Upload(ProceduralTexture::Checker(), true, true);
      break;
    case TextureKind::Pitch:
      t = Upload(ProceduralTexture::Pitch(w / 2.0f, l / 2.0f, std::max(stripes, 1)), true, false);
      break;
    case TextureKind::Football:
      t = Upload(ProceduralTexture::Football(ball), true, true);
      break;
    case TextureKind::Net: {
      // Each level drawn at its own size, so strings stay a pixel wide instead of fading out.
      t = Upload(ProceduralTexture::Net(64), false, true);
      int level = 1;
      // Sizes 32, 16 and 8 become levels 1, 2 and 3, leaving level at 4.
      for (int size = 32; size >= 8; size /= 2) SetImage(level++, ProceduralTexture::Net(size));
      // Ends the chain at level 3 (8x8); without this limit GL would expect levels down to 1x1 and
      // treat the texture as incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
      // Upload was told there were no mipmaps and chose plain linear, so the filter is switched
      // once the levels exist.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      break;
    }
    case TextureKind::None:
      break;
  }
  textures_.emplace(key, Entry{t, frame_});
  return t;
}

void TextureCache::Collect() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A texture last handed out in frame 100 survives frame 400 and goes in frame 401.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.texture);
  textures_.clear();
}

}  // namespace engine
