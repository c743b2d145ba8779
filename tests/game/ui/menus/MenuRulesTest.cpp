// The rules of the menus that need no scene: the wheel's sectors and curve, the stored player
// name, the flag shown for a stored country, and the checks of the menus' content files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProjectTree.h"
#include "engine/input/TextField.h"
#include "game/content/MenuContent.h"
#include "game/menus/CountrySelectionPopUpHandler.h"
#include "game/menus/FlagView.h"
#include "game/rewards/FortuneWheelManager.h"
#include "tests/support/TempDir.h"

using game::FortuneWheelManager;

namespace {

struct SectorCase {
  int sector;        // 0..9: the angle 36 (i + 1)
  float finalAngle;  // -(angle + 1800)
  int resting;       // truncated final angle modulo 360
};

// Follows the wheel's own arithmetic: sector 4 ends at -(36 * 5 + 1800) = -1980, which is five
// full turns and -180. fmod keeps the sign of its first argument, so resting angles are negative,
// except sector 9, whose -2160 is exactly six turns and rests at 0.
TEST(FortuneWheel, EverySectorRestsWhereItsPrizeIsRead) {
  const SectorCase cases[] = {{0, -1836, -36},  {1, -1872, -72},  {2, -1908, -108}, {3, -1944, -144}, {4, -1980, -180},
                              {5, -2016, -216}, {6, -2052, -252}, {7, -2088, -288}, {8, -2124, -324}, {9, -2160, 0}};
  for (const SectorCase& c : cases) {
    const float final = -(36.0f * static_cast<float>(c.sector + 1) + 1800.0f);
    EXPECT_FLOAT_EQ(final, c.finalAngle);
    const int resting = static_cast<int>(std::fmod(final, 360.0f));
    EXPECT_EQ(resting, c.resting) << "sector " << c.sector;
    EXPECT_EQ(FortuneWheelManager::SectorAt(resting), c.sector);
  }
  // Only exact resting angles map to a sector. One degree off, a positive angle or a whole turn
  // not reduced to 0 gives -1, with no rounding to a neighbour.
  for (int r : {-35, -37, 36, 360, -360, 1, -400}) EXPECT_EQ(FortuneWheelManager::SectorAt(r), -1) << r;
}

TEST(FortuneWheel, TurnsOnASmootherStepOverItsSpin) {
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0, 4), 0.0f);
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(2, 4), 0.5f) << "half way at half time";
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(4, 4), 1.0f);
  EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(6, 4), 1.0f);
  // A tenth of the way in, smootherstep gives about 0.0086 while plain smoothstep gives 0.028, so
  // this bound tells the two curves apart.
  EXPECT_LT(FortuneWheelManager::Ease(0.4f, 4), 0.01f) << "a slow start";
}

struct NameCase {
  const char* name;
  std::string typed;
  std::string stored;
};

TEST(PlayerName, IsStoredTrimmedCleanAndShort) {
  // The order of cleaning matters: six spaces and 17 letters cut to 16 before trimming would leave
  // only 10 letters. Inner spaces stay, and of an escape sequence only the control character goes,
  // leaving its printable rest. The limit counts characters: with two bytes each, a cut at 16
  // bytes would keep just 8. In the last case the literal is split because a B straight after \xfe
  // would be read as another hex digit.
  const NameCase cases[] = {
      {"Plain", "Kim", "Kim"},
      {"Trimmed", "   Kim  Lee  ", "Kim  Lee"},
      {"ControlCharactersDropped", "Ki\tm\n\x1b[31m", "Kim[31m"},
      {"PastedLongTextCut", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
      {"CutAfterTrimming", "      abcdefghijklmnopq", "abcdefghijklmnop"},
      {"CountsCharactersNotBytes", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                   "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"OnlySpaces", "    ", ""},
      {"Empty", "", ""},
      {"BrokenUtf8Dropped", "A\xff\xfe" "B", "AB"},
  };
  for (const NameCase& c : cases) {
    const std::string got = game::CountrySelectionPopUpHandler::CleanName(c.typed, 16);
    EXPECT_EQ(got, c.stored) << c.name;
    EXPECT_LE(engine::TextField::CharacterCount(got), 16) << c.name;
  }
}

// Resolve takes the stored index and the number of flags. With 36 flags, 35 is the last valid
// index and 36 already falls back. An empty list also gives 0, so callers cannot take the result
// as proof that a flag exists.
TEST(Flags, AStoredCountryOutsideTheListShowsTheFirst) {
  EXPECT_EQ(game::FlagView::Resolve(3, 36), 3);
  EXPECT_EQ(game::FlagView::Resolve(35, 36), 35);
  EXPECT_EQ(game::FlagView::Resolve(36, 36), 0);
  EXPECT_EQ(game::FlagView::Resolve(-1, 36), 0);
  EXPECT_EQ(game::FlagView::Resolve(5, 0), 0);
}

// Gives each test its own directory holding just the files it writes. Load reports back in two
// ways: file problems are added to skipped, and messages go to the captured log.
class MenuFiles : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  game::MenuContent Load() { return game::MenuContent::Load(dir.path(), skipped); }
  testing_support::TempDir dir;
  std::vector<std::string> skipped;
  engine::Log::Capture log;
};

TEST_F(MenuFiles, ShippedFilesHoldEnoughCountriesAndTenSectors) {
  // Reads the project's real content directory, not the temporary one.
  game::MenuContent m = game::MenuContent::Load(engine::ProjectTree::Path("content"), skipped);
  EXPECT_TRUE(skipped.empty());
  EXPECT_GE(m.countries.size(), 24u);
  for (const auto& c : m.countries) {
    EXPECT_FALSE(c.flagName.empty());
    EXPECT_FALSE(c.stripes.empty()) << c.flagName;
  }
  // Must be an assertion that stops the test, as the lines below index sectors 0 and 9.
  ASSERT_EQ(m.wheelSectors.size(), 10u);
  EXPECT_TRUE(m.wheelSectors[0].key);
  EXPECT_EQ(m.wheelSectors[9].coins, 10);
  EXPECT_EQ(m.playerNameLimit, 16);
}

TEST_F(MenuFiles, AStepTargetOfZeroIsRefusedByFileAndField) {
  // Only the first goal's target is wrong; the other lists are valid, so the error can be tied to
  // that one field.
  Write("achievements.json", R"({"returnReward": 50, "goals": [{"target": 0, "reward": 10}], "perfectGoals": [{"target": 1, "reward": 1}],
                                "tackles": [{"target": 1, "reward": 1}], "zones": [{"target": 1, "reward": 1}]})");
  game::MenuContent m = Load();
  // File and field have to appear in the same log line; two separate messages would not count.
  bool named = false;
  for (const auto& l : log.lines())
    if (l.text.find("achievements.json") != std::string::npos && l.text.find("$.goals[0].target") != std::string::npos) named = true;
  EXPECT_TRUE(named) << "the error names the file and the field";
  // The bad step stays in the list with its target raised to 1. A target of 0 would already be met
  // at a count of 0.
  EXPECT_EQ(m.goals.front().target, 1) << "never claimable before anything was done";
}

TEST_F(MenuFiles, AWheelWithoutTenSectorsFallsBackToTheBuiltInOne) {
  // The one sector is well formed, so it is the number of sectors that gets the file refused.
  Write("wheel.json", R"({"sectors": [{"coins": 5, "color": "#ffffff"}]})");
  game::MenuContent m = Load();
  EXPECT_EQ(m.wheelSectors.size(), 10u);
  bool reported = false;
  for (const std::string& s : skipped) reported |= s.find("wheel.json") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
