// Every panel of the registry, opened over a running level: a player's finger alone (the bot)
// leaves it, and a level still ends afterwards. A panel that blocks play without a way out
// keeps the level from ending and fails here.
#include "engine/core/DateTime.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PanelWayOut.h"
#include "game/ui/PopUpsHandler.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::GenericVariables;
using game::PanelWayOut;
using game::PopUpsHandler;

namespace {
constexpr double kLeaveSeconds = 20;   // a look, a press, a coin flight
constexpr double kLevelEndSeconds = 120;

struct TourCase {
  std::string field;
  bool progress;  // a player some levels in, with coins, keys and a claim today
};

class PanelTour : public Flow, public ::testing::WithParamInterface<TourCase> {};

TEST_P(PanelTour, PointerInputAloneLeavesItAndALevelStillEnds) {
  const TourCase& c = GetParam();
  testing_support::HarnessOptions o;
  o.autoplay = true;
  o.start = false;
  Start(o);
  if (c.progress) {
    GenericVariables::setLevelNumber(3);
    GenericVariables::addCoins(750);
    GenericVariables::addKeys(2);
    GenericVariables::setCharacterReturn(4);
    GenericVariables::SetDailyRewardTime(1);
    H().store().SetInt("CurrentDay", 3);
    H().store().SetString("LastClaimTime", engine::DateTime::Now().ToRoundTrip());
  }
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.5);
  ASSERT_EQ(H().app().levelsEnded(), 0);
  PopUpsHandler* reg = PopUpsHandler::Instance.get();
  engine::GameObject* panel = reg->FieldByName(c.field)->get();
  ASSERT_TRUE(panel) << c.field << " is not built";
  PanelWayOut* way = PanelWayOut::Of(panel);
  ASSERT_TRUE(way) << c.field << " has no way out";
  panel->SetActive(true);
  bool stays = way->kind == PanelWayOut::Kind::PassThrough;
  bool left = stays;
  // A weak handle: a way out that moves on reloads the scene, and the panel goes with it.
  engine::Ref<engine::GameObject> live(panel);
  for (int i = 0; i < kLeaveSeconds * 60 && !left; ++i) {
    H().StepFrames(1);
    // Left: hidden, or the level it was opened over is gone (a way out that moves on).
    left = !live || !live->activeInHierarchy();
  }
  EXPECT_TRUE(left) << c.field << " is still open after " << kLeaveSeconds << " s";
  for (int i = 0; i < kLevelEndSeconds * 60 && H().app().levelsEnded() == 0; ++i) H().StepFrames(1);
  EXPECT_GE(H().app().levelsEnded(), 1) << "no level ended after " << c.field;
}

std::vector<TourCase> AllPanels() {
  std::vector<TourCase> out;
  for (bool progress : {false, true})
    for (const std::string& field : PopUpsHandler::FieldNames()) out.push_back({field, progress});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Flow, PanelTour, ::testing::ValuesIn(AllPanels()), [](const auto& info) {
  return info.param.field.substr(1) + (info.param.progress ? "_with_progress" : "_fresh");
});
}  // namespace
