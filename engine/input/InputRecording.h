#pragma once
// The input recording file, written by InputRecorder and read by InputReplay. Text, one item a line:
//   kickabout-input 2                 magic and format version
//   seed <unsigned integer>
//   step <seconds>                    the usual frame step of the run
//   set <name> <value>                run settings the replay must share (none or more)
//   <frame> <item> <item> ...         one line per frame that has items, frames increasing
//   end <frame>                       the frame the run ended on (written when it ends)
// Items of a frame line, in this order when present:
//   dt <seconds>                      this frame's step, when it differs from `step` (a window
//                                     runs on real time, so most of its frames carry one)
//   size <width> <height>             the screen in pixels from this frame on
//   focus <lost|gained>               the window lost or regained focus before this frame
//   <id> <Down|Move|Up|Cancel> <x> <y>   a pointer event (pixels, origin bottom-left)
//   key <name> <down|up>              a key or gamepad button (names in Key.h)
//   stick <x> <y>                     a gamepad's left stick from this frame on (-1..1, y up)
//   text <hex bytes of UTF-8>         typed text, editing keys as control characters
// Version 1 files have neither `end` nor the first three items; they are still read, every frame
// on `step`, and end at their last event. Numbers are written in the shortest form that reads
// back to the same value, so a replay sees exactly what was recorded. Every line ends with a
// newline; a last line without one means the file was cut short.
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// The events applied in one engine frame.
struct InputFrame {
  std::int64_t frame = 0;  // engine frame number, from 1
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<std::string> texts;           // typed text, in order
  std::optional<Vec2> stick;                  // the left stick's position from this frame on
  std::optional<double> step;                 // this frame's step, when not the usual one
  std::optional<std::pair<int, int>> screen;  // the screen size from this frame on
  std::optional<bool> focusLost;              // true: focus lost, false: regained
  bool hasEvents() const { return !pointers.empty() || !keys.empty() || !texts.empty() || stick.has_value(); }
  bool empty() const { return !hasEvents() && !step && !screen && !focusLost; }
};

class InputRecording {
 public:
  static constexpr std::string_view kMagic = "kickabout-input";
  static constexpr int kVersion = 2;
  static constexpr int kOldestVersion = 1;
  static constexpr std::string_view kEndWord = "end";

  // The header lines, each ending with a newline.
  static std::string Header(std::uint64_t seed, double step);
  static constexpr std::string_view kSettingWord = "set";
  // One frame line, without the newline.
  static std::string FrameLine(const InputFrame& frame);
  // Reads one frame line; false with the reason in `error` when it is malformed.
  static bool ParseFrameLine(std::string_view line, InputFrame& out, std::string& error);

  static std::string FormatNumber(double value);
  static std::string FormatNumber(float value);
};

}  // namespace engine
