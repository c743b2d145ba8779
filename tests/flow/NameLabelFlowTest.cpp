// The players' name labels stay readable: a crowd of defenders in one spot shows only a few
// labels, the nearest first, never two over each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Label3D.h"
#include "game/opponents/EnemyController.h"
#include "game/opponents/NameLabelDeclutter.h"
#include "game/opponents/PlayerFace.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::NameLabelDeclutter;

namespace {
// Eight defenders shoulder to shoulder across the pitch in front of the ball, and two more behind.
std::string Crowded() {
  std::string enemies;
  for (int i = 0; i < 8; ++i) enemies += (i ? ", " : "") + std::string("[") + std::to_string(-3.5 + i) + ", 0, -14]";
  enemies += ", [-1, 0, -6], [1, 0, -2]";
  return R"({"levelName": "Crowded", "lighting": "Day", "flags": {"smallEnemies": true},
             "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
             "goal": {"position": [0, 0, 4]}, "markers": {"ball": [0, 0.3, -30], "enemies": [)" + enemies + "]}}";
}
}  // namespace

TEST_F(Flow, CrowdedPlayersShowAFewNameLabelsNearestFirstNeverOverlapping) {
  testing_support::TempDir dir;
  testing_support::HarnessOptions o;
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", Crowded()}, {"001.json", Crowded()}}, "[2]");
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(1.0);
  auto all = engine::FindObjectsOfType<NameLabelDeclutter>();
  ASSERT_EQ(all.size(), 1u);
  const NameLabelDeclutter& d = *all.front();
  std::vector<engine::Label3D*> labels;
  for (game::EnemyController* e : engine::FindObjectsOfType<game::EnemyController>())
    if (e->_enemyTextName && !e->_enemyTextName->text.empty()) labels.push_back(e->_enemyTextName.get());
  ASSERT_GE(labels.size(), 10u);
  const auto& shown = d.shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_LE(static_cast<int>(shown.size()), d.maxShown);
  EXPECT_LT(shown.size(), labels.size());
  // Every label is drawn exactly when it is in the shown list.
  for (engine::Label3D* l : labels)
    EXPECT_EQ(l->enabled(), std::find(shown.begin(), shown.end(), l) != shown.end()) << l->text;
  // No two shown labels overlap on screen.
  std::vector<engine::Vec4> rects;
  for (engine::Label3D* l : shown) {
    engine::Vec4 r;
    ASSERT_TRUE(NameLabelDeclutter::ScreenRect(*l, r, d.charWidth));
    for (const engine::Vec4& t : rects) EXPECT_FALSE(r.x < t.z && t.x < r.z && r.y < t.w && t.y < r.w) << l->text;
    rects.push_back(r);
  }
  // The nearest label in view is among those shown.
  const engine::Vec3 cam = engine::Camera::main()->transform().position();
  engine::Label3D* nearest = nullptr;
  for (engine::Label3D* l : labels) {
    engine::Vec4 r;
    if (!NameLabelDeclutter::ScreenRect(*l, r, d.charWidth)) continue;
    if (!nearest || glm::length(l->transform().position() - cam) < glm::length(nearest->transform().position() - cam)) nearest = l;
  }
  ASSERT_TRUE(nearest);
  EXPECT_TRUE(nearest->enabled());
}

// Every player wears a number front and back and shows the level's outcome on his face: the win
// face when the level fails, the loss face after a goal.
TEST_F(Flow, PlayersWearNumbersAndTheirFacesShowTheOutcome) {
  for (bool goal : {false, true}) {
    SCOPED_TRACE(goal ? "goal" : "failed");
    h.reset();
    testing_support::TempDir dir;
    testing_support::HarnessOptions o;
    o.contentDir = flow::ContentWithLevels(dir, {{"000.json", Crowded()}, {"001.json", Crowded()}}, "[2]");
    Start(o);
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(1.0);
    auto faces = engine::FindObjectsOfType<game::PlayerFace>();
    ASSERT_GE(faces.size(), 10u);
    for (game::PlayerFace* f : faces) EXPECT_EQ(f->mood(), game::PlayerFace::Mood::Plain);
    int numbers = 0;
    for (engine::Label3D* l : engine::FindObjectsOfType<engine::Label3D>())
      if (l->gameObject().name() == "ShirtNumber") {
        ++numbers;
        ASSERT_FALSE(l->text.empty()) << l->transform().parent()->parent()->parent()->gameObject().name();
        const int n = std::stoi(l->text);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 23);
      }
    EXPECT_EQ(numbers, 2 * static_cast<int>(faces.size()));
    if (goal)
      GM()->StartCoroutine(GM()->delayLevelPassedEnable());
    else
      GM()->LevelFailed();
    StepSeconds(0.2);
    const auto want = goal ? game::PlayerFace::Mood::Loss : game::PlayerFace::Mood::Win;
    for (game::PlayerFace* f : engine::FindObjectsOfType<game::PlayerFace>()) EXPECT_EQ(f->mood(), want);
  }
}
