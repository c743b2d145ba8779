#pragma once
// Text placed in the world (names over players, floating scores); the renderer turns it to face
// the camera.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Label3D : public Component {
 public:
  std::string text;
  float fontSize = 1.0f;  // world units of one line
  Color color{1, 1, 1, 1};
  bool faceCamera = true;
  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace engine
