/*
 * Builds a flag out of UI images. SetCountry resolves the index, drops the old children, lays the
 * stripes and then the emblems over them, and FitRoundEmblems gives the round ones their width.
 * shown_ holds the index last drawn, so the check made every frame in Update ends early until the
 * stored country changes.
 */
#include "game/menus/FlagView.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/player/GenericVariables.h"

namespace game {

using engine::UILayout;

int FlagView::Resolve(int index, std::size_t count) {
  return index >= 0 && static_cast<std::size_t>(index) < count ? index : 0;
}

void FlagView::SetCountry(int index) {
  if (!countries || countries->empty()) return;
  index = Resolve(index, countries->size());
  // Compared after resolving, so an index outside the list does not rebuild the flag every frame:
  // with 10 countries, 42 becomes 0 and matches a shown 0.
  if (index == shown_) return;
  shown_ = index;
  while (transform().childCount() > 0) {
    engine::GameObject& child = transform().GetChild(0)->gameObject();
    child.SetActive(false);
    // Detaching is what lowers childCount, so the loop ends whenever Destroy takes effect.
    child.transform().SetParent(nullptr);
    engine::GameObject::Destroy(&child);
  }
  const CountryDetails& c = (*countries)[static_cast<std::size_t>(index)];
  // A stripe without a weight counts as 1. Weights 1, 2, 1 total 4 and give shares of 0.25, 0.5
  // and 0.25, so the bands fill the flag on any scale of weights.
  float total = 0;
  for (std::size_t i = 0; i < c.stripes.size(); ++i) total += i < c.weights.size() ? c.weights[i] : 1.0f;
  // The share already used up. Anchors count y from the bottom, so in that example the second
  // horizontal stripe spans 1 - 0.25 - 0.5 = 0.25 to 0.75.
  float at = 0;
  for (std::size_t i = 0; i < c.stripes.size(); ++i) {
    const float share = (i < c.weights.size() ? c.weights[i] : 1.0f) / total;
    // Stripes are listed from the top (or the left).
    UILayout band = c.verticalStripes ? UILayout::Stretch({at, 0}, {at + share, 1}) : UILayout::Stretch({0, 1 - at - share}, {1, 1 - at});
    engine::MakeImage(&gameObject(), "Stripe" + std::to_string(i), band, "", c.stripes[i])->raycastTarget = false;
    at += share;
  }
  int n = 0;
  for (const FlagEmblem& e : c.emblems) {
    // Indexed by the shape's numeric value, so the order here must follow the enum.
    static const char* kSprites[] = {"", "circle", "ring", "star"};
    const char* sprite = kSprites[static_cast<int>(e.shape)];
    engine::Vec2 half = e.shape == FlagEmblem::Shape::Rect ? e.size * 0.5f : engine::Vec2(e.size.y * 0.5f);
    engine::Image* img = nullptr;
    if (e.shape == FlagEmblem::Shape::Rect) {
      img = engine::MakeImage(&gameObject(), "Emblem" + std::to_string(n++), UILayout::Stretch(e.center - half, e.center + half), sprite, e.color);
    } else {
      // Round emblems keep their shape on any flag: sized by the flag's height.
      img = engine::MakeImage(&gameObject(), "Emblem" + std::to_string(n++),
                              UILayout::Stretch({e.center.x, e.center.y - half.y}, {e.center.x, e.center.y + half.y}), sprite, e.color);
      img->preserveAspect = true;
      // Both x anchors sit on the centre, so sizeDelta.x alone is the width; FitRoundEmblems sets
      // it.
      if (auto* rt = img->rectTransform()) rt->sizeDelta.x = 0;
    }
    img->raycastTarget = false;
  }
  FitRoundEmblems();
}

void FlagView::FitRoundEmblems() {
  // Give each round emblem a width equal to its height in canvas units.
  auto* own = gameObject().GetComponent<engine::RectTransform>();
  if (!own) return;
  const float h = own->rect().height;
  const float w = own->rect().width;
  if (!(h > 0) || !(w > 0)) return;
  for (engine::Transform* t : transform().children()) {
    auto* img = t->gameObject().GetComponent<engine::Image>();
    auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    // Images without a sprite name keep the width they were stretched to.
    if (!img || !rt || img->sprite.empty()) continue;
    // Anchors from 0.3 to 0.7 on a flag 50 units high give a width of 20.
    rt->sizeDelta.x = (rt->anchorMax.y - rt->anchorMin.y) * h;
  }
}

void FlagView::OnEnable() {
  if (followStoredCountry) SetCountry(GenericVariables::getSelectedCountryFlag());
}

void FlagView::Update() {
  if (followStoredCountry) SetCountry(GenericVariables::getSelectedCountryFlag());
}

}  // namespace game
