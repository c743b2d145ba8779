#pragma once
// Keyframed bone poses over a fixed length, with a root-motion track and timed events.
//
// Rotation keys are local Euler degrees (slerped between keys); position keys (usually only the
// hips) are local metres, lerped. A bone without keys holds its bind pose. The root-motion track
// is the character's displacement in its own frame (x right, y up, z forward) measured from the
// first key, so a clip that slides 3 m forward ends at (0, 0, 3).
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/BonePose.h"
#include "engine/core/Math.h"

namespace engine {

class JsonNode;
class Skeleton;

class AnimationClip {
 public:
  struct RotationKey {
    float time;
    Quat value;
  };
  struct PositionKey {
    float time;
    Vec3 value;
  };
  struct Track {
    std::vector<RotationKey> rotation;
    std::vector<PositionKey> position;
  };

  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop);

  // {"name", "length", "loop", "bones": {bone: {"rotation": [[t, [x, y, z]], ...],
  //  "position": [...]}}, "rootMotion": [[t, [x, y, z]], ...], "object": {"position": [...],
  //  "scale": [...]}, "events": [{"time", "function", "int", "float", "string"}]}. A clip with an
  //  "object" track and no "bones" moves only the object (an interface element). Bad keys, unknown bones and events outside the clip are
  // reported and left out; bones without a track are reported once and hold the bind pose.
  // No clip when it has no name or length.
  static std::optional<AnimationClip> FromJson(const JsonNode& node, const Skeleton& skeleton);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  float length() const { return length_; }
  bool loop() const { return loop_; }

  // Building by hand; keys of one track go in time order.
  void AddRotationKey(int bone, float time, const Quat& rotation);
  void AddPositionKey(int bone, float time, const Vec3& position);
  void AddRootKey(float time, const Vec3& displacement);
  void AddEvent(AnimationEvent event);  // kept sorted by time

  bool HasTrack(int bone) const;
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Local poses at clip time t for every bone of the skeleton. Looping clips wrap t and blend
  // from the last key back to the first; others hold their first and last keys.
  void Sample(float t, bool loop, const Skeleton& skeleton, std::vector<BonePose>& out) const;
  // Root displacement from the clip's start to time t (clamped to the clip).
  Vec3 RootAt(float t) const;
  // Displacement between two unwrapped play times; a looping clip adds a whole cycle per wrap.
  Vec3 RootDelta(double from, double to, bool loop) const;
  Vec3 RootMotionTotal() const { return RootAt(length_); }
  bool HasRootMotion() const { return !root_.empty(); }

  // The object's own track: an offset from its laid-out place and a scale, at clip time t.
  void AddObjectPositionKey(float time, const Vec3& offset);
  void AddObjectScaleKey(float time, const Vec3& scale);
  bool HasObjectTrack() const { return !objectPosition_.empty() || !objectScale_.empty(); }
  ObjectPose SampleObject(float t, bool loop) const;

 private:
  Track& TrackFor(int bone);
  float Wrap(float t, bool loop) const;

  std::string name_;
  float length_ = 1.0f;
  bool loop_ = false;
  std::vector<Track> tracks_;  // by bone index; may be shorter than the skeleton
  std::vector<PositionKey> root_;
  std::vector<PositionKey> objectPosition_, objectScale_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
