// Every panel of the registry, opened over a running level: a player's finger alone (the bot)
// leaves it, and a level still ends afterwards; and keys alone leave it (Escape or a gamepad's
// B, and Return or A where the panel's way out comes after a choice). A
// panel that blocks play without a way out keeps the level from ending and fails here.
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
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

class PanelTourKeys : public PanelTour {};

TEST_P(PanelTourKeys, KeysAloneLeaveIt) {
  const TourCase& c = GetParam();
  testing_support::HarnessOptions o;
  o.start = false;
  Start(o);
  if (c.progress) {
    GenericVariables::setLevelNumber(3);
    GenericVariables::addCoins(750);
    GenericVariables::addKeys(2);
  }
  H().app().Start();
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.5);
  engine::Ref<engine::GameObject> panel(PopUpsHandler::Instance->FieldByName(c.field)->get());
  ASSERT_TRUE(panel) << c.field << " is not built";
  PanelWayOut* way = PanelWayOut::Of(panel.get());
  ASSERT_TRUE(way) << c.field << " has no way out";
  if (way->kind == PanelWayOut::Kind::PassThrough) return;  // presses go through it: nothing to leave
  engine::Ref<PopUpsHandler> reg(PopUpsHandler::Instance.get());
  panel->SetActive(true);
  bool left = false;
  // A key a second: Escape or B by turns while the panel shows a way out (an advertisement it
  // brings is closed the same way), else Return or A on the focused button (a chest room's
  // chests before its Continue shows).
  for (int press = 0; press < kLeaveSeconds && !left; ++press) {
    const bool wayOut = way && way->VisibleButton();
    engine::Key k = wayOut ? (press % 2 ? engine::Key::PadB : engine::Key::Escape) : (press % 2 ? engine::Key::PadA : engine::Key::Return);
    engine::Input::InjectKey(k, true);
    H().StepFrames(1);
    engine::Input::InjectKey(k, false);
    for (int i = 0; i < 59 && !left; ++i) {
      H().StepFrames(1);
      left = !reg || PopUpsHandler::Instance.get() != reg.get() || !panel || !panel->activeInHierarchy();
    }
  }
  EXPECT_TRUE(left) << c.field << " is still open after " << kLeaveSeconds << " s of keys; open: "
                    << testing::PrintToString(H().app().OpenPanels());
}

std::vector<TourCase> AllPanels() {
  std::vector<TourCase> out;
  for (bool progress : {false, true})
    for (const std::string& field : PopUpsHandler::FieldNames()) out.push_back({field, progress});
  return out;
}

auto CaseName = [](const auto& info) { return info.param.field.substr(1) + (info.param.progress ? "_with_progress" : "_fresh"); };
INSTANTIATE_TEST_SUITE_P(Flow, PanelTour, ::testing::ValuesIn(AllPanels()), CaseName);
INSTANTIATE_TEST_SUITE_P(Flow, PanelTourKeys, ::testing::ValuesIn(AllPanels()), CaseName);
}  // namespace
