/*
 * Switches feature objects on or off to match the current face, doing the work only when its eyes,
 * mouth or extra change.
 */
#include "game/opponents/EmojiBadge.h"

namespace game {

void EmojiBadge::ShowFace() {
  const EmojiMaterial* f = face();
  std::string want = f ? f->eyes + "|" + f->mouth + "|" + f->extra : "";
  if (want == shown_) return;
  shown_ = want;
  for (auto& [kind, object] : features) {
    if (!object) continue;
    bool on = f && (kind == "eyes:" + f->eyes || kind == "mouth:" + f->mouth || kind == "extra:" + f->extra);
    object->SetActive(on);
  }
}

}  // namespace game
