// The animation phase per skeleton: N players of the shipped "Defender" controller, each an animator
// on a body whose parts are objects named after the bones (as the game's ragdolls are), running.
// One iteration is one AnimatorSystem update: every state machine advanced, the pose sampled and
// the bound parts moved in world space.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/ProjectTree.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/json/ContentFile.h"
#include "game/content/Tuning.h"

namespace {

using engine::Vec3;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kSpacing = 2.0f;  // m between players, in a row

const engine::AnimationLibrary& Library() {
  static const engine::AnimationLibrary lib = [] {
    engine::Log::SetEcho(false);
    return engine::AnimationLibrary::Load(engine::ProjectTree::Path("content/animations"));
  }();
  return lib;
}

// The body parts the game binds to bones, from the shipped tuning.
const game::Tuning& Tuning() {
  static const game::Tuning t = [] {
    game::Tuning out;
    if (auto file = engine::ContentFile::Load(engine::ProjectTree::Path("content/tuning.json"))) out.Read(file->root());
    return out;
  }();
  return t;
}

// A player as the game builds one: root, a body with the animator, one object per body part at
// its bone's bind position. Returns the animator, or null when the parts did not bind.
engine::Animator* SpawnPlayer(int index, const std::shared_ptr<const engine::AnimatorController>& controller,
                              const std::vector<engine::Mat4>& bind, int* bound) {
  const engine::Skeleton& skeleton = *Library().skeleton();
  engine::GameObject* root = engine::GameObject::Create("Defender " + std::to_string(index));
  root->transform().SetPosition(Vec3(kSpacing * static_cast<float>(index), 0, 0));
  engine::GameObject* body = engine::GameObject::Create("Body", &root->transform());
  for (const game::Tuning::RagdollPart& p : Tuning().ragdoll) {
    engine::GameObject* part = engine::GameObject::Create(p.bone, &body->transform());
    int bone = skeleton.IndexOf(p.bone);
    if (bone >= 0) part->transform().SetLocalPosition(Vec3(bind[static_cast<std::size_t>(bone)][3]));
  }
  auto* animator = body->AddComponent<engine::Animator>(controller);
  *bound = animator->BindBoneTransforms();
  // The run carries the player along, as the game's receiver does.
  animator->SetApplyRootMotion(true);
  engine::Ref<engine::GameObject> owner(root);
  animator->SetRootMotionReceiver([owner](const Vec3& delta) {
    if (owner) owner->transform().Translate(delta, true);
  });
  animator->Play("Run");
  animator->SetBool("Running", true);  // or the controller walks it back to idle
  return animator;
}

void BM_AnimatorUpdate(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  auto controller = Library().FindController("Defender");
  if (!controller || !Library().skeleton() || Tuning().ragdoll.empty()) {
    state.SkipWithError("the shipped animations or tuning did not load");
    return;
  }
  std::vector<engine::Mat4> bind;
  {
    std::vector<engine::BonePose> poses;
    Library().skeleton()->BindPoses(poses);
    Library().skeleton()->ObjectMatrices(poses, bind);
  }
  engine::ManualClock clock;
  engine::Engine engine(&clock);
  std::vector<engine::Animator*> animators;
  int bound = 0;
  for (int i = 0; i < players; ++i) {
    animators.push_back(SpawnPlayer(i, controller, bind, &bound));
    if (bound != static_cast<int>(Tuning().ragdoll.size())) {
      state.SkipWithError("the body parts did not bind to the bones");
      return;
    }
  }
  engine.StepFrames(10, kFrameSeconds);  // started, enabled, into the run; deltaTime is one frame
  auto system = engine::AnimatorSystem::Find(engine);
  if (!system || system->count() != static_cast<std::size_t>(players)) {
    state.SkipWithError("the animators are not in the animation phase");
    return;
  }
  for (engine::Animator* a : animators)
    if (a->currentStateName() != "Run") {
      state.SkipWithError("a player is not running");
      return;
    }
  for (auto _ : state) system->Update();
  for (engine::Animator* a : animators)
    if (a->currentStateName() != "Run") {
      state.SkipWithError("a player left the run while timing");
      return;
    }
  state.counters["bones"] = static_cast<double>(Library().skeleton()->size());
  state.counters["bound_parts"] = bound;
  // Time per skeleton per update.
  state.counters["per_skeleton"] = benchmark::Counter(static_cast<double>(players),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnimatorUpdate)->Arg(1)->Arg(8)->Arg(32)->MinTime(0.2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
