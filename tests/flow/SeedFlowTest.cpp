/*
 * Checks that the seed alone decides the random parts of a level, and that defenders wake within
 * the delay range the level sets. The fixture writes one small content folder whose three levels
 * share the same random layout, then starts a new run on it for each seed and turns the resulting
 * placement into a text. The tests compare those texts, or press the pitch and count the awake
 * defenders. A placement has to be taken before pressing or counting, because that call is what
 * starts the run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/opponents/EnemyController.h"
#include "tests/flow/FlowFixture.h"

using flow::Flow;
using game::EnemyController;

namespace {

// A level where the big and the special defender take random marker points, the keeper's patrol
// starts at random and each defender wakes after a random delay.
const char* kRandomLevel = R"({
  "levelName": "Lottery", "lighting": "Day", "ambience": "crowd",
  "flags": { "goalkeeper": true, "bigEnemy": true, "specialEnemy": true, "smallEnemies": true },
  "ground": [ { "shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44] } ],
  "goal": { "position": [0, 0, 4] },
  "markers": { "ball": [0, 0.3, -30], "enemies": [[-4, 0, -12], [4, 0, -12], [0, 0, -6], [-3, 0, -20]] },
  "jitter": { "reactionDelay_s": [0.2, 1.5], "keeperPhase": true }
})";

class Seeds : public Flow {
 protected:
  // Where the big defender stands, the defenders' names and the keeper's spot, as one text.
  std::string PlacementOf(std::uint64_t seed) {
    // The previous run is torn down first, which lets one test call this several times with
    // different seeds.
    h.reset();
    testing_support::HarnessOptions o;
    o.seed = seed;
    // Content is written on the first call and reused afterwards, so runs within a test differ in
    // nothing but the seed.
    if (content.empty())
      content = flow::ContentWithLevels(dir, {{"000_lottery.json", kRandomLevel}, {"001_a.json", kRandomLevel},
                                              {"002_b.json", kRandomLevel}}, "[3]");
    o.contentDir = content;
    Start(o);
    EXPECT_TRUE(UntilGameplay());
    StepSeconds(0.7);
    std::string out;
    char buf[96];
    for (auto& e : GM()->_enemiesSpawn) {
      auto* ec = e->GetComponent<EnemyController>();
      engine::Vec3 p = e->transform().position();
      float scale = ec->getEnemyBody()->transform().localScale().x;
      // Positions are rounded to one decimal and the scale to a whole number, so the text changes
      // for a visible move and not for tiny float noise.
      std::snprintf(buf, sizeof buf, "%s@(%.1f,%.1f)x%.0f ", ec->name().c_str(), p.x, p.z, scale);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, "keeper %.2f", GM()->_gkObject->transform().position().x);
    return out + buf;
  }
  // Sends a Down with no Up, at mid-width and a quarter of the height, then steps once so the game
  // handles it.
  void PressThePitch() {
    engine::Vec2 home(engine::Camera::pixelWidth() * 0.5f, engine::Camera::pixelHeight() * 0.25f);
    engine::Input::Inject({0, engine::PointerAction::Down, home});
    Step();
  }
  int Awake() {
    int n = 0;
    for (auto& e : GM()->_enemiesSpawn) n += e->GetComponent<EnemyController>()->_enemyInPlayMode ? 1 : 0;
    return n;
  }
  testing_support::TempDir dir;
  std::string content;
};

}  // namespace

TEST_F(Seeds, TwoSeedsOfARandomLevelPlaceItDifferentlyAndOneSeedAlwaysTheSame) {
  std::string first = PlacementOf(1);
  EXPECT_EQ(PlacementOf(1), first);
  std::set<std::string> seen{first};
  for (std::uint64_t seed : {2, 3, 4}) seen.insert(PlacementOf(seed));
  // Four seeds must give at least three different texts, which leaves room for one chance match.
  EXPECT_GE(seen.size(), 3u) << first;
}

TEST_F(Seeds, DefendersWakeOneByOneWithinTheAuthoredDelay) {
  PlacementOf(5);
  ASSERT_EQ(GM()->_enemiesSpawn.size(), 4u);
  PressThePitch();
  EXPECT_EQ(Awake(), 0);  // nobody before the shortest delay
  // 1.6 s is just past the 1.5 s upper end of reactionDelay_s; the check above falls one step
  // after the press, well before the 0.2 s lower end.
  StepSeconds(1.6);
  EXPECT_EQ(Awake(), 4);  // everybody after the longest
}
