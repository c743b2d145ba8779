#pragma once
// The procedural pattern textures, made and uploaded on first use and shared by every material
// that asks for the same one.
#include <GLES3/gl3.h>

#include <map>
#include <tuple>

#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a pattern; a pitch also depends on its size in metres. 0 for TextureKind::None.
  // A football depends on its layout.
  GLuint Get(TextureKind kind, int stripes = 0, Vec2 pitchMetres = Vec2(0), const BallPattern& ball = {});
  void Clear();

  // A texture from an image: RGBA, or one channel as red. With mipmaps it filters trilinearly.
  static GLuint Upload(const Bitmap& image, bool mipmaps, bool repeat);

 private:
  std::map<std::tuple<int, int, int, int, int, int, int>, GLuint> textures_;
};

}  // namespace engine
