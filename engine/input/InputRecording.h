#pragma once
// The input recording file, written by InputRecorder and read by InputReplay. Text, one item a line:
//   kickabout-input 1                 magic and format version
//   seed <unsigned integer>
//   step <seconds>                    the fixed frame step of the run
//   <frame> <event> <event> ...       one line per frame that has events, frames increasing
// A pointer event is `<id> <Down|Move|Up|Cancel> <x> <y>` (pixels, origin bottom-left); a key
// event is `key <Left|Right|Up|Down|A|D|W|S> <down|up>`; typed text is `text <hex bytes of UTF-8>`. Numbers are written in the shortest form
// that reads back to the same value, so a replay sees exactly what was recorded. Every line ends
// with a newline; a last line without one means the file was cut short.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

// The events applied in one engine frame.
struct InputFrame {
  std::int64_t frame = 0;  // engine frame number, from 1
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<std::string> texts;
  bool empty() const { return pointers.empty() && keys.empty() && texts.empty(); }
};

class InputRecording {
 public:
  static constexpr std::string_view kMagic = "kickabout-input";
  static constexpr int kVersion = 1;

  // The three header lines, each ending with a newline.
  static std::string Header(std::uint64_t seed, double step);
  // One frame line, without the newline.
  static std::string FrameLine(const InputFrame& frame);
  // Reads one frame line; false with the reason in `error` when it is malformed.
  static bool ParseFrameLine(std::string_view line, InputFrame& out, std::string& error);

  static std::string FormatNumber(double value);
  static std::string FormatNumber(float value);
};

}  // namespace engine
