#pragma once
// The features an emoji face is drawn with, as meshes on the front (+z) of a ball of the given
// radius: every kind of eyes, mouth and extra that a face in the content may name.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "game/content/EmojiLook.h"

namespace game {

struct EmojiFeature {
  std::string kind;  // "eyes:open", "mouth:grin", "extra:tears", ...
  std::shared_ptr<const engine::MeshData> mesh;
  bool tear = false;  // drawn in the tear colour rather than the features' colour
};

class EmojiFaces {
 public:
  static const std::vector<std::string>& Eyes() { return EmojiKinds::Eyes(); }
  static const std::vector<std::string>& Mouths() { return EmojiKinds::Mouths(); }
  static const std::vector<std::string>& Extras() { return EmojiKinds::Extras(); }
  static std::vector<EmojiFeature> Build(float radius);
};

}  // namespace game
