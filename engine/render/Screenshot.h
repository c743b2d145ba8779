#pragma once
// Reading back the frame: pixels of the bound framebuffer, and PNG files of them.
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

class Screenshot {
 public:
  Screenshot() = delete;

  // The bound framebuffer's pixels as RGBA, the top row first. Empty, with one error line, when
  // there is no context or nothing to read.
  static Bitmap Read(int width, int height);
  // Reads the frame and writes it as an opaque PNG. A path that cannot be written gives one
  // error line and false.
  static bool WritePng(const std::string& path, int width, int height);
  static bool WritePng(const std::string& path, const Bitmap& image);
};

}  // namespace engine
