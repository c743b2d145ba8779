/*
 * Lets a UI element wander between random screen targets and checks its path in pixels, frame by
 * frame. The fixture fixes the screen size and the random seed, then makes a canvas for the
 * elements to hang under. Each frame compares the element's screen position with the one before
 * and with the target that was current before the step, because a step may both arrive and choose
 * a new target. A second test covers the conversion between pixels and the element's own
 * placement.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/props/RandomMotion.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
using game::RandomMotion;

namespace {
constexpr int kW = 800, kH = 600;
constexpr float kSpeed = 300.0f;
constexpr double kDt = 1.0 / 60;

class Drift : public testing_support::StoreFixture {
 protected:
  Drift() {
    // Camera and canvas keep separate screen sizes; both are set alike so that bounds and UI
    // positions refer to the same pixels.
    engine::Camera::SetScreenSize(kW, kH);
    engine::Canvas::SetScreenSize(kW, kH);
    // A fixed seed repeats the same targets on each run.
    engine::Random::InitState(7);
    // A reference resolution unlike the screen, so canvas units are not pixels.
    canvas = engine::MakeCanvas("Canvas", 0);
  }

  static bool InMargins(Vec2 p) {
    // The margin is 100 pixels on each side, so x runs from 100 to 700 and y from 100 to 500, with
    // a little slack for rounding.
    return p.x >= 100 - 1e-3f && p.x <= kW - 100 + 1e-3f && p.y >= 100 - 1e-3f && p.y <= kH - 100 + 1e-3f;
  }

  GameObject* canvas = nullptr;
};
}  // namespace

TEST_F(Drift, DecorationWandersBetweenTargetsInsideTheMarginsAtItsSpeedInPixels) {
  struct Layout {
    const char* name;
    std::function<GameObject*(GameObject*)> make;  // the drifting element under the canvas
  };
  const Layout layouts[] = {
      {"centred under the canvas",
       [](GameObject* root) {
         GameObject* e = GameObject::Create("Cloud", &root->transform());
         e->AddComponent<RectTransform>();
         return e;
       }},
      {"in a scaled group anchored bottom-left",
       [](GameObject* root) {
         GameObject* group = GameObject::Create("Group", &root->transform());
         auto* g = group->AddComponent<RectTransform>();
         g->SetAnchors(Vec2(0), Vec2(0));
         g->anchoredPosition = Vec2(300, 400);
         // At half scale a given distance in pixels takes twice as many local units as it would
         // directly under the canvas, so a speed applied in local units would come out wrong here.
         group->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
         GameObject* e = GameObject::Create("Cloud", &group->transform());
         auto* rt = e->AddComponent<RectTransform>();
         rt->pivot = Vec2(0.2f, 0.7f);
         return e;
       }},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    GameObject* e = layout.make(canvas);
    auto* m = e->AddComponent<RandomMotion>();
    m->speed = kSpeed;
    engine.Step(kDt);
    EXPECT_EQ(m->screenBounds, Vec3(kW, kH, 0));

    int targets = 1;
    Vec2 last = m->ScreenPosition();
    Vec3 target = m->newPos;
    ASSERT_TRUE(InMargins(Vec2(target)));
    bool onScreen = true, withinSpeed = true, fullSpeed = true, reachedEach = true;
    // Twenty seconds at 300 pixels a second is about 6000 pixels. No leg inside the margins is
    // longer than their diagonal of about 721, so five targets are well within reach.
    for (int frame = 0; frame < 60 * 20; ++frame) {
      engine.Step(kDt);
      const Vec2 p = m->ScreenPosition();
      const float moved = glm::length(p - last);
      const float gapBefore = glm::length(Vec2(target) - last);
      withinSpeed &= moved <= kSpeed * kDt + 1e-2f;
      // A full step is 300 / 60 = 5 pixels. Frames that start within 6 pixels of the target are
      // left out, since the last step of a leg may be shorter.
      if (gapBefore > kSpeed * kDt + 1.0f) fullSpeed &= moved >= kSpeed * kDt - 1e-2f;
      if (m->newPos != target) {
        ++targets;
        // target still holds the old goal here, so this asks whether the element had arrived when
        // the new one was chosen. Update it only after this check.
        reachedEach &= glm::length(p - Vec2(target)) < 0.1f;
        target = m->newPos;
        onScreen &= InMargins(Vec2(target));
      }
      // Starting at the canvas centre or inside the margins, it never leaves them.
      onScreen &= p.x >= 0 && p.x <= kW && p.y >= 0 && p.y <= kH;
      last = p;
    }
    EXPECT_TRUE(onScreen);
    EXPECT_TRUE(withinSpeed) << "moved faster than its speed in pixels";
    EXPECT_TRUE(fullSpeed) << "moved slower than its speed in pixels";
    EXPECT_TRUE(reachedEach) << "picked a new target before reaching the last";
    EXPECT_GE(targets, 5);
    // In the second layout the element sits in a group, so climb to the canvas's direct child and
    // remove the whole branch.
    GameObject* top = e;
    while (top->transform().parent() != &canvas->transform()) top = &top->transform().parent()->gameObject();
    GameObject::Destroy(top);
    engine.Step(kDt);
  }
}

TEST_F(Drift, SetScreenPositionPlacesTheElementsPivotOnThatPixel) {
  GameObject* group = GameObject::Create("Group", &canvas->transform());
  group->AddComponent<RectTransform>()->anchoredPosition = Vec2(-120, 80);
  // Uneven scale, an offset group and a corner pivot together show up a conversion that leaves out
  // any one of them.
  group->transform().SetLocalScale(Vec3(2, 0.5f, 1));
  GameObject* e = GameObject::Create("Star", &group->transform());
  e->AddComponent<RectTransform>()->pivot = Vec2(0, 1);
  auto* m = e->AddComponent<RandomMotion>();
  for (Vec2 px : {Vec2(100, 100), Vec2(700, 500), Vec2(431.5f, 222.25f)}) {
    m->SetScreenPosition(px);
    EXPECT_NEAR(m->ScreenPosition().x, px.x, 1e-2);
    EXPECT_NEAR(m->ScreenPosition().y, px.y, 1e-2);
  }
}
