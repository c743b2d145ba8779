/*
 * Gives a Tuning its values in two steps: the constructor writes the defaults from a table of
 * rows, and Read lays an authored JSON tree over what the object then holds. Each row joins a
 * dotted path to two closures, one that sets the default and one that reads the file, and both
 * reach the same member. Parts that are not single values, such as the ragdoll, the layers, the
 * particles and the emoji faces, have readers of their own, which Read runs after the rows.
 * ReadNames works apart from this and fills the two name lists.
 */
#include "game/content/Tuning.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/json/JsonNode.h"
#include "game/content/EmojiLook.h"

using engine::Vec3;

namespace game {

using engine::JsonNode;

namespace {
// Overlays one effect's settings: a field left out keeps the value already in s, and an absent
// node leaves s untouched, its stop action included.
void ReadParticle(const JsonNode& n, engine::ParticleSystem::Settings& s) {
  if (!n.Exists()) return;
  s.duration = n.Float("duration", 0.01f, 60.0f, s.duration);
  s.looping = n.Bool("looping", s.looping);
  s.burstCount = n.Int("burstCount", 0, 10000, s.burstCount);
  s.rateOverTime = n.Float("rateOverTime", 0.0f, 10000.0f, s.rateOverTime);
  s.startLifetime = n.Float("startLifetime", 0.01f, 60.0f, s.startLifetime);
  s.startSpeed = n.Float("startSpeed", 0.0f, 100.0f, s.startSpeed);
  s.startSize = n.Float("startSize", 0.0f, 10.0f, s.startSize);
  s.startColor = n.ColorAt("startColor", s.startColor);
  s.endColor = n.ColorAt("endColor", s.endColor);
  s.gravityModifier = n.Float("gravityModifier", -10.0f, 10.0f, s.gravityModifier);
  s.coneAngle = n.Float("coneAngle", 0.0f, 180.0f, s.coneAngle);
  // Not authored: each effect that is present gets Destroy. Tuning::Read then sets the magnet and
  // fireball effects back to None, so that assignment has to stay after their ReadParticle calls.
  s.stopAction = engine::ParticleStopAction::Destroy;
}
// Builds a new list of faces in file order. The name and colour are read without a fallback, while
// the eyes, mouth and extra may be left out and keep what EmojiMaterial starts with.
std::vector<EmojiMaterial> ReadFaces(const JsonNode& list) {
  std::vector<EmojiMaterial> out;
  // Picks one feature by name from the kinds the game knows. An absent key gives the fallback
  // silently; an unknown name gives it too, but reports the choices, so kinds "a" and "b" read as
  // "one of a, b".
  auto kind = [](const JsonNode& f, const char* key, const std::vector<std::string>& kinds, const std::string& fallback) {
    if (!f.Has(key)) return fallback;
    std::string k = f.String(key, fallback);
    if (std::find(kinds.begin(), kinds.end(), k) != kinds.end()) return k;
    std::string all;
    for (const std::string& n : kinds) all += (all.empty() ? "" : ", ") + n;
    f[key].Fail("one of " + all);
    return fallback;
  };
  for (const JsonNode& f : list.Items()) {
    EmojiMaterial m{f.String("name"), f.ColorAt("color")};
    m.eyes = kind(f, "eyes", EmojiKinds::Eyes(), m.eyes);
    m.mouth = kind(f, "mouth", EmojiKinds::Mouths(), m.mouth);
    m.extra = kind(f, "extra", EmojiKinds::Extras(), m.extra);
    out.push_back(std::move(m));
  }
  return out;
}
}  // namespace

// The authored table replaces the built-in one; a layer the game needs that it leaves out keeps
// its built-in number (when free) and is reported.
void Tuning::ReadLayers(const JsonNode& table) {
  // Anything but an object leaves the present layers as they are.
  if (!table.IsObject()) return;
  std::map<int, std::string> read;
  for (const std::string& key : table.Keys()) {
    int index = -1;
    // from_chars stops at the first character that is no digit, so comparing end with the key's
    // end is what rejects "12a". "x" fails through ec, and "7" and "32" fail the range. A rejected
    // key is reported and skipped, and the other keys still count.
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec != std::errc() || end != key.data() + key.size() || index < 8 || index > 31) {
      table[key].Fail("a user layer number from 8 to 31 as the key");
      continue;
    }
    std::string name = table.String(key, "");
    // An empty name is not entered, so its number stays free for a built-in layer in the next
    // loop.
    if (!name.empty()) read[index] = name;
  }
  // Here layers still holds the old table, which serves as the list of names the game needs. Names
  // are matched whatever their number, so the file may move a layer from 8 to 12 without a report.
  for (const auto& layer : layers) {
    const int index = layer.first;
    const std::string& name = layer.second;
    bool named = std::any_of(read.begin(), read.end(), [&](const auto& e) { return e.second == name; });
    if (named) continue;
    table.Fail("a layer named \"" + name + "\"");
    // An authored name keeps its number. If a missing built-in layer sat at 9 and the file gives 9
    // to another name, the built-in one is left out of the table after its report.
    if (!read.count(index)) read[index] = name;
  }
  layers = std::move(read);
}

// ---- the plain fields of tuning.json: name, default and range, each once -----------------------

namespace {
using Strings = std::vector<std::string>;

// The object that holds a dotted path's last key: "emoji.look.radius_m" -> r["emoji"]["look"].
JsonNode Parent(const JsonNode& root, std::string_view path, std::string_view& key) {
  // Each pass steps into the part before the first dot and cuts it off, leaving the last part as
  // the key. A path without a dot, such as "groundThickness_m", gives the root itself and the
  // whole path. The key is a view into the path's characters, so it is valid only as long as they
  // are.
  JsonNode n = root;
  for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
    n = n[path.substr(0, dot)];
    path.remove_prefix(dot + 1);
  }
  key = path;
  return n;
}

template <class T>
T ReadField(const JsonNode& n, std::string_view key, const T& current, const T* lo, const T* hi) {
  // The member's type picks the JSON reader at compile time. A float dereferences both bounds, so
  // a float row must give a lower and an upper one; the other types in this template ignore them.
  if constexpr (std::is_same_v<T, float>) {
    return n.Float(key, *lo, *hi, current);
  } else if constexpr (std::is_same_v<T, bool>) {
    return n.Bool(key, current);
  } else if constexpr (std::is_same_v<T, engine::Color>) {
    return n.ColorAt(key, current);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return n.Vec3At(key, current);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return n.String(key, current);
  } else {
    // Stops the build for a member type with no reader here. Supporting a new type takes a branch
    // above or a specialization like the one for int.
    static_assert(std::is_same_v<T, Strings>);
    return n.StringList(key, current);
  }
}
// Whole numbers have their own version, which also dereferences both bounds, so an int row needs
// its range as well.
template <>
int ReadField<int>(const JsonNode& n, std::string_view key, const int& current, const int* lo, const int* hi) {
  return n.Int(key, *lo, *hi, current);
}

// A row: the field's path in the file, how to reach it in Tuning, its default and, for a number,
// its inclusive range (a number outside it is reported and clamped).
template <class T, class At>
TuningField Row(const char* path, At at, T fallback, std::type_identity_t<std::optional<T>> lo = {},
                std::type_identity_t<std::optional<T>> hi = {}) {
  // T is deduced from the default alone, as type_identity_t keeps the bounds out of deduction. A
  // default of 1 for a float member would make T int and stop the build here; it has to be written
  // 1.0f.
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(at(std::declval<Tuning&>()))>, T>,
                "the default's type is the field's type");
  TuningField f;
  f.path = path;
  // The closures hold copies of the accessor, the default and the bounds, so a row can outlive
  // this call. The path is kept as a bare pointer and must live as long as the row, which a string
  // literal does.
  f.setDefault = [at, fallback](Tuning& t) { at(t) = fallback; };
  f.read = [path, at, lo, hi](Tuning& t, const JsonNode& root) {
    std::string_view key;
    JsonNode parent = Parent(root, path, key);
    // The member's present value is the fallback, so a field absent from the file keeps what the
    // constructor or an earlier Read put there. The bounds' addresses point into this closure's
    // own copies and are used only during the call.
    at(t) = ReadField<T>(parent, key, at(t), lo ? &*lo : nullptr, hi ? &*hi : nullptr);
  };
  return f;
}
}  // namespace

// The parentheses round t.member matter: with decltype(auto) they make the lambda return a
// reference, so assigning through it changes the Tuning. Without them it would return a copy. The
// variadic part takes the default and range together, which also lets a default such as Vec3{0.0f,
// 2.0f, 0.0f} through, since the preprocessor splits it at its commas.
#define KA_FIELD(path, member, ...) Row(path, [](Tuning& t) -> decltype(auto) { return (t.member); }, __VA_ARGS__)

// The table is built on the first call and shared after that, so Tuning objects can be constructed
// at any time. A new plain field needs its member and one row here, which gives it both its
// default and its reader. The numbers carry a default, a lowest and a highest value, in that
// order; colours, vectors, switches, texts and lists carry only a default. The path is the name in
// the file and may differ from the member: "navigation.cellSize_m" fills nav.cellSize.
const std::vector<TuningField>& TuningFields() {
  static const std::vector<TuningField> fields = {
      // ball
      KA_FIELD("ball.radius_m", ball.radius, 0.22f, 0.05f, 2.0f),
      KA_FIELD("ball.mass_kg", ball.mass, 0.43f, 0.01f, 100.0f),
      KA_FIELD("ball.drag", ball.drag, 0.1f, 0.0f, 10.0f),
      KA_FIELD("ball.angularDrag", ball.angularDrag, 0.3f, 0.0f, 10.0f),
      KA_FIELD("ball.bounciness", ball.bounciness, 0.5f, 0.0f, 1.0f),
      KA_FIELD("ball.friction", ball.friction, 0.6f, 0.0f, 2.0f),
      KA_FIELD("ball.color", ball.color, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}),
      KA_FIELD("ball.scenePosition_m", ball.scenePosition, Vec3{0.0f, 0.3f, -30.0f}),
      // ballControl
      KA_FIELD("ballControl.maxShootForce_mps", ballControl.maxShootForce, 22.0f, 0.0f, 100.0f),
      KA_FIELD("ballControl.maxSwipeForce_mps", ballControl.maxSwipeForce, 16.0f, 0.0f, 100.0f),
      KA_FIELD("ballControl.maxSwipeYVelocity_mps", ballControl.maxSwipeYVelocity, 9.0f, 0.0f, 100.0f),
      KA_FIELD("ballControl.dragSpeed_mps", ballControl.dragSpeed, 6.0f, 0.0f, 50.0f),
      KA_FIELD("ballControl.groundCheckDistance_m", ballControl.groundCheckDistance, 0.35f, 0.01f, 5.0f),
      KA_FIELD("ballControl.requiredSwipeDistance_px", ballControl.requiredSwipeDistance, 60.0f, 0.0f, 5000.0f),
      KA_FIELD("ballControl.maxSwipeTime_s", ballControl.maxSwipeTime, 0.25f, 0.01f, 5.0f),
      KA_FIELD("ballControl.inAirBendForce", ballControl.inAirBendForce, 2.5f, 0.0f, 100.0f),
      KA_FIELD("ballControl.keyKickMinSpeed_px_s", ballControl.keyKickMinSpeed, 800.0f, 0.0f, 100000.0f),
      KA_FIELD("ballControl.keyKickMaxSpeed_px_s", ballControl.keyKickMaxSpeed, 3200.0f, 0.0f, 100000.0f),
      KA_FIELD("ballControl.keyKickFullCharge_s", ballControl.keyKickFullCharge, 0.6f, 0.01f, 10.0f),
      KA_FIELD("ballControl.repulsePower", ballControl.repulsePower, 5.0f, 0.0f, 100.0f),
      KA_FIELD("ballControl.repulseHeight", ballControl.repulseHeight, 2.5f, 0.0f, 100.0f),
      KA_FIELD("ballControl.touchLayers", ballControl.touchLayers, Strings{"TouchArea"}),
      KA_FIELD("ballControl.groundLayers", ballControl.groundLayers, Strings{"Ground"}),
      // joystick
      KA_FIELD("joystick.radius", joystick.radius, 120.0f, 1.0f, 2000.0f),
      KA_FIELD("joystick.deadZone", joystick.deadZone, 0.1f, 0.0f, 0.99f),
      KA_FIELD("joystick.snapX", joystick.snapX, false),
      KA_FIELD("joystick.snapY", joystick.snapY, false),
      // camera
      KA_FIELD("camera.horizontalFov_deg", camera.horizontalFov, 60.0f, 10.0f, 170.0f),
      KA_FIELD("camera.maxVerticalFov_deg", camera.maxVerticalFov, 60.0f, 10.0f, 170.0f),
      KA_FIELD("camera.distance_m", camera.distance, 6.0f, 0.5f, 100.0f),
      KA_FIELD("camera.height_m", camera.height, 2.6f, 0.0f, 100.0f),
      // goalMouth
      KA_FIELD("goalMouth.sightRange_m", goalMouth.sightRange, 8.0f, 0.0f, 100.0f),
      KA_FIELD("goalMouth.offset_m", goalMouth.offset, Vec3{0.0f, 0.0f, -0.5f}),
      // enemy
      KA_FIELD("enemy.speed_mps", enemy.speed, 3.5f, 0.0f, 50.0f),
      KA_FIELD("enemy.acceleration_mps2", enemy.acceleration, 8.0f, 0.1f, 200.0f),
      KA_FIELD("enemy.radius_m", enemy.radius, 0.35f, 0.05f, 3.0f),
      KA_FIELD("enemy.height_m", enemy.height, 1.8f, 0.2f, 5.0f),
      KA_FIELD("enemy.labelHeight_m", enemy.labelHeight, 2.2f, 0.0f, 10.0f),
      KA_FIELD("enemy.skinColor", enemy.skinColor, engine::Color{0.87f, 0.68f, 0.52f, 1.0f}),
      KA_FIELD("enemy.labelSize_m", enemy.labelSize, 1.0f, 0.05f, 5.0f),
      KA_FIELD("enemy.labelMaxScreenHeight", enemy.labelMaxScreenHeight, 0.05f, 0.0f, 1.0f),
      KA_FIELD("enemy.labelFadeNear_m", enemy.labelFadeNear, 2.5f, 0.0f, 100.0f),
      KA_FIELD("enemy.labelFadeFar_m", enemy.labelFadeFar, 6.0f, 0.0f, 100.0f),
      KA_FIELD("enemy.labelsShown", enemy.labelsShown, 5, 0, 100),
      KA_FIELD("enemy.numberSize_m", enemy.numberSize, 0.2f, 0.0f, 2.0f),
      KA_FIELD("enemy.numberHeight_m", enemy.numberHeight, 0.12f, -2.0f, 2.0f),
      KA_FIELD("enemy.numberDepth_m", enemy.numberDepth, 0.2f, 0.0f, 2.0f),
      KA_FIELD("enemy.browColor", enemy.browColor, engine::Color{0.12f, 0.08f, 0.05f, 1.0f}),
      KA_FIELD("enemy.lipColor", enemy.lipColor, engine::Color{0.45f, 0.15f, 0.13f, 1.0f}),
      KA_FIELD("enemy.bodyColor", enemy.bodyColor, engine::Color{0.8f, 0.15f, 0.15f, 1.0f}),
      KA_FIELD("enemy.goalkeeperColor", enemy.goalkeeperColor, engine::Color{0.95f, 0.8f, 0.1f, 1.0f}),
      KA_FIELD("enemy.goalkeeperOffset_m", enemy.goalkeeperOffset, Vec3{0.0f, 0.0f, -1.2f}),
      KA_FIELD("enemy.sightRange_m", enemy.sightRange, 9.0f, 0.0f, 100.0f),
      KA_FIELD("enemy.attackRange_m", enemy.attackRange, 2.2f, 0.0f, 100.0f),
      KA_FIELD("enemy.totalLives", enemy.totalLives, 2.0f, 0.0f, 100.0f),
      KA_FIELD("enemy.gkSideSpeed_mps", enemy.gkSideSpeed, 1.5f, 0.0f, 50.0f),
      KA_FIELD("enemy.gkDiveSpeed_mps", enemy.gkDiveSpeed, 6.0f, 0.0f, 100.0f),
      KA_FIELD("enemy.gkPatrolHalfWidth_m", enemy.gkPatrolHalfWidth, 2.0f, 0.0f, 20.0f),
      KA_FIELD("enemy.explosionForce", enemy.explosionForce, 600.0f, 0.0f, 100000.0f),
      KA_FIELD("enemy.explosionRadius_m", enemy.explosionRadius, 3.0f, 0.0f, 100.0f),
      KA_FIELD("enemy.danceClips", enemy.danceClips, Strings{"Dance", "Dance2"}),
      // pickups
      KA_FIELD("pickups.coinRadius_m", pickups.coinRadius, 0.45f, 0.05f, 5.0f),
      KA_FIELD("pickups.coinThickness", pickups.coinThickness, 0.25f, 0.02f, 2.0f),
      KA_FIELD("pickups.coinFaceDepth", pickups.coinFaceDepth, 0.5f, 0.0f, 1.0f),
      KA_FIELD("pickups.coinRimInner", pickups.coinRimInner, 0.78f, 0.1f, 1.0f),
      KA_FIELD("pickups.coinShine", pickups.coinShine, 0.7f, 0.0f, 1.0f),
      KA_FIELD("pickups.magnetSightRange_m", pickups.magnetSightRange, 6.0f, 0.0f, 100.0f),
      KA_FIELD("pickups.magnetSpeed_mps", pickups.magnetSpeed, 12.0f, 0.0f, 100.0f),
      KA_FIELD("pickups.keySize_m", pickups.keySize, Vec3{0.6f, 0.6f, 0.6f}),
      KA_FIELD("pickups.giftSize_m", pickups.giftSize, Vec3{0.8f, 0.8f, 0.8f}),
      // goal
      KA_FIELD("goal.width_m", goal.width, 6.0f, 1.0f, 20.0f),
      KA_FIELD("goal.height_m", goal.height, 2.4f, 0.5f, 10.0f),
      KA_FIELD("goal.depth_m", goal.depth, 2.0f, 0.2f, 10.0f),
      KA_FIELD("goal.postRadius_m", goal.postRadius, 0.1f, 0.01f, 1.0f),
      // the top level
      KA_FIELD("holeTriggerDepth_m", holeTriggerDepth, 1.0f, 0.1f, 20.0f),
      KA_FIELD("groundThickness_m", groundThickness, 0.5f, 0.01f, 10.0f),
      // navigation
      KA_FIELD("navigation.cellSize_m", nav.cellSize, 0.2f, 0.05f, 2.0f),
      KA_FIELD("navigation.cellHeight_m", nav.cellHeight, 0.1f, 0.02f, 2.0f),
      KA_FIELD("navigation.agentRadius_m", nav.agentRadius, 0.5f, 0.05f, 3.0f),
      KA_FIELD("navigation.agentHeight_m", nav.agentHeight, 2.0f, 0.2f, 5.0f),
      KA_FIELD("navigation.agentMaxClimb_m", nav.agentMaxClimb, 0.4f, 0.0f, 5.0f),
      KA_FIELD("navigation.agentMaxSlope_deg", nav.agentMaxSlope, 45.0f, 0.0f, 89.0f),
      // looks
      KA_FIELD("looks.grass", looks.grass, engine::Color{0.24f, 0.6f, 0.24f, 1.0f}),
      KA_FIELD("looks.grassStripe", looks.grassStripe, engine::Color{0.2f, 0.52f, 0.2f, 1.0f}),
      KA_FIELD("looks.lines", looks.lines, engine::Color{0.95f, 0.95f, 0.95f, 1.0f}),
      KA_FIELD("looks.wall", looks.wall, engine::Color{0.55f, 0.55f, 0.6f, 1.0f}),
      KA_FIELD("looks.goal", looks.goal, engine::Color{0.96f, 0.96f, 0.96f, 1.0f}),
      KA_FIELD("looks.net", looks.net, engine::Color{1.0f, 1.0f, 1.0f, 0.8f}),
      KA_FIELD("looks.ball", looks.ball, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}),
      KA_FIELD("looks.ballPatches", looks.ballPatches, engine::Color{0.08f, 0.08f, 0.08f, 1.0f}),
      KA_FIELD("looks.coin", looks.coin, engine::Color{1.0f, 0.8f, 0.1f, 1.0f}),
      KA_FIELD("looks.key", looks.key, engine::Color{0.95f, 0.75f, 0.2f, 1.0f}),
      KA_FIELD("looks.gift", looks.gift, engine::Color{0.85f, 0.2f, 0.2f, 1.0f}),
      KA_FIELD("looks.giftRibbon", looks.giftRibbon, engine::Color{1.0f, 0.85f, 0.3f, 1.0f}),
      KA_FIELD("looks.billboard", looks.billboard, engine::Color{0.1f, 0.3f, 0.8f, 1.0f}),
      KA_FIELD("looks.billboardStripe", looks.billboardStripe, engine::Color{0.95f, 0.95f, 0.95f, 1.0f}),
      KA_FIELD("looks.pitchStripes", looks.pitchStripes, 10, 1, 64),
      KA_FIELD("looks.fan", looks.fan, engine::Color{0.7f, 0.9f, 1.0f, 0.3f}),
      KA_FIELD("looks.follower", looks.follower, engine::Color{1.0f, 1.0f, 1.0f, 0.5f}),
      KA_FIELD("looks.followerRadius_m", looks.followerRadius, 0.45f, 0.05f, 5.0f),
      KA_FIELD("looks.fanMachine", looks.fanMachine, engine::Color{0.3f, 0.32f, 0.36f, 1.0f}),
      KA_FIELD("looks.fanBlades", looks.fanBlades, engine::Color{0.9f, 0.92f, 0.95f, 1.0f}),
      KA_FIELD("looks.fanTurn_s", looks.fanTurnSeconds, 0.4f, 0.05f, 10.0f),
      // scoreLabel
      KA_FIELD("scoreLabel.lifetime_s", scoreLabel.lifetime, 1.2f, 0.1f, 10.0f),
      KA_FIELD("scoreLabel.fontSize", scoreLabel.fontSize, 3.0f, 0.1f, 50.0f),
      KA_FIELD("scoreLabel.color", scoreLabel.color, engine::Color{1.0f, 0.85f, 0.1f, 1.0f}),
      // particles
      KA_FIELD("particles.levelPassedPosition_m", levelPassedParticlePosition, Vec3{0.0f, 2.0f, 0.0f}),
      // emoji.look
      KA_FIELD("emoji.look.radius_m", emojiLook.radius, 0.25f, 0.05f, 2.0f),
      KA_FIELD("emoji.look.features", emojiLook.features, engine::Color{0.23f, 0.14f, 0.07f, 1.0f}),
      KA_FIELD("emoji.look.tears", emojiLook.tears, engine::Color{0.42f, 0.77f, 1.0f, 1.0f}),
      KA_FIELD("emoji.look.shine", emojiLook.shine, 0.4f, 0.0f, 1.0f),
      // eyes
      KA_FIELD("eyes.on", eyes.on, true),
      KA_FIELD("eyes.left_m", eyes.left, Vec3{0.042f, 0.1f, 0.098f}),
      KA_FIELD("eyes.whiteRadius_m", eyes.whiteRadius, 0.028f, 0.005f, 0.2f),
      KA_FIELD("eyes.pupilRadius_m", eyes.pupilRadius, 0.013f, 0.002f, 0.2f),
      KA_FIELD("eyes.speed", eyes.speed, 1.0f, 0.0f, 10.0f),
      KA_FIELD("eyes.gravityMultiplier", eyes.gravityMultiplier, 1.0f, 0.0f, 10.0f),
      KA_FIELD("eyes.bounciness", eyes.bounciness, 0.4f, 0.0f, 1.0f),
      KA_FIELD("eyes.white", eyes.white, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}),
      KA_FIELD("eyes.pupil", eyes.pupil, engine::Color{0.05f, 0.05f, 0.06f, 1.0f}),
      // loadingDecorations
      KA_FIELD("loadingDecorations.count", loadingDecorations.count, 4, 0, 20),
      KA_FIELD("loadingDecorations.sprite", loadingDecorations.sprite, std::string("football")),
      KA_FIELD("loadingDecorations.size", loadingDecorations.size, 110.0f, 10.0f, 600.0f),
      KA_FIELD("loadingDecorations.speed_pxps", loadingDecorations.speed, 160.0f, 0.0f, 5000.0f),
      KA_FIELD("loadingDecorations.color", loadingDecorations.color, engine::Color{1.0f, 1.0f, 1.0f, 0.35f}),
      // the top level
      KA_FIELD("loadingTips", loadingTips, Strings{}),
      KA_FIELD("loadingScene_s", loadingSceneSeconds, 1, 0, 60),
  };
  return fields;
}

#undef KA_FIELD

// Sets the members that have a row; the ragdoll, layers, particles and emoji faces are not touched
// here.
Tuning::Tuning() {
  for (const TuningField& f : TuningFields()) f.setDefault(*this);
}

// Expects an object that already holds its defaults, since they are the fallbacks. Problems are
// reported on the JSON nodes and the result is true on every path, so a caller learns of bad
// fields from the file's state, not from this value.
bool Tuning::Read(const JsonNode& r) {
  for (const TuningField& f : TuningFields()) f.read(*this, r);
  // Array is called only when the key is there, so a file without a ragdoll keeps the present
  // parts.
  if (JsonNode list = r.Has("ragdoll") ? r.Array("ragdoll") : JsonNode(); list.IsArray()) {
    // An authored list replaces the old parts whole, never part by part: to change one bone's
    // mass, the file must list the others as well. An empty list leaves no parts.
    ragdoll.clear();
    for (const JsonNode& part : list.Items()) {
      RagdollPart rp;
      rp.bone = part.String("bone");
      // The bone, radius, length and mass are read without a fallback, unlike the centre, which is
      // zero when left out, and the twist and swing limits, which keep RagdollPart's own values.
      rp.radius = part.Float("radius_m", 0.01f, 2.0f);
      rp.length = part.Float("length_m", 0.0f, 5.0f);
      rp.mass = part.Float("mass_kg", 0.01f, 500.0f);
      rp.center = part.Vec3At("center_m", Vec3(0));
      rp.parent = part.String("parent", "");
      rp.twist = part.Float("twist_deg", 0.0f, 180.0f, rp.twist);
      rp.swing = part.Float("swing_deg", 0.0f, 180.0f, rp.swing);
      ragdoll.push_back(rp);
    }
  }
  // Layers are completed from the table this object holds, so the built-in one must still be in
  // place at this point.
  ReadLayers(r.Object("layers"));
  ReadParticle(r["particles"]["levelPassed"], levelPassedParticle);
  ReadParticle(r["particles"]["enemyHit"], enemyHitParticle);
  ReadParticle(r["particles"]["magnet"], magnetParticle);
  ReadParticle(r["particles"]["fireball"], fireballParticle);
  // The boost effects stay on the ball for the rest of the level.
  magnetParticle.stopAction = fireballParticle.stopAction = engine::ParticleStopAction::None;
  // These lists are assigned, not merged: the faces read here take the place of all earlier ones
  // for that occasion.
  winEmoji = ReadFaces(r["emoji"].Array("win"));
  loseEmoji = ReadFaces(r["emoji"].Array("lose"));
  shootEmoji = ReadFaces(r["emoji"].Array("shoot"));
  // Each radius can be inside its own range and the pair still not fit, so this runs after the
  // rows have read both. With a white of 0.03 and a pupil of 0.05, the pupil is reported and
  // becomes 0.015. Equal radii count as a misfit too, because no white would show.
  if (eyes.pupilRadius >= eyes.whiteRadius) {
    r["eyes"]["pupilRadius_m"].Fail("a pupil smaller than its white");
    eyes.pupilRadius = eyes.whiteRadius / 2;
  }
  return true;
}

// The lists are stored before their sizes are checked, and a wrong count is only reported: 49
// defender names stay in place as 49. Code that picks a name should therefore go by the list's
// size. As with Read, the result is true either way.
bool Tuning::ReadNames(const JsonNode& r) {
  playerNames = r.StringList("playerNames");
  goalkeeperNames = r.StringList("goalkeeperNames");
  if (playerNames.size() != 50) r["playerNames"].Fail("50 defender names");
  if (goalkeeperNames.size() != 10) r["goalkeeperNames"].Fail("10 goalkeeper names");
  return true;
}

}  // namespace game
