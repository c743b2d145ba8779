#pragma once
// The mesh of an object, shared by whoever needs its geometry: the renderer draws it, the
// navigation build walks on it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<const MeshData> m) : mesh(std::move(m)) {}
  std::shared_ptr<const MeshData> mesh;
  bool hasGeometry() const { return mesh && !mesh->empty(); }
};

}  // namespace engine
