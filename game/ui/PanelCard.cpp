#include "game/ui/PanelCard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "game/ui/PanelWayOut.h"

namespace game {

namespace {
constexpr float kFrame = 8;  // the heading band sits inside the card's frame
}

bool PanelCard::Fit(engine::GameObject* panel, engine::Vec2 size, engine::Vec2 centre, float titleHeight) {
  if (!panel) return false;
  engine::Transform* card = panel->transform().Find("Card");
  auto* cardRect = card ? card->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!cardRect) return false;
  engine::UILayout::Centered(size, centre).ApplyTo(*cardRect);
  const float bandY = centre.y + (size.y - titleHeight) * 0.5f;
  // The close goes with the card, at the right end of its heading band; the heading keeps clear
  // of it on both sides, so it stays centred.
  float titleWidth = size.x;
  if (PanelWayOut* way = PanelWayOut::Of(panel); way && way->kind == PanelWayOut::Kind::Close && way->button)
    if (auto* rt = way->button->GetComponent<engine::RectTransform>()) {
      const engine::Vec2 s = rt->sizeDelta;
      const float inset = (titleHeight - s.y) * 0.5f;
      engine::UILayout::Centered(s, {centre.x + size.x * 0.5f - inset - s.x * 0.5f, bandY}).ApplyTo(*rt);
      titleWidth = std::max(0.0f, size.x - 2 * (s.x + 2 * inset));
    }
  if (engine::Transform* band = panel->transform().Find("CardBand"))
    if (auto* rt = band->gameObject().GetComponent<engine::RectTransform>())
      engine::UILayout::Centered({size.x - 2 * kFrame, titleHeight - kFrame}, {centre.x, bandY + kFrame * 0.5f}).ApplyTo(*rt);
  if (engine::Transform* title = panel->transform().Find("Title"))
    if (auto* rt = title->gameObject().GetComponent<engine::RectTransform>())
      engine::UILayout::Centered({titleWidth, titleHeight}, {centre.x, bandY}).ApplyTo(*rt);
  return true;
}

}  // namespace game
