#pragma once
// One raw pointer sample as the window, the autoplay bot, tests and replays deliver it.
// Positions are screen pixels with the origin at the bottom-left, y up.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class PointerAction { Down, Move, Up, Cancel };

struct PointerEvent {
  int id = 0;  // finger (or mouse) id; the same id from Down to Up
  PointerAction action = PointerAction::Down;
  Vec2 position{0, 0};
  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// "Down", "Move", "Up", "Cancel": the names recordings use.
const char* PointerActionName(PointerAction action);
std::optional<PointerAction> ParsePointerAction(std::string_view name);

}  // namespace engine
