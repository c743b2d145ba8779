/*
 * Picks the window's opening rectangle and keeps the last one in a small text file between runs.
 * Read yields a placement only from a file that parses completely, and Choose takes that optional
 * result as it comes, falling back to a fitted, centred default. Choose touches no file, and Write
 * produces the two lines that Read expects.
 */
#include "app/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace app {

WindowPlacement::Placement WindowPlacement::Choose(const std::optional<Placement>& remembered, const Placement& usable,
                                                   int defaultWidth, int defaultHeight) {
  if (usable.width <= 0 || usable.height <= 0) return {0, 0, defaultWidth, defaultHeight};
  if (remembered) {
    const Placement& r = *remembered;
    const bool sized = r.width >= kMinWidth && r.height >= kMinHeight && r.width <= usable.width && r.height <= usable.height;
    // The whole window on this screen: a place on a screen since unplugged is not kept.
    const bool inside = r.x >= usable.x && r.y >= usable.y && r.x + r.width <= usable.x + usable.width &&
                        r.y + r.height <= usable.y + usable.height;
    if (sized && inside) return r;
  }
  // The tighter side sets one scale for both, never above 1. A 1280x720 default on a usable
  // 1000x800 gets min(1, 0.703, 1) and opens at 900x506, offset by 50 and 147.
  const double fit = std::min({1.0, usable.width * kFitShare / defaultWidth, usable.height * kFitShare / defaultHeight});
  Placement p;
  p.width = std::max(kMinWidth, static_cast<int>(std::floor(defaultWidth * fit)));
  p.height = std::max(kMinHeight, static_cast<int>(std::floor(defaultHeight * fit)));
  p.x = usable.x + (usable.width - p.width) / 2;
  p.y = usable.y + (usable.height - p.height) / 2;
  return p;
}

namespace {
constexpr const char* kMagic = "kickabout-window 1";
}

std::optional<WindowPlacement::Placement> WindowPlacement::Read(const std::string& path, bool* fullscreen) {
  // Cleared first, so the caller has a definite value on each early return; null means the caller
  // does not want it.
  if (fullscreen) *fullscreen = false;
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::string magic, place;
  std::getline(in, magic);
  std::getline(in, place);
  std::istringstream fields(place);
  Placement p;
  int full = 0;
  std::string rest;
  // An empty file fails on the first line, and text after the fifth field also rejects the place.
  if (magic != kMagic || !(fields >> p.x >> p.y >> p.width >> p.height >> full) || (fields >> rest) || (full != 0 && full != 1)) {
    engine::Log::Info(path + " is not a window place; the window opens fitted to its screen");
    return std::nullopt;
  }
  if (fullscreen) *fullscreen = full == 1;
  return p;
}

bool WindowPlacement::Write(const std::string& path, const Placement& p, bool fullscreen) {
  const std::string temp = path + ".new";
  {
    // The inner block closes the stream before the rename; a failed open also shows up at the
    // flush check.
    std::ofstream out(temp, std::ios::trunc);
    out << kMagic << "\n" << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height << ' ' << (fullscreen ? 1 : 0) << "\n";
    if (!out.flush()) {
      engine::Log::Error("The window's place cannot be written to " + temp);
      return false;
    }
  }
  // Whole or not at all: a run killed mid-write leaves the last place.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    engine::Log::Error("The window's place cannot be written to " + path);
    return false;
  }
  return true;
}

}  // namespace app
