// How the autoplay bot finds its way: it runs over the key or gift of a level before it shoots,
// as a player chasing the chest room would, wherever the pickup lies (beside the ball, or past a
// gap that starts right in front of it), and goes round defenders without leaving the pitch.
#include <cstdint>
#include <ostream>
#include <string>

#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "tests/flow/FlowFixture.h"

using game::GenericVariables;

namespace {
constexpr double kLevelSeconds = 40;

struct PickupCase {
  const char* name;
  const char* flag;     // "key" or "gift"
  const char* opening;  // ground opening, or empty
  const char* ball;
  const char* pickup;
};

std::string Level(const PickupCase& c) {
  std::string openings = *c.opening ? std::string(R"(, "openings": [)") + c.opening + "]" : "";
  return std::string(R"({"levelName": "Pickup", "lighting": "Day", "flags": {")") + c.flag + R"(": true},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44])" + openings + R"(}],
    "goal": {"position": [0, 0, 4]},
    "markers": {"ball": )" + c.ball + R"(, ")" + c.flag + R"(": )" + c.pickup + "}}";
}

void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

// The bot plays one level, on every slot of a three-level list, until it is passed or lost.
class BotPlays : public flow::Flow {
 protected:
  // False when the level never came up.
  bool Play(const std::string& level, std::uint64_t seed = 1) {
    testing_support::HarnessOptions o;
    o.autoplay = true;
    o.seed = seed;
    o.contentDir = flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
    o.start = false;
    Start(o);
    GenericVariables::setLevelNumber(2);  // past the first two levels' full reward bar
    H().app().Start();
    if (!UntilGameplay()) return false;
    for (int i = 0; i < kLevelSeconds * 60 && !GM()->_levelPassedCheck && !GM()->_levelFailCheck; ++i) Step();
    return true;
  }
  testing_support::TempDir dir;
};

class BotPickup : public BotPlays, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(BotPickup, TheBotTakesThePickupAndStillScores) {
  const PickupCase& c = GetParam();
  ASSERT_TRUE(Play(Level(c)));
  bool taken = std::string(c.flag) == "key" ? GenericVariables::getCollectedRewardKeys(2) == 1
                                            : GenericVariables::getCollectedRewardGift(2) == 1;
  EXPECT_TRUE(taken) << "the " << c.flag << " was left on the pitch";
  EXPECT_TRUE(GM()->_levelPassedCheck);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, BotPickup,
    ::testing::Values(
        // The gap's edge lies behind the ball: the way round must step out sideways, not back.
        PickupCase{"KeyPastAGapInFrontOfTheBall", "key", R"({"x": 0, "z": -2, "width": 8, "depth": 3})",
                   "[0, 0.3, -20]", "[-7, 0.6, -14]"},
        // Passing near the gift is not taking it.
        PickupCase{"GiftBesideTheBall", "gift", "", "[0, 0.3, -20]", "[6, 0.6, -20]"},
        PickupCase{"KeyStraightAhead", "key", "", "[0, 0.3, -30]", "[0, 0.6, -18]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three defenders, one of them big, across a pitch 20 m wide behind a low wall: going round the
// outer one on its near side would take the ball over the side line.
constexpr const char* kDefenderLine = R"({"levelName": "Line", "lighting": "Day",
  "flags": {"goalkeeper": true, "bigEnemy": true, "smallEnemies": true},
  "ground": [{"shape": "plane", "position": [0, 0, -29], "size": [20, 0, 70]},
             {"shape": "box", "position": [0, 0.5, -20], "size": [5, 1, 1]}],
  "goal": {"position": [0, 0, 4]},
  "markers": {"ball": [0, 0.3, -56], "enemies": [[-4, 0, -10], [0, 0, -10], [4, 0, -10]]},
  "enemySpeed_mps": 4.0,
  "jitter": {"reactionDelay_s": [0.05, 0.3], "keeperPhase": true}})";

class BotRoute : public BotPlays, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(BotRoute, TheBotGoesRoundDefendersWithoutLeavingThePitch) {
  ASSERT_TRUE(Play(kDefenderLine, GetParam()));
  EXPECT_TRUE(GM()->_levelPassedCheck);
  EXPECT_FALSE(GM()->_levelFailCheck) << "the ball left the pitch";
}

INSTANTIATE_TEST_SUITE_P(Flow, BotRoute, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
