/*
 * Lays out a panel's "Card" child and, where there is one, its "Title" child; a missing title
 * still counts as success.
 */
#include "game/ui/PanelCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace game {

bool PanelCard::Fit(engine::GameObject* panel, engine::Vec2 size, engine::Vec2 centre, float titleHeight) {
  if (!panel) return false;
  engine::Transform* card = panel->transform().Find("Card");
  auto* cardRect = card ? card->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!cardRect) return false;
  engine::UILayout::Centered(size, centre).ApplyTo(*cardRect);
  // The band's top edge meets the card's: with size.y 600, titleHeight 100 and centre.y 0 the
  // title is centred at 250 and spans 200 to 300.
  if (engine::Transform* title = panel->transform().Find("Title"))
    if (auto* rt = title->gameObject().GetComponent<engine::RectTransform>())
      engine::UILayout::Centered({size.x, titleHeight}, {centre.x, centre.y + (size.y - titleHeight) * 0.5f}).ApplyTo(*rt);
  return true;
}

}  // namespace game
