#pragma once
// The app built in-process, headless, on a temporary data folder with a fixed clock and seed.
// Tests step frames or seconds and read the store and the log.
#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace testing_support {

struct HarnessOptions {
  std::string contentDir;  // empty: the project's content with the fixture levels
  std::uint64_t seed = 1;
  bool start = true;  // load the first scene right away
  bool autoplay = false;
  bool explore = false;
  bool mainMenu = false;  // the main menu over the first level (off: play starts by itself)
  std::string recordFile, replayFile;
  std::string adsPolicy = "fill";
  std::string dataDir;  // empty: a fresh folder of the harness
  std::string remoteConfig;  // --remote-config
  // Keeps every log line for log(). Off for allocation counts: the copies are the harness's,
  // not the game's.
  bool captureLog = true;
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();

  app::App& app() { return *app_; }
  engine::Engine& engine() { return app_->engine(); }
  engine::Store& store() { return app_->store(); }
  // Only with captureLog.
  const engine::Log::Capture& log() const { return *log_; }
  const TempDir& dir() const { return dir_; }
  std::string dataDir() const { return dir_ / "data"; }

  void StepFrames(int frames);
  void StepSeconds(double seconds);

 private:
  TempDir dir_;
  std::optional<engine::Log::Capture> log_;
  std::unique_ptr<app::App> app_;
};

}  // namespace testing_support
