#pragma once
// An emoji face as the content names it: a colour and one kind each of eyes, mouth and extra.
// The kinds are listed here so content can be checked without the meshes that draw them.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct EmojiMaterial {
  std::string name;
  engine::Color color;
  std::string eyes = "open", mouth = "smile", extra = "none";  // kinds, see EmojiFaces
};

struct EmojiKinds {
  static const std::vector<std::string>& Eyes();    // open, closed, wide, shades
  static const std::vector<std::string>& Mouths();  // smile, grin, frown, open, flat
  static const std::vector<std::string>& Extras();  // none, tears, brows
};

}  // namespace game
