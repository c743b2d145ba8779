/*
 * Hands out the allowed names for each face feature as references to function-local statics, built
 * on first use and kept until the program ends.
 */
#include "game/content/EmojiLook.h"

namespace game {

const std::vector<std::string>& EmojiKinds::Eyes() {
  static const std::vector<std::string> k{"open", "closed", "wide", "shades"};
  return k;
}
const std::vector<std::string>& EmojiKinds::Mouths() {
  static const std::vector<std::string> k{"smile", "grin", "frown", "open", "flat"};
  return k;
}
const std::vector<std::string>& EmojiKinds::Extras() {
  static const std::vector<std::string> k{"none", "tears", "brows"};
  return k;
}

}  // namespace game
