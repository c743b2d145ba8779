#pragma once
// The keys that feed the named axes: arrows and WASD.
#include <optional>
#include <string_view>

namespace engine {

enum class Key { Left, Right, Up, Down, A, D, W, S };

struct KeyEvent {
  Key key = Key::Left;
  bool down = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// "Left", "Right", "Up", "Down", "A", "D", "W", "S": the names recordings use.
const char* KeyName(Key key);
std::optional<Key> ParseKey(std::string_view name);

}  // namespace engine
