/*
 * Switches the badge's feature objects to match the first material's face, comparing with the last
 * face shown so that an unchanged face costs no work.
 */
#include "game/opponents/EmojiBadge.h"

#include <string_view>

namespace game {

namespace {
// kind == prefix + value, without making the joined string.
bool IsKind(const std::string& kind, std::string_view prefix, const std::string& value) {
  // The sizes must match first, so "eyes:open" (5 + 4 characters) can't match a longer kind that
  // merely begins with it.
  return kind.size() == prefix.size() + value.size() && kind.compare(0, prefix.size(), prefix) == 0 &&
         kind.compare(prefix.size(), value.size(), value) == 0;
}
}  // namespace

void EmojiBadge::ShowFace() {
  const EmojiMaterial* f = face();
  // The first call always passes, even with no face, so features start hidden. Objects added to
  // the list later wait for the next face change.
  if (shownOnce_ && shownFace_ == (f != nullptr) &&
      (!f || (f->eyes == shownEyes_ && f->mouth == shownMouth_ && f->extra == shownExtra_)))
    return;
  shownOnce_ = true;
  shownFace_ = f != nullptr;
  if (f) {
    shownEyes_ = f->eyes;
    shownMouth_ = f->mouth;
    shownExtra_ = f->extra;
  }
  for (auto& [kind, object] : features) {
    if (!object) continue;
    bool on = f && (IsKind(kind, "eyes:", f->eyes) || IsKind(kind, "mouth:", f->mouth) || IsKind(kind, "extra:", f->extra));
    object->SetActive(on);
  }
}

}  // namespace game
