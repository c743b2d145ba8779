#pragma once
// The screen one engine draws to: the pixel sizes the 3D view and the interface lay out in, and
// the strip at the bottom each keeps clear for a banner. It lives in the engine's slot, so a new
// engine starts at the defaults; Camera and Canvas read and set it through their static calls.
namespace engine {

class Engine;

struct Screen {
  struct Area {
    int width;
    int height;
    int reservedBottom = 0;
  };
  Area camera{1280, 720};
  Area canvas{1080, 1920};
  float textScale = 1;  // the player's text size: every label's font size is multiplied by it

  // The running engine's screen. With no engine running (a tool, or a test of layout maths
  // alone) one screen for the whole process stands in.
  static Screen& Current();
  static Screen& Of(Engine& engine);
};

}  // namespace engine
