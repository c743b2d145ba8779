// The pitch's own UI and the panels: the idle hint and the joystick lie under every panel, the
// joystick and the HUD leave the screen while a panel covers play (and come back after it), and
// the free boost offers keep clear of the ball and its way to goal, on a landscape window and a
// portrait phone.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using engine::Canvas;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using flow::Flow;
using game::PopUpsHandler;

namespace {

Canvas* JoystickCanvas() {
  auto sticks = engine::FindObjectsOfType<engine::FloatingJoystick>(true);
  return sticks.empty() ? nullptr : sticks.front()->gameObject().GetComponentInParent<Canvas>()->rootCanvas();
}
Canvas* HudCanvas() {
  auto huds = engine::FindObjectsOfType<game::GameplayHudHandler>(true);
  return huds.empty() ? nullptr : huds.front()->gameObject().GetComponent<Canvas>();
}
int DrawIndex(Canvas* c) {
  const auto order = Canvas::ActiveRootCanvases();
  auto it = std::find(order.begin(), order.end(), c);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}
// Where a graphic's object comes in its canvas's draw order (its first graphic), or -1.
int FirstGraphicOf(const std::vector<engine::Graphic*>& order, const GameObject& panel) {
  for (std::size_t i = 0; i < order.size(); ++i)
    for (const engine::Transform* t = &order[i]->gameObject().transform(); t; t = t->parent())
      if (&t->gameObject() == &panel) return static_cast<int>(i);
  return -1;
}
// Whether the corridor of half-width `half` round the segment a..b meets the rect (sampled
// finely enough for button-sized rects).
bool Crosses(Vec2 a, Vec2 b, float half, const Rect& r) {
  Vec2 d = b - a;
  const float len = std::max(1.0f, std::sqrt(d.x * d.x + d.y * d.y));
  const Vec2 side{-d.y / len, d.x / len};
  for (int i = 0; i <= 200; ++i)
    for (int k = -4; k <= 4; ++k)
      if (r.Contains(a + d * (static_cast<float>(i) / 200) + side * (half * static_cast<float>(k) / 4))) return true;
  return false;
}

class PitchUi : public Flow {
 protected:
  // A level past the first, where the HUD is shown.
  void Play(int w = 1280, int h = 720) {
    testing_support::HarnessOptions o;
    o.start = false;
    Start(o);
    game::GenericVariables::setLevelNumber(3);
    H().app().Start();
    H().app().Resize(w, h);
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(1.5);
  }
};

TEST_F(PitchUi, TheHintAndTheJoystickLieUnderEveryPanel) {
  Play();
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  ASSERT_TRUE(reg && reg->_handTutorialPopUp);
  Canvas* panels = reg->gameObject().GetComponent<Canvas>();
  ASSERT_TRUE(panels && JoystickCanvas());
  EXPECT_LT(DrawIndex(JoystickCanvas()), DrawIndex(panels));

  // Every panel open at once: the hint's graphics come before all of theirs.
  for (const std::string& field : PopUpsHandler::FieldNames())
    if (GameObject* p = reg->FieldByName(field)->get()) p->SetActive(true);
  const auto order = panels->GraphicsInDrawOrder();
  const int hint = FirstGraphicOf(order, *reg->_handTutorialPopUp);
  ASSERT_GE(hint, 0);
  for (const std::string& field : PopUpsHandler::FieldNames()) {
    GameObject* p = reg->FieldByName(field)->get();
    if (!p || p == reg->_handTutorialPopUp.get() || !p->transform().parent() ||
        &p->transform().parent()->gameObject() != &reg->gameObject())
      continue;
    const int at = FirstGraphicOf(order, *p);
    if (at >= 0) {
      EXPECT_LT(hint, at) << field;
    }
  }
}

TEST_F(PitchUi, ACoveringPanelTakesTheJoystickAndHudOffScreenUntilItCloses) {
  Play();
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  ASSERT_TRUE(reg);
  Canvas* stick = JoystickCanvas();
  Canvas* hud = HudCanvas();
  ASSERT_TRUE(stick && hud);
  EXPECT_GE(DrawIndex(stick), 0);
  EXPECT_GE(DrawIndex(hud), 0);

  struct Case {
    engine::Ref<GameObject> PopUpsHandler::*panel;
    bool covers;
  } cases[] = {
      {&PopUpsHandler::_achivementsPopUp, true},
      {&PopUpsHandler::_tutorialPopUp, true},
      {&PopUpsHandler::_handTutorialPopUp, false},  // a hint over play lets the pitch show
  };
  for (const Case& c : cases) {
    GameObject* panel = (reg->*c.panel).get();
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    Step();
    EXPECT_EQ(DrawIndex(stick) < 0, c.covers) << panel->name();
    EXPECT_EQ(DrawIndex(hud) < 0, c.covers) << panel->name();
    panel->SetActive(false);
    Step();
    EXPECT_GE(DrawIndex(stick), 0) << panel->name();
    EXPECT_GE(DrawIndex(hud), 0) << panel->name();
  }
}

class PitchScreens : public PitchUi, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PitchScreens, StayOffTheBallAndItsWayToGoal) {
  Play(GetParam().first, GetParam().second);
  auto huds = engine::FindObjectsOfType<game::GameplayHudHandler>(true);
  ASSERT_FALSE(huds.empty());
  game::GameplayHudHandler* hud = huds.front();
  GameObject* goal = GameObject::FindWithTag("GoalPost");
  ASSERT_TRUE(goal && GM() && GM()->football());
  engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cam);
  // Both offers at once, as a zone level from the second on can show them.
  for (GameObject* offer : {hud->freeMagnetBtn.get(), hud->freestrengthBtn.get()}) offer->SetActive(true);
  Step();
  const engine::Vec3 b = cam->WorldToScreenPoint(GM()->football()->transform().position());
  const engine::Vec3 g = cam->WorldToScreenPoint(goal->transform().position());
  ASSERT_GT(b.z, 0);
  ASSERT_GT(g.z, 0);
  const int w = GetParam().first, h = GetParam().second;
  std::vector<Rect> rects;
  for (GameObject* offer : {hud->freeMagnetBtn.get(), hud->freestrengthBtn.get()}) {
    Rect r = offer->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
    // The ball's way: a lane a little wider than the ball, from it to the goal.
    EXPECT_FALSE(Crosses({b.x, b.y}, {g.x, g.y}, 0.06f * static_cast<float>(std::min(w, h)), r)) << offer->name() << " ball " << b.x << "," << b.y << " goal " << g.x << "," << g.y
                                                     << " rect " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    for (const Rect& other : rects)
      EXPECT_FALSE(std::min(r.xMax(), other.xMax()) > std::max(r.x, other.x) && std::min(r.yMax(), other.yMax()) > std::max(r.y, other.y))
          << "the two offers overlap";
    rects.push_back(r);
  }
}

// The header's coins, settings button and keys each keep their own part of the bar.
TEST_P(PitchScreens, TheHeaderKeepsItsCountersAndButtonApart) {
  const int w = GetParam().first, h = GetParam().second;
  Play(w, h);
  game::HeaderBarHandler* header = game::HeaderBarHandler::Instance.get();
  ASSERT_TRUE(header && header->headerMainPanel);
  std::vector<std::pair<std::string, Rect>> parts;
  for (const char* name : {"Coins", "SettingButton", "Keys/Key1", "Keys/Key2", "Keys/Key3"}) {
    engine::Transform* t = header->headerMainPanel->transform().Find(name);
    ASSERT_TRUE(t) << name;
    parts.emplace_back(name, t->gameObject().GetComponent<engine::RectTransform>()->ScreenRect(w, h));
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Rect &a = parts[i].second, &b = parts[j].second;
      EXPECT_FALSE(std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y))
          << parts[i].first << " and " << parts[j].first;
    }
}

// Every HUD control shown at once (as no level does, but any pair may be): none covers another,
// nor the zone bar.
TEST_P(PitchScreens, TheHudsControlsKeepApart) {
  const int w = GetParam().first, h = GetParam().second;
  Play(w, h);
  auto huds = engine::FindObjectsOfType<game::GameplayHudHandler>(true);
  ASSERT_FALSE(huds.empty());
  game::GameplayHudHandler* hud = huds.front();
  game::HeaderBarHandler* header = game::HeaderBarHandler::Instance.get();
  ASSERT_TRUE(header && header->zoneHeaderBar);
  std::vector<GameObject*> parts = {hud->countryBtn.get(),      hud->trophyBtn.get(),         hud->achivementBtn.get(),
                                    hud->footballBtn.get(),     hud->flagProfileObject.get(), hud->rewardMagnetBtn.get(),
                                    hud->rewardStrengthBtn.get(), hud->freeMagnetBtn.get(),   hud->freestrengthBtn.get(),
                                    header->zoneHeaderBar.get()};
  if (engine::Transform* menu = hud->gameObject().transform().Find("MenuButton")) parts.push_back(&menu->gameObject());
  for (GameObject* g : parts) {
    ASSERT_TRUE(g);
    g->SetActive(true);
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const Rect a = parts[i]->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
      const Rect b = parts[j]->GetComponent<engine::RectTransform>()->ScreenRect(w, h);
      EXPECT_FALSE(std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y))
          << parts[i]->name() << " and " << parts[j]->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Flow, PitchScreens, ::testing::Values(std::make_pair(1280, 720), std::make_pair(720, 1280)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
