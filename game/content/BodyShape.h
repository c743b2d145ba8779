#pragma once
// How a player is shaped and which piece of his kit each part wears, from content/bodies.json.
// Every part is a loft of elliptical rings laid along the line from one bone to another and
// measured in that line's length, so a longer limb in the skeleton makes a longer part; the ring
// sizes are metres. A part rides on the body part of its bone, so it falls with the ragdoll.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class JsonNode;
}

namespace game {

// Which colour a part takes when the player is dressed.
enum class KitPiece {
  shirt,
  shorts,
  socks,
  skin,
  forearm,  // the shirt for a long-sleeved kit, skin otherwise
  hands,    // gloves when the kit has them, skin otherwise
  hair,
  boots,
  armband,  // worn only by the special defender
};

struct BodyShape {
  struct Ring {
    float t = 0;  // along the bone line: 0 at `from`, 1 at `to`; may run past either end
    float halfWidth = 0, halfDepth = 0, forward = 0;  // metres
    friend bool operator==(const Ring&, const Ring&) = default;
  };
  struct Part {
    std::string name;
    KitPiece piece = KitPiece::skin;
    std::string bone;                // the body part it rides on
    std::string from, to;            // the bone line, both given by bone name
    std::vector<std::string> sides{""};  // appended to the three bone names: {"L", "R"} for limbs
    std::vector<Ring> rings;         // bottom (`t` smallest) to top
    friend bool operator==(const Part&, const Part&) = default;
  };
  int segments = 12;
  std::vector<engine::Color> skinTones;  // one per player by his name; none: the tuning's skin
  std::vector<engine::Color> hairColours{{0.16f, 0.11f, 0.07f, 1}};
  engine::Color boots{0.08f, 0.08f, 0.09f, 1};
  engine::Color special{1.0f, 0.78f, 0.1f, 1};  // the special defender's armband and boots
  std::vector<Part> parts;  // none: the ragdoll's capsules are drawn instead

  // A bad part is reported (file and field) and left out; a bad colour keeps its default.
  void Read(const engine::JsonNode& root);
  static const char* PieceName(KitPiece piece);
  friend bool operator==(const BodyShape&, const BodyShape&) = default;
};

}  // namespace game
