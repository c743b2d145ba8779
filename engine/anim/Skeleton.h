#pragma once
// The bone hierarchy clips animate: bones listed parents first, each with its bind pose.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BonePose.h"
#include "engine/core/Math.h"

namespace engine {

class JsonNode;

struct Bone {
  std::string name;
  int parent = -1;  // -1: the root, placed in the object's space
  Vec3 bindPosition{0, 0, 0};
  Quat bindRotation{1, 0, 0, 0};
};

class Skeleton {
 public:
  // {"bones": [{"name", "parent", "position": [m], "rotation": [Euler degrees]}, ...]}.
  // A bad bone is reported and left out (with any children that name it); no skeleton only
  // when not one bone could be read.
  static std::optional<Skeleton> FromJson(const JsonNode& root);

  // Returns the new bone's index, or -1 for a duplicate name or a parent that is not yet a bone.
  int AddBone(std::string name, int parent, const Vec3& bindPosition, const Quat& bindRotation);

  std::size_t size() const { return bones_.size(); }
  bool empty() const { return bones_.empty(); }
  const Bone& bone(int index) const { return bones_[static_cast<std::size_t>(index)]; }
  const std::vector<Bone>& bones() const { return bones_; }
  int IndexOf(std::string_view name) const;  // -1 when absent

  BonePose BindPose(int index) const;
  void BindPoses(std::vector<BonePose>& out) const;
  // Bone-to-object matrices for a full set of local poses.
  void ObjectMatrices(const std::vector<BonePose>& poses, std::vector<Mat4>& out) const;

 private:
  std::vector<Bone> bones_;
};

}  // namespace engine
