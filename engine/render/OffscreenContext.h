#pragma once
// A GL ES 3.0 context with no window: EGL on the surfaceless platform (Mesa's software renderer
// when there is no GPU), drawing into a framebuffer of its own. The headless game makes one only
// when it has screenshots to take.
#include <memory>

namespace engine {

class OffscreenContext {
 public:
  // A current context with its framebuffer bound, or null with one error line saying why.
  static std::unique_ptr<OffscreenContext> Create(int width, int height);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool MakeCurrent();
  // Binds the framebuffer everything is drawn into (Create leaves it bound).
  void Bind();
  // New frame size; the contents are lost. False (size kept) when the size cannot be had.
  bool Resize(int width, int height);
  int width() const;
  int height() const;

 private:
  OffscreenContext();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
