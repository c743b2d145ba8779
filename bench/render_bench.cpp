// Frame time of a level-sized scene drawn offscreen at 1280x720: a striped pitch with a goal,
// the ball, six players with name labels and a hundred particles. Draw calls per frame are
// reported as a counter. With --png=FILE (and --no-shadows) the program writes the frame it
// measures and exits.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Label3D.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The position is relative to parent; without one it is a world position. The mesh is moved into a
// shared constant object, and the new object is returned so that a caller can hang children on it
// or change its renderer.
GameObject* Solid(const char* name, MeshData mesh, const Material& m, Vec3 at, Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().SetLocalPosition(at);
  g->AddComponent<MeshFilter>(std::make_shared<const MeshData>(std::move(mesh)));
  g->AddComponent<MeshRenderer>(m);
  return g;
}

// The reset has to come first, since it would undo any setting made before it. Fog is a linear
// ramp from 40 to 180 units, so something 110 units away is halfway through it.
void DayLighting() {
  RenderSettings::ResetToDefaults();
  RenderSettings::SetSkybox(SkyMaterial{"DaySky", {0.28f, 0.52f, 0.9f, 1}, {0.78f, 0.87f, 0.96f, 1}, {0.42f, 0.45f, 0.4f, 1}});
  RenderSettings::SetSun(SunLight{"Sun", {50, -30, 0}, {1, 0.96f, 0.88f, 1}, 1.25f});
  RenderSettings::SetAmbientMode(AmbientMode::Skybox);
  RenderSettings::SetAmbientIntensity(1.1f);
  RenderSettings::SetFog(true);
  RenderSettings::SetFogMode(FogMode::Linear);
  RenderSettings::SetFogColor({0.79f, 0.87f, 0.94f, 1});
  RenderSettings::SetFogStartDistance(40);
  RenderSettings::SetFogEndDistance(180);
}

// The scene of a level: what the gameplay camera sees at the start of a shot.
void BuildLevel() {
  DayLighting();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  // Looking down 22 degrees from a height of 7, the centre of the view meets the pitch about 17
  // units ahead, near z = -1.7, which is among the defenders.
  cam->transform().SetPosition({0, 7, -19});
  cam->transform().SetEulerAngles({22, 0, 0});

  Material pitch;
  pitch.color = {0.36f, 0.62f, 0.24f, 1};
  pitch.color2 = {0.31f, 0.55f, 0.2f, 1};
  pitch.texture = TextureKind::Pitch;
  pitch.mapping = TextureMapping::BoundsXZ;
  pitch.stripes = 12;
  Solid("Ground", MeshData::PlaneWithOpenings(20, 44, {{4, 6, 2, 2}}), pitch, {0, 0, 0});
  Material surround;
  surround.color = {0.3f, 0.5f, 0.2f, 1};
  // The box is 1 high and centred at -0.52, so its top is at -0.02, just under the pitch at 0. At
  // equal heights the two surfaces would flicker through each other.
  Solid("Surround", MeshData::Box({60, 1, 90}), surround, {0, -0.52f, 0})->GetComponent<MeshRenderer>()->castShadows = false;

  Material white;
  white.color = {0.95f, 0.95f, 0.95f, 1};
  Material net;
  net.color = {0.92f, 0.92f, 0.92f, 1};
  net.texture = TextureKind::Net;
  net.mapping = TextureMapping::Box;
  net.tiling = {7, 7};
  net.doubleSided = true;
  GameObject* goal = GameObject::Create("Goal");
  goal->transform().SetPosition({0, 0, 21});
  Transform* g = &goal->transform();
  // Width, height, depth and post thickness of the goal. The parts below are placed relative to
  // the Goal object, so changing these four values or moving the parent keeps the frame and nets
  // together.
  float w = 6, h = 2.2f, d = 1.6f, p = 0.12f;
  // Boxes are placed by their centre: posts at x = -3 and 3, raised by half their height of 2.2 to
  // stand on the ground.
  Solid("LeftPost", MeshData::Box({p, h, p}), white, {-w / 2, h / 2, 0}, g);
  Solid("RightPost", MeshData::Box({p, h, p}), white, {w / 2, h / 2, 0}, g);
  // The extra p makes the bar 6.12 long, so its ends are flush with the outer faces of the posts,
  // which are centred 6 apart.
  Solid("Crossbar", MeshData::Box({w + p, p, p}), white, {0, h, 0}, g);
  Solid("BackNet", MeshData::Box({w, h, 0.02f}), net, {0, h / 2, d}, g);
  // Centred at half the depth, the side nets run from the goal line (0) to the back net (1.6).
  Solid("LeftNet", MeshData::Box({0.02f, h, d}), net, {-w / 2, h / 2, d / 2}, g);
  Solid("RightNet", MeshData::Box({0.02f, h, d}), net, {w / 2, h / 2, d / 2}, g);
  Solid("TopNet", MeshData::Box({w, 0.02f, d}), net, {0, h, d / 2}, g);

  Material ball;
  ball.color = {0.96f, 0.96f, 0.96f, 1};
  ball.color2 = {0.08f, 0.08f, 0.1f, 1};
  ball.lineColor = {0.3f, 0.3f, 0.3f, 1};
  ball.texture = TextureKind::Football;
  // The height equals the radius, so the ball rests on the pitch.
  Solid("Football", MeshData::Sphere(0.22f, 16, 24), ball, {0, 0.22f, -12});

  // The first five are defenders in two staggered rows: i = 3 gives x = 1.2 and z = 1, while even
  // numbers stand at z = -2. The sixth gets the other kit colour and the keeper's label.
  for (int i = 0; i < 6; ++i) {
    Material kit;
    kit.color = i < 5 ? Color{0.85f, 0.15f, 0.12f, 1} : Color{0.95f, 0.8f, 0.1f, 1};
    float x = -6.0f + 2.4f * static_cast<float>(i % 5);
    float z = i < 5 ? -2.0f + 3.0f * static_cast<float>(i % 2) : 19.5f;
    // A capsule 1.8 tall centred at 0.9 has its feet on the ground. The label is a child placed
    // 1.3 above that centre, at 2.2, which leaves 0.4 between it and the top of the head.
    GameObject* player = Solid("Defender", MeshData::Capsule(0.3f, 1.8f), kit, {x, 0.9f, z});
    GameObject* label = GameObject::Create("Name", &player->transform());
    label->transform().SetLocalPosition({0, 1.3f, 0});
    auto* text = label->AddComponent<Label3D>();
    text->text = i < 5 ? "Player " + std::to_string(i + 1) : "Keeper";
    text->fontSize = 0.45f;
  }

  GameObject* fx = GameObject::Create("Confetti");
  fx->transform().SetPosition({0, 1.0f, 4});
  ParticleSystem::Settings s;
  // One burst of 100 with a lifetime far beyond the few frames stepped, so no particle expires and
  // each measured frame draws the same number. Equal start and end colours keep their look
  // independent of age.
  s.burstCount = 100;
  s.startLifetime = 1000;
  s.startSpeed = 3;
  s.startSize = 0.25f;
  s.coneAngle = 60;
  s.startColor = {1, 0.85f, 0.2f, 1};
  s.endColor = {1, 0.85f, 0.2f, 1};
  fx->AddComponent<ParticleSystem>(s)->Play();
  fx->AddComponent<ParticleRenderer>(ParticleBlend::Alpha, ParticleShape::Square);
}

// Member order matters: the context is created before the renderer and, as members are destroyed
// in reverse, outlives it. Callers must check ok before rendering, because without a context the
// constructor returns early and no level is built.
struct Stage {
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(kWidth, kHeight);
  ManualClock clock;
  Engine engine{&clock};
  Renderer renderer;
  bool ok = false;
  Stage() {
    if (!context) return;
    Camera::SetScreenSize(kWidth, kHeight);
    ok = renderer.Init(kWidth, kHeight);
    BuildLevel();
    engine.StepFrames(10, 1.0 / 60);  // particles spread out, every component started
  }
};

void BM_RenderLevelFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Stage stage;
  if (!stage.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  stage.renderer.options().shadows = state.range(0) != 0;
  // One frame is drawn before the loop, so work done only on the first draw stays out of the
  // figure. The shadow option is set before it, so this frame already uses the measured setup.
  stage.renderer.Render();
  stage.renderer.Finish();
  for (auto _ : state) {
    stage.renderer.Render();
    stage.renderer.Finish();
  }
  // These are the numbers of the last frame. They hold for the others as well, since the engine is
  // not stepped between frames and the scene stands still.
  state.counters["draw_calls"] = stage.renderer.stats().drawCalls;
  state.counters["triangles"] = stage.renderer.stats().triangles;
}
BENCHMARK(BM_RenderLevelFrame)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* png = bench::PngArgument(argc, argv)) {
    Stage stage;
    if (!stage.ok) return 1;
    // Must be set before Render, as the picture is written from that single frame.
    if (bench::HasFlag(argc, argv, "--no-shadows")) stage.renderer.options().shadows = false;
    stage.renderer.Render();
    return bench::WriteRenderedPng(png, stage.renderer, kWidth, kHeight);
  }
  return bench::RunBenchmarks(argc, argv);
}
