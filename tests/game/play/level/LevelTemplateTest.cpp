/*
 * Builds levels from JSON text and checks them at each stage: the parsed template, the copy
 * spawned from its prefab, and the ground mesh. The fixture's two helpers form a chain, text to
 * template and template to the setter on the spawned object, and the tests then question the end
 * they need. Refused input goes only through the first helper, after which the shared log must
 * hold the expected error text. A last test leaves templates aside and checks the buttons put on a
 * hand-built tree of pages and levels.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/json/ContentFile.h"
#include "game/level/LevelGround.h"
#include "game/level/LevelSetter.h"
#include "game/content/LevelTemplate.h"
#include "game/level/LevelPrefab.h"
#include "tests/support/StoreFixture.h"

using game::LevelSetter;
using game::LevelTemplate;

namespace {
class Levels : public testing_support::StoreFixture {
 protected:
  // The template comes back whatever the outcome, so a test that expects a refusal ignores the
  // result and looks at the log. The same made-up file name is given to every text, which is why
  // error lines can be matched on "test.json".
  LevelTemplate Parse(const std::string& text, bool expectOk = true) {
    auto file = engine::ContentFile::FromText("test.json", text);
    EXPECT_TRUE(file.has_value());
    LevelTemplate t;
    EXPECT_EQ(LevelTemplate::Parse(*file, t), expectOk);
    return t;
  }
  // Spawning at the origin without rotation lets the tests compare marker coordinates from the
  // JSON directly with world positions.
  LevelSetter* Spawn(const LevelTemplate& t) {
    engine::GameObject* go = engine::Instantiate(game::MakeLevelPrefab(t), engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    return go->GetComponent<LevelSetter>();
  }
};

// The plane is centred on the origin and cut by a 4 by 4 opening there. The box spans z 4 to 6,
// clear of that opening, so it cannot disturb the mesh test.
const char* kFull = R"({
  "levelName": "Full", "lighting": "Day", "ambience": "crowd",
  "flags": { "goalkeeper": true, "key": true, "gift": true, "coins": true,
             "smallEnemies": true, "bigEnemy": true, "zone": true },
  "ground": [ { "shape": "plane", "position": [0, 0, 0], "size": [20, 0, 40],
                "openings": [ { "x": 0, "z": 0, "width": 4, "depth": 4 } ] },
              { "shape": "box", "position": [0, 0.5, 5], "size": [2, 1, 2] } ],
  "goal": { "position": [0, 0, 18] },
  "markers": { "ball": [0, 0.3, -12], "key": [1, 0.5, 2], "gift": [-1, 0.5, 2],
               "coins": [[0, 0.5, 1], [0, 0.5, 2]], "enemies": [[1, 0, 8], [2, 0, 9], [3, 0, 10]] }
})";
}  // namespace

TEST_F(Levels, SpawnedCopyAnswersEveryQuestionFromItsSetter) {
  // The template is a temporary that is gone after this statement, so the checks below rest on
  // what the spawned copy holds itself.
  LevelSetter* s = Spawn(Parse(kFull));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->LevelName(), "Full");
  EXPECT_EQ(s->AudioClip(), "crowd");
  EXPECT_TRUE(s->IsGKLevel() && s->IsKeyLevel() && s->IsGiftLevel() && s->IsCoinsLevel());
  EXPECT_TRUE(s->IsSmallEnemyLevel() && s->IsBigEnemyLevel() && s->IsZoneLevel());
  // Neither flag is in the JSON, and a flag left out must read as false.
  EXPECT_FALSE(s->IsSpecialEnemyLevel() || s->IsBonusLevel());
  EXPECT_NEAR(s->BallPosition()->position().z, -12, 1e-5);
  EXPECT_NEAR(s->KeyPosition()->position().x, 1, 1e-5);
  EXPECT_EQ(s->CoinsPosition()->childCount(), 2u);
  ASSERT_NE(s->EnemyPosition(), nullptr);
  EXPECT_EQ(s->EnemyPosition()->childCount(), 3u);
  // The third child has the third point's x, so the children keep the order of the JSON list.
  EXPECT_NEAR(s->EnemyPosition()->GetChild(2)->position().x, 3, 1e-5);
  ASSERT_NE(s->BackedSurface(), nullptr);
  EXPECT_NE(s->BackedSurface()->GetComponent<game::LevelGround>(), nullptr);
}

TEST_F(Levels, AbsentEnemyPointsLeaveNoEnemyParent) {
  LevelTemplate t = Parse(R"({"levelName": "Bare", "lighting": "Day", "flags": {"bigEnemy": true},
    "ground": [{"shape": "plane", "position": [0,0,0], "size": [10,0,10]}],
    "goal": {"position": [0,0,5]}, "markers": {"ball": [0,0,0]}})");
  LevelSetter* s = Spawn(t);
  // A marker left out gives a null transform, not an empty parent, so callers have to test the
  // pointer before they use it.
  EXPECT_EQ(s->EnemyPosition(), nullptr);
  EXPECT_EQ(s->KeyPosition(), nullptr);
  EXPECT_EQ(s->CoinsPosition(), nullptr);
  // The flag comes from "flags" alone: it stays true although no enemy points were given.
  EXPECT_TRUE(s->IsBigEnemyLevel());
}

TEST_F(Levels, GroundMeshLeavesTheOpeningOut) {
  LevelTemplate t = Parse(kFull);
  engine::MeshData mesh = t.GroundMesh();
  ASSERT_FALSE(mesh.empty());
  // No plane triangle has its centre inside the 4x4 opening around the origin.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // The mean of the three corners stands for the triangle. A centre strictly within 2 of the
    // origin on both x and z would lie in the opening, which is 4 wide and 4 deep.
    engine::Vec3 c = (mesh.vertices[mesh.indices[i]] + mesh.vertices[mesh.indices[i + 1]] +
                      mesh.vertices[mesh.indices[i + 2]]) / 3.0f;
    // Only triangles at ground height count; the sides and top of the box are passed over.
    if (std::abs(c.y) < 1e-4f) {
      EXPECT_FALSE(std::abs(c.x) < 2 && std::abs(c.z) < 2) << c.x << "," << c.z;
    }
  }
  engine::Vec3 mn, mx;
  mesh.Bounds(mn, mx);
  // The plane is 40 deep around z 0, so its far edge is at 20.
  EXPECT_NEAR(mx.z, 20, 1e-4);
  // The box centre is at 0.5 and its height is 1, so its top is at 0.5 + 0.5 = 1.
  EXPECT_NEAR(mx.y, 1, 1e-4);  // the box on top
}

struct BadLevel {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* json;
  // Matched as a part of the log text, so a case may give the whole message or just the path of
  // the field.
  const char* expectedInLog;
};

// The fixture is not a parameterised one itself, so the parameter interface is mixed in here to
// make GetParam available.
class BadLevels : public Levels, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(BadLevels, AreRefusedWithTheFieldNamed) {
  Parse(GetParam().json, false);
  EXPECT_TRUE(log.ContainsPart(GetParam().expectedInLog)) << log.texts().back();
}

// A zero height is refused for a box, while the "Bare" level above is accepted with a plane of
// size [10, 0, 10]. List entries are named with their index, as in coins[0] for a point of two
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Levels, BadLevels,
    ::testing::Values(
        BadLevel{"no_ground",
                 R"({"levelName":"x","lighting":"Day","flags":{},"ground":[],"goal":{"position":[0,0,0]},"markers":{"ball":[0,0,0]}})",
                 "test.json: $.ground: expected at least one ground piece"},
        BadLevel{"bad_shape",
                 R"({"levelName":"x","lighting":"Day","flags":{},"ground":[{"shape":"cone","position":[0,0,0],"size":[1,1,1]}],"goal":{"position":[0,0,0]},"markers":{"ball":[0,0,0]}})",
                 "$.ground[0].shape"},
        BadLevel{"flag_not_bool",
                 R"({"levelName":"x","lighting":"Day","flags":{"key":"yes"},"ground":[{"shape":"plane","position":[0,0,0],"size":[1,0,1]}],"goal":{"position":[0,0,0]},"markers":{"ball":[0,0,0]}})",
                 "$.flags.key: expected"},
        BadLevel{"no_ball_marker",
                 R"({"levelName":"x","lighting":"Day","flags":{},"ground":[{"shape":"plane","position":[0,0,0],"size":[1,0,1]}],"goal":{"position":[0,0,0]},"markers":{}})",
                 "$.markers.ball: expected"},
        BadLevel{"flat_box",
                 R"({"levelName":"x","lighting":"Day","flags":{},"ground":[{"shape":"box","position":[0,0,0],"size":[1,0,1]}],"goal":{"position":[0,0,0]},"markers":{"ball":[0,0,0]}})",
                 "$.ground[0].size: expected positive sizes"},
        BadLevel{"coin_not_point",
                 R"({"levelName":"x","lighting":"Day","flags":{},"ground":[{"shape":"plane","position":[0,0,0],"size":[1,0,1]}],"goal":{"position":[0,0,0]},"markers":{"ball":[0,0,0],"coins":[[1,2]]}})",
                 "$.markers.coins[0]"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Levels, LevelSelectLayoutGivesEveryGrandchildOneButton) {
  engine::GameObject* root = engine::GameObject::Create("LevelSelect");
  auto* helper = root->AddComponent<game::InspectorDetailsHandlerCustom>();
  for (int page = 0; page < 2; ++page) {
    engine::GameObject* p = engine::GameObject::Create("Page", &root->transform());
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Level", &p->transform());
  }
  helper->SetlevelSelectionButton();
  // The second call must add nothing: with three levels on each of two pages the count stays 6,
  // where a button added per call would make it 12.
  helper->SetlevelSelectionButton();
  int buttons = 0;
  for (engine::Transform* page : root->transform().children()) {
    // Pages are direct children of the root and must stay without a button; only the level below
    // them gets one.
    EXPECT_EQ(page->gameObject().GetComponent<engine::Button>(), nullptr);
    for (engine::Transform* level : page->children())
      buttons += static_cast<int>(level->gameObject().GetComponents<engine::Button>().size());
  }
  EXPECT_EQ(buttons, 6);
}
