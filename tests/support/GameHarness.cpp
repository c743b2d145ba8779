#include "tests/support/GameHarness.h"

namespace testing_support {

GameHarness::GameHarness(HarnessOptions options) {
  engine::Log::SetEcho(false);
  app::Options o;
  o.headless = true;
  o.dataDir = options.dataDir.empty() ? dir_ / "data" : options.dataDir;
  o.autoplay = options.autoplay;
  o.recordFile = options.recordFile;
  o.replayFile = options.replayFile;
  o.adsPolicy = options.adsPolicy;
  o.contentDir = options.contentDir;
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
  StepFrames(static_cast<int>(seconds / app::App::kHeadlessFrameSeconds + 0.5));
}

}  // namespace testing_support
