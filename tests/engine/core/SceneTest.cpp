/*
 * Tests scene loading first, then a few core helpers: type names, random numbers, Euler angles and
 * transform parenting. LoadScene only files a request; the next Step drops the old scene's objects
 * and runs the registered builder. The fixture's "Level" builder counts its runs and makes one
 * object that outlives reloads, so a test can tell rebuilt objects from kept ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"

using namespace engine;

namespace {
struct Marker : Component {
  static int destroyed;
  void OnDestroy() override { ++destroyed; }
};
int Marker::destroyed = 0;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is static, so counts from an earlier test would carry over without this.
    Marker::destroyed = 0;
    engine.RegisterScene("Level", [this](Scene&) {
      ++builds;
      GameObject::Create("pitch")->AddComponent<Marker>();
      // Only the first build makes the menu object. It survives reloads, so building it each time
      // would pile up copies.
      if (!survivor) {
        GameObject* s = GameObject::Create("menu");
        s->AddComponent<Marker>();
        GameObject::Create("child", &s->transform());
        GameObject::DontDestroyOnLoad(s);
        survivor = s;
      }
    });
  }
  ManualClock clock;
  Engine engine{&clock};
  int builds = 0;
  Ref<GameObject> survivor;
};
}  // namespace

TEST_F(SceneTest, LoadTakesEffectAtTheStartOfTheNextFrame) {
  SceneManager::LoadScene("Level");
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  engine.Step(0.02);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
}

TEST_F(SceneTest, ReloadDropsSceneObjectsAndKeepsSurvivors) {
  SceneManager::LoadScene("Level");
  engine.Step(0.02);
  Ref<GameObject> pitch(GameObject::Find("pitch"));
  ASSERT_TRUE(pitch);
  ASSERT_TRUE(survivor);
  SceneManager::LoadScene("Level");
  engine.Step(0.02);
  EXPECT_FALSE(pitch);
  // Both pitch and menu carry a Marker, so a count of 1 means that only pitch was destroyed.
  EXPECT_EQ(Marker::destroyed, 1);
  ASSERT_TRUE(survivor);
  EXPECT_EQ(survivor->scene(), &engine.persistentScene());
  EXPECT_NE(survivor->transform().Find("child"), nullptr);
  EXPECT_NE(GameObject::Find("pitch"), nullptr);  // a fresh one
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(SceneManager::LoadCount(), 2);
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
  SceneManager::LoadScene("Nowhere");
  // The frame gives a queued load its chance to happen; the scene must still be the starting one.
  engine.Step(0.02);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

TEST(CoreMisc, TypeNameDropsNamespaces) {
  EXPECT_EQ(TypeName<Marker>(), "Marker");
  EXPECT_EQ(TypeName<engine::Scene>(), "Scene");
}

TEST(CoreMisc, RandomIsRepeatableForASeedAndStaysInRange) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 100; ++i) a.push_back(Random::Range(0, 10));
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 10), a[i]);
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 10);
  // The integer range leaves out its upper end, so 5 to 5 is empty and gives the lower bound. The
  // float range below may return either end.
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
  }
}

TEST(CoreMisc, EulerRoundTripsAndComposesYawPitchRoll) {
  // The rotations are compared, not the angles, since different triples can mean the same turn: a
  // roll of 350 equals one of -10. The pitch of -89 stops just short of vertical, where yaw and
  // roll become the same turn.
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(-90 + 1, 180, 0), Vec3(0, 270, 45), Vec3(80, 10, 350)}) {
    Quat q = EulerQuat(e);
    Quat back = EulerQuat(QuatEuler(q));
    EXPECT_LT(AngleBetween(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw 90 turns forward to the right; pitch 90 looks down.
  Vec3 f = EulerQuat(0, 90, 0) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
  Vec3 d = EulerQuat(90, 0, 0) * Vec3(0, 0, 1);
  EXPECT_NEAR(d.y, -1, 1e-5);
}

TEST(CoreMisc, TransformParentingKeepsWorldPose) {
  ManualClock clock;
  Engine e(&clock);
  GameObject* p = GameObject::Create("p");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetEulerAngles({0, 90, 0});
  GameObject* c = GameObject::Create("c");
  c->transform().SetPosition({10, 0, 5});
  // With true the child keeps its world pose. It sits 5 along world z from a parent yawed by 90
  // degrees, whose own x axis points along world -z, so its local position becomes (-5, 0, 0).
  // Moving the parent to the origin then carries it to (0, 0, 5).
  c->transform().SetParent(&p->transform(), true);
  EXPECT_NEAR(glm::length(c->transform().position() - Vec3(10, 0, 5)), 0, 1e-4);
  EXPECT_NEAR(glm::length(c->transform().localPosition() - Vec3(-5, 0, 0)), 0, 1e-4);
  p->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(glm::length(c->transform().position() - Vec3(0, 0, 5)), 0, 1e-4);
}
