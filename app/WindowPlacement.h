#pragma once
// Where the window opens: where the player left it, when that still fits the screen it is on;
// else the default size, shrunk to fit that screen with a margin and centred on it.
#include <optional>
#include <string>

#include "engine/window/Window.h"

namespace app {

struct WindowPlacement {
  using Placement = engine::Window::Placement;
  static constexpr int kMinWidth = 320, kMinHeight = 240;
  static constexpr double kFitShare = 0.9;  // of the usable screen a new window may take

  static Placement Choose(const std::optional<Placement>& remembered, const Placement& usable, int defaultWidth,
                          int defaultHeight);

  // The file that keeps it: "kickabout-window 1" then "<x> <y> <width> <height> <fullscreen 0|1>".
  // No file reads as nothing; a bad one as nothing with one log line. A write that fails is one
  // error line.
  static std::optional<Placement> Read(const std::string& path, bool* fullscreen);
  static bool Write(const std::string& path, const Placement& p, bool fullscreen);
};

}  // namespace app
