#pragma once
// Marks a drawn-only part of the scene (the stadium): the navigation bake leaves out everything
// below it, so the defenders' mesh is the pitch's alone however large the stands are.
#include "engine/core/Component.h"

namespace game {

class Scenery : public engine::Component {};

}  // namespace game
