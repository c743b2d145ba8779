/*
 * Runs one made-up level under three seeds and, a second into play, counts the armbands showing on
 * the spawned defenders, then looks at the goalkeeper apart from them.
 */
#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "game/opponents/BodyPiece.h"
#include "game/opponents/EnemyController.h"
#include "tests/flow/FlowFixture.h"

namespace flow {

namespace {
// The first armband piece found decides, by whether its renderer is enabled; a player without such
// a piece counts as not wearing one.
bool WearsArmband(engine::GameObject& player) {
  for (game::BodyPiece* p : player.GetComponentsInChildren<game::BodyPiece>(true))
    if (p->piece == game::KitPiece::armband) return p->GetComponent<engine::MeshRenderer>()->enabled();
  return false;
}
}  // namespace

// The level places a big, a special and three small defenders: only the special one wears the
// armband, and it stays on him through the level's start.
TEST_F(Flow, OnlyTheSpecialDefenderWearsTheArmband) {
  testing_support::TempDir dir;
  std::string level = R"({"levelName": "Crowd", "lighting": "Day", "ambience": "crowd",
    "flags": {"bigEnemy": true, "specialEnemy": true, "smallEnemies": true, "goalkeeper": true},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
    "goal": {"position": [0, 0, 4]},
    "markers": {"ball": [0, 0.3, -30], "enemies": [[-6,0,-20],[-3,0,-15],[0,0,-10],[3,0,-15],[6,0,-20]]}})";
  // All three level files hold the same text, so whichever of them loads gives the same crowd.
  const std::string content =
      flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing_support::HarnessOptions o;
    o.seed = seed;
    o.contentDir = content;
    Start(o);
    ASSERT_TRUE(UntilGameplay());
    StepSeconds(1.0);
    // One defender for each of the five enemy markers; the goalkeeper is not among them.
    ASSERT_EQ(GM()->_enemiesSpawn.size(), 5u);
    int marked = 0;
    for (auto& e : GM()->_enemiesSpawn) {
      auto* ec = e->GetComponent<game::EnemyController>();
      // Size is read from the child object's x scale: above 1.5 counts as big.
      bool big = ec->_enemyChildObject->transform().localScale().x > 1.5f;
      if (WearsArmband(*e)) {
        ++marked;
        EXPECT_FALSE(big);
      }
    }
    // Exactly one, so a run with no armband fails as well as one with two.
    EXPECT_EQ(marked, 1);
    ASSERT_TRUE(GM()->_gkObject);
    EXPECT_FALSE(WearsArmband(*GM()->_gkObject));
    // The fixture's h outlives the local dir, so it is dropped here, before the next Start and
    // before dir goes out of scope.
    h.reset();
  }
}

}  // namespace flow
