/*
 * Loads game content through GameContent::Load and checks both the data that comes back and the
 * lines it logs. Some tests read the shipped folder and hold its tables, levels, sounds and panels
 * against one another. The others copy that folder to a temporary place, spoil one or more files,
 * load the copy and look for a line giving the file and the JSON path of the fault. The log
 * gathers lines across loads, so the table-driven tests that spoil copies clear it just before the
 * load they examine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/json/ContentFile.h"
#include "engine/json/ListContentFiles.h"
#include "engine/nav/NavMesh.h"
#include "engine/uidraw/UIRenderer.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/content/GameContent.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TempDir.h"

using game::GameContent;

namespace {
class Content : public testing_support::StoreFixture {};

// Binary mode keeps the bytes as they are, line endings included. A file that cannot be opened
// gives an empty string, which ReplaceOnce then reports as text not found.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Changes the first match only, so the text searched for must be specific enough to hit the
// intended field. When nothing matches, the test is marked as failed and the text comes back
// unchanged; otherwise a case could go on with a file it never spoilt.
std::string ReplaceOnce(std::string text, const std::string& what, const std::string& with) {
  auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}
}  // namespace

// Every file the game ships must load cleanly.
TEST_F(Content, EveryShippedFileLoadsWithoutErrors) {
  std::string dir = GameContent::ResolveDir("");
  // Loading the files one by one first ties a failure to its path, before the whole folder is
  // loaded together below.
  for (const std::string& path : engine::ListContentFiles(dir, ".json")) {
    auto f = engine::ContentFile::Load(path);
    EXPECT_TRUE(f.has_value()) << path;
  }
  GameContent c = GameContent::Load(dir);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(c.skippedFiles.empty()) << c.skippedFiles.front();
  EXPECT_GE(c.levels.size(), 3u);  // the level list wraps round to index 2
  for (const auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

// The table gives the number of levels in each zone, and the zone flag must sit on the last level
// of each. With counts 2 and 3 the flags belong on levels 1 and 4 and nowhere else.
TEST_F(Content, ZoneFlagsAgreeWithTheZoneTable) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_FALSE(c.levelZonesNumber.empty());
  EXPECT_EQ(std::accumulate(c.levelZonesNumber.begin(), c.levelZonesNumber.end(), 0),
            static_cast<int>(c.levels.size()));
  // Runs on across zones, while i starts again at 0 in each one.
  std::size_t index = 0;
  for (int count : c.levelZonesNumber) {
    for (int i = 0; i < count; ++i, ++index) {
      // The sum check above does not stop the test, so this keeps a table that counts too many
      // levels from reading past the end of the list.
      ASSERT_LT(index, c.levels.size());
      EXPECT_EQ(c.levels[index].zone, i == count - 1) << c.levels[index].file;
    }
  }
}

TEST_F(Content, LevelsAreMarkedWhereTheirFlagsNeedIt) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  for (const auto& l : c.levels) {
    if (l.key) {
      EXPECT_TRUE(l.keyMarker.has_value()) << l.file;
    }
    if (l.gift) {
      EXPECT_TRUE(l.giftMarker.has_value()) << l.file;
    }
    if (l.coins) {
      EXPECT_TRUE(l.coinMarkers && !l.coinMarkers->empty()) << l.file;
    }
    // Each kind of defender asks for at least one marker, however many small ones there are: a
    // level with the big and small flags needs two. Extra markers are accepted.
    std::size_t needed = (l.bigEnemy ? 1 : 0) + (l.specialEnemy ? 1 : 0) + (l.smallEnemies ? 1 : 0);
    if (needed) {
      EXPECT_TRUE(l.enemyMarkers && l.enemyMarkers->size() >= needed) << l.file;
    }
  }
}

TEST_F(Content, ABrokenFileIsNamedAndSkippedAndTheRestLoads) {
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  // This text breaks off in the middle of the object, so it fails in the parser. The next file is
  // valid JSON and fails later, on the type of one field; both ways must end in a skipped file.
  testing_support::WriteFile(dir + "/levels/001_coin_trail.json", "{ \"levelName\": \"Coin Trail\", ");
  testing_support::WriteFile(dir + "/levels/003_keepers_day.json",
                             R"({"levelName": 5, "lighting": "Day", "flags": {}, "ground": [], "goal": {}, "markers": {}})");
  GameContent c = GameContent::Load(dir);
  // Supplies the expected level count, so adding a level to the game does not break this test.
  GameContent full = GameContent::Load(GameContent::ResolveDir(""));
  EXPECT_EQ(c.levels.size(), full.levels.size() - 2);
  EXPECT_EQ(c.skippedFiles.size(), 2u);
  EXPECT_TRUE(log.ContainsPart("001_coin_trail.json: parse error"));
  EXPECT_TRUE(log.ContainsPart("003_keepers_day.json: $.levelName: expected string, found 5"));
}

TEST_F(Content, APanelWithoutAWayOutIsNamed) {
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  std::string ui = testing_support::ReadFile(dir + "/ui.json");
  // The shop loses its close and says nothing else about how to leave it.
  std::size_t shop = ui.find("\"_shopPopUp\"");
  // The search starts at the shop's key, so it finds the first close button after it. If the shop
  // key is missing, the start is npos, this search fails too and the assertion below stops the
  // test.
  std::size_t close = ui.find("\"close\"", shop);
  ASSERT_NE(close, std::string::npos);
  // Takes the first closing brace as the end of the button, which holds only while the button has
  // no nested object.
  std::size_t end = ui.find('}', close);
  ui.erase(close, end + 1 - close);
  // Removes the comma that stood before the erased member. Without this the object would end in a
  // trailing comma and the load would fail on the JSON syntax instead of the missing button.
  ui.erase(ui.rfind(',', close), 1);
  testing_support::WriteFile(dir + "/ui.json", ui);
  GameContent c = GameContent::Load(dir);
  // The index is the shop's position in ui.json, so reordering the panels means changing it here.
  EXPECT_TRUE(log.ContainsPart("ui.json: $.panels[5].close: expected a close button (a panel needs a way out)"));
}

TEST_F(Content, DailyRewardDaysEachPay) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_GE(static_cast<int>(c.dailyReward.days.size()), c.dailyReward.totalRewardDays);
  // A day may pay in coins, with the special football, or both.
  for (const game::DailyRewardDay& d : c.dailyReward.days) EXPECT_TRUE(d.coins > 0 || d.specialFootball) << d.name;
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  // Holds two faults at once: one day where two are promised, and a day that pays nothing. Both
  // must be reported by the same load.
  testing_support::WriteFile(dir + "/dailyreward.json", R"({"totalRewardDays": 2, "days": [{"name": "Day 1", "coins": 0}]})");
  GameContent bad = GameContent::Load(dir);
  EXPECT_TRUE(log.ContainsPart("dailyreward.json: $.days[0].coins: expected a positive number of coins"));
  EXPECT_TRUE(log.ContainsPart("dailyreward.json: $.days: expected at least totalRewardDays (2) days"));
  EXPECT_EQ(bad.dailyReward.days.size(), 7u);  // the built-in calendar instead
}

TEST_F(Content, AMissingFolderLoadsNothingAndSaysSo) {
  // A missing folder must come back as empty content with a log line, so the caller still receives
  // an object it can inspect.
  GameContent c = GameContent::Load("/nonexistent/kickabout-content");
  EXPECT_TRUE(c.levels.empty());
  EXPECT_TRUE(log.ContainsPart("Content folder not found: /nonexistent/kickabout-content"));
}

// --- the shipped level list -------------------------------------------------------------------

namespace {
// The zone index of every level, from the zone table.
std::vector<std::size_t> ZoneOfEachLevel(const GameContent& c) {
  // Counts of 3 and 2 give 0, 0, 0, 1, 1. The result is as long as the sum of the table, so
  // compare it with the number of levels before indexing it by level.
  std::vector<std::size_t> out;
  for (std::size_t z = 0; z < c.levelZonesNumber.size(); ++z)
    for (int i = 0; i < c.levelZonesNumber[z]; ++i) out.push_back(z);
  return out;
}
}  // namespace

// The ball can be walked to the goal on the level's own navigation mesh, and every pickup and
// defender stands on ground the defenders can reach.
TEST_F(Content, EveryLevelCanBeWalkedFromTheBallToTheGoal) {
  engine::ManualClock clock;
  engine::Engine engine{&clock};
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_FALSE(c.levels.empty());
  for (const auto& l : c.levels) {
    // The identity matrix leaves the ground mesh where it is, so the mesh shares its coordinates
    // with the markers used below.
    auto nav = engine::NavMeshBuilder::Build({{l.GroundMesh(), engine::Mat4(1.0f)}}, c.tuning.nav);
    ASSERT_TRUE(nav) << l.file;
    // The path and position queries are static and work on the active mesh, so each level's mesh
    // must be installed before they are called.
    engine::NavMesh::SetActive(nav);
    engine::Vec3 ball(l.ballMarker.x, 0, l.ballMarker.z);
    // Aims 1.5 short of the goal on the ball's side, since the ball starts at a lower z. A goal at
    // z = 4 gives a target at z = 2.5.
    engine::Vec3 mouth = l.goalPosition + engine::Vec3(0, 0, -1.5f);
    std::vector<engine::Vec3> corners;
    EXPECT_TRUE(engine::NavMesh::CalculatePath(ball, mouth, corners)) << l.file;
    // Only the markers a level has are collected; whether its flags call for them is tested
    // separately.
    std::vector<engine::Vec3> standing;
    if (l.keyMarker) standing.push_back(*l.keyMarker);
    if (l.giftMarker) standing.push_back(*l.giftMarker);
    if (l.coinMarkers) standing.insert(standing.end(), l.coinMarkers->begin(), l.coinMarkers->end());
    if (l.enemyMarkers) standing.insert(standing.end(), l.enemyMarkers->begin(), l.enemyMarkers->end());
    for (const engine::Vec3& m : standing) {
      engine::Vec3 ground(m.x, 0, m.z), onMesh;
      // The distance is measured in x and z alone, so a difference in height does not count here.
      // The && also means onMesh is read only after sampling has succeeded.
      bool near = engine::NavMesh::SamplePosition(ground, 1.0f, onMesh) &&
                  glm::length(engine::Vec2(onMesh.x - m.x, onMesh.z - m.z)) < 1.0f;
      EXPECT_TRUE(near && engine::NavMesh::CalculatePath(ball, ground, corners))
          << l.file << ": marker (" << m.x << ", " << m.z << ") is off the walkable ground";
    }
  }
  // The active mesh is global, so it is cleared here to keep the last level's mesh from reaching
  // later tests.
  engine::NavMesh::Clear();
}

// The view after a goal is fixed in the world, so a longer pitch grows away from the goal: every
// level keeps its goal on the first level's spot, unturned, with ground in front of it.
TEST_F(Content, EveryGoalStandsWhereTheAfterGoalViewLooks) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_FALSE(c.levels.empty());
  // The first level is the reference. The comparison is exact, so moving the goal means changing
  // it in every level file.
  const engine::Vec3 spot = c.levels.front().goalPosition;
  for (const auto& l : c.levels) {
    EXPECT_EQ(l.goalPosition, spot) << l.file;
    EXPECT_EQ(l.goalRotation, engine::Vec3(0)) << l.file;
    EXPECT_LT(l.ballMarker.z, spot.z) << l.file << ": the ball starts behind the goal";
  }
}

TEST_F(Content, EachZoneHasItsOwnLightAndAmbienceAndEndsOnItsZoneLevel) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  EXPECT_GE(c.levels.size(), 36u);
  ASSERT_GE(c.levelZonesNumber.size(), 6u);
  std::vector<std::size_t> zone = ZoneOfEachLevel(c);
  // The loop below indexes zone by level, so the two lengths must match before it starts.
  ASSERT_EQ(zone.size(), c.levels.size());
  // Holds the lighting and ambience names of the first level seen in each zone.
  std::map<std::size_t, std::pair<std::string, std::string>> look;
  for (std::size_t i = 0; i < c.levels.size(); ++i) {
    const auto& l = c.levels[i];
    EXPECT_TRUE(game::LightingScriptable::Find(c.lighting, l.lighting)) << l.file << ": " << l.lighting;
    EXPECT_TRUE(c.sounds.clips.count(l.ambience)) << l.file << ": " << l.ambience;
    // emplace leaves an existing entry alone. The first level of a zone therefore sets its look,
    // and each later one is compared with that.
    auto [it, first] = look.emplace(zone[i], std::make_pair(l.lighting, l.ambience));
    if (!first) {
      EXPECT_EQ(it->second, std::make_pair(l.lighting, l.ambience)) << l.file;
    }
  }
  std::set<std::string> lights, sounds;
  for (const auto& [z, la] : look) {
    lights.insert(la.first);
    sounds.insert(la.second);
  }
  // Sets drop duplicates, so the sizes agree only when no two zones share a name. Six zones of
  // which two use the same lighting would give 5 against 6.
  EXPECT_EQ(lights.size(), look.size());
  EXPECT_EQ(sounds.size(), look.size());
}

TEST_F(Content, EveryKindOfLevelIsPlayedAndTheFirstFifteenOpenTheChestRoom) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  // Counts the matches among the first upTo levels, clamped to the length of the list so that a
  // short list is not overrun.
  auto count = [&](auto pred, std::size_t upTo) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::min(upTo, c.levels.size()); ++i) n += pred(c.levels[i]) ? 1 : 0;
    return n;
  };
  using L = game::LevelTemplate;
  const std::size_t all = c.levels.size();
  struct Kind {
    const char* name;
    std::function<bool(const L&)> has;
  };
  // Holes and raised blocks have no flag of their own and are recognised by looking through the
  // ground pieces. Jitter counts when the keeper phase is set or the upper end of the reaction
  // delay is above zero.
  const Kind kinds[] = {
      {"keeper", [](const L& l) { return l.goalkeeper; }},       {"key", [](const L& l) { return l.key; }},
      {"gift", [](const L& l) { return l.gift; }},               {"coins", [](const L& l) { return l.coins; }},
      {"small defenders", [](const L& l) { return l.smallEnemies; }}, {"big defender", [](const L& l) { return l.bigEnemy; }},
      {"special defender", [](const L& l) { return l.specialEnemy; }}, {"bonus", [](const L& l) { return l.bonus; }},
      {"holes", [](const L& l) { for (auto& p : l.ground) if (!p.openings.empty()) return true; return false; }},
      {"raised blocks", [](const L& l) { for (auto& p : l.ground) if (p.shape == game::GroundPiece::Shape::Box) return true; return false; }},
      {"fans", [](const L& l) { return !l.fans.empty(); }},      {"ball follower", [](const L& l) { return l.follower; }},
      {"seeded jitter", [](const L& l) { return l.keeperPhase || l.reactionDelay.y > 0; }},
  };
  for (const Kind& k : kinds) EXPECT_GT(count(k.has, all), 0u) << k.name;
  // Three keys, a gift and a finished zone are all within reach early.
  EXPECT_GE(count([](const L& l) { return l.key; }, 15), 3u);
  // The limit of 15 applies to list order, so moving a level can break these checks even when no
  // level file changes.
  EXPECT_GE(count([](const L& l) { return l.gift; }, 15), 1u);
  EXPECT_GE(count([](const L& l) { return l.zone; }, 15), 1u);
  // The first level is the plain first-play level.
  EXPECT_EQ(count([](const L& l) { return l.enemyMarkers.has_value() || l.goalkeeper; }, 1), 0u);
}

TEST_F(Content, AFanOrJitterWithBadValuesIsNamedAndTheLevelSkipped) {
  testing_support::TempDir tmp;
  std::string dir = testing_support::CopyProjectContent(tmp);
  // The delay range is reversed, with 1 as its minimum and 0.5 as its maximum. The second file
  // gives a fan a width of 0. Both are valid JSON with values of the right type, so only the
  // checks on the values can reject them.
  testing_support::WriteFile(dir + "/levels/001_coin_trail.json",
                             R"({"levelName": "Coin Trail", "lighting": "Day", "flags": {},
                                 "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
                                 "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30]},
                                 "jitter": {"reactionDelay_s": [1, 0.5]}})");
  testing_support::WriteFile(dir + "/levels/003_keepers_day.json",
                             R"({"levelName": "Keeper's Day", "lighting": "Day", "flags": {},
                                 "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
                                 "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30]},
                                 "props": {"fans": [{"position": [0, 0, 0], "size": [0, 2, 2], "force": 3}]}})");
  GameContent c = GameContent::Load(dir);
  EXPECT_EQ(c.skippedFiles.size(), 2u);
  EXPECT_TRUE(log.ContainsPart("001_coin_trail.json: $.jitter.reactionDelay_s: expected a range [min, max]"));
  EXPECT_TRUE(log.ContainsPart("003_keepers_day.json: $.props.fans[0].size: expected positive sizes"));
}

TEST_F(Content, EveryButtonIconNamedInTheUiIsOneTheRendererDraws) {
  GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  ASSERT_FALSE(c.ui.buttons.empty());
  // Icons are matched by name between ui.json and the renderer. A button with an empty icon name
  // is allowed and passed over.
  for (const auto& [name, look] : c.ui.buttons)
    if (!look.icon.empty()) {
      EXPECT_TRUE(engine::UIRenderer::HasIcon(look.icon)) << name << ": " << look.icon;
    }
}

// One bad field costs that field only: it keeps its built-in default, the rest of the file loads,
// and the built-in defaults alone (layer table and every panel included) still make a game.
TEST_F(Content, ABadFieldFallsBackAloneAndMissingFilesLeaveCompleteDefaults) {
  // A default-constructed Tuning holds the built-in values that a rejected field must fall back
  // to.
  const game::Tuning builtIn;
  const GameContent shipped = GameContent::Load(GameContent::ResolveDir(""));
  // Most cases put a bad value under the real key and hand the old value to a made-up key. For
  // example, "radius_m": 0.22 becomes "radius_m": "big", "x": 0.22, which is still valid JSON, so
  // the fault stays within one field.
  struct Case {
    const char* name;
    std::function<void(const std::string& dir)> spoil;
    const char* line;  // a part of the one error line
  } cases[] = {
      {"tuning field of the wrong type",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/tuning.json", ReplaceOnce(ReadText(d + "/tuning.json"), "\"radius_m\"", "\"radius_m\": \"big\", \"x\""));
       },
       "tuning.json: $.ball.radius_m: expected number"},
      {"tuning without its layer table",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/tuning.json", ReplaceOnce(ReadText(d + "/tuning.json"), "\"layers\"", "\"unused\""));
       },
       "tuning.json: $.layers: expected object, found nothing"},
      {"ui panel with a colour of the wrong kind",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/ui.json", ReplaceOnce(ReadText(d + "/ui.json"), "\"color\": \"", "\"color\": 7, \"x\": \""));
       },
       "ui.json: $.panels[0].color: expected colour"},
      {"ui with a negative reference resolution",
       [](const std::string& d) {
         testing_support::WriteFile(d + "/ui.json", ReplaceOnce(ReadText(d + "/ui.json"), "1080", "-1080"));
       },
       "ui.json: $.referenceResolution: expected a width and height"},
      {"no tuning.json and no ui.json",
       [](const std::string& d) {
         std::filesystem::remove(d + "/tuning.json");
         std::filesystem::remove(d + "/ui.json");
       },
       "tuning.json: cannot open file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    c.spoil(dir);
    // Drops the lines of earlier loads, so the expected line can only come from the spoilt copy.
    log.Clear();
    GameContent g = GameContent::Load(dir);
    EXPECT_TRUE(log.ContainsPart(c.line));
    EXPECT_EQ(g.levels.size(), shipped.levels.size());
    // Some cases take this table from the built-in defaults and others from the file, so the two
    // must be kept equal when either is edited.
    EXPECT_EQ(g.tuning.layers, shipped.tuning.layers) << "the built-in layer table matches the shipped one";
    EXPECT_EQ(g.ui.panels.size(), shipped.ui.panels.size()) << "every panel is built";
    EXPECT_EQ(g.ui.referenceResolution.x, shipped.ui.referenceResolution.x);
    // Only the first case compares with the built-in radius. The last case has no tuning.json and
    // still expects the shipped radius, so the built-in and shipped values must be equal too.
    EXPECT_FLOAT_EQ(g.tuning.ball.radius, std::string(c.name).starts_with("tuning field") ? builtIn.ball.radius : shipped.tuning.ball.radius);
  }
}

// The tuning table and the shipped file agree: every row names a field tuning.json authors, so a
// row whose path is misspelt cannot quietly keep its default.
TEST_F(Content, EveryTuningRowNamesAFieldOfTheShippedFile) {
  auto file = engine::ContentFile::Load(GameContent::ResolveDir("") + "/tuning.json");
  ASSERT_TRUE(file);
  for (const game::TuningField& f : game::TuningFields()) {
    engine::JsonNode n = file->root();
    std::string_view path = f.path;
    // Walks down one object for each dot and leaves the last name in path. For ball.radius_m it
    // steps into ball, cuts off five characters and then looks for radius_m there.
    for (std::size_t dot; (dot = path.find('.')) != std::string_view::npos; path.remove_prefix(dot + 1))
      n = n[path.substr(0, dot)];
    EXPECT_TRUE(n.Has(path)) << f.path;
  }
}

// A misspelt key is ignored with one line naming the file and the key's path; the field keeps
// its default and the file still loads. A "comment" key is the author's and never named.
TEST_F(Content, AMisspeltKeyIsNamedOnceAndTheFieldKeepsItsDefault) {
  const game::Tuning builtIn;
  // A null line means that nothing may be named. The radius case also changes the number to 0.5,
  // so a loader that accepted the misspelt key would show it in the radius checked below.
  struct Case {
    const char* file;
    const char *from, *to;
    const char* line;  // the whole line after the content folder
  } cases[] = {
      {"/tuning.json", "\"radius_m\": 0.22", "\"radius_mm\": 0.5", "/tuning.json: $.ball.radius_mm: unknown key, ignored"},
      {"/tuning.json", "\"ball\": {", "\"ball\": {\"comment\": \"metres\", ", nullptr},
      {"/levels.json", "\"levelZonesNumber\"", "\"levelZoneNumbers\": [1], \"levelZonesNumber\"",
       "/levels.json: $.levelZoneNumbers: unknown key, ignored"},
      {"/levels/000_first_touch.json", "\"flags\": {}", "\"flags\": {\"zoen\": true}",
       "/levels/000_first_touch.json: $.flags.zoen: unknown key, ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.to);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    testing_support::WriteFile(dir + c.file, ReplaceOnce(ReadText(dir + c.file), c.from, c.to));
    log.Clear();
    GameContent g = GameContent::Load(dir);
    std::vector<std::string> named;
    // Other lines may be logged as well, so only the unknown-key ones are kept. Comparing the
    // whole list then proves that the key was named once and no other key was.
    for (const auto& l : log.lines())
      if (l.text.find("unknown key") != std::string::npos) named.push_back(l.text);
    if (c.line)
      EXPECT_EQ(named, std::vector<std::string>{dir + c.line});
    else
      EXPECT_TRUE(named.empty()) << named.front();
    EXPECT_TRUE(g.skippedFiles.empty()) << "an unknown key skips nothing: " << g.skippedFiles.front();
    if (std::string(c.to).starts_with("\"radius_mm\"")) EXPECT_FLOAT_EQ(g.tuning.ball.radius, builtIn.ball.radius);
  }
}

// Coordinates no pitch has (1.8e19, -1e9) are named with file and path, and the level is skipped.
TEST_F(Content, ALevelPlacedOutsideTheWorldIsNamedAndSkipped) {
  // These are ordinary finite numbers that parse without trouble, so it is the range check that
  // must catch them. The cases cover x and y, and both a marker and a ground piece.
  struct Case {
    const char* from;
    const char* to;
    const char* path;
  } cases[] = {
      {"\"ball\": [0, 0.3, -20]", "\"ball\": [1.8e19, 0.3, -20]", "$.markers.ball"},
      {"\"ball\": [0, 0.3, -20]", "\"ball\": [0, -1e9, -20]", "$.markers.ball"},
      {"\"position\": [0, 0, -16.0]", "\"position\": [-3e7, 0, -16.0]", "$.ground[0].position"},
  };
  const std::string file = "/levels/001_coin_trail.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    // The text to replace must appear in the level file exactly as written in the table, spacing
    // and decimals included.
    testing_support::WriteFile(dir + file, ReplaceOnce(ReadText(dir + file), c.from, c.to));
    log.Clear();
    GameContent g = GameContent::Load(dir);
    // The expected text stops before the limit itself, so the limit can change without touching
    // this test.
    EXPECT_TRUE(log.ContainsPart("001_coin_trail.json: " + std::string(c.path) + ": expected [x, y, z] with each within"));
    EXPECT_EQ(g.skippedFiles.size(), 1u);
  }
}

// The sound list's rates and on-demand marks are checked like every other field: a bad one is
// named with its file and path.
TEST_F(Content, ASoundWithABadRateOrOnDemandMarkIsNamed) {
  // The rates are too low, too high and not a number; the last case gives the mark as a string.
  // Index 18 is the crowd clip's position in sounds.json, so inserting a clip before it shifts the
  // path in every case.
  struct Case {
    const char* with;
    const char* line;
  } cases[] = {
      {R"("rate_hz": 100, "on_demand": true)", "sounds.json: $.clips[18].rate_hz: expected"},
      {R"("rate_hz": 96000, "on_demand": true)", "sounds.json: $.clips[18].rate_hz: expected"},
      {R"("rate_hz": "fast", "on_demand": true)", "sounds.json: $.clips[18].rate_hz: expected"},
      {R"("rate_hz": 22050, "on_demand": "yes")", "sounds.json: $.clips[18].on_demand: expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    const std::string text = ReadText(dir + "/sounds.json");
    testing_support::WriteFile(dir + "/sounds.json", ReplaceOnce(text, R"("name": "crowd", "length_s": 12.0, "rate_hz": 22050, "on_demand": true)",
                                                                 std::string(R"("name": "crowd", "length_s": 12.0, )") + c.with));
    log.Clear();
    GameContent::Load(dir);
    EXPECT_TRUE(log.ContainsPart(c.line));
  }
}

// A bed made on demand is only made ahead when a level names it as its ambience; the shipped
// ones are all such beds, and every one a level names is made on demand at a rate it fits in.
TEST_F(Content, EveryOnDemandSoundIsALevelsAmbience) {
  const GameContent c = GameContent::Load(GameContent::ResolveDir(""));
  std::set<std::string> ambiences, onDemand;
  for (const auto& l : c.levels) ambiences.insert(l.ambience);
  for (const auto& [name, clip] : c.sounds.clips)
    if (clip.onDemand) onDemand.insert(name);
  // Equality works both ways: an on-demand clip that no level names fails, and so does a level
  // ambience that is not marked on demand.
  EXPECT_EQ(onDemand, ambiences);
  for (const auto& [name, clip] : c.sounds.clips) {
    // The rate limits are checked for every clip, whether or not it is made on demand.
    EXPECT_GE(clip.sampleRate, engine::kAudioMinClipRate) << name;
    EXPECT_LE(clip.sampleRate, engine::kAudioOutputRate) << name;
  }
}

// A bad stadium value is named with its file and field and never leaves the stadium unbuildable;
// the rest of the file still counts.
TEST_F(Content, ABadStadiumValueIsNamedAndTheRestOfTheStadiumCounts) {
  struct Case {
    const char* from;
    const char* to;
    const char* path;
  };
  // The faults are a count of zero, a negative count inside a named weather, a colour pair with
  // one colour, and an empty list.
  const Case cases[] = {
      {"\"tiers\": 7", "\"tiers\": 0", "$.stands.tiers: expected"},
      {"\"rainDrops\": 1400", "\"rainDrops\": -5", "$.weather.Storm.rainDrops: expected"},
      {"[\"#1846c8ff\", \"#f4f4f4ff\"]", "[\"#1846c8ff\"]", "$.boards.colors[0]: expected a pair of colours"},
      {"\"skins\": [", "\"skins\": [], \"unused\": [", "$.crowd.skins: expected at least one colour"},
  };
  const std::string file = "/stadium.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    testing_support::TempDir tmp;
    std::string dir = testing_support::CopyProjectContent(tmp);
    std::string text = ReadText(dir + file);
    // The skins case keeps the original list as an unused key, so the file stays valid JSON.
    testing_support::WriteFile(dir + file, ReplaceOnce(text, c.from, c.to));
    log.Clear();
    GameContent g = GameContent::Load(dir);
    EXPECT_TRUE(log.ContainsPart(std::string("stadium.json: ") + c.path)) << c.path;
    // The file is listed as skipped although its good values are used, so this list alone does not
    // mean that the whole file was dropped.
    EXPECT_EQ(g.skippedFiles.size(), 1u);
    // A rejected value must leave something usable: zero tiers may not come through, nor may an
    // empty list of skins.
    EXPECT_GE(g.stadium.tiers, 1);
    EXPECT_FALSE(g.stadium.skins.empty());
    EXPECT_EQ(g.stadium.Weather("Night").floodlightsOn, true);  // the file's other values still count
  }
}
