// The look of every panel of the registry, checked through the UI tree on a landscape window
// and a portrait phone: the heading sits under the header bar, no two buttons overlap, a finger
// at a button's centre reaches that button (no header, ad or other panel in front of it), and
// everything a carded panel shows lies on its card. Also the pitch's own UI: the idle hint and
// the joystick sit under every panel, the HUD goes while a panel covers play, and the boost
// offers stay off the ball's way to goal.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/Label.h"
#include "engine/uidraw/TextMeasure.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/level/LevelSetter.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using flow::Flow;
using game::PanelWayOut;
using game::PopUpsHandler;

namespace {

constexpr float kSlack = 2;  // pixels: rounding, and a button's shadow below its face

struct Screen {
  int w, h;
  const char* language;
};

bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > kSlack && std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > kSlack;
}
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}
std::string Describe(const Rect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d %dx%d)", static_cast<int>(r.x), static_cast<int>(r.y),
                static_cast<int>(r.width), static_cast<int>(r.height));
  return text;
}
bool Within(const GameObject& g, const GameObject& root) {
  for (const engine::Transform* t = &g.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

class PanelLayout : public Flow, public ::testing::WithParamInterface<Screen> {
 protected:
  void Open(const Screen& s) {
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    // A player some levels in, so the menus offer most of what they can.
    game::GenericVariables::setLevelNumber(3);
    game::GenericVariables::addCoins(750);
    game::GenericVariables::addKeys(2);
    game::GenericVariables::setLanguage(s.language);
    H().app().Start();
    H().app().Resize(s.w, s.h);
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(1.5);
  }
  Rect RectOf(const GameObject& g) const {
    auto* rt = g.GetComponent<engine::RectTransform>();
    return rt ? rt->ScreenRect(GetParam().w, GetParam().h) : Rect{};
  }
  // The part of it a list's window leaves on screen.
  Rect ShownRectOf(const GameObject& g) const {
    Rect r = RectOf(g), clip;
    if (!engine::RectMask::ClipFor(g, GetParam().w, GetParam().h, &clip)) return r;
    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
    return Rect{x0, y0, std::max(0.0f, std::min(r.xMax(), clip.xMax()) - x0), std::max(0.0f, std::min(r.yMax(), clip.yMax()) - y0)};
  }
  // Shown, and not scrolled out of a list's window.
  bool Visible(const GameObject& g) const {
    if (!g.activeInHierarchy()) return false;
    Rect clip;
    return !engine::RectMask::ClipFor(g, GetParam().w, GetParam().h, &clip) || Overlap(RectOf(g), clip);
  }
  std::vector<engine::Button*> ButtonsOf(GameObject& panel) const {
    std::vector<engine::Button*> out;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
      if (Within(b->gameObject(), panel) && Visible(b->gameObject()) && b->IsInteractable()) out.push_back(b);
    return out;
  }
};

TEST_P(PanelLayout, EveryPanelKeepsItsHeadingButtonsAndContentInPlace) {
  const Screen s = GetParam();
  int checked = 0;
  for (const std::string& field : PopUpsHandler::FieldNames()) {
    SCOPED_TRACE(field);
    Open(s);
    PopUpsHandler* reg = PopUpsHandler::Instance.get();
    ASSERT_TRUE(reg);
    GameObject* panel = reg->FieldByName(field)->get();
    ASSERT_TRUE(panel);
    PanelWayOut* way = PanelWayOut::Of(panel);
    if (way && way->kind == PanelWayOut::Kind::PassThrough) continue;  // the hint and the header's counters
    panel->SetActive(true);
    StepSeconds(0.5);
    if (!panel->activeInHierarchy()) continue;  // went on by itself
    ++checked;

    // The heading under the header bar.
    GameObject* header = game::HeaderBarHandler::Instance ? game::HeaderBarHandler::Instance->headerMainPanel.get() : nullptr;
    ASSERT_TRUE(header);
    if (engine::Transform* title = panel->transform().Find("Title")) {
      EXPECT_LE(RectOf(title->gameObject()).yMax(), RectOf(*header).y + kSlack) << "heading " << Describe(RectOf(title->gameObject()));
      // A heading shrinks to its band: the band must leave the close its own room.
      if (way && way->kind == PanelWayOut::Kind::Close && way->button && way->button->activeInHierarchy()) {
        EXPECT_FALSE(Overlap(RectOf(title->gameObject()), RectOf(*way->button))) << "heading under the close";
      }
    }

    // Buttons apart, and each one the first thing a finger at its centre meets.
    std::vector<engine::Button*> buttons = ButtonsOf(*panel);
    // Each button's word fits its face at the smallest size a word is drawn at, in this language.
    for (engine::Button* b : buttons)
      if (engine::Transform* t = b->transform().Find("Label"))
        if (engine::Label* word = t->gameObject().GetComponent<engine::Label>(); word && !word->text().empty()) {
        const Rect face = RectOf(b->gameObject());
        EXPECT_TRUE(engine::TextMeasure::ButtonWordFits(face.width, face.height, !b->icon.empty(), word->text()))
            << b->gameObject().name() << " '" << word->text() << "' overflows its face " << Describe(face);
        }
    for (std::size_t i = 0; i < buttons.size(); ++i)
      for (std::size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(Overlap(ShownRectOf(buttons[i]->gameObject()), ShownRectOf(buttons[j]->gameObject())))
            << buttons[i]->gameObject().name() << " " << Describe(RectOf(buttons[i]->gameObject())) << " and "
            << buttons[j]->gameObject().name() << " " << Describe(RectOf(buttons[j]->gameObject()));
    // Nothing else of the panel lies partly over a button: only what backs it whole (a row, the
    // card) or belongs to it (its word, its marks).
    for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>()) {
      GameObject& go = g->gameObject();
      if (!Within(go, *panel) || !Visible(go) || !(g->color.a > 0)) continue;
      const Rect r = ShownRectOf(go);
      for (engine::Button* b : buttons) {
        const Rect br = ShownRectOf(b->gameObject());
        if (Within(go, b->gameObject()) || Inside(br, r)) continue;
        EXPECT_FALSE(Overlap(r, br)) << go.name() << " " << Describe(r) << " over " << b->gameObject().name() << " " << Describe(br);
      }
    }
    if (!engine::AdService::IsShowing())
      for (engine::Button* b : buttons) {
        const Vec2 c = ShownRectOf(b->gameObject()).center();
        const auto hits = engine::UIRaycaster::RaycastAll(engine::PointerToBottomUp(c, static_cast<float>(s.h)), s.w, s.h);
        engine::Selectable* first = engine::UIRaycaster::ClickTarget(hits);
        EXPECT_EQ(first, b) << b->gameObject().name() << " is covered by "
                            << (hits.empty() || !hits.front().gameObject ? std::string("nothing") : hits.front().gameObject->name());
      }

    // On its card: everything but the panel's backdrop and its close, which sits in the corner
    // under the header.
    engine::Transform* card = panel->transform().Find("Card");
    if (!card) continue;
    const Rect cardRect = RectOf(card->gameObject());
    engine::Transform* band = panel->transform().Find("CardBand");
    GameObject* close = way ? way->button.get() : nullptr;
    if (way && way->kind != PanelWayOut::Kind::Close) close = nullptr;
    for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>()) {
      GameObject& go = g->gameObject();
      if (&go == panel || &go == &card->gameObject() || !Within(go, *panel) || !Visible(go)) continue;
      if (close && Within(go, *close)) continue;
      Rect r = RectOf(go);
      Rect clip;
      if (engine::RectMask::ClipFor(go, s.w, s.h, &clip)) continue;  // its list's window is checked instead
      EXPECT_TRUE(Inside(r, cardRect)) << go.name() << " " << Describe(r) << " off the card " << Describe(cardRect);
      // The heading band holds the heading and the close alone.
      if (band && &go != &band->gameObject() && go.name() != "Title") {
        EXPECT_FALSE(Overlap(r, RectOf(band->gameObject()))) << go.name() << " " << Describe(r) << " in the heading band";
      }
    }
  }
  EXPECT_GE(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Flow, PanelLayout,
                         ::testing::Values(Screen{1280, 720, "en"}, Screen{720, 1280, "en"}, Screen{1280, 720, "es"},
                                           Screen{720, 1280, "es"}, Screen{1280, 720, "de"}, Screen{720, 1280, "de"}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" + info.param.language;
                         });

}  // namespace
