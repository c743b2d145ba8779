/*
 * Converts keys to text names and back; ParseKey compares against KeyName's own output, so both
 * directions share one spelling.
 */
#include "engine/input/Key.h"

namespace engine {

const char* KeyName(Key key) {
  switch (key) {
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::A: return "A";
    case Key::D: return "D";
    case Key::W: return "W";
    case Key::S: return "S";
    case Key::Escape: return "Escape";
  }
  return "?";
}

std::optional<Key> ParseKey(std::string_view name) {
  // A key left out of this list cannot be parsed, even when KeyName names it.
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::A, Key::D, Key::W, Key::S, Key::Escape})
    if (name == KeyName(k)) return k;
  return std::nullopt;
}

}  // namespace engine
