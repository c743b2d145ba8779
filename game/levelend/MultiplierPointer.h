#pragma once
// The multiplier bar with its sweeping pointer, as both coin panels after a level carry it: the
// band under the pointer, read every frame until a claim stops it, multiplies the coins.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelEndContent.h"
#include "game/levelend/PointerMovement.h"

namespace game {

class MultiplierPointer {
 public:
  bool movePointer = true;
  engine::Ref<engine::GameObject> pointer;  // carries a PointerMovement
  engine::Ref<engine::RectTransform> bar;
  engine::Ref<engine::Label> multiplierText;
  engine::Ref<engine::RectTransform> rectTransform;
  float multiplierOffset = 0;
  float cuurentPointerPos = 0;
  float multiplier = 0;
  float multiplierValue = 0;
  std::vector<MultiplierBand> bands;
  std::string labelPrefix = "x";

  // On show: the band unit is a fifth of the bar's width.
  void Begin();
  void SelectMultiplier();
  // Stops the sweep; the value read last stands.
  void Stop();

  // The value of the band that ratio r falls in (outermost band for a ratio that is not a number).
  static int BandValue(const std::vector<MultiplierBand>& bands, float r);
};

}  // namespace game
