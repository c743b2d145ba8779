// How runs end: a replay stops by itself on the frame its recording ended on, on the recording's
// time line; an autoplay run that stops making progress is ended by the watchdog.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/store/Store.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UILayout.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

namespace {

class RunEnd : public flow::Flow {
 protected:
  // Every key and value of a closed store.
  static std::vector<engine::StoreEntry> StoreOf(const std::string& dataDir) {
    return engine::Store::Open(dataDir)->Entries();
  }
  static void ExpectSameStore(const std::string& a, const std::string& b) {
    auto x = StoreOf(a), y = StoreOf(b);
    ASSERT_FALSE(x.empty());
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      EXPECT_EQ(x[i].key, y[i].key);
      EXPECT_TRUE(x[i].value == y[i].value) << x[i].key;
    }
  }
  // Steps plain frames until the run says it is done; the frame count it stopped at.
  std::int64_t RunToItsEnd(std::int64_t limit) {
    while (!H().app().Finished() && H().engine().frameCount() < limit) H().StepFrames(1);
    return H().engine().frameCount();
  }
  testing_support::TempDir dir;
};

// A window's frames are as long as the display and the machine make them.
double WindowLikeStep(std::int64_t frame) {
  static const double steps[] = {1.0 / 60, 1.0 / 60, 0.0171, 1.0 / 144, 0.0342, 1.0 / 60, 0.0049, 0.0203};
  return steps[frame % 8];
}

TEST_F(RunEnd, AWindowLikeRecordingReplaysHeadlessOnItsOwnTimeLineAndEndsByItself) {
  constexpr int kLiveFrames = 1500;
  testing_support::HarnessOptions live;
  live.autoplay = true;
  live.seed = 11;
  live.recordFile = dir / "window.rec";
  live.dataDir = dir / "live";
  Start(live);
  for (int i = 0; i < kLiveFrames; ++i) {
    if (i == 700) H().app().Resize(1920, 1080);  // the player makes the window fullscreen
    H().app().FrameOf(WindowLikeStep(H().engine().frameCount() + 1));
  }
  const double liveTime = H().engine().realtimeSinceStartup();
  const int livePassed = game::GenericVariables::getLevelNumber();
  H().app().Shutdown();
  h.reset();
  ASSERT_GE(livePassed, 1) << "the bot passed a level on the uneven steps";

  testing_support::HarnessOptions replay;
  replay.replayFile = dir / "window.rec";
  replay.dataDir = dir / "replay";
  Start(replay);
  EXPECT_EQ(RunToItsEnd(kLiveFrames * 4), kLiveFrames) << "the replay stops on the recording's last frame";
  EXPECT_DOUBLE_EQ(H().engine().realtimeSinceStartup(), liveTime);
  EXPECT_EQ(engine::Camera::pixelWidth(), 1920) << "the screen changed where it did live";
  H().app().Shutdown();
  h.reset();
  ExpectSameStore(dir / "live", dir / "replay");
}

TEST_F(RunEnd, ARecordingOfAPlainHeadlessRunEndsWhereTheRunStopped) {
  testing_support::HarnessOptions live;
  live.autoplay = true;
  live.recordFile = dir / "plain.rec";
  live.dataDir = dir / "live";
  Start(live);
  H().StepFrames(613);
  H().app().Shutdown();
  h.reset();
  testing_support::HarnessOptions replay;
  replay.replayFile = dir / "plain.rec";
  replay.dataDir = dir / "replay";
  Start(replay);
  EXPECT_EQ(RunToItsEnd(5000), 613);
  H().app().Shutdown();
  h.reset();
  ExpectSameStore(dir / "live", dir / "replay");
}

TEST_F(RunEnd, AReplayRunsUnderItsRecordingsAdPolicy) {
  testing_support::HarnessOptions live;
  live.autoplay = true;
  live.adsPolicy = "nofill";
  live.recordFile = dir / "nofill.rec";
  live.dataDir = dir / "live";
  Start(live);
  H().StepFrames(900);
  H().app().Shutdown();
  h.reset();
  testing_support::HarnessOptions replay;
  replay.replayFile = dir / "nofill.rec";
  replay.dataDir = dir / "replay";  // and no --ads: the recording says which
  Start(replay);
  EXPECT_EQ(H().app().options().adsPolicy, "nofill");
  EXPECT_EQ(RunToItsEnd(5000), 900);
  H().app().Shutdown();
  h.reset();
  ExpectSameStore(dir / "live", dir / "replay");
}

TEST_F(RunEnd, TheWatchdogEndsAStuckAutoplayRunNamingTheOpenPanel) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  // A panel with nothing to press, over everything: no press reaches the pitch.
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  ASSERT_NE(reg, nullptr);
  engine::GameObject* canvas = engine::MakeCanvas("StuckCanvas", 30000);
  engine::GameObject* stuck = engine::MakePanel(canvas, "StuckPanel", engine::UILayout::Fill(), {0, 0, 0, 0.5f});
  stuck->SetActive(false);
  *reg->FieldByName("_trophyPopUp") = stuck;
  reg->TrophyPopUpEnableDisable(true);

  while (H().engine().realtimeSinceStartup() < 119) H().StepFrames(1);
  EXPECT_FALSE(H().app().exitCode()) << "not before 120 s without a level ending";
  H().StepSeconds(2);
  ASSERT_TRUE(H().app().exitCode());
  EXPECT_EQ(*H().app().exitCode(), app::App::kWatchdogExitCode);
  EXPECT_TRUE(H().app().Finished());
  EXPECT_EQ(H().app().levelsEnded(), 0);
  const auto open = H().app().OpenPanels();
  EXPECT_NE(std::find(open.begin(), open.end(), "_trophyPopUp"), open.end());
  // The one line that says why the run stopped is the behaviour here.
  EXPECT_TRUE(H().log().ContainsPart("no level ended for 120 s of game time; open panels: "));
  EXPECT_TRUE(H().log().ContainsPart("_trophyPopUp"));
}

// Offline, the level-end football's video can only bring the no-internet notice: the bot
// acknowledges it, declines the football and plays on, instead of asking again for ever.
TEST_F(RunEnd, OfflineTheBotLeavesTheLevelEndFootballAndPlaysOn) {
  engine::DeviceOverrides offline;
  offline.reachability = engine::Reachability::NotReachable;
  engine::Device::SetOverrides(offline);
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  game::GenericVariables::setRewardProgress(0.7f);  // the next passed level fills the bar
  while (H().app().levelsEnded() < 2 && !H().app().exitCode() && H().engine().realtimeSinceStartup() < 240)
    H().StepFrames(1);
  engine::Device::ResetOverrides();
  EXPECT_GE(H().app().levelsEnded(), 2);
  EXPECT_FALSE(H().app().exitCode());
}

TEST_F(RunEnd, TheWatchdogStaysQuietWhileLevelsKeepEnding) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  H().StepSeconds(200);
  EXPECT_GE(H().app().levelsEnded(), 2);
  EXPECT_FALSE(H().app().exitCode());
}

}  // namespace

namespace {
// A window runs at the display's rate, or as fast as it can without vsync; the bot plays the
// same on any of them.
class BotFrameRate : public RunEnd, public ::testing::WithParamInterface<double> {};

TEST_P(BotFrameRate, TheBotPassesTheFirstLevels) {
  const double step = GetParam();
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  const int frames = static_cast<int>(90 / step);
  for (int i = 0; i < frames && H().app().levelsEnded() < 2; ++i) H().app().FrameOf(step);
  EXPECT_GE(H().app().levelsEnded(), 2);
  EXPECT_EQ(game::GameplayManager::levelsPassed, H().app().levelsEnded()) << "passed, not failed";
}

INSTANTIATE_TEST_SUITE_P(RunEnd, BotFrameRate, ::testing::Values(1.0 / 60, 1.0 / 30, 1.0 / 144, 1.0 / 240, 1.0 / 1000));
}  // namespace

namespace {
// A window can be any size, or fullscreen on any display; the bot plays on all of them.
struct ScreenCase {
  int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
class BotScreen : public RunEnd, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BotScreen, TheBotPassesTheFirstLevels) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  Start(o);
  H().app().Resize(GetParam().width, GetParam().height);
  for (int i = 0; i < 90 * 60 && H().app().levelsEnded() < 2; ++i) H().StepFrames(1);
  EXPECT_GE(H().app().levelsEnded(), 2);
  EXPECT_EQ(game::GameplayManager::levelsPassed, H().app().levelsEnded()) << "passed, not failed";
}

INSTANTIATE_TEST_SUITE_P(RunEnd, BotScreen,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{1920, 1080}, ScreenCase{2560, 1440},
                                           ScreenCase{800, 600}, ScreenCase{720, 1280}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
}  // namespace
