// The players as the game builds them (the shipped content's defenders and keeper, dressed in
// the first zone's kits) drawn offscreen at 1280x720 on a plain pitch, and their animation frame.
// Argument `shape` 1 is the shaped bodies of content/bodies.json, 0 the ragdoll's bare capsules
// (the body without a shape). Counters: draw calls, triangles and drawn objects per frame.
// With --png=FILE the program writes a close view of three players (one of them knocked down)
// and exits; --zone=N dresses them in zone N's kits, --faces adds every emoji face, --capsules
// draws the bare capsules.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "engine/core/ProjectTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "game/content/GameContent.h"
#include "game/opponents/EmojiBadge.h"
#include "game/opponents/EnemyController.h"
#include "game/opponents/KitPainter.h"
#include "game/scenes/GamePrefabs.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kDefenders = 8;  // a full level's worth, with the keeper

const game::GameContent& Content() {
  static const game::GameContent c = [] {
    Log::SetEcho(false);
    return game::GameContent::Load(engine::ProjectTree::Path("content"));
  }();
  return c;
}

struct Stage {
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(kWidth, kHeight);
  ManualClock clock;
  Engine engine{&clock};
  Renderer renderer;
  game::Tuning tuning = Content().tuning;
  std::vector<game::EnemyController*> players;
  bool ok = false;

  explicit Stage(bool shaped, bool closeUp = false, std::size_t zone = 0) {
    if (!context) return;
    if (!shaped) tuning.body.parts.clear();
    Camera::SetScreenSize(kWidth, kHeight);
    ok = renderer.Init(kWidth, kHeight);
    game::ApplyLayerNames(tuning);
    RenderSettings::ResetToDefaults();
    RenderSettings::SetSun(SunLight{"Sun", {50, -30, 0}, {1, 0.96f, 0.88f, 1}, 1.25f});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    if (closeUp) {
      cam->transform().SetPosition({0.5f, 1.4f, 2.6f});
      cam->transform().SetEulerAngles({12, 180, 0});
    } else {
      cam->transform().SetPosition({0, 7, -19});
      cam->transform().SetEulerAngles({22, 0, 0});
    }
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.25f, 0});
    ground->AddComponent<MeshFilter>(std::make_shared<const MeshData>(MeshData::Box({40, 0.5f, 60})));
    ground->AddComponent<MeshRenderer>()->material.color = {0.3f, 0.55f, 0.22f, 1};
    ground->AddComponent<BoxCollider>()->SetSize({40, 0.5f, 60});
    ground->SetLayer(LayerMask::NameToLayer("Ground"));

    const auto& zones = Content().zoneKits;
    const game::ZoneKits kits = zones.empty() ? game::ZoneKits{} : zones[std::min(zone, zones.size() - 1)];
    Prefab defender = game::MakeDefenderPrefab(tuning, Content().animations);
    for (int i = 0; i < (closeUp ? 2 : kDefenders); ++i) {
      Vec3 at = closeUp ? Vec3(-0.7f + 1.4f * static_cast<float>(i), 0, 0)
                        : Vec3(-6.0f + 3.0f * static_cast<float>(i % 5), 0, -2.0f + 4.0f * static_cast<float>(i / 5));
      GameObject* g = Instantiate(defender, at, Quat(1, 0, 0, 0));
      auto* ec = g->GetComponent<game::EnemyController>();
      ec->SetEnemyName("Player " + std::to_string(i + 1));
      game::KitPainter::Dress(*g, kits.defenders, tuning.enemy.skinColor);
      if (i == 1) game::KitPainter::MarkSpecial(*g);
      players.push_back(ec);
    }
    GameObject* keeper = game::BuildGoalkeeper(tuning, Content().animations);
    keeper->transform().SetPosition(closeUp ? Vec3(-0.3f, 0, -2.2f) : Vec3(0, 0, 19.5f));
    auto* gk = keeper->GetComponent<game::EnemyController>();
    gk->SetEnemyName("Keeper");
    game::KitPainter::Dress(*keeper, kits.keeper, tuning.enemy.skinColor);
    players.push_back(gk);
    engine.StepFrames(10, 1.0 / 60);
  }
};

void BM_PlayersRender(benchmark::State& state) {
  Stage stage(state.range(0) != 0);
  if (!stage.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  stage.renderer.Render();
  stage.renderer.Finish();
  for (auto _ : state) {
    stage.renderer.Render();
    stage.renderer.Finish();
  }
  state.counters["draw_calls"] = stage.renderer.stats().drawCalls;
  state.counters["triangles"] = stage.renderer.stats().triangles;
  state.counters["objects"] = stage.renderer.stats().objects;
}
BENCHMARK(BM_PlayersRender)->ArgName("shape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One engine frame without drawing: the animators move the body parts and what rides on them.
void BM_PlayersFrame(benchmark::State& state) {
  Stage stage(state.range(0) != 0);
  if (!stage.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) stage.engine.StepFrames(1, 1.0 / 60);
}
BENCHMARK(BM_PlayersFrame)->ArgName("shape")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (const char* png = bench::PngArgument(argc, argv)) {
    const char* zoneArg = bench::FlagValue(argc, argv, "--zone=");
    const std::size_t zone = zoneArg ? static_cast<std::size_t>(std::atoi(zoneArg)) : 0;
    const bool capsules = bench::HasFlag(argc, argv, "--capsules"), faces = bench::HasFlag(argc, argv, "--faces");
    Stage stage(!capsules, true, zone);
    if (!stage.ok) return 1;
    if (faces) {
      // Every face of the content in a row above the players, as the level shows them.
      std::vector<game::EmojiMaterial> all = stage.tuning.winEmoji;
      all.insert(all.end(), stage.tuning.loseEmoji.begin(), stage.tuning.loseEmoji.end());
      all.insert(all.end(), stage.tuning.shootEmoji.begin(), stage.tuning.shootEmoji.end());
      Prefab emoji = game::MakeEmojiPrefab(stage.tuning);
      for (std::size_t k = 0; k < all.size(); ++k) {
        float x = (static_cast<float>(k) - static_cast<float>(all.size() - 1) / 2) * 0.6f;
        GameObject* e = Instantiate(emoji, Vec3(0.5f + x, 1.75f, -0.6f), Quat(1, 0, 0, 0));
        e->GetComponent<game::EmojiBadge>()->materials.front() = all[k];
        e->GetComponent<MeshRenderer>()->material.color = all[k].color;
      }
    }
    // The second defender is bowled over and lies on the pitch.
    stage.players[1]->StartCoroutine(stage.players[1]->EnemyRagdollEffect(0));
    stage.engine.StepFrames(90, 1.0 / 60);
    stage.renderer.Render();
    return bench::WriteRenderedPng(png, stage.renderer, kWidth, kHeight);
  }
  return bench::RunBenchmarks(argc, argv);
}