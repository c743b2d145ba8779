#include "engine/nav/NavMesh.h"
#include "tests/flow/FlowFixture.h"

namespace flow {

// The ball's follower moves with the ball: like the ball and the players it must leave no hole
// in the navigation mesh where it happened to be when the level was baked.
TEST_F(Flow, TheBallFollowerLeavesNoHoleInTheNavigationMesh) {
  testing_support::TempDir dir;
  std::string level = R"({"levelName": "Trail", "lighting": "Day", "ambience": "park",
    "flags": {"smallEnemies": true},
    "ground": [{"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44]}],
    "goal": {"position": [0, 0, 4]}, "props": {"follower": true},
    "markers": {"ball": [0, 0.3, -20], "enemies": [[-6, 0, -10]]}})";
  testing_support::HarnessOptions o;
  o.contentDir = flow::ContentWithLevels(dir, {{"000.json", level}, {"001.json", level}, {"002.json", level}}, "[3]");
  Start(o);
  ASSERT_TRUE(UntilGameplay());
  StepSeconds(0.5);
  ASSERT_TRUE(engine::NavMesh::Active());
  // Straight across the ball's marker, the path needs no corner.
  std::vector<engine::Vec3> corners;
  ASSERT_TRUE(engine::NavMesh::CalculatePath({-3, 0, -20}, {3, 0, -20}, corners));
  EXPECT_EQ(corners.size(), 2u);
  engine::Vec3 on;
  ASSERT_TRUE(engine::NavMesh::SamplePosition({0, 0, -20}, 0.1f, on));
}

}  // namespace flow
