// A recording keeps the date its run started on: its replay, on another day, claims the same
// daily reward at the same stored time.
#include <filesystem>

#include "engine/core/DateTime.h"
#include "game/player/GenericVariables.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;

namespace {
constexpr int kFrames = 600;  // the calendar opens, the bot claims and closes it
constexpr double kLiveDay = 1.8e9;
constexpr double kReplayLater = 3 * 3600;

class ReplayDate : public Flow {
 protected:
  void Run(testing_support::HarnessOptions o, double now) {
    engine::DateTime::SetNowForTesting(engine::DateTime::FromUnixSeconds(now));
    o.start = false;
    Start(o);
    game::GenericVariables::setCharacterReturn(1);  // a second start: the calendar is due
    H().app().Start();
    for (int i = 0; i < kFrames; ++i) H().StepFrames(1);
    claimTime.push_back(H().store().GetString("LastClaimTime", ""));
    day.push_back(H().store().GetInt("CurrentDay", 1));
    H().app().Shutdown();
    h.reset();
    engine::DateTime::SetNowForTesting(std::nullopt);
  }
  testing_support::TempDir dir;
  std::vector<std::string> claimTime;
  std::vector<int> day;
};
}  // namespace

TEST_F(ReplayDate, AReplayOnAnotherDayClaimsAtTheRecordedTime) {
  testing_support::HarnessOptions live;
  live.autoplay = true;
  live.recordFile = dir / "daily.rec";
  live.dataDir = dir / "live";
  Run(live, kLiveDay);
  testing_support::HarnessOptions replay;
  replay.replayFile = dir / "daily.rec";
  replay.dataDir = dir / "replay";
  Run(replay, kLiveDay + kReplayLater);
  ASSERT_EQ(day[0], 2) << "the live run claimed day 1";
  EXPECT_EQ(day[1], 2);
  ASSERT_FALSE(claimTime[0].empty());
  EXPECT_EQ(claimTime[1], claimTime[0]);
}
