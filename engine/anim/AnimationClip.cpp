/*
 * Builds clips of bone, object and root-motion keys plus timed events, from JSON or key by key,
 * and samples them at a play time. FromJson creates the clip first, so that each key and event is
 * checked against its stored length, then fills the tracks. Sampling wraps or clamps the time,
 * finds the two surrounding keys and blends them through the shared SampleKeys. That search relies
 * on key times never decreasing: ReadKeys enforces this, while the Add...Key methods append as
 * called, leaving the order to the caller. Root motion is sampled apart from the poses, as
 * displacement between two play times.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/json/JsonNode.h"

namespace engine {
namespace {

// Shortest text that reads back as the same float. to_chars writes no terminator, so the string
// ends at r.ptr.
std::string Num(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Index of the key at or before t; keys are non-empty and t lies within them.
template <class Key>
std::size_t KeyBefore(const std::vector<Key>& keys, float t) {
  // Finds the first key later than t and steps back one. With keys at 0, 0.5 and 1, t = 0.5 gives
  // index 1; of several keys at one time, the last is taken.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
// Goes through BlendPose with placeholder positions, of which only the blended rotation is kept.
Quat Mix(const Quat& a, const Quat& b, float t) { return BlendPose({{}, a}, {{}, b}, t).rotation; }

// Value of a key track at t; with loop the gap after the last key blends back into the first.
template <class Key>
auto SampleKeys(const std::vector<Key>& keys, float t, bool loop, float length) -> decltype(Key::value) {
  const Key& first = keys.front();
  const Key& last = keys.back();
  if (keys.size() == 1) return first.value;
  if (t <= first.time || t >= last.time) {
    if (!loop) return t <= first.time ? first.value : last.value;
    // The gap runs from the last key over the clip's end to the first key. With length 1 and keys
    // at 0.2 and 0.8 it is 0.4: t = 0.9 is 0.1 into it (weight 0.25), t = 0.1 is 0.3 into it
    // (weight 0.75).
    float gap = first.time + length - last.time;
    // Keys at both 0 and the clip's end leave no gap, and dividing by it would fail, so the nearer
    // end key is held.
    if (gap <= 1e-6f) return t <= first.time ? first.value : last.value;
    float into = t >= last.time ? t - last.time : t + length - last.time;
    return Mix(last.value, first.value, std::clamp(into / gap, 0.0f, 1.0f));
  }
  std::size_t i = KeyBefore(keys, t);
  const Key& a = keys[i];
  const Key& b = keys[std::min(i + 1, keys.size() - 1)];
  float span = b.time - a.time;
  // Keys almost at the same time act as a step to the later value instead of dividing by a tiny
  // span.
  return span <= 1e-6f ? b.value : Mix(a.value, b.value, (t - a.time) / span);
}

// Reads [[t, [x, y, z]], ...] into keys in time order; bad items are reported and skipped.
template <class Key, class Convert>
void ReadKeys(const JsonNode& list, float length, std::vector<Key>& out, Convert convert) {
  if (!list.IsArray()) {
    list.Fail("a list of keys [time, [x, y, z]]");
    return;
  }
  for (const JsonNode& item : list.Items()) {
    if (!item.IsArray() || item.size() != 2 || !item.At(0).IsNumber()) {
      item.Fail("a key [time, [x, y, z]]");
      continue;
    }
    float t = item.At(0).AsFloat();
    if (t < 0.0f || t > length + 1e-4f) {
      item.At(0).Fail("a key time within the clip (0 to " + Num(length) + " s)");
      continue;
    }
    // Compared with the last accepted key, so a skipped one doesn't affect those after it. Equal
    // times pass, which allows a sudden jump in value.
    if (!out.empty() && t < out.back().time) {
      item.At(0).Fail("a key time not before the previous key (" + Num(out.back().time) + " s)");
      continue;
    }
    JsonNode v = item.At(1);
    if (!v.IsArray() || v.size() != 3) {
      v.Fail("array of 3 numbers");
      continue;
    }
    // A time within the rounding tolerance past the end is pulled back: 2.00005 in a 2 s clip is
    // stored as 2.
    out.push_back({std::min(t, length), convert(v.AsVec3())});
  }
}

}  // namespace

// The 1 ms minimum keeps the length above zero, since Wrap and RootDelta divide by it.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_(loop) {}

std::optional<AnimationClip> AnimationClip::FromJson(const JsonNode& node, const Skeleton& skeleton) {
  if (!node.IsObject()) {
    node.Fail("a clip object");
    return std::nullopt;
  }
  std::string name = node.String("name");
  if (name.empty()) {
    if (node["name"].IsString()) node["name"].Fail("a clip name");
    return std::nullopt;
  }
  if (!node["length"].IsNumber()) {
    node.Float("length");  // reports the missing or wrong field
    return std::nullopt;
  }
  AnimationClip clip(name, node.Float("length", 0.01f, 600.0f), node.Bool("loop", false));
  // Read back from the clip because the constructor may have raised it.
  const float length = clip.length_;

  if (node.Has("object")) {
    JsonNode object = node.Object("object");
    if (object.Has("position"))
      ReadKeys(object["position"], length, clip.objectPosition_, [](const Vec3& p) { return p; });
    if (object.Has("scale")) ReadKeys(object["scale"], length, clip.objectScale_, [](const Vec3& p) { return p; });
  }
  // An interface element's clip moves the object alone: it has no bones to report.
  const bool objectOnly = !node.Has("bones") && clip.HasObjectTrack();
  JsonNode bones = objectOnly ? JsonNode() : node.Object("bones");
  for (const std::string& boneName : bones.Keys()) {
    JsonNode track = bones[boneName];
    int bone = skeleton.IndexOf(boneName);
    if (bone < 0) {
      track.Fail("a track for a bone of the skeleton (\"" + boneName + "\" is not one)");
      continue;
    }
    if (!track.IsObject() || (!track.Has("rotation") && !track.Has("position"))) {
      track.Fail("an object with \"rotation\" or \"position\" keys");
      continue;
    }
    // The reference holds only until tracks_ grows again, so both channels are filled before the
    // next bone is looked up.
    Track& t = clip.TrackFor(bone);
    if (track.Has("rotation"))
      ReadKeys(track["rotation"], length, t.rotation, [](const Vec3& e) { return EulerQuat(e); });
    if (track.Has("position"))
      ReadKeys(track["position"], length, t.position, [](const Vec3& p) { return p; });
  }
  // Runs after every track is read, because HasTrack looks for actual keys: a bone whose keys were
  // all rejected is listed as missing too.
  if (bones.IsObject()) {
    std::string missing;
    for (std::size_t i = 0; i < skeleton.size(); ++i) {
      if (clip.HasTrack(static_cast<int>(i))) continue;
      if (!missing.empty()) missing += ", ";
      missing += skeleton.bone(static_cast<int>(i)).name;
    }
    if (!missing.empty()) bones.Fail("a track for every bone (missing " + missing + ": they hold the bind pose)");
  }

  if (node.Has("rootMotion"))
    ReadKeys(node["rootMotion"], length, clip.root_, [](const Vec3& p) { return p; });

  if (node.Has("events")) {
    JsonNode events = node.Array("events");
    for (const JsonNode& e : events.Items()) {
      if (!e.IsObject()) {
        e.Fail("an event object");
        continue;
      }
      if (!e["time"].IsNumber()) {
        e.Float("time");  // reports it
        continue;
      }
      AnimationEvent ev;
      ev.time = e.Float("time");
      ev.functionName = e.String("function");
      if (ev.functionName.empty()) continue;
      if (ev.time < 0.0f || ev.time > length + 1e-4f) {
        e["time"].Fail("an event time within the clip (0 to " + Num(length) + " s)");
        continue;
      }
      ev.time = std::min(ev.time, length);
      ev.intParameter = e.Int("int", 0);
      ev.floatParameter = e.Float("float", 0.0f);
      ev.stringParameter = e.String("string", "");
      // Events may be listed in any order, unlike keys, as AddEvent sorts them in.
      clip.AddEvent(std::move(ev));
    }
  }
  return clip;
}

// Grows the list on demand, leaving empty tracks for skipped indices. The index must not be
// negative; callers check that first.
AnimationClip::Track& AnimationClip::TrackFor(int bone) {
  if (tracks_.size() <= static_cast<std::size_t>(bone)) tracks_.resize(static_cast<std::size_t>(bone) + 1);
  return tracks_[static_cast<std::size_t>(bone)];
}

void AnimationClip::AddRotationKey(int bone, float time, const Quat& rotation) {
  if (bone < 0) return;
  // Normalized because blending expects unit quaternions.
  TrackFor(bone).rotation.push_back({std::clamp(time, 0.0f, length_), glm::normalize(rotation)});
}

void AnimationClip::AddPositionKey(int bone, float time, const Vec3& position) {
  if (bone < 0) return;
  TrackFor(bone).position.push_back({std::clamp(time, 0.0f, length_), position});
}

void AnimationClip::AddRootKey(float time, const Vec3& displacement) {
  root_.push_back({std::clamp(time, 0.0f, length_), displacement});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  event.time = std::clamp(event.time, 0.0f, length_);
  // Inserting after equal times keeps events of the same moment in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

bool AnimationClip::HasTrack(int bone) const {
  if (bone < 0 || static_cast<std::size_t>(bone) >= tracks_.size()) return false;
  const Track& t = tracks_[static_cast<std::size_t>(bone)];
  return !t.rotation.empty() || !t.position.empty();
}

float AnimationClip::Wrap(float t, bool loop) const {
  if (!loop) return std::clamp(t, 0.0f, length_);
  // fmod keeps the sign of t, so negative times are shifted up: in a 2 s clip, -0.5 becomes 1.5. A
  // looping t equal to the length becomes 0.
  float w = std::fmod(t, length_);
  return w < 0.0f ? w + length_ : w;
}

void AnimationClip::Sample(float t, bool loop, const Skeleton& skeleton, std::vector<BonePose>& out) const {
  // The bind pose goes in first and each channel with keys overwrites it, so a bone with only
  // rotation keys keeps its bind position.
  skeleton.BindPoses(out);
  float ct = Wrap(t, loop);
  // The clip may have fewer tracks than the skeleton has bones, or more.
  std::size_t n = std::min(tracks_.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Track& tr = tracks_[i];
    if (!tr.rotation.empty()) out[i].rotation = SampleKeys(tr.rotation, ct, loop, length_);
    if (!tr.position.empty()) out[i].position = SampleKeys(tr.position, ct, loop, length_);
  }
}

void AnimationClip::AddObjectPositionKey(float time, const Vec3& offset) {
  objectPosition_.push_back({std::clamp(time, 0.0f, length_), offset});
}

void AnimationClip::AddObjectScaleKey(float time, const Vec3& scale) {
  objectScale_.push_back({std::clamp(time, 0.0f, length_), scale});
}

ObjectPose AnimationClip::SampleObject(float t, bool loop) const {
  ObjectPose pose;
  float ct = Wrap(t, loop);
  if (!objectPosition_.empty()) pose.offset = SampleKeys(objectPosition_, ct, loop, length_);
  if (!objectScale_.empty()) pose.scale = SampleKeys(objectScale_, ct, loop, length_);
  return pose;
}

Vec3 AnimationClip::RootAt(float t) const {
  if (root_.empty()) return Vec3(0);
  // Sampled without looping even for looping clips; otherwise the time after the last key would
  // slide the character back to its start. Subtracting the first key makes it the origin: keys
  // from z = 1 to z = 4 end at 3.
  return SampleKeys(root_, std::clamp(t, 0.0f, length_), false, length_) - root_.front().value;
}

Vec3 AnimationClip::RootDelta(double from, double to, bool loop) const {
  if (root_.empty() || to == from) return Vec3(0);
  if (!loop) {
    // Clamping both times means that playing on past the end adds no movement.
    auto clampT = [&](double t) { return static_cast<float>(std::clamp(t, 0.0, static_cast<double>(length_))); };
    return RootAt(clampT(to)) - RootAt(clampT(from));
  }
  // Unwrapped: whole cycles before t plus the part of the current one.
  auto at = [&](double t) {
    // With a 2 s clip moving evenly 3 m forward, going from 1.5 to 2.5 gives (3 + 0.75) - 2.25 =
    // 1.5 m. floor also handles negative times: -0.5 is cycle -1 with 1.5 s left over. Working in
    // double until the remainder is taken keeps long play times precise.
    double cycles = std::floor(t / length_);
    float rest = static_cast<float>(t - cycles * length_);
    return RootMotionTotal() * static_cast<float>(cycles) + RootAt(rest);
  };
  return at(to) - at(from);
}

}  // namespace engine
