#include "game/scenes/GamePrefabs.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/MeshFilter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/WobblingEye.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label3D.h"
#include "game/ball/BallCollidingController.h"
#include "game/ball/BallRendererHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/customization/CustomizationManager.h"
#include "game/opponents/BodyMeshes.h"
#include "game/opponents/BodyPiece.h"
#include "game/opponents/EmojiBadge.h"
#include "game/opponents/EmojiFaces.h"
#include "game/opponents/KitPainter.h"
#include "game/opponents/PlayerFace.h"
#include "game/props/AutoDestroy.h"
#include "game/props/CoinHandler.h"
#include "game/props/LookAtScript.h"
#include "game/opponents/EnemyController.h"
#include "game/sound/SoundManager.h"

namespace game {

using engine::GameObject;
using engine::MeshData;
using engine::Vec3;

namespace {
// An unknown name yields layer 0 instead of a negative index, so an object built before its layer
// is named ends up on layer 0 without any error.
int Layer(const char* name) {
  int l = engine::LayerMask::NameToLayer(name);
  return l < 0 ? 0 : l;
}
// Moves the mesh into an immutable shared object, so many mesh filters can hold one copy and none
// can alter it for the others.
std::shared_ptr<const MeshData> Shared(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Adds a renderer with the basic material and returns it, so callers can set shine, glow, mapping
// or shadows on top. color2 is the texture's second colour, such as a gift's ribbon.
engine::MeshRenderer* Look(GameObject& g, engine::Color color, engine::TextureKind texture = engine::TextureKind::None,
                           engine::Color color2 = {0.2f, 0.2f, 0.2f, 1}) {
  auto* r = g.AddComponent<engine::MeshRenderer>();
  r->material.color = color;
  r->material.texture = texture;
  r->material.color2 = color2;
  return r;
}

// The drawn parts of the players, built once per body shape and skeleton and kept for the run:
// every player of every level shares them, so each part draws in one batch.
std::shared_ptr<const BodyMeshes> SharedBodyMeshes(const Tuning& t, const std::shared_ptr<const engine::Skeleton>& skeleton) {
  // A cache with a single entry. Holding the skeleton's shared pointer, not just its address,
  // keeps it alive, so a new skeleton can't appear at the same address and match by mistake.
  static std::shared_ptr<const engine::Skeleton> forSkeleton;
  static BodyShape forShape;
  static std::shared_ptr<const BodyMeshes> meshes;
  // A null result tells BuildRagdoll to draw the capsules themselves.
  if (!skeleton || t.body.parts.empty()) return nullptr;
  // The skeleton is compared by identity but the body shape by value, so a reloaded tuning with
  // equal shape data keeps the meshes, while another skeleton object forces a rebuild.
  if (!meshes || forSkeleton != skeleton || !(forShape == t.body)) {
    meshes = BodyMeshes::Build(t.body, *skeleton);
    forSkeleton = skeleton;
    forShape = t.body;
  }
  return meshes;
}

// Without a body shape a player is drawn as his ragdoll's capsules, dressed by the part they stand for.
KitPiece CapsulePiece(const std::string& bone) {
  // rfind with position 0 is a prefix test, so both sides match: a name beginning with upperArm is
  // shirt whatever follows. A bone that fits no rule, such as a head, falls through to skin.
  if (bone == "chest" || bone.rfind("upperArm", 0) == 0) return KitPiece::shirt;
  if (bone == "hips" || bone.rfind("upperLeg", 0) == 0) return KitPiece::shorts;
  if (bone.rfind("lowerLeg", 0) == 0) return KitPiece::socks;
  if (bone.rfind("lowerArm", 0) == 0) return KitPiece::hands;
  return KitPiece::skin;
}

// A ragdoll of capsules, one per body part, each named after the bone that drives it and joined
// to the part it hangs from. Kinematic while the animator plays; the controller frees them. The
// drawn body rides on these parts, so it follows the animation and falls with the ragdoll.
void BuildRagdoll(GameObject& body, const Tuning& t, const std::shared_ptr<const engine::Skeleton>& skeleton) {
  int layer = Layer("RagdollLayer");
  std::map<std::string, engine::Rigidbody*> parts;
  std::map<std::string, GameObject*> partObjects;
  std::vector<engine::Mat4> bind;
  if (skeleton) {
    std::vector<engine::BonePose> poses;
    skeleton->BindPoses(poses);
    skeleton->ObjectMatrices(poses, bind);
  }
  std::shared_ptr<const BodyMeshes> drawn = SharedBodyMeshes(t, skeleton);
  // The order of the list matters: a part is joined only if its parent has already been built, so
  // parents must come before the parts that hang from them. A part whose parent comes later, or is
  // missing, gets no joint.
  for (const Tuning::RagdollPart& p : t.ragdoll) {
    GameObject* part = GameObject::Create(p.bone, &body.transform());
    int bone = skeleton ? skeleton->IndexOf(p.bone) : -1;
    // Column 3 of a bone's bind matrix is its position in the object's space. The parts are all
    // direct children of the body, so that is also their local position. Without a skeleton, or
    // for a bone it doesn't know, the part stays at the body's origin.
    if (bone >= 0) part->transform().SetLocalPosition(Vec3(bind[static_cast<std::size_t>(bone)][3]));
    part->SetLayer(layer);
    if (!drawn) {
      part->AddComponent<engine::MeshFilter>(Shared(MeshData::Capsule(p.radius, std::max(p.length, 2 * p.radius))));
      part->AddComponent<engine::MeshRenderer>();
      part->AddComponent<BodyPiece>()->piece = CapsulePiece(p.bone);
    }
    auto* capsule = part->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(p.radius);
    // A capsule's height includes its two round ends, so it can't be less than twice the radius.
    // With radius 0.1 and length 0.15 the height becomes 0.2, a plain sphere. The drawn capsule
    // above follows the same rule, so both keep one shape.
    capsule->SetHeight(std::max(p.length, 2 * p.radius));
    capsule->SetCenter(p.center);
    auto* rb = part->AddComponent<engine::Rigidbody>();
    rb->SetMass(p.mass);
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    parts[p.bone] = rb;
    partObjects[p.bone] = part;
    if (!p.parent.empty() && parts.count(p.parent)) {
      auto* joint = part->AddComponent<engine::CharacterJoint>();
      joint->SetConnectedBody(parts[p.parent]);
      // The tuning gives one angle for each kind of limit: a twist of 20 allows -20 to 20, and the
      // same swing serves both swing axes.
      joint->SetTwistLimits(-p.twist, p.twist);
      joint->SetSwingLimits(p.swing, p.swing);
    }
  }
  // Attaching waits until the loop is done because the drawn body needs the complete map of part
  // objects.
  if (drawn) drawn->Attach(body, partObjects, t.body);
}

// Cartoon eyes on the head: a white socket each, looking out along the head's forward, with a
// pupil that wobbles in it as the player runs, slides and falls.
void AddWobblingEyes(GameObject& head, const Tuning::Eyes& e) {
  // One mesh each for every player, as for the body parts.
  static std::shared_ptr<const MeshData> white, pupil;
  static float whiteFor = 0, pupilFor = 0;
  if (!white || whiteFor != e.whiteRadius) white = Shared(MeshData::Sphere(whiteFor = e.whiteRadius, 8, 12));
  if (!pupil || pupilFor != e.pupilRadius) pupil = Shared(MeshData::Sphere(pupilFor = e.pupilRadius, 6, 10));
  for (float side : {1.0f, -1.0f}) {
    GameObject* socket = GameObject::Create(side > 0 ? "EyeL" : "EyeR", &head.transform());
    socket->transform().SetLocalPosition(Vec3(side * e.left.x, e.left.y, e.left.z));
    socket->AddComponent<engine::MeshFilter>(white);
    Look(*socket, e.white)->castShadows = false;
    GameObject* p = GameObject::Create("Pupil", &socket->transform());
    // Just in front of the white, so it shows wherever it swings.
    p->transform().SetLocalPosition(Vec3(0, 0, e.whiteRadius - e.pupilRadius * 0.5f));
    p->AddComponent<engine::MeshFilter>(pupil);
    Look(*p, e.pupil)->castShadows = false;
    auto* wobble = p->AddComponent<engine::WobblingEye>();
    wobble->speed = e.speed;
    wobble->gravityMultiplier = e.gravityMultiplier;
    wobble->bounciness = e.bounciness;
    wobble->room = e.whiteRadius - e.pupilRadius;
  }
}

// Body, animator, name label and controller shared by defenders and the goalkeeper.
EnemyController* BuildPlayer(GameObject& root, const Tuning& t, EnemyType type, const engine::AnimationLibrary& animations) {
  auto* ec = root.AddComponent<EnemyController>();
  ec->_enemyType = type;
  GameObject* body = GameObject::Create("Body", &root.transform());
  auto controller = animations.FindController(type == EnemyType::GKEnemy ? "Goalkeeper" : "Defender");
  BuildRagdoll(*body, t, animations.skeleton());
  if (t.eyes.on)
    if (engine::Transform* head = body->transform().Find("head")) AddWobblingEyes(head->gameObject(), t.eyes);
  // The tuning's colours until the level dresses him in his zone's kit.
  Kit plain;
  plain.shirt = plain.socks = type == EnemyType::GKEnemy ? t.enemy.goalkeeperColor : t.enemy.bodyColor;
  KitPainter::Dress(root, plain, t.enemy.skinColor);
  if (controller) {
    auto* animator = body->AddComponent<engine::Animator>(controller);
    animator->BindBoneTransforms();
    animator->SetApplyRootMotion(true);
    // The slide and the dives move the whole player, not just its body.
    engine::Ref<GameObject> owner(&root);
    animator->SetRootMotionReceiver([owner](const Vec3& delta) {
      if (owner) owner->transform().Translate(delta, true);
    });
    engine::Ref<EnemyController> self(ec);
    animator->AddEventHandler("CheckEnemyHitTheBall", [self](const engine::AnimationEvent& e) {
      if (self) self->CheckEnemyHitTheBall(e.intParameter != 0);
    });
    animator->AddEventHandler("EnemyDead", [self](const engine::AnimationEvent&) {
      if (self) self->EnemyDead();
    });
    animator->AddEventHandler("EnemyAlive", [self](const engine::AnimationEvent&) {
      if (self) self->EnemyAlive();
    });
    ec->_enemyAnimator = animator;
  }
  ec->_enemyAnimationClip = t.enemy.danceClips;
  if (engine::Transform* head = body->transform().Find("head"))
    PlayerFace::Build(head->gameObject(), t.enemy.browColor, t.enemy.lipColor);
  // The shirt's number, on the chest and the back; the kit painter writes it in the shirt's
  // contrasting colour once the player has his name.
  if (engine::Transform* chest = body->transform().Find("chest")) {
    for (float side : {1.0f, -1.0f}) {
      GameObject* n = GameObject::Create("ShirtNumber", chest);
      n->transform().SetLocalPosition({0, t.enemy.numberHeight, side * t.enemy.numberDepth});
      n->transform().SetLocalEulerAngles({0, side > 0 ? 180.0f : 0.0f, 0});
      auto* label = n->AddComponent<engine::Label3D>();
      label->faceCamera = false;
      label->fontSize = t.enemy.numberSize;
    }
  }
  GameObject* label = GameObject::Create("TextBody", &root.transform());
  label->transform().SetLocalPosition({0, t.enemy.labelHeight, 0});
  ec->_enemyTextName = label->AddComponent<engine::Label3D>();
  ec->_enemyTextName->fontSize = t.enemy.labelSize;
  ec->_enemyTextName->maxScreenHeight = t.enemy.labelMaxScreenHeight;
  ec->_enemyTextName->fadeNear = t.enemy.labelFadeNear;
  ec->_enemyTextName->fadeFar = t.enemy.labelFadeFar;
  auto* look = label->AddComponent<EnemytextNameLookAt>();
  look->followObject = &root;
  look->yThreshold = t.enemy.labelHeight;
  ec->_enemyRagdollObject = body;
  ec->_enemyChildObject = body;
  ec->whatisPlayer = engine::LayerMask::GetMask({"Ball"});
  ec->_sightRange = t.enemy.sightRange;
  ec->_attackRange = t.enemy.attackRange;
  ec->_enemyTotalLives = t.enemy.totalLives;
  ec->_gkSideSpeed = t.enemy.gkSideSpeed;
  ec->_gkDiveSpeed = t.enemy.gkDiveSpeed;
  ec->explosionForce = t.enemy.explosionForce;
  ec->explosionRadius = t.enemy.explosionRadius;
  return ec;
}
}  // namespace

// Run this before building anything here: later naming doesn't change the layer or mask numbers
// already stored in objects.
void ApplyLayerNames(const Tuning& t) {
  for (const auto& [index, name] : t.layers) engine::LayerMask::SetLayerName(index, name);
}

namespace {
// Defenders and the keeper run at the ball over the level's navigation mesh.
engine::NavMeshAgent* AddRunningAgent(GameObject& root, const Tuning& t) {
  auto* agent = root.AddComponent<engine::NavMeshAgent>();
  agent->speed = t.enemy.speed;
  agent->acceleration = t.enemy.acceleration;
  agent->radius = t.enemy.radius;
  agent->height = t.enemy.height;
  return agent;
}
}  // namespace

engine::Prefab MakeDefenderPrefab(const Tuning& t, const engine::AnimationLibrary& animations) {
  // The tuning is copied into the closure, but the animation library is held by reference and must
  // outlive the prefab.
  return {"Defender", [t, &animations](GameObject& root) {
            auto* agent = AddRunningAgent(root, t);
            BuildPlayer(root, t, EnemyType::fieldEnemy, animations)->_navAgent = agent;
          }};
}

GameObject* BuildGoalkeeper(const Tuning& t, const engine::AnimationLibrary& animations) {
  GameObject* gk = GameObject::Create("Goalkeeper");
  // It faces the field, so its own right hand points towards decreasing x.
  gk->transform().SetEulerAngles({0, 180, 0});
  auto* agent = AddRunningAgent(*gk, t);
  auto* ec = BuildPlayer(*gk, t, EnemyType::GKEnemy, animations);
  ec->_navAgent = agent;
  // Patrol limits either side of where the keeper stands (its right is towards decreasing x); the
  // level controller moves them with the keeper.
  GameObject* left = GameObject::Create("GKLeftPoint");
  // A half width of 3 puts the left point at x = 3 and the right one at x = -3. Both are top-level
  // objects rather than children, so the keeper's own running doesn't drag his limits along.
  left->transform().SetPosition({t.enemy.gkPatrolHalfWidth, 0, 0});
  GameObject* right = GameObject::Create("GKRightPoint");
  right->transform().SetPosition({-t.enemy.gkPatrolHalfWidth, 0, 0});
  ec->_gkLeftPoint = left;
  ec->_gkRightPoint = right;
  return gk;
}

namespace {
// Wraps what pickups have in common, the tag and the Pickup layer, and leaves mesh, look and
// trigger to shape. The closure keeps name and tag as bare pointers, so pass string literals or
// strings that outlive the prefab. The layer is looked up when a pickup is made, not when the
// prefab is.
engine::Prefab Pickup(const char* name, const char* tag, std::function<void(GameObject&)> shape) {
  return {name, [name, tag, shape](GameObject& root) {
            root.SetTag(tag);
            root.SetLayer(Layer("Pickup"));
            shape(root);
            (void)name;
          }};
}
}  // namespace

engine::Prefab MakeCoinPrefab(const Tuning& t) {
  float r = t.pickups.coinRadius;
  float sight = t.pickups.magnetSightRange, speed = t.pickups.magnetSpeed;
  engine::Color coin = t.looks.coin;
  // A coin stands on its edge facing the player's camera, its face sunk inside a raised rim.
  const float edge = r * t.pickups.coinThickness / 2, face = edge * (1 - t.pickups.coinFaceDepth);
  // The rim's slope ends halfway between its inner and outer radius. With r 0.5, rim share 0.8,
  // thickness 0.2 and face depth 0.25: inner is 0.4, bevel 0.45, edge 0.05 and face 0.0375, so the
  // face lies 0.0125 below the rim.
  const float inner = r * t.pickups.coinRimInner, bevel = (r + inner) / 2;
  // Each entry is an offset along the coin's axis and two equal radii. The profile runs from the
  // centre of one face out over the rim and back to the centre of the other; radius 0 at both ends
  // closes the faces. The second half mirrors the first, so keep them symmetrical when editing.
  MeshData shape = MeshData::Loft({{-face, 0, 0}, {-face, inner, inner}, {-edge, bevel, bevel}, {-edge, r, r},
                                   {edge, r, r}, {edge, bevel, bevel}, {face, inner, inner}, {face, 0, 0}},
                                  t.body.segments * 2);
  MeshData standing;
  // The quarter turn is baked into the vertices, so a coin stands upright without any rotation on
  // its object.
  standing.Append(shape, glm::mat4_cast(engine::EulerQuat({90, 0, 0})));
  auto mesh = Shared(std::move(standing));
  float shine = t.pickups.coinShine;
  return Pickup("Coin", "Coin", [r, sight, speed, coin, mesh, shine](GameObject& g) {
    auto* magnet = g.AddComponent<CoinHandler>();
    // Matches the layer that BuildBall gives the football; the enemies' mask names it too.
    magnet->whatisPlayer = engine::LayerMask::GetMask({"Ball"});
    magnet->_sightRange = sight;
    magnet->speed = speed;
    // The mesh was built once, outside the closure, so all coins of this prefab share it.
    g.AddComponent<engine::MeshFilter>(mesh);
    // Lit, not glowing: a glow would flatten the rim into a yellow blob.
    Look(g, coin)->material.shine = shine;
    auto* s = g.AddComponent<engine::SphereCollider>();
    s->SetRadius(r);
    // As a trigger the collider reports the touch without deflecting the ball; the key and the
    // gift do the same.
    s->SetIsTrigger(true);
  });
}

namespace {
engine::Mat4 At(const Vec3& p, const Vec3& euler = Vec3(0)) {
  return glm::translate(engine::Mat4(1.0f), p) * glm::mat4_cast(engine::EulerQuat(euler));
}

// An old-fashioned key standing up in its box: a ring for a bow, a shaft and two teeth.
MeshData KeyMesh(const Vec3& size) {
  MeshData m;
  const float h = size.y, ringR = h * 0.2f, bar = h * 0.07f, depth = std::max(size.z * 0.25f, bar);
  const Vec3 ringCentre(0, h * 0.5f - ringR - bar, 0);
  constexpr int kRingPieces = 10;
  for (int i = 0; i < kRingPieces; ++i) {
    const float a = 360.0f * i / kRingPieces, r = a * engine::Mathf::Deg2Rad;
    const float chord = 2 * ringR * std::sin(engine::Mathf::PI / kRingPieces) + bar * 0.6f;
    m.Append(MeshData::Box({chord, bar, depth}), At(ringCentre + Vec3(std::sin(r), std::cos(r), 0) * ringR, {0, 0, -a}));
  }
  const float shaftTop = ringCentre.y - ringR, shaftBottom = -h * 0.5f;
  m.Append(MeshData::Box({bar, shaftTop - shaftBottom, depth}), At({0, (shaftTop + shaftBottom) / 2, 0}));
  m.Append(MeshData::Box({h * 0.16f, bar, depth}), At({h * 0.08f, shaftBottom + bar * 0.5f, 0}));
  m.Append(MeshData::Box({h * 0.12f, bar, depth}), At({h * 0.06f, shaftBottom + bar * 2.2f, 0}));
  return m;
}

// The ribbon round a gift box: a band each way over the top and down the sides, and a bow.
MeshData RibbonMesh(const Vec3& size) {
  MeshData m;
  const float band = std::min(size.x, size.z) * 0.18f, over = 1.04f;
  m.Append(MeshData::Box({band, size.y * over, size.z * over}));
  m.Append(MeshData::Box({size.x * over, size.y * over, band}));
  const float top = size.y * 0.5f, loop = size.x * 0.28f;
  for (float side : {-1.0f, 1.0f})
    m.Append(MeshData::Box({loop, band * 0.9f, band * 1.4f}), At({side * loop * 0.45f, top + loop * 0.25f, 0}, {0, 0, side * -35.0f}));
  return m;
}
}  // namespace

engine::Prefab MakeKeyPrefab(const Tuning& t) {
  Vec3 size = t.pickups.keySize;
  engine::Color key = t.looks.key;
  auto mesh = Shared(KeyMesh(size));
  return Pickup("Key", "Key", [size, key, mesh](GameObject& g) {
    g.AddComponent<engine::MeshFilter>(mesh);
    auto* look = Look(g, key);
    look->material.emissive = true;
    look->material.shine = 0.8f;
    auto* b = g.AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(true);
  });
}

engine::Prefab MakeGiftPrefab(const Tuning& t) {
  Vec3 size = t.pickups.giftSize;
  engine::Color gift = t.looks.gift, ribbon = t.looks.giftRibbon;
  auto box = Shared(MeshData::Box(size)), bands = Shared(RibbonMesh(size));
  return Pickup("Gift", "Gift", [size, gift, ribbon, box, bands](GameObject& g) {
    g.AddComponent<engine::MeshFilter>(box);
    Look(g, gift)->material.shine = 0.3f;
    GameObject* r = GameObject::Create("Ribbon", &g.transform());
    r->AddComponent<engine::MeshFilter>(bands);
    Look(*r, ribbon)->material.shine = 0.7f;
    auto* b = g.AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(true);
  });
}

// The ball and the feature meshes are built once here and shared by every badge of the prefab,
// while the child objects and renderers are made per badge, so each can show its own face.
engine::Prefab MakeEmojiPrefab(const Tuning& t) {
  const Tuning::EmojiLook look = t.emojiLook;
  auto ball = Shared(MeshData::Sphere(look.radius, 12, 16));
  auto features = std::make_shared<const std::vector<EmojiFeature>>(EmojiFaces::Build(look.radius));
  return {"Emoji", [look, ball, features](GameObject& root) {
            auto* badge = root.AddComponent<EmojiBadge>();
            badge->materials.push_back({"plain", engine::Color{1, 1, 1, 1}});
            root.AddComponent<engine::MeshFilter>(ball);
            // Lit, so it reads as a ball with a face rather than a flat disc.
            auto* face = Look(root, {1, 1, 1, 1});
            face->material.shine = look.shine;
            face->castShadows = false;  // it floats over a name: a shadow on the pitch would be a stray blob
            // Every feature of every face becomes a child, all switched off. The badge receives
            // them as pairs of kind and object in a list, so several objects may carry the same
            // kind. A new badge is therefore a blank ball until some are activated.
            for (const EmojiFeature& f : *features) {
              GameObject* g = GameObject::Create(f.kind, &root.transform());
              g->AddComponent<engine::MeshFilter>(f.mesh);
              auto* r = Look(*g, f.tear ? look.tears : look.features);
              r->material.shine = look.shine;
              r->castShadows = false;
              g->SetActive(false);
              badge->features.emplace_back(f.kind, g);
            }
            root.AddComponent<LookAtScript>()->useLookAt = true;
          }};
}

engine::Prefab MakeParticlePrefab(const std::string& name, const engine::ParticleSystem::Settings& s) {
  return {name, [s](GameObject& root) { root.AddComponent<engine::ParticleSystem>()->settings = s; }};
}

GameObject* BuildBall(const Tuning& t, const FootballCatalogue& footballs) {
  GameObject* ball = GameObject::Create("Football");
  ball->transform().SetPosition(t.ball.scenePosition);
  ball->SetTag("Player");
  ball->SetLayer(Layer("Ball"));
  auto* collider = ball->AddComponent<engine::SphereCollider>();
  collider->SetRadius(t.ball.radius);
  auto* rb = ball->AddComponent<engine::Rigidbody>();
  rb->SetMass(t.ball.mass);
  rb->SetDrag(t.ball.drag);
  rb->SetAngularDrag(t.ball.angularDrag);
  // One model per football design; the catalogue fills in their looks.
  GameObject* models = GameObject::Create("Footballs", &ball->transform());
  auto* renderers = models->AddComponent<BallRendererHandler>();
  std::vector<engine::BallLook> looks;
  for (const FootballRecord& f : footballs.footballs) looks.push_back(f.look);
  if (looks.empty()) {
    // Without a catalogue the ball still shows the plain design of the tuning file.
    engine::BallLook plain;
    plain.panel = t.looks.ball;
    plain.patch = t.looks.ballPatches;
    looks.push_back(plain);
  }
  CustomizationManager::BuildFootballModels(*renderers, looks, t.ball.radius);
  auto* controller = ball->AddComponent<RollTheBallController>();
  controller->_rigidBody = rb;
  controller->_ballRenderers = renderers;
  const auto& c = t.ballControl;
  controller->maxShootForce = c.maxShootForce;
  controller->maxSwipeForce = c.maxSwipeForce;
  controller->maxSwipeYVelocity = c.maxSwipeYVelocity;
  controller->_ballDragSpeed = c.dragSpeed;
  controller->groundCheckDistance = c.groundCheckDistance;
  controller->_requiredSwipeDistance = c.requiredSwipeDistance;
  controller->_maxSwipeTime = c.maxSwipeTime;
  controller->_ballInAirBendForce = c.inAirBendForce;
  controller->keyKickMinSpeed = c.keyKickMinSpeed;
  controller->keyKickMaxSpeed = c.keyKickMaxSpeed;
  controller->keyKickFullCharge = c.keyKickFullCharge;
  controller->uiLayerMask = engine::LayerMask::GetMask(c.touchLayers);
  controller->groundLayer = engine::LayerMask::GetMask(c.groundLayers);
  // The boost effects ride on the ball, off until a boost starts them.
  auto effect = [ball](const char* name, const engine::ParticleSystem::Settings& settings) {
    GameObject* fx = GameObject::Create(name, &ball->transform());
    auto* ps = fx->AddComponent<engine::ParticleSystem>(settings);
    fx->SetActive(false);
    return ps;
  };
  controller->magnetParticle = effect("MagnetParticle", t.magnetParticle);
  controller->fireballParticle = effect("FireballParticle", t.fireballParticle);
  controller->scoreText = {"TackleScore", [label = t.scoreLabel](GameObject& root) {
                             root.AddComponent<AutoDestroy>()->destroyTime = label.lifetime;
                             GameObject* words = GameObject::Create("Text", &root.transform());
                             // The controller gives the label a mirrored x as it turns it to the
                             // camera; the text mirrors back, so "+10" does not read "01+".
                             words->transform().SetLocalScale({-1, 1, 1});
                             auto* text = words->AddComponent<engine::Label3D>();
                             text->fontSize = label.fontSize;
                             text->color = label.color;
                           }};
  auto* contacts = ball->AddComponent<BallCollidingController>();
  contacts->_rigidBody = rb;
  contacts->_collider = collider;
  contacts->repulsePower = c.repulsePower;
  contacts->repulseHeight = c.repulseHeight;
  return ball;
}

GameObject* BuildSoundManager(const SoundContent& sounds) {
  GameObject* root = GameObject::Create("SoundManager");
  auto channel = [root](const char* name, bool loop) {
    GameObject* g = GameObject::Create(name, &root->transform());
    auto* src = g->AddComponent<engine::AudioSource>();
    src->loop = loop;
    return src;
  };
  auto* effects = channel("Effects", false);
  auto* loop = channel("Ambience", true);
  auto* music = channel("Music", true);
  auto* crowd = channel("Crowd", false);
  auto* sm = root->AddComponent<SoundManager>();
  sm->_effectSource = effects;
  sm->_loopSource = loop;
  sm->_musicSource = music;
  sm->_crowdSource = crowd;
  sm->clickSound = sounds.Role("clickSound");
  sm->shootSound = sounds.Role("shootSound");
  sm->coinCollectFromGroundSound = sounds.Role("coinCollectFromGroundSound");
  sm->filderKickSound = sounds.Role("filderKickSound");
  sm->slideSound = sounds.Role("slideSound");
  sm->magnetSound = sounds.Role("magnetSound");
  sm->confettiSound = sounds.Role("confettiSound");
  sm->levelPassedSound = sounds.Role("levelPassedSound");
  sm->levelFailSound = sounds.Role("levelFailSound");
  sm->rewardFillSound = sounds.Role("rewardFillSound");
  sm->normalRewardSound = sounds.Role("normalRewardSound");
  sm->strengthSound = sounds.Role("strengthSound");
  sm->footballUnlockSound = sounds.Role("footballUnlockSound");
  sm->menuBG = sounds.Role("menuBG");
  sm->crowdCheerSound = sounds.Role("crowdCheerSound");
  sm->crowdGroanSound = sounds.Role("crowdGroanSound");
  for (const std::string& g : sounds.grunts) sm->gruntsSounds.push_back(sounds.Clip(g));
  return root;
}

}  // namespace game
