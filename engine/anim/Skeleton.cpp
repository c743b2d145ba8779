/*
 * Reads a bone hierarchy from JSON and turns local poses into object-space matrices. AddBone
 * accepts a parent only if it already has an index, so parents come before their children and
 * ObjectMatrices needs just one forward pass. FromJson tests names and parents itself first, in
 * order to report what is wrong.
 */
#include "engine/anim/Skeleton.h"

#include "engine/json/JsonNode.h"

namespace engine {

std::optional<Skeleton> Skeleton::FromJson(const JsonNode& root) {
  Skeleton s;
  JsonNode list = root.Array("bones");
  for (const JsonNode& b : list.Items()) {
    if (!b.IsObject()) {
      b.Fail("a bone object");
      continue;
    }
    std::string name = b.String("name");
    if (name.empty()) {
      if (b["name"].IsString()) b["name"].Fail("a bone name");
      continue;
    }
    std::string parentName = b.String("parent", "");
    int parent = -1;
    if (!parentName.empty()) {
      parent = s.IndexOf(parentName);
      // Order in the file matters: a hand listed before the arm it names as parent is dropped,
      // even if the arm follows.
      if (parent < 0) {
        b["parent"].Fail("a bone listed earlier");
        continue;
      }
    } else if (!s.empty()) {
      // The root is the first bone accepted, so if entry one is rejected, entry two may still have
      // no parent.
      b["parent"].Fail("a parent bone (only the first bone is the root)");
      continue;
    }
    if (s.IndexOf(name) >= 0) {
      b["name"].Fail("a bone name not used before");
      continue;
    }
    s.AddBone(name, parent, b.Vec3At("position"), EulerQuat(b.Vec3At("rotation", Vec3(0))));
  }
  if (s.empty()) {
    list.Fail("at least one bone");
    return std::nullopt;
  }
  return s;
}

int Skeleton::AddBone(std::string name, int parent, const Vec3& bindPosition, const Quat& bindRotation) {
  // With three bones the new index is 3, so parent 2 passes and parent 3, the bone itself, is
  // refused.
  if (IndexOf(name) >= 0 || parent >= static_cast<int>(bones_.size()) || parent < -1) return -1;
  bones_.push_back({std::move(name), parent, bindPosition, glm::normalize(bindRotation)});
  return static_cast<int>(bones_.size()) - 1;
}

int Skeleton::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

BonePose Skeleton::BindPose(int index) const {
  const Bone& b = bone(index);
  return {b.bindPosition, b.bindRotation};
}

void Skeleton::BindPoses(std::vector<BonePose>& out) const {
  out.resize(bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) out[i] = {bones_[i].bindPosition, bones_[i].bindRotation};
}

void Skeleton::ObjectMatrices(const std::vector<BonePose>& poses, std::vector<Mat4>& out) const {
  out.resize(bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    // Bones beyond a short pose list take their bind pose; surplus poses are ignored.
    const BonePose& p = i < poses.size() ? poses[i] : BonePose{bones_[i].bindPosition, bones_[i].bindRotation};
    Mat4 local = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
    int parent = bones_[i].parent;
    out[i] = parent >= 0 ? out[static_cast<std::size_t>(parent)] * local : local;
  }
}

}  // namespace engine
