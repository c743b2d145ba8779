#pragma once
// The keys the game reads: arrows and WASD (and a gamepad's d-pad) feed the named axes; Escape
// closes the top panel; Space and Return act. The Pad keys are a gamepad's buttons, named by
// their place on the pad (A bottom, B right, X left, Y top), whatever the pad prints on them.
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  Left, Right, Up, Down, A, D, W, S, Escape,
  Space, Return,
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadUp, PadDown, PadLeft, PadRight
};
inline constexpr int kKeyCount = 21;

struct KeyEvent {
  Key key = Key::Left;
  bool down = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Escape", "Space", "Return", "PadA", ...:
// the names recordings use.
const char* KeyName(Key key);
std::optional<Key> ParseKey(std::string_view name);

}  // namespace engine
