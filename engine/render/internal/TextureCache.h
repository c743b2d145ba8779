#pragma once
// The procedural pattern textures, made and uploaded on first use and shared by every material
// that asks for the same one. One not drawn for a while is released (each level's pitch has a
// size of its own, and a long run would otherwise keep every one it ever showed).
#include <GLES3/gl3.h>

#include <cstdint>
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

  // The renderer's frame count: what Get hands out is marked as used in this frame.
  void SetFrame(std::int64_t frame) { frame_ = frame; }
  // Releases the textures not handed out in the last kKeepFrames frames.
  void Collect();
  std::size_t size() const { return textures_.size(); }
  static constexpr std::int64_t kKeepFrames = 300;

  // A texture from an image: RGBA, or one channel as red. With mipmaps it filters trilinearly.
  static GLuint Upload(const Bitmap& image, bool mipmaps, bool repeat);

 private:
  struct Entry {
    GLuint texture = 0;
    std::int64_t lastUsed = 0;
  };
  std::map<std::tuple<int, int, int, int, int, int, int>, Entry> textures_;
  std::int64_t frame_ = 0;
};

}  // namespace engine
