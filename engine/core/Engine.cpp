#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// Tolerance for times built up by adding: ten steps of 0.1 sum to slightly under 1.0 and must
// still count as 1.0.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

// One started coroutine with the children it is awaiting. The stack owns the frames. ownerLife is
// shared, so it can still be asked whether the owner is alive after the owner itself is deleted.
struct Engine::Routine {
  CoroutineId id;
  Component* owner;
  std::shared_ptr<LifeToken> ownerLife;
  std::vector<Coroutine::Handle> stack;  // innermost last
  WaitCondition wait;
  bool stopped = false;
  ~Routine() { Clear(); }
  // Ends whatever it still runs; the record is then ready for the next coroutine.
  void Clear() {
    // Innermost first, so a child's frame is gone before that of the caller awaiting it.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
    stack.clear();
    ownerLife.reset();
    wait = WaitCondition{};
    owner = nullptr;
    stopped = false;
  }
};

// A delayed call, due at the game time in at. Cancelling only sets the flag; RunInvokes erases the
// record later, so its loop by index is not disturbed by a call that cancels others.
struct Engine::Invocation {
  std::uint64_t id;
  Component* owner;
  std::shared_ptr<LifeToken> ownerLife;
  std::function<void()> fn;
  double at;
  double repeat;  // <= 0: once
  std::string name;
  bool cancelled = false;
};

// The routine being resumed; awaitables register their wait on it.
namespace {
thread_local WaitCondition* t_currentWait = nullptr;
thread_local std::vector<Coroutine::Handle>* t_currentStack = nullptr;
}  // namespace

namespace {
// Never destroyed: a coroutine held by a static may end after every other static is gone.
BlockPool& CoroutineFrames() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}
}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) { return CoroutineFrames().Allocate(size); }
// The size is not needed: the pool finds the size class in the block's header.
void Coroutine::promise_type::operator delete(void* frame, std::size_t) noexcept { CoroutineFrames().Free(frame); }

// Returning from here takes the coroutine to its final suspend point, so RunRoutine sees it as
// done, and a coroutine awaiting it goes on as after a normal end.
void Coroutine::promise_type::unhandled_exception() {
  Log::Error("coroutine threw an exception; it is stopped");
}

void Coroutine::await_suspend(std::coroutine_handle<>) {
  // The child runs next, inside the same routine; the caller resumes when it ends.
  if (t_currentStack) {
    // Release hands the frame to the routine's stack; otherwise the Coroutine object would destroy
    // it as well. The Immediate wait tells RunRoutine to loop at once and resume the new top of
    // the stack.
    t_currentStack->push_back(Release());
    if (t_currentWait) *t_currentWait = WaitCondition{WaitCondition::Kind::Immediate, 0, 0, {}};
  } else {
    Log::Error("a coroutine was awaited outside a running coroutine");
  }
}

namespace detail {
bool SetCurrentWait(WaitCondition wait) {
  if (!t_currentWait) {
    Log::Error("a wait was used outside a running coroutine");
    return false;
  }
  *t_currentWait = std::move(wait);
  return true;
}
}  // namespace detail

// The due time is fixed when the awaiter is made, not when it is checked. The frame number goes
// along so that WaitSatisfied can hold the coroutine back until a later frame, even for 0 seconds.
detail::Awaiter WaitForSeconds(double seconds) {
  Engine& e = Engine::Current();
  return {WaitCondition{WaitCondition::Kind::GameTime, e.time() + seconds, e.frameCount(), {}}};
}
detail::Awaiter WaitForSecondsRealtime(double seconds) {
  Engine& e = Engine::Current();
  return {WaitCondition{WaitCondition::Kind::RealTime, e.realtimeSinceStartup() + seconds, e.frameCount(), {}}};
}
detail::Awaiter WaitForEndOfFrame() {
  return {WaitCondition{WaitCondition::Kind::EndOfFrame, 0, Engine::Current().frameCount(), {}}};
}
detail::Awaiter WaitForNextFrame() {
  return {WaitCondition{WaitCondition::Kind::NextFrame, 0, Engine::Current().frameCount(), {}}};
}
detail::Awaiter WaitUntil(std::function<bool()> predicate) {
  return {WaitCondition{WaitCondition::Kind::Until, 0, Engine::Current().frameCount(), std::move(predicate)}};
}
detail::Awaiter WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

// ---------------------------------------------------------------------------------------------

Engine::Engine(Clock* clock) {
  if (!clock) {
    ownedClock_ = std::make_unique<SteadyClock>();
    clock = ownedClock_.get();
  }
  clock_ = clock;
  // Null for any other kind of clock, which is how Step knows that it cannot advance time itself.
  manualClock_ = dynamic_cast<ManualClock*>(clock);
  // The first frame measures from here, so its delta does not include whatever the clock showed
  // before the engine existed.
  startTime_ = lastClock_ = clock_->Now();
  activeOwned_ = std::make_unique<Scene>("Untitled", this);
  active_ = activeOwned_.get();
  g_current = this;
}

Engine::~Engine() {
  // Scenes go first, so OnDisable and OnDestroy hooks can still reach the systems and
  // Engine::Current().
  Shutdown();
  TearDownSystems();
  if (g_current == this) g_current = nullptr;
}

void Engine::TearDownSystems() {
  // Newest first; a system being torn down is no longer found.
  while (!systemOrder_.empty()) {
    // The slot is emptied before the system's destructor runs, so a lookup made from that
    // destructor does not find a half-destroyed object.
    auto slot = static_cast<std::size_t>(systemOrder_.back());
    systemOrder_.pop_back();
    std::shared_ptr<void> going = std::move(systems_[slot]);
    going.reset();
  }
}

Engine& Engine::Current() {
  assert(g_current && "no engine is running");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }
void Engine::MakeCurrent() { g_current = this; }

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before anything is unloaded, so a hook that calls Shutdown again, or the destructor after
  // an explicit call, returns at once.
  shutDown_ = true;
  UnloadScene(*active_);
  UnloadScene(persistent_);
  routines_.clear();
  spareRoutines_.clear();
  routineRecords_ = 0;
  invokes_.clear();
}

int Engine::AddHook(Phase phase, std::function<void()> fn) {
  // Each hook has its own allocation, so the pointers gathered in RunHooks stay valid when a
  // running hook adds another and hooks_ grows.
  hooks_.push_back(std::make_unique<Hook>(Hook{nextHookId_, phase, std::move(fn), false}));
  return nextHookId_++;
}
void Engine::RemoveHook(int id) {
  for (auto& h : hooks_)
    if (h->id == id) h->removed = true;
  // A phase that is running still holds the hook; it goes once no phase runs.
  if (hookRunDepth_ == 0) PurgeRemovedHooks();
}
void Engine::PurgeRemovedHooks() {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const std::unique_ptr<Hook>& h) { return h->removed; }),
               hooks_.end());
}
void Engine::RunHooks(Phase phase) {
  // Hooks may add or remove hooks: the ones present when the phase began run, unless removed on
  // the way. The list of them lives in a buffer kept from frame to frame.
  const std::size_t begin = runningHooks_.size();
  for (auto& h : hooks_)
    if (h->phase == phase && !h->removed) runningHooks_.push_back(h.get());
  const std::size_t end = runningHooks_.size();
  ++hookRunDepth_;
  for (std::size_t i = begin; i < end; ++i)
    if (Hook* h = runningHooks_[i]; !h->removed) h->fn();
  --hookRunDepth_;
  // A hook may run another phase, which appends its list behind this one. Cutting back to begin
  // removes only this call's part and leaves the outer list whole.
  runningHooks_.resize(begin);
  if (hookRunDepth_ == 0) PurgeRemovedHooks();
}

// --- the frame --------------------------------------------------------------------------------

void Engine::Frame() {
  double now = clock_->Now();
  double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  unscaledDeltaTime_ = raw;
  unscaledTime_ += raw;
  deltaTime_ = std::min(raw, static_cast<double>(maximumDeltaTime_)) * timeScale_;
  ++frameCount_;

  ProcessSceneLoad();
  RunHooks(Phase::Input);
  RunPendingStarts();

  fixedAccumulator_ += deltaTime_;
  fixedStepsLastFrame_ = 0;
  while (fixedAccumulator_ + kStepEpsilon >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepsLastFrame_;
    inFixedStep_ = true;
    std::size_t n = fixedUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = fixedUpdaters_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    RunHooks(Phase::PhysicsStep);
    RunHooks(Phase::Contacts);
    inFixedStep_ = false;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  time_ += deltaTime_;

  RunHooks(Phase::PreUpdate);
  RunPendingStarts();
  {
    std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = updaters_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
  }
  ResumeRoutines(false);
  RunInvokes();
  RunHooks(Phase::Animation);
  {
    std::size_t n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = lateUpdaters_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
  }
  RunHooks(Phase::Tweens);
  ResumeRoutines(true);
  ProcessDestroys();
  RunHooks(Phase::Render);
  RunHooks(Phase::FrameEnd);
}

void Engine::Step(double dt) {
  if (!manualClock_) {
    Log::Error("Engine::Step needs a manual clock");
    return;
  }
  manualClock_->Advance(dt);
  Frame();
}
void Engine::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}
void Engine::StepSeconds(double seconds, double dt) {
  // Rounds to the nearest whole number of frames, as the division can land just under it: 59.9999
  // gives 60, not 59.
  int frames = static_cast<int>(seconds / dt + 0.5);
  StepFrames(frames, dt);
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
  if (!builders_.count(name)) {
    Log::Error("Scene '" + name + "' is not registered; load ignored");
    return;
  }
  // Only the name is kept, and the load happens at the start of the next frame. A second call
  // before then replaces the first.
  pendingScene_ = name;
}

void Engine::ProcessSceneLoad() {
  if (pendingScene_.empty()) return;
  // Taken out before the old scene is unloaded, so a LoadScene call from an OnDestroy hook or from
  // the builder is kept for the next frame instead of being wiped.
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  UnloadScene(*active_);
  activeOwned_ = std::make_unique<Scene>(name, this);
  active_ = activeOwned_.get();
  ++sceneLoads_;
  // Components made by the builder wake only when the whole scene stands, in the order they were
  // registered, so an Awake can find objects built after its own.
  BeginBatch();
  builders_[name](*active_);
  EndBatch();
}

void Engine::UnloadScene(Scene& scene) {
  // Disable everything first, then destroy, so OnDestroy never sees half-torn siblings disabled late.
  std::vector<GameObject*> roots = scene.GetRootGameObjects();
  for (GameObject* r : roots)
    if (r->activeInHierarchy()) OnHierarchyActiveChanged(r, false);
  for (GameObject* r : roots) DestroyNow(r);
  scene.objects_.clear();
  CompactComponents();
}

// --- objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  Scene* target = parent ? parent->gameObject().scene() : active_;
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->scene_ = target;
  target->objects_.push_back(std::move(obj));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  }
  return raw;
}

int Engine::NextTypeSlot() {
  static std::atomic<int> next{0};
  return next++;
}

// Builds the list for a type on the first request by scanning all components; RegisterComponent
// and ForgetComponent keep it current afterwards. The reference stays valid when typeLists_ grows,
// as each list is allocated on its own, but its contents change as components come and go.
const std::vector<Component*>& Engine::LiveOfType(int slot, TypeMatch matches) const {
  auto index = static_cast<std::size_t>(slot);
  if (index >= typeLists_.size()) typeLists_.resize(index + 1);
  std::unique_ptr<TypeList>& list = typeLists_[index];
  if (!list) {
    list = std::make_unique<TypeList>(TypeList{matches, {}});
    for (Component* c : components_)
      if (c && matches(c)) list->members.push_back(c);
  }
  return list->members;
}

// The match function is given the component itself, so this must run before the component is
// deleted.
void Engine::ForgetComponent(Component* c) {
  for (auto& list : typeLists_)
    if (list && list->matches(c)) {
      auto& m = list->members;
      auto it = std::find(m.begin(), m.end(), c);
      if (it != m.end()) m.erase(it);
    }
}

void Engine::RegisterComponent(Component* c) {
  c->slot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(c);
  if (c->phases_ & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
  if (c->phases_ & Component::kUpdate) updaters_.push_back(c);
  if (c->phases_ & Component::kLateUpdate) lateUpdaters_.push_back(c);
  for (auto& list : typeLists_)
    if (list && list->matches(c)) list->members.push_back(c);
  if (batchDepth_ > 0) {
    batchQueue_.push_back(c);
  } else if (c->gameObject().activeInHierarchy()) {
    ActivateComponent(c);
  }
}

void Engine::SetApplicationPaused(bool paused) {
  // A handler may add or destroy components; those made during the call are not told.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i)
    if (Component* c = components_[i]) c->OnApplicationPause(paused);
}

void Engine::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> queue;
  queue.swap(batchQueue_);
  // A component destroyed on the way is nulled here by Unlist.
  endingBatches_.push_back(&queue);
  for (std::size_t i = 0; i < queue.size(); ++i)
    if (Component* c = queue[i]; c && c->gameObject().activeInHierarchy()) ActivateComponent(c);
  endingBatches_.pop_back();
}

void Engine::Unlist(Component* c) {
  if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
  ForgetPhases(c);
  auto forget = [c](std::vector<Component*>& q) { std::replace(q.begin(), q.end(), c, static_cast<Component*>(nullptr)); };
  if (!batchQueue_.empty()) forget(batchQueue_);
  for (std::vector<Component*>* q : endingBatches_) forget(*q);
}

// Brings a component as far through Awake, OnEnable and the queue for Start as its state allows.
// Flags record each step, so repeated calls do not repeat hooks. Awake needs only an active
// object; OnEnable and Start also need the component enabled.
void Engine::ActivateComponent(Component* c) {
  GameObject& go = c->gameObject();
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed or deactivated the object, and then OnEnable must not follow.
  if (c->destroyQueued_ || go.destroyQueued_ || !go.activeInHierarchy()) return;
  if (c->enabled_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    ++activationChanges_;
    c->OnEnable();
  }
  if (c->enabled_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
}

void Engine::DeactivateComponent(Component* c) {
  // OnDisable answers an earlier OnEnable only. The flag is cleared before the hook, so
  // deactivating again from inside it does not call it twice.
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    ++activationChanges_;
    c->OnDisable();
  }
}

// Working lists for one run of OnHierarchyActiveChanged, kept for reuse so that switching objects
// on and off need not allocate each time.
struct Engine::ActivationScratch {
  std::vector<GameObject*> order, stack;
  std::vector<Component*> comps;
};

void Engine::OnHierarchyActiveChanged(GameObject* root, bool nowActive) {
  // A hook may switch another object and come back here, so each nesting level gets its own lists.
  // They are held by pointer, so s stays valid when a deeper level makes the vector grow.
  if (activationDepth_ == activationScratch_.size()) activationScratch_.push_back(std::make_unique<ActivationScratch>());
  ActivationScratch& s = *activationScratch_[activationDepth_++];
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{activationDepth_};
  // Parent first; children that are inactive themselves are not affected.
  std::vector<GameObject*>& order = s.order;
  std::vector<GameObject*>& stack = s.stack;
  order.clear();
  stack.assign(1, root);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    auto& ch = g->transform_.children_;
    // Pushed in reverse, so siblings come off the stack in their own order: with children A and B,
    // A and everything below it go before B.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
      if ((*it)->gameObject().activeSelf_) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* g : order) {
    // Copy: hooks may add components.
    std::vector<Component*>& comps = s.comps;
    comps.clear();
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (nowActive) {
        // Asked again for each component, as an earlier hook may have switched the object off
        // already.
        if (g->activeInHierarchy()) ActivateComponent(c);
      } else {
        DeactivateComponent(c);
        // Deactivation ends coroutines for good, even on a disabled component, while delayed calls
        // are left running.
        StopCoroutinesOf(c);
      }
    }
  }
}

void Engine::RunPendingStarts() {
  // Starts may create components whose Start must also run before their first update.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (c->destroyQueued_ || c->gameObject().destroyQueued_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    if (!c->isActiveAndEnabled()) continue;  // stays queued until it is active again
    // The entry and the flags change before the hook runs, so a Start that disables and enables
    // its own component does not queue a second Start.
    pendingStart_[i] = nullptr;
    c->startQueued_ = false;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyQueued_) return;
  if (delaySeconds > 0.0f) {
    // The object is not marked yet and lives on normally. If it is destroyed earlier by other
    // means, the life token tells ProcessDestroys to drop this entry.
    delayedDestroys_.push_back({object->life(), object, time_ + delaySeconds});
    return;
  }
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves, from the topmost ancestor down, whichever of its objects was passed in.
  // Only ownership and scene_ change, so no lifecycle hook runs.
  GameObject* root = &object->transform_.root().gameObject();
  Scene* from = root->scene_;
  if (from == &persistent_) return;
  // Move the root and all its descendants.
  std::vector<GameObject*> subtree{root};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform_.children_) subtree.push_back(&c->gameObject());
  for (GameObject* g : subtree) {
    auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
    if (it == from->objects_.end()) continue;
    persistent_.objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    g->scene_ = &persistent_;
  }
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject& go = c->gameObject();
  DeactivateComponent(c);
  StopCoroutinesOf(c);
  CancelInvokes(c, nullptr);
  if (c->awoken_) c->OnDestroy();
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
  Unlist(c);
  ForgetComponent(c);
  std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  componentsDirty_ = true;
  if (it != go.components_.end()) go.components_.erase(it);
}

void Engine::DestroyNow(GameObject* object) {
  // Children go first (deepest first), then the object itself.
  if (object->activeInHierarchy()) OnHierarchyActiveChanged(object, false);
  while (!object->transform_.children_.empty()) DestroyNow(&object->transform_.children_.back()->gameObject());
  std::vector<Component*> comps;
  for (auto& c : object->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    StopCoroutinesOf(c);
    CancelInvokes(c, nullptr);
    if (c->awoken_) c->OnDestroy();
    Unlist(c);
    ForgetComponent(c);
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  }
  componentsDirty_ = true;
  object->transform_.DetachFromParent();
  Scene* scene = object->scene_;
  if (scene) {
    auto& objs = scene->objects_;
    auto it = std::find_if(objs.begin(), objs.end(), [&](const std::unique_ptr<GameObject>& p) { return p.get() == object; });
    if (it != objs.end()) {
      std::unique_ptr<GameObject> hold = std::move(*it);
      objs.erase(it);
      hold.reset();  // destructor marks the object and its components dead
    }
  }
}

void Engine::ProcessDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    auto life = std::static_pointer_cast<LifeToken>(it->life);
    if (!life->alive) {
      it = delayedDestroys_.erase(it);
    } else if (time_ + kStepEpsilon >= it->at) {
      // With no delay this only queues the object; the loop below destroys it in this same call.
      Destroy(it->object);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroying may queue more destroys (OnDestroy hooks); drain until empty.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      // The component may have been deleted since it was queued, so its address is only compared
      // with the live ones until it is known to be among them.
      bool owned = false;
      for (Component* live : components_)
        if (live == c) owned = true;
      // When the object is queued as well, the component is left to DestroyNow, which takes down
      // all of them together.
      if (owned && !c->gameObject().destroyQueued_) DestroyComponentNow(c);
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    for (GameObject* g : objs) {
      // A child queued with its parent is already gone with it.
      bool present = false;
      if (Scene* s = g->scene_)
        for (auto& p : s->objects_)
          if (p.get() == g) present = true;
      if (present) DestroyNow(g);
    }
  }
  CompactComponents();
}

void Engine::ForgetPhases(Component* c) {
  auto forget = [c](std::vector<Component*>& list) {
    // Searched from the end: what goes is most often what came last.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (*it == c) {
        *it = nullptr;
        return;
      }
  };
  if (c->phases_ & Component::kFixedUpdate) forget(fixedUpdaters_);
  if (c->phases_ & Component::kUpdate) forget(updaters_);
  if (c->phases_ & Component::kLateUpdate) forget(lateUpdaters_);
}

void Engine::CompactComponents() {
  if (!componentsDirty_) return;
  for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  componentsDirty_ = false;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = static_cast<std::uint32_t>(i);
}

// --- coroutines -------------------------------------------------------------------------------

CoroutineId Engine::StartCoroutine(Component* owner, Coroutine routine) {
  // Returns 0 when nothing was started. The routine parameter still owns its frame then and
  // destroys it on return.
  if (!routine.valid()) return 0;
  if (!owner || !owner->gameObject().activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (owner ? owner->gameObject().name() : std::string("?")) + "' is inactive");
    return 0;
  }
  // A record of a finished coroutine when there is one: starting coroutines all through play
  // should not allocate.
  std::unique_ptr<Routine> r;
  if (spareRoutines_.empty()) {
    r = std::make_unique<Routine>();
    // Every record may be running, or finished and kept, at once: room for them all now, with the
    // new record, rather than in a later frame.
    ++routineRecords_;
    routines_.reserve(routineRecords_);
    spareRoutines_.reserve(routineRecords_);
    retiringRoutines_.reserve(routineRecords_);
  } else {
    r = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
  }
  r->id = nextRoutineId_++;
  r->owner = owner;
  r->ownerLife = owner->life();
  r->stack.push_back(routine.Release());
  // The record keeps its address when the body starts more coroutines and routines_ changes, so
  // raw may be used after the run. The id is returned even if the coroutine has already finished.
  Routine* raw = r.get();
  routines_.push_back(std::move(r));
  RunRoutine(*raw);  // runs up to its first wait, like the game expects
  return raw->id;
}

void Engine::RunRoutine(Routine& r) {
  // A running coroutine may start another, which enters RunRoutine again, so the outer routine's
  // pointers are kept and put back at the end.
  WaitCondition* prevWait = t_currentWait;
  auto* prevStack = t_currentStack;
  t_currentWait = &r.wait;
  t_currentStack = &r.stack;
  while (!r.stack.empty() && !r.stopped) {
    // The default when a coroutine suspends without registering a wait: it goes on in the next
    // frame.
    r.wait = WaitCondition{WaitCondition::Kind::NextFrame, 0, frameCount_, {}};
    Coroutine::Handle h = r.stack.back();
    h.resume();
    // A coroutine may stop itself while running. Its frames stay on the stack until ResumeRoutines
    // clears the record.
    if (r.stopped) break;
    if (h.done()) {
      // The awaited child may have pushed nothing; pop the finished frame and go on with its caller.
      auto it = std::find(r.stack.begin(), r.stack.end(), h);
      if (it != r.stack.end()) r.stack.erase(it);
      h.destroy();
      continue;
    }
    // When A awaits B, the stack is A, B and the wait is Immediate, so the loop resumes B. Once B
    // is done its frame is removed and the loop resumes A, all within one call unless B has a real
    // wait of its own.
    if (r.wait.kind != WaitCondition::Kind::Immediate) break;
  }
  t_currentWait = prevWait;
  t_currentStack = prevStack;
}

bool Engine::WaitSatisfied(const Routine& r) const {
  const WaitCondition& w = r.wait;
  switch (w.kind) {
    case WaitCondition::Kind::Immediate:
      return true;
    case WaitCondition::Kind::NextFrame:
      return frameCount_ > w.frame;
    case WaitCondition::Kind::GameTime:
      return frameCount_ > w.frame && time_ + kStepEpsilon >= w.until;
    case WaitCondition::Kind::RealTime:
      return frameCount_ > w.frame && realtimeSinceStartup() + kStepEpsilon >= w.until;
    case WaitCondition::Kind::EndOfFrame:
      // Left to the end-of-frame pass, which checks this kind itself.
      return false;
    case WaitCondition::Kind::Until:
      return frameCount_ > w.frame && w.predicate && w.predicate();
  }
  return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
  // Coroutines started during this pass have already run to their first wait, so they are not
  // visited again.
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    Routine& r = *routines_[i];
    if (r.stopped || !r.ownerLife->alive || r.stack.empty()) continue;
    // Each routine is visited once per pass, so one that waits for the end of the frame again in
    // this pass resumes in the next frame. A wait made earlier in this frame is met now.
    bool ready = endOfFrame ? r.wait.kind == WaitCondition::Kind::EndOfFrame && r.wait.frame <= frameCount_
                            : WaitSatisfied(r);
    if (ready) RunRoutine(r);
  }
  // Finished ones leave in order; their records are kept for reuse once their frames are gone
  // (a frame's locals may start another coroutine as they go).
  std::size_t keep = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    std::unique_ptr<Routine>& r = routines_[i];
    if (r->stopped || !r->ownerLife->alive || r->stack.empty()) {
      retiringRoutines_.push_back(std::move(r));
      continue;
    }
    if (keep != i) routines_[keep] = std::move(r);
    ++keep;
  }
  routines_.resize(keep);
  // By index: a coroutine started from a frame being cleared makes room in these lists.
  for (std::size_t i = 0; i < retiringRoutines_.size(); ++i) {
    retiringRoutines_[i]->Clear();
    spareRoutines_.push_back(std::move(retiringRoutines_[i]));
  }
  retiringRoutines_.clear();
}

void Engine::StopCoroutine(CoroutineId id) {
  // Only marks it, since the coroutine may be the one running; an unknown or finished id has no
  // effect.
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
}

void Engine::StopCoroutinesOf(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) r->stopped = true;
}

std::size_t Engine::runningCoroutines() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
    return !r->stopped && r->ownerLife->alive && !r->stack.empty();
  }));
}

// --- invokes ----------------------------------------------------------------------------------

void Engine::Invoke(Component* owner, std::function<void()> fn, double delay, double repeat, std::string name) {
  if (!owner || !fn) return;
  auto inv = std::make_unique<Invocation>();
  inv->id = nextInvokeId_++;
  inv->owner = owner;
  inv->ownerLife = owner->life();
  inv->fn = std::move(fn);
  // A negative delay counts as 0. The due time is measured from time_, so it stands still while
  // the time scale is 0.
  inv->at = time_ + std::max(0.0, delay);
  inv->repeat = repeat;
  inv->name = std::move(name);
  invokes_.push_back(std::move(inv));
}

void Engine::RunInvokes() {
  // Calls added by a running call wait for the next frame, even with no delay.
  std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n && i < invokes_.size(); ++i) {
    Invocation* inv = invokes_[i].get();
    if (inv->cancelled || !inv->ownerLife->alive) continue;
    // A repeating call catches up one call per frame at most, as frames are the only clock it has.
    if (time_ + kStepEpsilon < inv->at) continue;
    if (inv->repeat > 0) {
      // Counted from the due time, not from now, so late frames do not add up: due at 1.0 with a
      // repeat of 0.5 and run at 1.02, it is next due at 1.5.
      inv->at += inv->repeat;
    } else {
      // Marked before the call, so IsInvoking no longer counts it while it runs, and the erase
      // below removes it.
      inv->cancelled = true;
    }
    auto fn = inv->fn;  // the call may cancel or add invokes
    fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const std::unique_ptr<Invocation>& i) { return i->cancelled || !i->ownerLife->alive; }),
                 invokes_.end());
}

void Engine::CancelInvokes(const Component* owner, const std::string* name) {
  for (auto& i : invokes_)
    if (i->owner == owner && (!name || i->name == *name)) i->cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string* name) const {
  for (auto& i : invokes_)
    if (!i->cancelled && i->ownerLife->alive && i->owner == owner && (!name || i->name == *name)) return true;
  return false;
}

}  // namespace engine
