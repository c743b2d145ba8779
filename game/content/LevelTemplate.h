#pragma once
// A level template as authored in content/levels/*.json; the level floor spawns it (LevelPrefab).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {
class ContentFile;
}

namespace game {

struct GroundPiece {
  enum class Shape { Plane, Box };
  Shape shape = Shape::Plane;
  engine::Vec3 position{0};
  engine::Vec3 rotation{0};  // Euler degrees
  engine::Vec3 size{1};      // plane: x width, z depth; box: full size
  std::vector<engine::MeshData::Opening> openings;  // planes only: holes in the pitch
};

// A fan beside the pitch: a trigger volume that blows the ball along its own left.
struct FanPiece {
  engine::Vec3 position{0};
  engine::Vec3 rotation{0};  // Euler degrees
  engine::Vec3 size{1};
  float force = 0;
};

struct LevelTemplate {
  std::string file;  // where it was authored, for log lines
  std::string levelName;
  std::string lighting;  // preset name
  std::string ambience;  // ambience sound name
  bool goalkeeper = false, key = false, gift = false, coins = false;
  bool smallEnemies = false, bigEnemy = false, specialEnemy = false;
  bool zone = false, bonus = false;
  std::vector<GroundPiece> ground;
  engine::Vec3 goalPosition{0};
  engine::Vec3 goalRotation{0};
  engine::Vec3 ballMarker{0};
  std::optional<engine::Vec3> keyMarker, giftMarker;
  std::optional<std::vector<engine::Vec3>> coinMarkers;   // absent: no coin marker parent
  std::optional<std::vector<engine::Vec3>> enemyMarkers;  // absent: no enemy marker parent
  float enemySpeed = 0;                // defenders' running speed here; 0: the game's own
  engine::Vec2 reactionDelay{0};       // each defender wakes this many seconds (min, max) after the touch
  bool keeperPhase = false;            // the keeper starts his patrol at a random point and side
  std::vector<FanPiece> fans;
  bool follower = false;               // a ring on the grass trails the ball

  // Reads one template; false (with every bad field logged) when the file must be skipped.
  static bool Parse(const engine::ContentFile& file, LevelTemplate& out);
  // The whole ground as one mesh in level space (planes with their openings, boxes). With a
  // thickness, every plane also gets its underside that far below, so the ground's bounds reach
  // below the surface and a ball dropping into an opening is inside them until it has fallen in.
  engine::MeshData GroundMesh(float thickness = 0.0f) const;
};

}  // namespace game
