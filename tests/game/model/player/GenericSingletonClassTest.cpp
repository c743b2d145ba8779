/*
 * Tests a singleton base class on a small component of its own. Instance() returns the component
 * that is there or creates one, and the base Awake removes later copies; the tests check this for
 * a first call, a second copy, scene changes and a component placed by hand.
 */
#include <gtest/gtest.h>

#include "game/player/GenericSingletonClass.h"
#include "tests/support/StoreFixture.h"

namespace {
class RunService : public game::GenericSingletonClass<RunService> {
 public:
  static int awakes;
  void Awake() override {
    // Counts each awakening, then hands over to the base, which decides whether this copy stays.
    // Without the base call a second copy would not be removed.
    ++awakes;
    GenericSingletonClass::Awake();
  }
};
int RunService::awakes = 0;

class Singleton : public testing_support::StoreFixture {
 protected:
  // The counter is static and would otherwise keep the count of the test before.
  void SetUp() override { RunService::awakes = 0; }
};
}  // namespace

TEST_F(Singleton, InstanceCreatesExactlyOneNamedAfterTheType) {
  RunService* a = RunService::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name(), "RunService");
  EXPECT_EQ(RunService::Instance(), a);
  EXPECT_EQ(engine::FindObjectsOfType<RunService>().size(), 1u);
  EXPECT_EQ(a->gameObject().scene(), &engine.persistentScene());
}

TEST_F(Singleton, ALaterCopyDestroysItsOwnObject) {
  RunService* first = RunService::Instance();
  engine::GameObject* other = engine::GameObject::Create("copy");
  other->AddComponent<RunService>();
  // A weak handle, which reads as false once the object is destroyed; the raw pointer could not
  // tell.
  engine::Ref<engine::GameObject> otherRef(other);
  engine.Step(0.02);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(RunService::Instance(), first);
}

TEST_F(Singleton, SurvivesSceneLoads) {
  engine.RegisterScene("S", [](engine::Scene&) {});
  RunService* first = RunService::Instance();
  engine.LoadScene("S");
  engine.Step(0.02);
  engine.LoadScene("S");
  engine.Step(0.02);
  EXPECT_EQ(RunService::Instance(), first);
  // One awakening in all means that the same object lived through both loads and was not rebuilt.
  EXPECT_EQ(RunService::awakes, 1);
}

TEST_F(Singleton, FindsAnInstanceAlreadyInTheSceneWithoutCreatingAnother) {
  engine::GameObject* placed = engine::GameObject::Create("placed");
  auto* existing = placed->AddComponent<RunService>();
  EXPECT_EQ(RunService::Instance(), existing);
  EXPECT_EQ(engine::FindObjectsOfType<RunService>().size(), 1u);
}
