// What the engine keeps between frames about the hierarchy (active-in-hierarchy flags, world
// poses, the components of each frame phase) against the same things worked out from scratch.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

bool ActiveUpTheChain(const GameObject& g) {
  for (const Transform* t = &g.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

Mat4 WorldFromScratch(const Transform& t) {
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() ? WorldFromScratch(*t.parent()) * local : local;
}

Quat RotationFromScratch(const Transform& t) {
  return t.parent() ? RotationFromScratch(*t.parent()) * t.localRotation() : t.localRotation();
}

// Largest difference of two matrices relative to their size (nested scales make large numbers,
// and a point and a matrix product round differently).
float MaxDiff(const Mat4& a, const Mat4& b) {
  float d = 0, size = 1;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      d = std::max(d, std::abs(a[c][r] - b[c][r]));
      size = std::max(size, std::abs(b[c][r]));
    }
  return d / size;
}

// Random edits of a small tree: every kept flag and pose must equal the one made from scratch
// after every edit, however the edits mix switching, reparenting and moving.
TEST(HierarchyState, KeptFlagsAndPosesMatchAFreshWalkAfterEveryEdit) {
  ManualClock clock;
  Engine engine(&clock);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 4; ++i) objects.push_back(GameObject::Create("root" + std::to_string(i)));
  std::mt19937 rng(7);
  auto pick = [&] { return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(rng)]; };
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&] { return Vec3(real(-3, 3), real(-3, 3), real(-3, 3)); };
  for (int step = 0; step < 2000; ++step) {
    GameObject* g = pick();
    Transform& t = g->transform();
    int op = std::uniform_int_distribution<int>(0, 11)(rng);
    switch (op) {
      case 0: g->SetActive(!g->activeSelf()); break;
      case 1: t.SetParent(&pick()->transform(), true); break;   // a cycle is refused
      case 2: t.SetParent(&pick()->transform(), false); break;
      case 3: t.SetParent(nullptr, rng() % 2 == 0); break;
      case 4: t.SetLocalPosition(vec()); break;
      case 5: t.SetLocalRotation(EulerQuat(vec() * 30.0f)); break;
      case 6: t.SetLocalScale(Vec3(real(0.5f, 2), real(0.5f, 2), real(0.5f, 2))); break;
      case 7: t.SetPosition(vec()); break;
      case 8: t.SetRotation(EulerQuat(vec() * 30.0f)); break;
      case 9: t.Rotate(vec() * 10.0f, rng() % 2 == 0); break;
      case 10: t.Translate(vec(), rng() % 2 == 0); break;
      case 11:
        if (objects.size() < 24) objects.push_back(GameObject::Create("child", &t));
        break;
    }
    for (GameObject* o : objects) {
      SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
      ASSERT_EQ(o->activeInHierarchy(), ActiveUpTheChain(*o));
      const Transform& ot = o->transform();
      const Mat4 scratch = WorldFromScratch(ot);
      ASSERT_LT(MaxDiff(ot.localToWorldMatrix(), scratch), 1e-5f);
      ASSERT_EQ(MaxDiff(ot.worldToLocalMatrix(), glm::inverse(ot.localToWorldMatrix())), 0.0f);  // not a stale inverse
      const Vec3 at = ot.parent() ? Vec3(WorldFromScratch(*ot.parent()) * Vec4(ot.localPosition(), 1)) : ot.localPosition();
      ASSERT_LT(glm::length(ot.position() - at) / (1 + glm::length(at)), 1e-5f);
      const Quat q = RotationFromScratch(ot);
      ASSERT_GT(std::abs(glm::dot(ot.rotation(), q)), 1 - 1e-4f);
    }
  }
}

struct FlagWatcher : Component {
  explicit FlagWatcher(std::vector<bool>* s) : seen(s) {}
  std::vector<bool>* seen;
  void OnEnable() override { seen->push_back(gameObject().activeInHierarchy()); }
  void OnDisable() override { seen->push_back(gameObject().activeInHierarchy()); }
};

TEST(HierarchyState, EnableAndDisableHooksSeeTheNewFlagsOfTheirWholeSubtree) {
  // The log outlives the engine: its shutdown still disables the watcher.
  std::vector<bool> seen;
  ManualClock clock;
  Engine engine(&clock);
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  GameObject* other = GameObject::Create("other");
  child->AddComponent<FlagWatcher>(&seen);
  seen.clear();
  parent->SetActive(false);
  child->transform().SetParent(&other->transform());  // out from under the inactive parent
  other->SetActive(false);
  child->transform().SetParent(nullptr);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  // Made under an inactive parent, an object starts inactive in the hierarchy.
  GameObject* late = GameObject::Create("late", &parent->transform());
  EXPECT_FALSE(late->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_TRUE(late->activeInHierarchy());
}

// Components that have a phase of their own only through a base class between them and
// Component still get it, and nobody gets a phase it does not have.
std::vector<std::string>* g_calls = nullptr;
struct UpdatesOnly : Component {
  void Update() override { g_calls->push_back("U.Update"); }
};
struct LateBase : Component {
  void LateUpdate() override { g_calls->push_back(name_ + ".LateUpdate"); }
  std::string name_ = "L";
};
struct LateLeaf : LateBase {
  LateLeaf() { name_ = "Leaf"; }
};
struct FixedAndUpdate : Component {
  void FixedUpdate() override { g_calls->push_back("F.FixedUpdate"); }
  void Update() override { g_calls->push_back("F.Update"); }
};
struct Quiet : Component {};

TEST(HierarchyState, EachPhaseCallsTheComponentsThatHaveItInCreationOrder) {
  ManualClock clock;
  Engine engine(&clock);
  std::vector<std::string> calls;
  g_calls = &calls;
  GameObject* g = GameObject::Create("g");
  g->AddComponent<FixedAndUpdate>();
  g->AddComponent<Quiet>();
  g->AddComponent<LateLeaf>();
  g->AddComponent<UpdatesOnly>();
  g->AddComponent<LateBase>();
  engine.Step(0.02);  // one fixed step
  EXPECT_EQ(calls, (std::vector<std::string>{"F.FixedUpdate", "F.Update", "U.Update", "Leaf.LateUpdate", "L.LateUpdate"}));
  EXPECT_EQ(Component::PhasesOf<Quiet>(), 0);
  EXPECT_EQ(Component::PhasesOf<LateLeaf>(), Component::kLateUpdate);
  // A destroyed component leaves every phase; the others keep their order.
  engine.Destroy(g->GetComponent<UpdatesOnly>());
  engine.Step(0.0);  // gone at the end of this frame
  calls.clear();
  engine.Step(0.02);
  EXPECT_EQ(calls, (std::vector<std::string>{"F.FixedUpdate", "F.Update", "Leaf.LateUpdate", "L.LateUpdate"}));
  g_calls = nullptr;
}

}  // namespace
