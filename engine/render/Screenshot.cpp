/*
 * Reads the bound framebuffer back from GL into a top-down RGBA Bitmap and saves bitmaps as opaque
 * PNGs; failures are logged and come back as an empty Bitmap or false.
 */
#include "engine/render/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

Bitmap Screenshot::Read(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screenshot: nothing to read in a " + std::to_string(width) + "x" + std::to_string(height) + " frame");
    return {};
  }
  if (!glGetString(GL_VERSION)) {
    Log::Error("Screenshot: no current GL context to read from");
    return {};
  }
  // Drops errors left by earlier GL calls, so the check after glReadPixels doesn't blame this read
  // for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  Bitmap image(width, height, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("Screenshot: the framebuffer cannot be read");
    return {};
  }
  // GL's first row is the bottom one; images start at the top.
  image.FlipRows();
  return image;
}

bool Screenshot::WritePng(const std::string& path, int width, int height) {
  Bitmap image = Read(width, height);
  if (image.empty()) return false;
  return WritePng(path, image);
}

bool Screenshot::WritePng(const std::string& path, const Bitmap& image) {
  if (image.empty()) {
    Log::Error("Screenshot: no image to write to " + path);
    return false;
  }
  // Works on a copy, so the caller's image keeps its alpha.
  Bitmap out = image;
  // Alpha left by blending would make the PNG see-through; bytes 3, 7, 11 and so on become 255.
  if (out.channels() == 4)
    for (std::size_t i = 3; i < out.size(); i += 4) out.data()[i] = 255;
  if (!stbi_write_png(path.c_str(), out.width(), out.height(), out.channels(), out.data(), out.width() * out.channels())) {
    Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
