#pragma once
// The face shown over a player's name at the end of a level: a coloured ball with eyes, a mouth
// and now and then tears or brows, drawn from the face's name in the content. The level
// controller swaps the face; the badge shows the features of whichever face is first.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "game/content/EmojiLook.h"

namespace game {

class EmojiBadge : public engine::Component {
 public:
  std::vector<EmojiMaterial> materials;  // the badge's own materials; the first is its face
  const EmojiMaterial* face() const { return materials.empty() ? nullptr : &materials.front(); }

  // One object per feature kind ("eyes:open", "mouth:frown", ...), shown when the face has it.
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> features;
  // The features of the current face on, the others off. LateUpdate keeps them in step.
  void ShowFace();
  void LateUpdate() override { ShowFace(); }

 private:
  // The face last shown; a steady frame compares against it and builds nothing.
  bool shownOnce_ = false, shownFace_ = false;
  std::string shownEyes_, shownMouth_, shownExtra_;
};

}  // namespace game
