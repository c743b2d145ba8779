/*
 * Turns test options into a headless app and advances it by whole frames. Empty folder options
 * fall back to the harness's own data folder and a shared content copy.
 */
#include "tests/support/GameHarness.h"

namespace testing_support {

namespace {
// One copy per test program: every harness of a run then names the same content folder.
std::string FixtureContentDir() {
  static TempDir dir;
  // Initialised after dir, once per process; the folder goes at exit, so tests share one copy and
  // must not alter it.
  static const std::string content = CopyFixtureContent(dir);
  return content;
}
}  // namespace

GameHarness::GameHarness(HarnessOptions options) {
  // Capture begins before the app is built, so its construction lines are kept too.
  if (options.captureLog) log_.emplace();
  engine::Log::SetEcho(false);
  app::Options o;
  o.headless = true;
  o.dataDir = options.dataDir.empty() ? dir_ / "data" : options.dataDir;
  o.autoplay = options.autoplay;
  o.explore = options.explore;
  o.mainMenuAtStart = options.mainMenu;
  o.recordFile = options.recordFile;
  o.replayFile = options.replayFile;
  o.adsPolicy = options.adsPolicy;
  o.contentDir = options.contentDir.empty() ? FixtureContentDir() : options.contentDir;
  o.seed = options.seed;
  o.remoteConfig = options.remoteConfig;
  app_ = std::make_unique<app::App>(o);
  if (options.start) app_->Start();
}

GameHarness::~GameHarness() { app_.reset(); }

void GameHarness::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) app_->Frame();
}

void GameHarness::StepSeconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame: a quotient of 59.9999 gives 60 frames, not 59.
  StepFrames(static_cast<int>(seconds / app::App::kHeadlessFrameSeconds + 0.5));
}

}  // namespace testing_support
