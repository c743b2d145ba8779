/*
 * Checks when objects go away: one destroys itself after a set time, and one is hidden on request
 * together with its child.
 */
#include <gtest/gtest.h>

#include "game/props/AnimationEventsHandler.h"
#include "game/props/AutoDestroy.h"
#include "tests/support/StoreFixture.h"

using engine::GameObject;

namespace {
class Lifetime : public testing_support::StoreFixture {};
}  // namespace

TEST_F(Lifetime, AutoDestroyCountsRealTimeSoItAlsoGoesWhilePaused) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    engine.SetTimeScale(scale);
    GameObject* go = GameObject::Create("Puff");
    // The first check falls at 0.9 s and the second at 1.2 s, either side of the 1 s limit. With a
    // time scale of 0, scaled time would never reach it.
    go->AddComponent<game::AutoDestroy>()->destroyTime = 1.0f;
    // Turns false once the object is destroyed, so it can be tested where a raw pointer could not.
    engine::Ref<GameObject> ref(go);
    engine.StepSeconds(0.9, 0.05);
    EXPECT_TRUE(ref) << "gone too early";
    engine.StepSeconds(0.3, 0.05);
    EXPECT_FALSE(ref) << "still there after its time";
  }
}

TEST_F(Lifetime, HideObjectOnCompleteDeactivatesItsObjectAndChildren) {
  GameObject* button = GameObject::Create("Button");
  GameObject* label = GameObject::Create("Label", &button->transform());
  auto* handler = button->AddComponent<game::AnimationEventsHandler>();
  engine.Step(0.02);
  handler->HideObjectOnComplete();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(label->activeInHierarchy());
}
