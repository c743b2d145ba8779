#include "game/levelend/MultiplierPointer.h"

#include <cmath>

namespace game {

namespace {
constexpr float kBandsPerBar = 5.0f;
}

void MultiplierPointer::Begin() {
  rectTransform = bar;
  movePointer = true;
  multiplierOffset = bar ? bar->rect().width / kBandsPerBar : 0.0f;
}

int MultiplierPointer::BandValue(const std::vector<MultiplierBand>& bands, float r) {
  if (bands.empty()) return 1;
  // Widened to double before comparing, so the float nearest a bound already reads the next band.
  const double a = std::fabs(static_cast<double>(r));
  if (std::isnan(a)) return bands.back().value;
  for (std::size_t i = 0; i + 1 < bands.size(); ++i)
    if (!(a > bands[i].upTo)) return bands[i].value;
  return bands.back().value;
}

void MultiplierPointer::SelectMultiplier() {
  auto* rt = pointer ? pointer->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  cuurentPointerPos = rt->anchoredPosition.x;
  // A bar without width has no bands: it reads as the outermost one, never the best.
  multiplier = multiplierOffset > 0 ? cuurentPointerPos / multiplierOffset : NAN;
  multiplierValue = static_cast<float>(BandValue(bands, multiplier));
  if (multiplierText) multiplierText->SetText(labelPrefix + std::to_string(static_cast<int>(multiplierValue)));
}

void MultiplierPointer::Stop() {
  if (PointerMovement* m = pointer ? pointer->GetComponent<PointerMovement>() : nullptr) m->StopPointer();
  movePointer = false;
}

}  // namespace game
