/*
 * Turns keys into their recorded names and back, through one table indexed by enum value.
 */
#include "engine/input/Key.h"

namespace engine {

namespace {
// Entries must stand in the order of the Key enum, because both lookups cast between index and
// enumerator.
constexpr const char* kNames[kKeyCount] = {"Left",  "Right", "Up",    "Down",    "A",        "D",     "W",
                                           "S",     "Escape", "Space", "Return", "PadA",     "PadB",  "PadX",
                                           "PadY",  "PadBack", "PadStart", "PadUp", "PadDown", "PadLeft", "PadRight"};
}

const char* KeyName(Key key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[i] : "?";
}

std::optional<Key> ParseKey(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
