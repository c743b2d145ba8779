#pragma once
// Dresses a player in his zone's kit: every drawn part takes the colour of the piece it wears
// (shirt, shorts, socks, bare skin, gloves, hair, boots). Skin and hair are the player's own,
// chosen by his name from the body's palette, so a player looks the same wherever he plays.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/content/Kits.h"

namespace game {

class KitPainter {
 public:
  // Every drawn part under `player`; `skin` serves when the body has no skin tones of its own.
  // The special defender's mark comes off. Returns how many parts were dressed.
  // The number a player wears: the keeper 1, every other player one from his name (2 to 23);
  // written on his shirt-number labels, empty for a defender without a name yet.
  static void WriteNumber(engine::GameObject& player);
  static int Dress(engine::GameObject& player, const Kit& kit, engine::Color skin);
  // The special defender: his armband shows, and his socks and boots take the special colour, so
  // he stands out from the far end of the pitch.
  static void MarkSpecial(engine::GameObject& player);
};

}  // namespace game
