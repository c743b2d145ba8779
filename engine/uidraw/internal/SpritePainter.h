#pragma once
// Images into a draw list: a colour rect, or a sprite drawn from shapes by its name, showing only
// its fill amount when filled.
#include <string>

#include <imgui.h>

#include "engine/core/Math.h"

namespace engine {

class Image;

class SpritePainter {
 public:
  enum class Shape { Rect, RoundedRect, Gradient, Circle, Ring, Coin, Key, Gift, Football, Flag, JoystickBase, Hand, Star, Icon, Card, CardBand };

  // The shape a sprite name stands for; flagOut gets N of "flag_N". "icon_NAME" is a drawn icon;
  // "card" a framed card; "card_band" the heading band along a card's top (its top corners round).
  static Shape ShapeOf(const std::string& sprite, int* flagOut = nullptr);

  // min/max in ImGui pixels (y down). The image's own colour picks the sprite's body colour
  // (white keeps the sprite's natural one); tint (a button's) multiplies everything.
  static void Draw(ImDrawList& list, const Image& image, ImVec2 min, ImVec2 max, Color tint);
};

}  // namespace engine
