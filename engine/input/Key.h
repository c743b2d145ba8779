#pragma once
// The keys the game reads: arrows and WASD feed the named axes; Escape closes the top panel.
#include <optional>
#include <string_view>

namespace engine {

enum class Key { Left, Right, Up, Down, A, D, W, S, Escape };
inline constexpr int kKeyCount = 9;

struct KeyEvent {
  Key key = Key::Left;
  bool down = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Escape": the names recordings use.
const char* KeyName(Key key);
std::optional<Key> ParseKey(std::string_view name);

}  // namespace engine
