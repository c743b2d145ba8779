#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
struct Seen : Component {};
struct Loud : Seen {};  // found as a Seen too
struct Other : Component {};

std::vector<std::string> Names(const std::vector<Seen*>& found) {
  std::vector<std::string> out;
  for (Seen* s : found) out.push_back(s->gameObject().name());
  return out;
}

class LookupTest : public ::testing::Test {
 protected:
  ManualClock clock;
  Engine engine{&clock};
};
}  // namespace

// The lists behind the lookups are built on the first lookup and then follow components as they
// come and go; the answers must be the ones a scan of every component in creation order gives.
TEST_F(LookupTest, ListsFollowComponentsCreatedAndDestroyedAfterTheFirstLookup) {
  GameObject::Create("a")->AddComponent<Seen>();
  GameObject::Create("o")->AddComponent<Other>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Loud>();
  EXPECT_EQ(Names(FindObjectsOfType<Seen>()), (std::vector<std::string>{"a", "b"}));

  GameObject::Create("c")->AddComponent<Seen>();
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Loud>();
  hidden->SetActive(false);
  EXPECT_EQ(Names(FindObjectsOfType<Seen>()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Names(FindObjectsOfType<Seen>(true)), (std::vector<std::string>{"a", "b", "c", "hidden"}));
  EXPECT_EQ(FindObjectsOfType<Loud>().size(), 1u);

  // Queued for destruction: gone from lookups at once, and from the lists once destroyed.
  GameObject::Destroy(b);
  EXPECT_EQ(Names(FindObjectsOfType<Seen>()), (std::vector<std::string>{"a", "c"}));
  engine.Step(0.02);
  EXPECT_EQ(Names(FindObjectsOfType<Seen>(true)), (std::vector<std::string>{"a", "c", "hidden"}));
  EXPECT_EQ(FindObjectOfType<Loud>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Loud>(true)->gameObject().name(), "hidden");

  // A component removed on its own, and a type first asked for late, after removals.
  GameObject* d = GameObject::Create("d");
  Other* other = d->AddComponent<Other>();
  GameObject::Destroy(other);
  engine.Step(0.02);
  EXPECT_EQ(FindObjectsOfType<Other>().size(), 1u);
  EXPECT_EQ(FindObjectOfType<Other>()->gameObject().name(), "o");
}

TEST_F(LookupTest, SceneUnloadEmptiesTheLists) {
  engine.RegisterScene("Level", [](Scene&) { GameObject::Create("pitch")->AddComponent<Seen>(); });
  GameObject::Create("first")->AddComponent<Seen>();
  ASSERT_EQ(FindObjectsOfType<Seen>().size(), 1u);
  SceneManager::LoadScene("Level");
  engine.Step(0.02);
  EXPECT_EQ(Names(FindObjectsOfType<Seen>()), (std::vector<std::string>{"pitch"}));
  engine.Shutdown();
  EXPECT_TRUE(FindObjectsOfType<Seen>(true).empty());
}

TEST_F(LookupTest, ForEachSeesComponentsAddedOnTheWayWithoutMissingAny) {
  GameObject::Create("a")->AddComponent<Seen>();
  GameObject::Create("b")->AddComponent<Seen>();
  std::vector<std::string> visited;
  engine.ForEachObjectOfType<Seen>([&](Seen* s) {
    visited.push_back(s->gameObject().name());
    if (visited.size() == 1) GameObject::Create("late")->AddComponent<Seen>();
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "late"}));
}

// Hooks keep the set they had when the phase began; one removed on the way does not run.
TEST_F(LookupTest, HooksAddedOrRemovedDuringAPhase) {
  std::vector<std::string> ran;
  int second = 0, added = 0;
  engine.AddHook(Phase::Render, [&] {
    ran.push_back("first");
    engine.RemoveHook(second);
    if (!added) added = engine.AddHook(Phase::Render, [&] { ran.push_back("added"); });
  });
  second = engine.AddHook(Phase::Render, [&] { ran.push_back("second"); });
  int self = 0;
  self = engine.AddHook(Phase::Render, [&] {
    ran.push_back("self");
    engine.RemoveHook(self);
  });
  engine.Step(0.02);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "self"}));
  ran.clear();
  engine.Step(0.02);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
}

namespace {
struct Teardown {
  std::vector<std::string> order;
  bool firstSeenByLast = false;
};
struct FirstSystem {
  Teardown* log = nullptr;
  ~FirstSystem() { log->order.push_back("first"); }
};
struct LastSystem {
  Teardown* log = nullptr;
  Engine* engine = nullptr;
  ~LastSystem() {
    log->order.push_back("last");
    // Torn down newest first, after every object: the older system is still there.
    log->firstSeenByLast = engine->FindSystem<FirstSystem>() != nullptr && engine->FindSystem<LastSystem>() == nullptr;
  }
};
struct ObjectSeeingSystems : Component {
  Teardown* log = nullptr;
  void OnDestroy() override {
    if (Engine::Current().FindSystem<LastSystem>()) log->order.push_back("object");
  }
};
}  // namespace

TEST(EngineSystemsTest, OneSlotPerTypeTornDownNewestFirstAfterTheObjects) {
  Teardown log;
  {
    ManualClock otherClock;
    Engine other(&otherClock);  // systems are per engine; this one is made first and goes last
    other.AddSystem(std::make_shared<int>(7));
    ManualClock clock;
    Engine engine(&clock);
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), nullptr);
    auto first = std::make_shared<FirstSystem>();
    first->log = &log;
    engine.AddSystem(first);
    auto last = std::make_shared<LastSystem>();
    last->log = &log;
    last->engine = &engine;
    engine.AddSystem(std::move(last));
    EXPECT_EQ(engine.FindSystem<FirstSystem>(), first);
    EXPECT_EQ(other.FindSystem<FirstSystem>(), nullptr);
    EXPECT_EQ(engine.FindSystem<int>(), nullptr);
    first.reset();
    GameObject::Create("o")->AddComponent<ObjectSeeingSystems>()->log = &log;
  }
  EXPECT_EQ(log.order, (std::vector<std::string>{"object", "last", "first"}));
  EXPECT_TRUE(log.firstSeenByLast);
}
