/*
 * Keeps pixels in one packed byte array, row after row with the channels interleaved, and builds
 * each smaller image of a mip chain on the CPU. Single-pixel reads clamp their coordinates to the
 * image while Set drops what falls outside it. The mip filter relies on that clamping where a side
 * is too short to have two neighbours.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>

namespace engine {

Bitmap::Bitmap(int width, int height, int channels)
    : width_(std::max(0, width)), height_(std::max(0, height)), channels_(std::clamp(channels, 1, 4)) {
  // A side of 0 leaves the vector empty, which is what empty() tests. The cast comes first so the
  // product is not computed in int.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * channels_, 0);
}

std::uint8_t* Bitmap::at(int x, int y) {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * channels_;
}

const std::uint8_t* Bitmap::at(int x, int y) const { return const_cast<Bitmap*>(this)->at(x, y); }

Color Bitmap::ColorAt(int x, int y) const {
  // at() needs at least one pixel to clamp to, so an empty image answers see-through black before
  // it is called.
  if (empty()) return {0, 0, 0, 0};
  const std::uint8_t* p = at(x, y);
  auto c = [&](int i, float missing) { return i < channels_ ? p[i] / 255.0f : missing; };
  return {c(0, 0), c(1, 0), c(2, 0), c(3, 1)};
}

void Bitmap::Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t v[4] = {r, g, b, a};
  // Only the first channels_ bytes are copied: a one-channel image stores r and ignores the rest.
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

Bitmap Bitmap::NextMipLevel() const {
  Bitmap out(std::max(1, width_ / 2), std::max(1, height_ / 2), channels_);
  if (empty()) return out;
  // Where the centre of each smaller pixel falls among this image's pixel centres.
  auto taps = [](int from, int to, std::vector<std::pair<int, float>>& t) {
    t.resize(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
      // Halving 4 pixels to 2 puts i = 0 at 0.5 * 4 / 2 - 0.5 = 0.5, an even mix of pixels 0 and
      // 1. An odd 5 to 2 gives 0.75, so pixel 1 weighs three quarters.
      float x = (i + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
      int x0 = static_cast<int>(std::floor(x));
      t[static_cast<std::size_t>(i)] = {x0, x - static_cast<float>(x0)};
    }
  };
  std::vector<std::pair<int, float>> tx, ty;
  taps(width_, out.width_, tx);
  taps(height_, out.height_, ty);
  for (int y = 0; y < out.height_; ++y) {
    const auto [y0, fy] = ty[static_cast<std::size_t>(y)];
    for (int x = 0; x < out.width_; ++x) {
      const auto [x0, fx] = tx[static_cast<std::size_t>(x)];
      // On a side already 1 long the + 1 neighbour lies outside, and at() brings it back to the
      // same pixel.
      const std::uint8_t *a = at(x0, y0), *b = at(x0 + 1, y0), *c = at(x0, y0 + 1), *d = at(x0 + 1, y0 + 1);
      std::uint8_t* o = out.at(x, y);
      for (int k = 0; k < channels_; ++k) {
        float top = a[k] + (b[k] - a[k]) * fx, bottom = c[k] + (d[k] - c[k]) * fx;
        // The cast truncates, so adding 0.5 rounds to nearest: 127.5 becomes 128.
        o[k] = static_cast<std::uint8_t>(std::clamp(top + (bottom - top) * fy + 0.5f, 0.0f, 255.0f));
      }
    }
  }
  return out;
}

}  // namespace engine
