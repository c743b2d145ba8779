#pragma once
// The runtime that owns scenes, time, coroutines and delayed calls, and runs the frame.
//
// Frame order (Engine::Frame), fixed and relied on by every module:
//   1. time: read the clock; deltaTime = min(real delta, maximumDeltaTime) * timeScale
//   2. scene load: a LoadScene requested earlier replaces the active scene now
//   3. input hooks, then Start of components that have not started
//   4. fixed steps, as many as the accumulated game time holds (0.02 s each):
//        FixedUpdate -> physics step hooks -> contact hooks
//   5. pre-update hooks (navigation agents move here), Start of components created during the
//      fixed steps, then Update
//   6. coroutine and invoke resumes (game-time waits, real-time waits, next frame, predicates)
//   7. animation hooks
//   8. LateUpdate
//   9. tween hooks
//  10. end-of-frame coroutine resumes
//  11. deferred destroys
//  12. render hooks, then frame-end hooks (the store commits here)
// A time scale of 0 stops fixed steps and game-time waits; real-time waits still run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;
class Transform;

enum class Phase { Input, PhysicsStep, Contacts, PreUpdate, Animation, Tweens, Render, FrameEnd };

class Engine {
 public:
  // Without a clock the engine reads the steady clock.
  explicit Engine(Clock* clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine: the one made last, until another is made current. Static calls that
  // name no engine (Input, Camera sizes, Store::Current, the services) reach its systems.
  static Engine& Current();
  static bool HasCurrent();
  void MakeCurrent();

  void Frame();
  // With a ManualClock: advance it by dt and run one frame; or many frames; or frames of dt
  // until the given number of seconds has passed.
  void Step(double dt);
  void StepFrames(int frames, double dt);
  void StepSeconds(double seconds, double dt);
  ManualClock* manualClock() const { return manualClock_; }
  const Clock& clock() const { return *clock_; }

  // Systems of the other modules plug into the frame here.
  int AddHook(Phase phase, std::function<void()> fn);
  void RemoveHook(int id);

  // The systems of the other modules, one per type in a typed slot, owned here: physics world,
  // navigation, tweens, animators, input, screen, store, analytics, ads, remote config and the
  // game's run-wide state. A new engine starts with none of them, so nothing carries over from
  // an earlier engine. Teardown (the destructor): every object is destroyed first, with its
  // OnDisable/OnDestroy, while all systems still exist; then the systems go in the reverse order
  // of their making. A hook should reach its system by plain pointer, not own it.
  template <class T>
  std::shared_ptr<T> FindSystem() const;
  // The same without touching the reference count, for reads on every frame.
  template <class T>
  T* SystemPtr() const;
  template <class T>
  void AddSystem(std::shared_ptr<T> system);
  // The system of type T, default-made on first use.
  template <class T>
  T& System();

  // Scenes.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
  void LoadScene(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return persistent_; }
  int sceneLoadCount() const { return sceneLoads_; }
  bool IsLoadPending() const { return !pendingScene_.empty(); }
  // Components enabled or disabled so far (with their object or on their own): a frame in which
  // this moves shows or hides something, which a steady frame does not.
  std::uint64_t activationChanges() const { return activationChanges_; }

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent);
  void Destroy(GameObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);
  // Components added while a batch is open get Awake/OnEnable when the outermost batch closes.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();
  // Tells every live component that the app went to the background or came back.
  void SetApplicationPaused(bool paused);
  // The game asks to end the run (a Quit button); the app stops after this frame and saves.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Every component in creation order (null where one has been destroyed this frame).
  const std::vector<Component*>& components() const { return components_; }
  // Lookups by type read a list of the live components of that type, kept from the first lookup
  // on, so they cost what they find rather than a scan of every component.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Calls fn(T*) for each live component of the type in creation order, without allocating.
  template <class T, class Fn>
  void ForEachObjectOfType(Fn&& fn, bool includeInactive = false) const;

  // Time state.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return clock_->Now() - startTime_; }
  double fixedTime() const { return fixedTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

  // Coroutines and delayed calls (used through Component).
  CoroutineId StartCoroutine(Component* owner, Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopCoroutinesOf(const Component* owner);
  std::size_t runningCoroutines() const;
  void Invoke(Component* owner, std::function<void()> fn, double delay, double repeat, std::string name);
  void CancelInvokes(const Component* owner, const std::string* name);
  bool IsInvoking(const Component* owner, const std::string* name) const;

  // Ends the run: every object is destroyed with its OnDisable/OnDestroy.
  void Shutdown();

  // Internal: component lifecycle transitions, called by GameObject and Component.
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void OnHierarchyActiveChanged(GameObject* root, bool nowActive);
  void RegisterComponent(Component* c);

 private:
  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
    bool removed;
  };
  struct Routine;
  struct Invocation;
  struct ActivationScratch;
  struct DelayedDestroy {
    std::shared_ptr<void> life;  // LifeToken of the object
    GameObject* object;
    double at;
  };

  using TypeMatch = bool (*)(const Component*);
  struct TypeList {
    TypeMatch matches;
    std::vector<Component*> members;  // creation order
  };
  template <class T>
  static int TypeSlot() {
    static const int slot = NextTypeSlot();
    return slot;
  }
  static int NextTypeSlot();
  void TearDownSystems();
  // The live components matching one type; built by a scan on the first lookup, then kept as
  // components come and go.
  const std::vector<Component*>& LiveOfType(int slot, TypeMatch matches) const;
  void ForgetComponent(Component* c);
  static bool Findable(const Component* c, bool includeInactive);

  void RunHooks(Phase phase);
  void PurgeRemovedHooks();
  void RunPendingStarts();
  void ProcessSceneLoad();
  void UnloadScene(Scene& scene);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void ProcessDestroys();
  void ResumeRoutines(bool endOfFrame);
  void RunRoutine(Routine& r);
  bool WaitSatisfied(const Routine& r) const;
  void RunInvokes();
  void CompactComponents();
  void ForgetPhases(Component* c);
  // Takes a component that goes now out of the list and out of every queue waiting to wake it.
  void Unlist(Component* c);

  std::unique_ptr<Clock> ownedClock_;
  Clock* clock_;
  ManualClock* manualClock_ = nullptr;
  double startTime_ = 0;
  double lastClock_ = 0;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  int fixedStepsLastFrame_ = 0;

  std::vector<std::shared_ptr<void>> systems_;  // by type slot
  std::vector<int> systemOrder_;                // slots in the order the systems were made
  std::vector<std::unique_ptr<Hook>> hooks_;  // stable while a hook runs
  std::vector<Hook*> runningHooks_;
  int hookRunDepth_ = 0;
  int nextHookId_ = 1;

  std::unordered_map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> activeOwned_;
  Scene* active_ = nullptr;
  Scene persistent_{"DontDestroyOnLoad", this};
  std::string pendingScene_;
  int sceneLoads_ = 0;
  std::uint64_t activationChanges_ = 0;
  // Walk buffers of OnHierarchyActiveChanged, one set per nesting level (an OnEnable may switch
  // other objects), kept between calls.
  std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
  std::size_t activationDepth_ = 0;

  std::vector<Component*> components_;
  // The components with a FixedUpdate, an Update and a LateUpdate of their own, in creation
  // order (null where destroyed, until compacted with components_).
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  bool componentsDirty_ = false;
  mutable std::vector<std::unique_ptr<TypeList>> typeLists_;  // by type slot; null until looked up
  std::vector<Component*> pendingStart_;
  std::vector<Component*> batchQueue_;
  // The queues EndBatch is working through (an Awake may open and close a batch of its own).
  std::vector<std::vector<Component*>*> endingBatches_;
  int batchDepth_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<std::unique_ptr<Routine>> routines_;
  std::vector<std::unique_ptr<Routine>> spareRoutines_;  // finished, kept for the next start
  std::vector<std::unique_ptr<Routine>> retiringRoutines_;  // finished this frame, being cleared
  std::size_t routineRecords_ = 0;  // records ever made: running, retiring and spare together
  CoroutineId nextRoutineId_ = 1;
  std::vector<std::unique_ptr<Invocation>> invokes_;
  std::uint64_t nextInvokeId_ = 1;
  bool shutDown_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
template <class T>
std::shared_ptr<T> Engine::FindSystem() const {
  auto slot = static_cast<std::size_t>(TypeSlot<T>());
  return slot < systems_.size() ? std::static_pointer_cast<T>(systems_[slot]) : nullptr;
}
template <class T>
T* Engine::SystemPtr() const {
  auto slot = static_cast<std::size_t>(TypeSlot<T>());
  return slot < systems_.size() ? static_cast<T*>(systems_[slot].get()) : nullptr;
}
template <class T>
T& Engine::System() {
  if (T* existing = SystemPtr<T>()) return *existing;
  auto made = std::make_shared<T>();
  T& ref = *made;
  AddSystem(std::move(made));
  return ref;
}
template <class T>
void Engine::AddSystem(std::shared_ptr<T> system) {
  auto slot = static_cast<std::size_t>(TypeSlot<T>());
  if (slot >= systems_.size()) systems_.resize(slot + 1);
  if (!systems_[slot]) systemOrder_.push_back(static_cast<int>(slot));
  systems_[slot] = std::move(system);
}
inline bool Engine::Findable(const Component* c, bool includeInactive) {
  return c && !c->gameObject().pendingDestroy() && (includeInactive || c->gameObject().activeInHierarchy());
}
template <class T, class Fn>
void Engine::ForEachObjectOfType(Fn&& fn, bool includeInactive) const {
  const std::vector<Component*>& live =
      LiveOfType(TypeSlot<T>(), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  // By index: fn may create components, which appends to the list.
  for (std::size_t i = 0; i < live.size(); ++i)
    if (Findable(live[i], includeInactive)) fn(static_cast<T*>(live[i]));
}
template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  const std::vector<Component*>& live =
      LiveOfType(TypeSlot<T>(), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  for (Component* c : live)
    if (Findable(c, includeInactive)) return static_cast<T*>(c);
  return nullptr;
}
template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObjectOfType<T>([&](T* t) { out.push_back(t); }, includeInactive);
  return out;
}
// The running engine's system of type T, made on first use. With no engine running (a
// command-line tool, a test of one service alone) one T kept for the process stands in.
template <class T>
T& CurrentSystem() {
  if (Engine::HasCurrent()) return Engine::Current().System<T>();
  static T withoutEngine;
  return withoutEngine;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
}  // namespace engine
