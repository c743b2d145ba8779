#pragma once
// Draws the mesh of its object's MeshFilter with a material. An object needs both to be drawn.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(const Material& m) : material(m) {}

  Material material;
  bool castShadows = true;  // only solid materials do: nets and see-through colours never cast
  bool receiveShadows = true;
};

}  // namespace engine
