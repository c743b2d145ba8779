#pragma once
// A background image for a group of widgets; a panel is shown when its object is active.
#include "engine/ui/Image.h"

namespace engine {

class Panel : public Image {};

}  // namespace engine
