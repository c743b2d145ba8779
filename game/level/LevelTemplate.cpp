/*
 * Turns a level's JSON file into a template, and the template into a prefab that spawns the
 * level's objects. Parse fills the fields and reports through the file's ok state. MakePrefab then
 * copies the template into a build function, which puts a LevelSetter on the root and hangs
 * ground, goal and markers below it. Parse has to succeed first, because building does not
 * validate the values again.
 */
#include "game/level/LevelTemplate.h"

#include "engine/json/ContentFile.h"
#include "engine/json/JsonNode.h"
#include "game/level/LevelGround.h"
#include "game/level/LevelSetter.h"

namespace game {

using engine::GameObject;
using engine::JsonNode;
using engine::Vec3;

namespace {
std::optional<Vec3> OptionalPoint(const JsonNode& markers, const char* key) {
  if (!markers.Has(key)) return std::nullopt;
  return markers.Vec3At(key);
}
// An absent key and an empty list differ: absent gives nullopt and later no parent object, while
// an empty list gives a parent without children.
std::optional<std::vector<Vec3>> OptionalPoints(const JsonNode& markers, const char* key) {
  if (!markers.Has(key)) return std::nullopt;
  std::vector<Vec3> out;
  for (const JsonNode& p : markers.Array(key).Items()) out.push_back(p.AsVec3());
  return out;
}
// The position is local to the parent, so markers move along with the level root.
GameObject* Marker(const std::string& name, engine::Transform& parent, const Vec3& at) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  return g;
}
}  // namespace

// Expects a fresh template, because ground pieces are appended to what t.ground already holds. On
// false, t may be partly filled and should be dropped.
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
  if (ground.IsArray() && ground.size() == 0) ground.Fail("at least one ground piece");
  for (const JsonNode& g : ground.Items()) {
    GroundPiece p;
    // OneOf gives the index in the list, so the order of the names matters: 0 is plane, 1 is box.
    p.shape = g.OneOf("shape", {"plane", "box"}) == 1 ? GroundPiece::Shape::Box : GroundPiece::Shape::Plane;
    p.position = g.Vec3At("position");
    p.rotation = g.Vec3At("rotation", Vec3(0));
    p.size = g.Vec3At("size");
    // A plane has no use for its height, so size (10, 0, 20) passes for a plane but fails for a
    // box.
    if (p.size.x <= 0 || p.size.z <= 0 || (p.shape == GroundPiece::Shape::Box && p.size.y <= 0))
      g["size"].Fail("positive sizes");
    for (const JsonNode& o : g["openings"].Items())
      p.openings.push_back({o.Float("x"), o.Float("z"), o.Float("width", 0.01f, 1000.0f), o.Float("depth", 0.01f, 1000.0f)});
    t.ground.push_back(std::move(p));
  }
  JsonNode goal = root.Object("goal");
  t.goalPosition = goal.Vec3At("position");
  t.goalRotation = goal.Vec3At("rotation", Vec3(0));
  JsonNode markers = root.Object("markers");
  t.ballMarker = markers.Vec3At("ball");
  t.keyMarker = OptionalPoint(markers, "key");
  t.giftMarker = OptionalPoint(markers, "gift");
  t.coinMarkers = OptionalPoints(markers, "coins");
  t.enemyMarkers = OptionalPoints(markers, "enemies");
  return file.ok();
}

// Works in the level root's space, with the pieces appended in file order.
engine::MeshData LevelTemplate::GroundMesh() const {
  engine::MeshData mesh;
  for (const GroundPiece& p : ground) {
    // The rotation applies first, then the move. With the piece at (5, 0, 0) and a half turn about
    // y, the point (1, 0, 0) becomes (-1, 0, 0) and lands at (4, 0, 0); the other order would
    // swing the piece round the level's origin.
    engine::Mat4 m = glm::translate(engine::Mat4(1.0f), p.position) * glm::mat4_cast(engine::EulerQuat(p.rotation));
    if (p.shape == GroundPiece::Shape::Plane)
      mesh.Append(engine::MeshData::PlaneWithOpenings(p.size.x, p.size.z, p.openings), m);
    else
      mesh.Append(engine::MeshData::Box(p.size), m);
  }
  return mesh;
}

engine::Prefab LevelTemplate::MakePrefab() const {
  // The build function holds its own copy, so the prefab can still spawn after this template is
  // changed or destroyed.
  LevelTemplate t = *this;
  return engine::Prefab{levelName, [t](GameObject& root) {
    auto* setter = root.AddComponent<LevelSetter>();
    setter->_levelName = t.levelName;
    setter->_audioClip = t.ambience;
    setter->_isGKLevel = t.goalkeeper;
    setter->_isKeyLevel = t.key;
    setter->_isGiftLevel = t.gift;
    setter->_isCoins = t.coins;
    setter->_isSmallEnemy = t.smallEnemies;
    setter->_isBigEnemy = t.bigEnemy;
    setter->_isSpecialEnemy = t.specialEnemy;
    setter->_isZoneLevel = t.zone;
    setter->_isBonusLevel = t.bonus;

    GameObject* groundObj = GameObject::Create("Ground", &root.transform());
    groundObj->AddComponent<LevelGround>(t.ground, t.GroundMesh());
    setter->bakedGround = groundObj;

    GameObject* goal = GameObject::Create("GoalArea", &root.transform());
    goal->transform().SetLocalPosition(t.goalPosition);
    goal->transform().SetLocalEulerAngles(t.goalRotation);

    setter->_ballPosition = Marker("BallPosition", root.transform(), t.ballMarker);
    // Without a marker the setter's reference stays empty and KeyPosition() returns null. The
    // flags are read separately, so a set key flag does not prove that the marker exists.
    if (t.keyMarker) setter->_keyPosition = Marker("KeyPosition", root.transform(), *t.keyMarker);
    if (t.giftMarker) setter->_giftPosition = Marker("GiftPosition", root.transform(), *t.giftMarker);
    if (t.coinMarkers) {
      // The children keep the file's order and are named from Coin0 up.
      GameObject* parent = GameObject::Create("CoinsPoints", &root.transform());
      for (std::size_t i = 0; i < t.coinMarkers->size(); ++i)
        Marker("Coin" + std::to_string(i), parent->transform(), (*t.coinMarkers)[i]);
      setter->_coinsPoints = parent;
    }
    if (t.enemyMarkers) {
      GameObject* parent = GameObject::Create("EnemyPoints", &root.transform());
      for (std::size_t i = 0; i < t.enemyMarkers->size(); ++i)
        Marker("Enemy" + std::to_string(i), parent->transform(), (*t.enemyMarkers)[i]);
      setter->_smallEnemyPoints = parent;
    }
  }};
}

}  // namespace game
