/*
 * Turns one level's JSON into a LevelTemplate and builds the ground mesh from it. Parse reads
 * straight into the given template through small helpers that check coordinates; a bad value is
 * recorded on the content file and reading goes on, and the file's overall state is the result.
 * GroundMesh later works from the parsed ground pieces alone, so it relies on the sizes Parse has
 * checked.
 */
#include "game/content/LevelTemplate.h"

#include <cmath>

#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"

namespace game {

using engine::JsonNode;
using engine::Vec3;

namespace {
// Physics and the navigation mesh are built for a pitch, not for coordinates of 1e19: a level
// placed outside this cube is reported (and so skipped).
constexpr float kMaxCoordinate_m = 10000.0f;

// Written as "not within" rather than "above the limit" because comparisons with NaN are false:
// this form turns NaN away, the other would let it through.
bool Within(const Vec3& v) {
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(v[i]) <= kMaxCoordinate_m)) return false;
  return true;
}
// Built on first use from the limit itself, so the message follows kMaxCoordinate_m when that
// changes.
const std::string& WithinText() {
  static const std::string text = "[x, y, z] with each within +-" + std::to_string(int(kMaxCoordinate_m)) + " m";
  return text;
}
// A point out of range is still returned after it is reported; callers carry on and the refusal
// comes from file.ok() at the end of Parse.
Vec3 CheckedAt(const JsonNode& n, const char* key) {
  Vec3 v = n.Vec3At(key);
  if (!Within(v)) n[key].Fail(WithinText());
  return v;
}
Vec3 CheckedAt(const JsonNode& n, const char* key, const Vec3& fallback) {
  Vec3 v = n.Vec3At(key, fallback);
  if (!Within(v)) n[key].Fail(WithinText());
  return v;
}
// A marker that isn't authored is no error and gives nullopt; one that is there must pass the same
// check as a required point.
std::optional<Vec3> OptionalPoint(const JsonNode& markers, const char* key) {
  if (!markers.Has(key)) return std::nullopt;
  return CheckedAt(markers, key);
}
// Absent and empty differ: without the key the result is nullopt, while an empty array gives a
// list with no points.
std::optional<std::vector<Vec3>> OptionalPoints(const JsonNode& markers, const char* key) {
  if (!markers.Has(key)) return std::nullopt;
  std::vector<Vec3> out;
  for (const JsonNode& p : markers.Array(key).Items()) {
    Vec3 v = p.AsVec3();
    if (!Within(v)) p.Fail(WithinText());
    out.push_back(v);
  }
  return out;
}
}  // namespace

// Expects a fresh template: ground pieces and fans are appended, so a reused one would keep its
// old ones. After false, t is partly filled and must not be used.
bool LevelTemplate::Parse(const engine::ContentFile& file, LevelTemplate& t) {
  JsonNode root = file.root();
  t.file = file.name();
  t.levelName = root.String("levelName");
  t.lighting = root.String("lighting");
  t.ambience = root.String("ambience", "");
  JsonNode flags = root.Object("flags");
  t.goalkeeper = flags.Bool("goalkeeper", false);
  t.key = flags.Bool("key", false);
  t.gift = flags.Bool("gift", false);
  t.coins = flags.Bool("coins", false);
  t.smallEnemies = flags.Bool("smallEnemies", false);
  t.bigEnemy = flags.Bool("bigEnemy", false);
  t.specialEnemy = flags.Bool("specialEnemy", false);
  t.zone = flags.Bool("zone", false);
  t.bonus = flags.Bool("bonus", false);

  JsonNode ground = root.Array("ground");
  // Only a real array without entries is reported here; a value of another type is a different
  // mistake and gets no "at least one" message.
  if (ground.IsArray() && ground.size() == 0) ground.Fail("at least one ground piece");
  for (const JsonNode& g : ground.Items()) {
    GroundPiece p;
    // OneOf gives the position in the list, so the order of the names matters: 1 is "box", and
    // anything else becomes a plane.
    p.shape = g.OneOf("shape", {"plane", "box"}) == 1 ? GroundPiece::Shape::Box : GroundPiece::Shape::Plane;
    p.position = CheckedAt(g, "position");
    p.rotation = CheckedAt(g, "rotation", Vec3(0));
    p.size = CheckedAt(g, "size");
    // A plane has no height, so its y may be 0 or less; a box needs all three sides above 0.
    if (p.size.x <= 0 || p.size.z <= 0 || (p.shape == GroundPiece::Shape::Box && p.size.y <= 0))
      g["size"].Fail("positive sizes");
    for (const JsonNode& o : g["openings"].Items())
      p.openings.push_back({o.Float("x", -kMaxCoordinate_m, kMaxCoordinate_m), o.Float("z", -kMaxCoordinate_m, kMaxCoordinate_m),
                            o.Float("width", 0.01f, 1000.0f), o.Float("depth", 0.01f, 1000.0f)});
    t.ground.push_back(std::move(p));
  }
  JsonNode goal = root.Object("goal");
  t.goalPosition = CheckedAt(goal, "position");
  t.goalRotation = CheckedAt(goal, "rotation", Vec3(0));
  JsonNode markers = root.Object("markers");
  t.ballMarker = CheckedAt(markers, "ball");
  t.keyMarker = OptionalPoint(markers, "key");
  t.giftMarker = OptionalPoint(markers, "gift");
  t.coinMarkers = OptionalPoints(markers, "coins");
  t.enemyMarkers = OptionalPoints(markers, "enemies");
  t.enemySpeed = root.Float("enemySpeed_mps", 0.0f, 50.0f, 0.0f);
  JsonNode jitter = root["jitter"];
  if (jitter.Has("reactionDelay_s")) {
    std::vector<float> r = jitter.FloatList("reactionDelay_s");
    // The size is tested first, so r[0] and r[1] are only touched when both exist. [0.1, 0.4]
    // passes, [0.4, 0.1] fails, and equal ends give a fixed delay.
    if (r.size() != 2 || r[0] < 0 || r[1] < r[0])
      jitter["reactionDelay_s"].Fail("a range [min, max] with 0 <= min <= max");
    else
      t.reactionDelay = engine::Vec2(r[0], r[1]);
  }
  t.keeperPhase = jitter.Bool("keeperPhase", false);
  JsonNode props = root["props"];
  for (const JsonNode& f : props["fans"].Items()) {
    FanPiece fan;
    fan.position = f.Vec3At("position");
    fan.rotation = f.Vec3At("rotation", Vec3(0));
    fan.size = f.Vec3At("size");
    if (fan.size.x <= 0 || fan.size.y <= 0 || fan.size.z <= 0) f["size"].Fail("positive sizes");
    fan.force = f.Float("force", 0.0f, 100.0f);
    t.fans.push_back(fan);
  }
  t.follower = props.Bool("follower", false);
  // Covers the whole file, so one wrong field anywhere above refuses the level.
  return file.ok();
}

engine::MeshData LevelTemplate::GroundMesh(float thickness) const {
  engine::MeshData mesh;
  for (const GroundPiece& p : ground) {
    // Read from right to left: the piece is turned about its own origin, then moved to its place
    // in the level.
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p.position) * glm::mat4_cast(engine::EulerQuat(p.rotation));
    if (p.shape == GroundPiece::Shape::Plane) {
      engine::MeshData top = engine::MeshData::PlaneWithOpenings(p.size.x, p.size.z, p.openings);
      mesh.Append(top, m);
      // The scale applies first, then the shift, both in the piece's own axes. With a thickness of
      // 2, a point at local height 0 ends at -2, and a tilted plane's underside lies along its own
      // down direction.
      if (thickness > 0)  // mirrored below: facing down, so nothing walks on it
        mesh.Append(top, m * glm::translate(engine::Mat4(1.0f), engine::Vec3(0, -thickness, 0)) *
                             glm::scale(engine::Mat4(1.0f), engine::Vec3(1, -1, 1)));
    } else {
      // A box is closed and has its own underside, so thickness doesn't matter here.
      mesh.Append(engine::MeshData::Box(p.size), m);
    }
  }
  return mesh;
}

}  // namespace game
