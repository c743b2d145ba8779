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
  // Readable at any distance: a line never takes more than this share of the screen's height
  // (0: no cap), and the label fades out as the camera comes within fadeFar, gone at fadeNear.
  float maxScreenHeight = 0;
  float fadeNear = 0, fadeFar = 0;
  void SetText(std::string t) { text = std::move(t); }
};

}  // namespace engine
