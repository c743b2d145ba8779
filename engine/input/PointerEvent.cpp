/*
 * Converts pointer actions to text names and back; ParsePointerAction compares against
 * PointerActionName's output, so the spellings live in one place.
 */
#include "engine/input/PointerEvent.h"

namespace engine {

const char* PointerActionName(PointerAction action) {
  switch (action) {
    case PointerAction::Down: return "Down";
    case PointerAction::Move: return "Move";
    case PointerAction::Up: return "Up";
    case PointerAction::Cancel: return "Cancel";
  }
  return "?";
}

std::optional<PointerAction> ParsePointerAction(std::string_view name) {
  // An action left out of this list cannot be parsed.
  for (PointerAction a : {PointerAction::Down, PointerAction::Move, PointerAction::Up, PointerAction::Cancel})
    if (name == PointerActionName(a)) return a;
  return std::nullopt;
}

}  // namespace engine
