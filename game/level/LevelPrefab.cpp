/*
 * Turns a level template into a prefab whose build function raises the whole level under one root
 * object. MakeLevelPrefab copies what it needs from the template and tuning, and the work runs
 * later, when the prefab builds its root. A LevelSetter goes on the root first; the later steps
 * make the ground, holes, goal, markers, fans and ball glow, and store in the setter the
 * references that gameplay looks up. The small helpers above it fix the split between solid,
 * trigger, collider-only and drawn-only boxes, so each piece gets just the components its role
 * needs.
 */
#include "game/level/LevelPrefab.h"

#include "engine/core/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "game/content/Tuning.h"
#include "game/level/LevelGround.h"
#include "game/level/LevelSetter.h"
#include "game/props/CopyMotion.h"
#include "game/props/FanEffect.h"
#include "engine/tween/TransformTweens.h"
#include "game/props/ObjectsWorldTransformHandler.h"
#include "game/stadium/NetGive.h"
#include "game/stadium/StadiumBuilder.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {
// An empty object that only holds a position, local to its parent. The coin and enemy containers
// are created without a transform of their own, so their markers stay in the level root's
// coordinates.
GameObject* Marker(const std::string& name, engine::Transform& parent, const Vec3& at) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  return g;
}

// An unknown layer name comes back negative and falls to layer 0, so SetLayer never receives a
// negative index.
int Layer(const char* name) {
  int l = engine::LayerMask::NameToLayer(name);
  return l < 0 ? 0 : l;
}

// A solid box with its drawn mesh, at a local position of its parent.
GameObject* SolidBox(const std::string& name, engine::Transform& parent, const Vec3& at, const Vec3& size, int layer,
                     const engine::Material& look) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  g->SetLayer(layer);
  g->AddComponent<engine::MeshFilter>(std::make_shared<engine::MeshData>(engine::MeshData::Box(size)));
  g->AddComponent<engine::MeshRenderer>()->material = look;
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
  return g;
}

// A box that reports contacts without blocking. It has no mesh and no rotation: callers whose box
// is turned set the angles on the returned object, and the fan adds its own mesh there.
GameObject* TriggerBox(const std::string& name, const std::string& tag, engine::Transform& parent, const Vec3& at,
                       const Vec3& size, int layer) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  g->SetTag(tag);
  g->SetLayer(layer);
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return g;
}

// The machine that makes a fan's wind: a stand on the windward edge of the volume with two rotors,
// one above the other, blowing along the fan's left. The lower rotor turns; the upper one is
// coupled to it and copies its every turn.
void BuildFanMachine(GameObject& fan, const Vec3& size, const Tuning::Looks& looks) {
  engine::Material metal;
  metal.color = looks.fanMachine;
  engine::Material blade;
  blade.color = looks.fanBlades;
  // Everything scales from this capped height. A volume 3 high gives height 1.6, radius 0.35 and
  // rotor centres at 0.48 and 1.2. Their spacing, 0.45 of the height, stays just above the rotor
  // diameter, at most 2/4.5 = 0.444 of it, so change these factors together or the blades of the
  // two rotors will overlap.
  const float height = std::min(size.y, 1.6f);
  GameObject* machine = GameObject::Create("FanMachine", &fan.transform());
  // The fan's origin is the centre of its volume, so half the height down is its base. The +x edge
  // is the windward one, since the wind runs toward -x.
  machine->transform().SetLocalPosition(Vec3(size.x / 2, -size.y / 2, 0));
  GameObject* stand = GameObject::Create("Stand", &machine->transform());
  stand->transform().SetLocalPosition(Vec3(0.05f, height / 2, 0));
  stand->AddComponent<engine::MeshFilter>(std::make_shared<engine::MeshData>(engine::MeshData::Box(Vec3(0.1f, height, 0.12f))));
  stand->AddComponent<engine::MeshRenderer>()->material = metal;
  const float radius = std::min(0.35f, height / 4.5f);
  // One bar mesh shared by all the arms. It is as long as the rotor's diameter and centred on the
  // hub.
  auto blades = std::make_shared<engine::MeshData>(engine::MeshData::Box(Vec3(0.03f, 2 * radius, 0.09f)));
  GameObject* rotors[2] = {};
  for (int i = 0; i < 2; ++i) {
    GameObject* rotor = GameObject::Create(i == 0 ? "Rotor" : "CoupledRotor", &machine->transform());
    rotor->transform().SetLocalPosition(Vec3(-0.04f, height * (i == 0 ? 0.3f : 0.75f), 0));
    // Each bar crosses the hub, so three of them at 0, 60 and 120 degrees show six blade tips.
    for (int b = 0; b < 3; ++b) {
      GameObject* arm = GameObject::Create("Blade" + std::to_string(b), &rotor->transform());
      arm->transform().SetLocalEulerAngles(Vec3(60.0f * static_cast<float>(b), 0, 0));
      arm->AddComponent<engine::MeshFilter>(blades);
      arm->AddComponent<engine::MeshRenderer>()->material = blade;
    }
    rotors[i] = rotor;
  }
  // One full turn takes fanTurnSeconds and repeats without end. FastBeyond360 keeps the 360 from
  // being reduced to no turn at all, and linear easing with incremental loops hides the joint
  // between turns.
  engine::tw::DOLocalRotate(rotors[0]->transform(), Vec3(360, 0, 0), looks.fanTurnSeconds, engine::tw::RotateMode::FastBeyond360)
      ->SetLoops(-1, engine::LoopType::Incremental)
      .SetEase(engine::Ease::Linear);
  rotors[1]->AddComponent<CopyMotion>()->targetLimb = rotors[0];
}

// A collider only: the goal's drawn net is apart from it, so the net can give without moving it.
GameObject* SolidOnly(const std::string& name, engine::Transform& parent, const Vec3& at, const Vec3& size, int layer) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  g->SetLayer(layer);
  g->AddComponent<engine::BoxCollider>()->SetSize(size);
  return g;
}

// The counterpart of SolidOnly: a mesh with no collider, so moving it never disturbs the physics.
GameObject* Drawn(const std::string& name, engine::Transform& parent, const Vec3& at, const Vec3& size,
                  const engine::Material& look) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  g->AddComponent<engine::MeshFilter>(std::make_shared<engine::MeshData>(engine::MeshData::Box(size)));
  g->AddComponent<engine::MeshRenderer>()->material = look;
  return g;
}

// The goal's origin is the middle of the goal line at ground level, and width and height measure
// the clear opening between the posts. With width 3 and postRadius 0.05, post is 0.1 and the left
// post is centred at -1.55, filling -1.6 to -1.5.
void BuildGoal(GameObject& goal, const Tuning::Goal& g, const Tuning::Looks& looks) {
  int layer = Layer("Goal");
  float post = g.postRadius * 2;
  engine::Transform& t = goal.transform();
  engine::Material frame;
  frame.color = looks.goal;
  frame.shine = 0.6f;
  engine::Material net;
  net.color = looks.net;
  net.texture = engine::TextureKind::Net;
  net.mapping = engine::TextureMapping::Box;
  net.tiling = {4, 4};
  net.doubleSided = true;
  // The mouth faces -z; the net runs back to +depth.
  SolidBox("LeftPost", t, {-g.width / 2 - g.postRadius, g.height / 2, 0}, {post, g.height, post}, layer, frame);
  SolidBox("RightPost", t, {g.width / 2 + g.postRadius, g.height / 2, 0}, {post, g.height, post}, layer, frame);
  // Two post widths are added so that the bar ends flush with the outer faces of the posts: 3 +
  // 0.2 = 3.2 in the example above.
  SolidBox("Crossbar", t, {0, g.height + g.postRadius, 0}, {g.width + 2 * post, post, post}, layer, frame);
  // These places and sizes serve both the colliders and the drawn panels, so the two coincide
  // while the net is at rest.
  const Vec3 backAt{0, g.height / 2, g.depth}, backSize{g.width + 2 * post, g.height, post / 2};
  const Vec3 leftAt{-g.width / 2 - g.postRadius, g.height / 2, g.depth / 2}, sideSize{post / 2, g.height, g.depth};
  const Vec3 rightAt{g.width / 2 + g.postRadius, g.height / 2, g.depth / 2};
  const Vec3 topAt{0, g.height + g.postRadius, g.depth / 2}, topSize{g.width + 2 * post, post / 2, g.depth};
  SolidOnly("BackNet", t, backAt, backSize, layer);
  SolidOnly("LeftNet", t, leftAt, sideSize, layer);
  SolidOnly("RightNet", t, rightAt, sideSize, layer);
  SolidOnly("TopNet", t, topAt, topSize, layer);
  // The drawn net pivots on the goal line and stretches back when the ball hits it.
  GameObject* drawn = GameObject::Create("NetLook", &t);
  Drawn("BackNetLook", drawn->transform(), backAt, backSize, net);
  Drawn("LeftNetLook", drawn->transform(), leftAt, sideSize, net);
  Drawn("RightNetLook", drawn->transform(), rightAt, sideSize, net);
  Drawn("TopNetLook", drawn->transform(), topAt, topSize, net);
  // NetGive moves only the drawn net's transform. It gets the same dimensions the colliders were
  // built from, so a change of goal size reaches both.
  auto* give = goal.AddComponent<NetGive>();
  give->net = &drawn->transform();
  give->width = g.width;
  give->height = g.height;
  give->depth = g.depth;
  // The scoring volume begins behind the goal line, so a ball on the line or against a post does
  // not touch it at once. With depth 1 and post 0.1 it is centred at 0.6 and 0.9 deep, running
  // from 0.15 to 1.05. Depth must be greater than post for the box to have a positive size.
  TriggerBox("GoalPost", "GoalPost", t, {0, g.height / 2, g.depth / 2 + post}, {g.width, g.height, g.depth - post}, layer);
}
}  // namespace

// A null stadiumLook is allowed: the level is then built without a stadium and the pitch keeps the
// material's default shine.
engine::Prefab MakeLevelPrefab(const LevelTemplate& level, const Tuning& tuning, const StadiumLook* stadiumLook) {
  // The build function captures these copies by value, so the prefab stays valid after the
  // caller's template, tuning and stadium look are gone.
  LevelTemplate t = level;
  std::optional<StadiumLook> stadium;
  if (stadiumLook) stadium = *stadiumLook;
  Tuning::Goal goalSize = tuning.goal;
  float holeDepth = tuning.holeTriggerDepth;
  float thickness = tuning.groundThickness;
  Tuning::Looks looks = tuning.looks;
  return engine::Prefab{t.levelName, [t, goalSize, holeDepth, thickness, looks, stadium](GameObject& root) {
    auto* setter = root.AddComponent<LevelSetter>();
    setter->_levelName = t.levelName;
    setter->_sourceFile = t.file;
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
    setter->enemySpeed = t.enemySpeed;
    setter->reactionDelay = t.reactionDelay;
    setter->keeperPhase = t.keeperPhase;

    GameObject* groundObj = GameObject::Create("Ground", &root.transform());
    groundObj->SetLayer(Layer("Ground"));
    // The mesh is built once per level object. LevelGround keeps its own copy, while the drawn
    // pitch and the collider share this pointer.
    auto mesh = std::make_shared<engine::MeshData>(t.GroundMesh(thickness));
    groundObj->AddComponent<LevelGround>(t.ground, *mesh);
    groundObj->AddComponent<engine::MeshFilter>(mesh);
    engine::Material pitch;
    pitch.color = looks.grass;
    pitch.color2 = looks.grassStripe;
    pitch.lineColor = looks.lines;
    pitch.texture = engine::TextureKind::Pitch;
    pitch.mapping = engine::TextureMapping::BoundsXZ;
    pitch.stripes = looks.pitchStripes;
    if (stadium) pitch.shine = stadium->Weather(t.lighting).pitchShine;  // wet grass catches the light
    groundObj->AddComponent<engine::MeshRenderer>()->material = pitch;
    if (stadium) {
      engine::Vec3 lo, hi;
      // The ground object sits untransformed under the root, so the mesh's bounds are already in
      // the root's space and can size the stadium directly.
      mesh->Bounds(lo, hi);
      StadiumBuilder::Build(root.transform(), PitchBounds{lo.x, hi.x, lo.z, hi.z}, *stadium, stadium->Weather(t.lighting));
    }
    groundObj->AddComponent<engine::MeshCollider>()->SetMesh(std::shared_ptr<const engine::MeshData>(mesh));
    setter->bakedGround = groundObj;
    // Under every opening of the pitch a trigger tells the ball it has fallen in.
    int holeIndex = 0;
    // The index runs on across pieces, so hole names stay unique within the level.
    for (const GroundPiece& p : t.ground) {
      for (const auto& o : p.openings) {
        // The trigger's top lies 0.3 below the piece's origin, so a ball rolling past the edge
        // must drop before it touches. With holeDepth 1 the centre is at -0.8 and the box spans
        // -0.3 to -1.3.
        Vec3 local(o.x, -0.3f - holeDepth / 2, o.z);
        // Rotate first, then shift. An opening at x 1, z 2 in a piece at z 10 turned 180 degrees
        // about y lands at x -1, z 8. The result is relative to the level root, and the trigger
        // takes the piece's rotation below so that its sides line up with the opening.
        Vec3 world = p.position + engine::EulerQuat(p.rotation) * local;
        GameObject* hole = TriggerBox("Hole" + std::to_string(holeIndex++), "Hole", root.transform(), world,
                                      {o.width, holeDepth, o.depth}, Layer("Ground"));
        hole->transform().SetLocalEulerAngles(p.rotation);
      }
    }

    GameObject* goal = GameObject::Create("GoalArea", &root.transform());
    goal->transform().SetLocalPosition(t.goalPosition);
    goal->transform().SetLocalEulerAngles(t.goalRotation);
    BuildGoal(*goal, goalSize, looks);

    setter->_ballPosition = Marker("BallPosition", root.transform(), t.ballMarker);
    // Key, gift, coin and enemy markers are optional. When the template has none, the setter's
    // reference is left untouched, so readers must be ready for it to be unset.
    if (t.keyMarker) setter->_keyPosition = Marker("KeyPosition", root.transform(), *t.keyMarker);
    if (t.giftMarker) setter->_giftPosition = Marker("GiftPosition", root.transform(), *t.giftMarker);
    // A list that is present but empty still creates the parent, with no children.
    if (t.coinMarkers) {
      GameObject* parent = GameObject::Create("CoinsPoints", &root.transform());
      for (std::size_t i = 0; i < t.coinMarkers->size(); ++i)
        Marker("Coin" + std::to_string(i), parent->transform(), (*t.coinMarkers)[i]);
      setter->_coinsPoints = parent;
    }
    for (std::size_t i = 0; i < t.fans.size(); ++i) {
      const FanPiece& f = t.fans[i];
      // The template gives the middle of the fan's base, so the box is raised by half its height:
      // a fan 2 high is centred 1 above its position. BuildFanMachine relies on this when it steps
      // back down.
      GameObject* fan = TriggerBox("Fan" + std::to_string(i), "Untagged", root.transform(), f.position + Vec3(0, f.size.y / 2, 0),
                                   f.size, Layer("Ground"));
      fan->transform().SetLocalEulerAngles(f.rotation);
      fan->AddComponent<FanEffect>()->repulsionForce = f.force;
      // The volume of air is drawn at exactly the trigger's size, so what the player sees is where
      // the fan acts.
      fan->AddComponent<engine::MeshFilter>(std::make_shared<engine::MeshData>(engine::MeshData::Box(f.size)));
      engine::Material air;
      air.color = looks.fan;
      air.unlit = true;
      fan->AddComponent<engine::MeshRenderer>()->material = air;
      BuildFanMachine(*fan, f.size, looks);
    }
    if (t.follower) {
      // Drawn only: the level controller hands it the ball once the ball is placed.
      GameObject* ring = GameObject::Create("BallFollower", &root.transform());
      ring->transform().SetLocalPosition(t.ballMarker);
      ring->AddComponent<ObjectsWorldTransformHandler>();
      // A glow round the ball that lags behind it when it runs; it follows the ball into the air,
      // so it is a sphere rather than a mark on the ground.
      GameObject* disc = GameObject::Create("Glow", &ring->transform());
      disc->AddComponent<engine::MeshFilter>(
          std::make_shared<engine::MeshData>(engine::MeshData::Sphere(looks.followerRadius, 12, 24)));
      engine::Material glow;
      glow.color = looks.follower;
      glow.unlit = true;
      disc->AddComponent<engine::MeshRenderer>()->material = glow;
    }
    // The presence of markers alone decides whether this parent exists; the enemy flags copied
    // into the setter above play no part here.
    if (t.enemyMarkers) {
      GameObject* parent = GameObject::Create("EnemyPoints", &root.transform());
      for (std::size_t i = 0; i < t.enemyMarkers->size(); ++i)
        Marker("Enemy" + std::to_string(i), parent->transform(), (*t.enemyMarkers)[i]);
      setter->_smallEnemyPoints = parent;
    }
  }};
}

}  // namespace game
