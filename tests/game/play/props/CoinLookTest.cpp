#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/MeshFilter.h"
#include "engine/core/Prefab.h"
#include "game/content/Tuning.h"
#include "game/scenes/GamePrefabs.h"
#include "tests/support/StoreFixture.h"

namespace {
class CoinLook : public testing_support::StoreFixture {};
}  // namespace

// A coin lying flat reads from the player's low camera as a yellow smear on the grass; it stands
// on its edge facing the camera, with its face sunk inside a raised rim.
TEST_F(CoinLook, ACoinStandsOnItsEdgeWithARaisedRim) {
  game::Tuning t;
  engine::GameObject* coin = engine::Instantiate(game::MakeCoinPrefab(t), engine::Vec3(0), engine::Quat(1, 0, 0, 0));
  const engine::MeshData& m = *coin->GetComponent<engine::MeshFilter>()->mesh;
  engine::Vec3 mn, mx;
  m.Bounds(mn, mx);
  const float r = t.pickups.coinRadius, edge = r * t.pickups.coinThickness / 2;
  EXPECT_NEAR(mx.x - mn.x, 2 * r, 1e-3f);
  EXPECT_NEAR(mx.y - mn.y, 2 * r, 1e-3f);  // as tall as it is wide: upright
  EXPECT_NEAR(mx.z - mn.z, 2 * edge, 1e-3f);
  float centre = 0, rim = 0;
  for (const engine::Vec3& v : m.vertices) {
    float d = std::hypot(v.x, v.y);
    if (d < 0.05f * r) centre = std::max(centre, std::fabs(v.z));
    if (d > 0.99f * r) rim = std::max(rim, std::fabs(v.z));
  }
  EXPECT_NEAR(rim, edge, 1e-4f);
  EXPECT_LT(centre, rim * 0.9f);
}
