// The UI of a gameplay screen at 1280x720 offscreen, laid out and turned into draw lists every
// frame: a header with the coin counter and key icons, eight buttons, the joystick, and a
// pop-up panel with a title, lines of text, a progress bar, a ball and a flag. The coin counter
// changes every frame, as it does while coins fly in.
//   BM_UILayout          the rect of every graphic (the layout walk alone)
//   BM_UIBuildDrawLists  layout and draw-list building, no GL
//   BM_UIDraw            the same plus the GL submission, waiting for the GPU
// Vertices, draw commands and graphics of a frame are reported as counters. With --png=FILE the
// program writes the frame it measures and exits.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/uidraw/UIRenderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

Label* BuildGameplayUI() {
  const Color header{0.08f, 0.1f, 0.16f, 0.9f}, coin{1, 0.8f, 0.1f, 1}, key{0.95f, 0.75f, 0.2f, 1};
  GameObject* hud = MakeCanvas("HUD", 0);
  GameObject* bar = MakePanel(hud, "Header", UILayout::Stretch({0, 1}, {1, 1}, {0, -180}, {0, 0}), header);
  MakeImage(bar, "CoinIcon", UILayout::At({0, 0.5f}, {40, 0}, {100, 100}, {0, 0.5f}), "coin", coin);
  Label* coins = MakeLabel(bar, "Coins", UILayout::At({0, 0.5f}, {160, 0}, {300, 100}, {0, 0.5f}), "1250", 64,
                           TextAlignment::MiddleLeft);
  for (int i = 0; i < 3; ++i)
    MakeImage(bar, "Key", UILayout::At({1, 0.5f}, {-40.0f - 120.0f * static_cast<float>(i), 0}, {100, 100}, {1, 0.5f}),
              "key", i < 2 ? key : Color{0.3f, 0.3f, 0.35f, 1});
  MakeLabel(bar, "Level", UILayout::Centered({400, 100}), "Level 12", 56)->bold = true;

  for (int i = 0; i < 8; ++i) {
    const float x = (i % 2 == 0 ? -250.0f : 250.0f), y = 120.0f + 170.0f * static_cast<float>(i / 2);
    MakeButton(hud, "Button", UILayout::At({0.5f, 0}, {x, y}, {460, 150}, {0.5f, 0.5f}), "Button " + std::to_string(i + 1),
               [] {}, {0.2f, 0.6f, 0.9f, 1}, "button");
  }
  MakeImage(hud, "JoystickBase", UILayout::At({0.5f, 0.5f}, {0, -200}, {300, 300}), "joystick_background");
  MakeImage(hud, "JoystickHandle", UILayout::At({0.5f, 0.5f}, {40, -180}, {120, 120}), "joystick_handle");

  GameObject* popups = MakeCanvas("PopUps", 10);
  GameObject* panel = MakePanel(popups, "LevelPassed", UILayout::Fill(), {0.08f, 0.31f, 0.16f, 0.93f});
  MakeLabel(panel, "Title", UILayout::At({0.5f, 1}, {0, -260}, {1000, 140}), "Level Passed", 96)->bold = true;
  const char* lines[] = {"Reward: 120 coins", "Keys collected: 2 of 3", "Best time: 00:41.3",
                         "Tap the ball to shoot past the defenders and into the goal."};
  for (int i = 0; i < 4; ++i)
    MakeLabel(panel, "Line", UILayout::At({0.5f, 1}, {0, -440.0f - 110.0f * static_cast<float>(i)}, {900, 100}), lines[i], 44);
  Image* progress = MakeImage(panel, "Progress", UILayout::At({0.5f, 0.5f}, {0, -120}, {800, 50}), "", {0.3f, 0.9f, 0.4f, 1});
  progress->type = ImageType::Filled;
  progress->SetFillAmount(0.65f);
  MakeImage(panel, "Ball", UILayout::At({0.5f, 0.5f}, {-200, -320}, {180, 180}), "football_3");
  MakeImage(panel, "Flag", UILayout::At({0.5f, 0.5f}, {200, -320}, {240, 160}), "flag_12");
  MakeButton(panel, "Continue", UILayout::At({0.5f, 0}, {0, 200}, {600, 160}), "Continue", [] {}, {1, 0.8f, 0.2f, 1}, "button");
  return coins;
}

struct Stage {
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(kWidth, kHeight);
  ManualClock clock;
  Engine engine{&clock};
  Renderer renderer;  // no camera: it only clears the frame
  UIRenderer ui;
  Label* coins = nullptr;
  int frame = 0;
  bool ok = false;
  Stage() {
    Log::SetEcho(false);
    Canvas::SetScreenSize(kWidth, kHeight);
    coins = BuildGameplayUI();
    engine.StepFrames(2, 1.0 / 60);
    ok = context && renderer.Init(kWidth, kHeight) && ui.Init();
  }
  void NextText() { coins->SetText(std::to_string(1250 + (++frame % 97))); }
  void Counters(benchmark::State& state) const {
    state.counters["vertices"] = ui.stats().vertices;
    state.counters["draw_cmds"] = ui.stats().drawCommands;
    state.counters["graphics"] = ui.stats().graphics;
  }
};

void BM_UILayout(benchmark::State& state) {
  Stage stage;
  float sink = 0;
  for (auto _ : state) {
    for (Canvas* c : Canvas::ActiveRootCanvases())
      for (Graphic* g : c->GraphicsInDrawOrder())
        if (RectTransform* rt = g->rectTransform()) sink += rt->ScreenRect(kWidth, kHeight).width;
    benchmark::DoNotOptimize(sink);
  }
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

void BM_UIBuildDrawLists(benchmark::State& state) {
  Stage stage;
  if (!stage.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    stage.NextText();
    stage.ui.BuildDrawLists(kWidth, kHeight);
  }
  stage.Counters(state);
}
BENCHMARK(BM_UIBuildDrawLists)->Unit(benchmark::kMicrosecond);

void BM_UIDraw(benchmark::State& state) {
  Stage stage;
  if (!stage.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  stage.renderer.Render();
  stage.ui.Draw(kWidth, kHeight);
  stage.renderer.Finish();
  for (auto _ : state) {
    stage.NextText();
    stage.ui.Draw(kWidth, kHeight);
    stage.renderer.Finish();
  }
  stage.Counters(state);
}
BENCHMARK(BM_UIDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* png = bench::PngArgument(argc, argv)) {
    Stage stage;
    if (!stage.ok) return 1;
    stage.renderer.Render();
    stage.ui.Draw(kWidth, kHeight);
    const bool written = Screenshot::WritePng(png, kWidth, kHeight);
    std::printf("graphics %d, draw commands %d, vertices %d\n", stage.ui.stats().graphics,
                stage.ui.stats().drawCommands, stage.ui.stats().vertices);
    return written ? 0 : 1;
  }
  return bench::RunBenchmarks(argc, argv);
}
