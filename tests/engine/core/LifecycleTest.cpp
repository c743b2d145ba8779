/*
 * Pins down which component hooks run, in which order and in which frame. Each Recorder appends
 * "id.Hook" to the vector behind g_events, which the fixture points at its own events; a test acts
 * on objects, steps the engine and compares what Take returns. Awake and OnEnable run as soon as a
 * component is added to an active object, while Start and Update wait for a Step. A plain Destroy
 * is only queued, and the object goes at the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

using namespace engine;

namespace {
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  // Hooks can still run while no test is listening, so a null g_events drops the event.
  void Log(const char* what) {
    if (g_events) g_events->push_back(id_ + "." + what);
  }
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // events is declared after engine and so is destroyed before it. Objects still alive get their
  // last hooks while the engine is torn down, and the pointer must be cleared by then or they
  // would write into a dead vector.
  void TearDown() override { g_events = nullptr; }
  // Empties the list as it returns it, so each check sees only what happened since the previous
  // Take.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  // The engine is given this clock's address, so the clock is declared first and outlives it.
  ManualClock clock;
  Engine engine{&clock};
  std::vector<std::string> events;
};

using Steps = std::vector<std::string>;
}  // namespace

struct LifecycleCase {
  const char* name;
  // Acts on a fresh object "a" with a Recorder, after one frame has run; returns nothing.
  void (*act)(GameObject* go, Recorder* r, Engine& e);
  Steps expected;  // events after the act and one more frame
};

class LifecycleTable : public LifecycleTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTable, EventsInOrder) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  // Emptying the list here and after the first frame keeps the setup events out of the expected
  // steps, which start at the act.
  EXPECT_EQ(Take(), (Steps{"a.Awake", "a.OnEnable"}));
  engine.Step(0.02);
  EXPECT_EQ(Take(), (Steps{"a.Start", "a.Update"}));
  GetParam().act(go, r, engine);
  engine.Step(0.02);
  EXPECT_EQ(Take(), GetParam().expected);
}

// Awake and Start never appear in the expected lists because both ran before the act, and
// switching an object off and on repeats neither. A destroyed object still gets its Update, since
// it lives until the frame ends. One that was switched off first gets no Update and no second
// OnDisable. The name function supplies the test names, which googletest limits to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Core, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"nothing", [](GameObject*, Recorder*, Engine&) {}, {"a.Update"}},
        LifecycleCase{"deactivate", [](GameObject* g, Recorder*, Engine&) { g->SetActive(false); }, {"a.OnDisable"}},
        LifecycleCase{"deactivate_reactivate",
                      [](GameObject* g, Recorder*, Engine&) {
                        g->SetActive(false);
                        g->SetActive(true);
                      },
                      {"a.OnDisable", "a.OnEnable", "a.Update"}},
        LifecycleCase{"disable_component", [](GameObject*, Recorder* r, Engine&) { r->SetEnabled(false); },
                      {"a.OnDisable"}},
        LifecycleCase{"destroy", [](GameObject* g, Recorder*, Engine&) { GameObject::Destroy(g); },
                      {"a.Update", "a.OnDisable", "a.OnDestroy"}},
        LifecycleCase{"destroy_inactive",
                      [](GameObject* g, Recorder*, Engine&) {
                        g->SetActive(false);
                        GameObject::Destroy(g);
                      },
                      {"a.OnDisable", "a.OnDestroy"}},
        LifecycleCase{"destroy_component", [](GameObject* g, Recorder* r, Engine&) { GameObject::Destroy(r); (void)g; },
                      {"a.Update", "a.OnDisable", "a.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  // Adding a component to an inactive object runs none of its hooks, and neither does a frame.
  // Awake is held back until SetActive(true), and Start then waits for the next Step as usual.
  go->AddComponent<Recorder>("a");
  engine.Step(0.02);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (Steps{"a.Awake", "a.OnEnable"}));
  engine.Step(0.02);
  EXPECT_EQ(Take(), (Steps{"a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, NeverAwakeObjectGetsNoDestroyHook) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>("a");
  // OnDestroy is paired with Awake: a component that never awoke is removed silently.
  GameObject::Destroy(go);
  engine.Step(0.02);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenParentFirst) {
  GameObject* p = GameObject::Create("p");
  p->AddComponent<Recorder>("p");
  GameObject* c = GameObject::Create("c", &p->transform());
  c->AddComponent<Recorder>("c");
  engine.Step(0.02);
  Take();
  p->SetActive(false);
  EXPECT_EQ(Take(), (Steps{"p.OnDisable", "c.OnDisable"}));
  // Switching the parent off leaves the child's own flag alone, so the child is inactive only
  // through its parent.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, HandlesReadNullAfterTheEndOfFrameDestroy) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  // A Ref notices that its object is gone, where the raw pointers go and r would dangle after the
  // Step.
  Ref<GameObject> ref(go);
  Ref<Recorder> cref(r);
  GameObject::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  engine.Step(0.02);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  GameObject* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  GameObject::Destroy(go, 0.5f);
  // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; 6 more make 0.52 s and pass it.
  engine.StepFrames(20, 0.02);
  EXPECT_TRUE(ref);
  engine.StepFrames(6, 0.02);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TemplateCopiesAwakeAfterTheWholeCopyIsBuilt) {
  // A component that looks up a sibling added after it in the template must find it in Awake.
  struct NeedsSibling : Component {
    bool found = false;
    void Awake() override { found = gameObject().transform().Find("child") != nullptr; }
  };
  Prefab prefab{"Thing", [](GameObject& root) {
                  // The component is added before the child exists. If Awake ran inside
                  // AddComponent, as it does on a live active object, Find would return null and
                  // found would stay false.
                  root.AddComponent<NeedsSibling>();
                  GameObject::Create("child", &root.transform());
                }};
  GameObject* a = Instantiate(prefab, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  GameObject* b = Instantiate(prefab, Vec3(4, 5, 6), Quat(1, 0, 0, 0));
  EXPECT_EQ(a->name(), "Thing(Clone)");
  EXPECT_TRUE(a->GetComponent<NeedsSibling>()->found);
  EXPECT_TRUE(b->GetComponent<NeedsSibling>()->found);
  EXPECT_FLOAT_EQ(b->transform().position().z, 6.0f);
}

TEST_F(LifecycleTest, FindOfTypeSkipsInactiveUnlessAsked) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  go->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
}

namespace {
// Switches another object on from its own OnEnable, in the middle of its object's activation.
class Switcher : public Component {
 public:
  GameObject* other = nullptr;
  void OnEnable() override {
    // AddComponent on an active object runs OnEnable before the test can set other, so the first
    // call finds it null.
    if (other) other->SetActive(true);
  }
};
}  // namespace

TEST_F(LifecycleTest, ActivationStartedFromAnOnEnableFinishesBothHierarchies) {
  GameObject* a = GameObject::Create("a");
  GameObject* a1 = GameObject::Create("a1", &a->transform());
  a->AddComponent<Recorder>("a");
  GameObject* b = GameObject::Create("b");
  GameObject* b1 = GameObject::Create("b1", &b->transform());
  b->AddComponent<Recorder>("b");
  b1->AddComponent<Recorder>("b1");
  b->SetActive(false);
  a->AddComponent<Switcher>()->other = b;
  a1->AddComponent<Recorder>("a1");
  a->SetActive(false);
  engine.Step(0.02);
  Take();
  const std::uint64_t before = engine.activationChanges();
  // a's Recorder is enabled first, then its Switcher turns on b, and that whole inner walk (b, b1)
  // finishes before the outer one goes on to a1. The inner walk must not make the outer one lose
  // its place.
  a->SetActive(true);
  EXPECT_EQ(Take(), (Steps{"a.OnEnable", "b.OnEnable", "b1.OnEnable", "a1.OnEnable"}));
  // a's two components, a1's, b's and b1's.
  EXPECT_EQ(engine.activationChanges() - before, 5u);
}

TEST_F(LifecycleTest, ActivationChangesCountEnablingAndDisablingOnly) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  go->AddComponent<Recorder>("a2");
  engine.Step(0.02);
  struct Case {
    const char* what;
    void (*act)(GameObject*, Recorder*);
    std::uint64_t changes;
  };
  // The cases run in order on one object and each starts from the state the last one left. With r
  // disabled while the object is off, "object on" enables only the second Recorder and counts 1; r
  // adds its own 1 when it is enabled afterwards.
  const Case cases[] = {
      {"object off", [](GameObject* g, Recorder*) { g->SetActive(false); }, 2},
      {"off again", [](GameObject* g, Recorder*) { g->SetActive(false); }, 0},
      {"component disabled while off", [](GameObject*, Recorder* c) { c->SetEnabled(false); }, 0},
      {"object on", [](GameObject* g, Recorder*) { g->SetActive(true); }, 1},
      {"component enabled", [](GameObject*, Recorder* c) { c->SetEnabled(true); }, 1},
      {"a frame", [](GameObject*, Recorder*) {}, 0},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = engine.activationChanges();
    c.act(go, r);
    engine.Step(0.02);
    EXPECT_EQ(engine.activationChanges() - before, c.changes) << c.what;
  }
}
