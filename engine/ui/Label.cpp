/*
 * Stores the label's text; setting an equal string leaves the revision unchanged.
 */
#include "engine/ui/Label.h"

namespace engine {

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
}

}  // namespace engine
