#pragma once
// An 8-bit image in memory: screenshots read back from the framebuffer, procedural textures
// before upload. Rows run from the first in memory to the last; what the first row means (top of
// a screenshot, v = 0 of a texture) is said by whoever makes the image.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, int channels = 4);

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }
  bool empty() const { return pixels_.empty(); }
  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t size() const { return pixels_.size(); }

  // Pixel access; coordinates are clamped to the image.
  std::uint8_t* at(int x, int y);
  const std::uint8_t* at(int x, int y) const;
  // The pixel as a colour in 0..1 (missing channels read 0, alpha 1).
  Color ColorAt(int x, int y) const;
  void Set(int x, int y, std::uint8_t r, std::uint8_t g = 0, std::uint8_t b = 0, std::uint8_t a = 255);
  void FlipRows();
  // The next smaller mip level (half size, at least 1x1): each pixel filtered from the image at
  // its centre, as a GPU blit with linear filtering makes it, so the chain looks the same.
  Bitmap NextMipLevel() const;

 private:
  int width_ = 0, height_ = 0, channels_ = 4;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
