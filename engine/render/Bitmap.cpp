#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace engine {

Bitmap::Bitmap(int width, int height, int channels)
    : width_(std::max(0, width)), height_(std::max(0, height)), channels_(std::clamp(channels, 1, 4)) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * channels_, 0);
}

std::uint8_t* Bitmap::at(int x, int y) {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * channels_;
}

const std::uint8_t* Bitmap::at(int x, int y) const { return const_cast<Bitmap*>(this)->at(x, y); }

Color Bitmap::ColorAt(int x, int y) const {
  if (empty()) return {0, 0, 0, 0};
  const std::uint8_t* p = at(x, y);
  auto c = [&](int i, float missing) { return i < channels_ ? p[i] / 255.0f : missing; };
  return {c(0, 0), c(1, 0), c(2, 0), c(3, 1)};
}

void Bitmap::Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t v[4] = {r, g, b, a};
  std::memcpy(at(x, y), v, static_cast<std::size_t>(channels_));
}

void Bitmap::FlipRows() {
  std::size_t row = static_cast<std::size_t>(width_) * channels_;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = pixels_.data() + y * row;
    std::uint8_t* b = pixels_.data() + (height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace engine
