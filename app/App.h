#pragma once
// The game as a program: store, content, scenes and the run loop. Tests build it in-process.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Options.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/uidraw/UIRenderer.h"
#include "engine/window/Key.h"
#include "engine/window/Window.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimeHistogram.h"
#include "engine/store/Store.h"
#include "game/content/GameContent.h"
#include "game/level/GameplayManager.h"

namespace app {

class App {
 public:
  // Headless frames are this long, so a run with the same seed and input is exact.
  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
  static constexpr int kHeadlessWidth = 1280, kHeadlessHeight = 720;
  static constexpr int kLevelStartShotFrames = 45;  // the level is built and lit by then

  explicit App(Options options);
  ~App();

  // Levels that ended (passed or failed) in this run.
  int levelsEnded() const { return levelsEnded_; }
  // Loads the first scene; false when start-up failed badly enough that nothing can run.
  bool Start();
  // Runs frames until a stop condition (frames, seconds, a quit request); returns the exit code.
  int Run();
  // One frame on the fixed headless step.
  void Frame();
  // The run's figures as one JSON object (frames, frame times, level load, levels played).
  std::string StatsJson() const;
  void RequestQuit() { quit_ = true; }
  // Commits the store; called at quit and by the signal path.
  void Shutdown();

  engine::Engine& engine() { return *engine_; }
  engine::Store& store() { return *store_; }
  const game::GameContent& content() const { return content_; }
  const Options& options() const { return options_; }

 private:
  bool StopConditionReached() const;
  void WatchLevelOutcome();
  bool OpenWindow();
  void CaptureScreenshots();
  void Screenshot(const std::string& cause);
  void SetScreenSize(int w, int h);

  Options options_;
  engine::ManualClock clock_;
  engine::SteadyClock realClock_;
  std::unique_ptr<engine::Store> store_;
  game::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
  engine::FrameTimeHistogram frameMs_;  // fixed size, however long the run
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::OffscreenContext> offscreen_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::UIRenderer> ui_;
  std::unique_ptr<engine::AudioDevice> audio_;
  std::vector<bool> panelsShown_;
  std::int64_t levelFirstFrame_ = 0;
  bool levelStartShot_ = false;
  bool screenshotsFailed_ = false;
  float pausedTimeScale_ = 1.0f;
  double lastRealTime_ = 0;
  std::unique_ptr<AutoplayBot> bot_;
  std::unique_ptr<engine::InputRecorder> recorder_;
  std::optional<engine::InputReplay> replay_;
  engine::Ref<game::GameplayManager> watchedLevel_;  // a handle: a new level may reuse the old address
  bool outcomeReported_ = false;
  double levelStartedAt_ = 0;
  int levelsEnded_ = 0;
  bool quit_ = false;
  bool shutDown_ = false;
};

// Prints the store of the data folder as one JSON object (key -> value).
int PrintStore(const std::string& dataDir);
// The whole program behind main().
int Main(int argc, const char* const* argv);

}  // namespace app
