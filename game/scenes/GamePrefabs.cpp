#include "game/scenes/GamePrefabs.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/MeshFilter.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Label3D.h"
#include "game/ball/BallCollidingController.h"
#include "game/ball/BallRendererHandler.h"
#include "game/ball/RollTheBallController.h"
#include "game/opponents/EmojiBadge.h"
#include "game/opponents/EnemyController.h"
#include "game/sound/SoundManager.h"

namespace game {

using engine::GameObject;
using engine::MeshData;
using engine::Vec3;

namespace {
int Layer(const char* name) {
  int l = engine::LayerMask::NameToLayer(name);
  return l < 0 ? 0 : l;
}
std::shared_ptr<const MeshData> Shared(MeshData m) { return std::make_shared<const MeshData>(std::move(m)); }

// Body, name label and controller shared by defenders and the goalkeeper.
EnemyController* BuildPlayer(GameObject& root, const Tuning& t, EnemyType type) {
  auto* ec = root.AddComponent<EnemyController>();
  ec->_enemyType = type;
  GameObject* ragdoll = GameObject::Create("Ragdoll", &root.transform());
  GameObject* body = GameObject::Create("Body", &ragdoll->transform());
  body->transform().SetLocalPosition({0, t.enemy.height / 2, 0});
  body->SetLayer(Layer("RagdollLayer"));
  body->AddComponent<engine::MeshFilter>(Shared(MeshData::Capsule(t.enemy.radius, t.enemy.height)));
  auto* capsule = body->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(t.enemy.radius);
  capsule->SetHeight(t.enemy.height);
  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);  // animated while playing; physics takes over when knocked down
  GameObject* label = GameObject::Create("TextBody", &root.transform());
  label->transform().SetLocalPosition({0, t.enemy.labelHeight, 0});
  ec->_enemyTextName = label->AddComponent<engine::Label3D>();
  ec->_enemyRagdollObject = ragdoll;
  ec->_enemyChildObject = body;
  return ec;
}
}  // namespace

void ApplyLayerNames(const Tuning& t) {
  for (const auto& [index, name] : t.layers) engine::LayerMask::SetLayerName(index, name);
}

engine::Prefab MakeDefenderPrefab(const Tuning& t) {
  return {"Defender", [t](GameObject& root) {
            auto* agent = root.AddComponent<engine::NavMeshAgent>();
            agent->speed = t.enemy.speed;
            agent->acceleration = t.enemy.acceleration;
            agent->radius = t.enemy.radius;
            agent->height = t.enemy.height;
            BuildPlayer(root, t, EnemyType::fieldEnemy)->_navAgent = agent;
          }};
}

GameObject* BuildGoalkeeper(const Tuning& t) {
  GameObject* gk = GameObject::Create("Goalkeeper");
  BuildPlayer(*gk, t, EnemyType::GKEnemy);
  return gk;
}

namespace {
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
  return Pickup("Coin", "Coin", [r](GameObject& g) {
    g.AddComponent<engine::MeshFilter>(Shared(MeshData::Cylinder(r, r * 0.25f)));
    auto* s = g.AddComponent<engine::SphereCollider>();
    s->SetRadius(r);
    s->SetIsTrigger(true);
  });
}

engine::Prefab MakeKeyPrefab(const Tuning& t) {
  Vec3 size = t.pickups.keySize;
  return Pickup("Key", "Key", [size](GameObject& g) {
    g.AddComponent<engine::MeshFilter>(Shared(MeshData::Box(size)));
    auto* b = g.AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(true);
  });
}

engine::Prefab MakeGiftPrefab(const Tuning& t) {
  Vec3 size = t.pickups.giftSize;
  return Pickup("Gift", "Gift", [size](GameObject& g) {
    g.AddComponent<engine::MeshFilter>(Shared(MeshData::Box(size)));
    auto* b = g.AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(true);
  });
}

engine::Prefab MakeEmojiPrefab() {
  return {"Emoji", [](GameObject& root) {
            root.AddComponent<EmojiBadge>()->materials.push_back({"plain", engine::Color{1, 1, 1, 1}});
          }};
}

engine::Prefab MakeParticlePrefab(const std::string& name, const engine::ParticleSystem::Settings& s) {
  return {name, [s](GameObject& root) { root.AddComponent<engine::ParticleSystem>()->settings = s; }};
}

GameObject* BuildBall(const Tuning& t) {
  GameObject* ball = GameObject::Create("Football");
  ball->transform().SetPosition(t.ball.scenePosition);
  ball->SetTag("Player");
  ball->SetLayer(Layer("Ball"));
  ball->AddComponent<engine::MeshFilter>(Shared(MeshData::Sphere(t.ball.radius)));
  auto* collider = ball->AddComponent<engine::SphereCollider>();
  collider->SetRadius(t.ball.radius);
  auto* rb = ball->AddComponent<engine::Rigidbody>();
  rb->SetMass(t.ball.mass);
  rb->SetDrag(t.ball.drag);
  rb->SetAngularDrag(t.ball.angularDrag);
  // One model per football design; the catalogue fills in their looks.
  GameObject* models = GameObject::Create("Footballs", &ball->transform());
  auto* renderers = models->AddComponent<BallRendererHandler>();
  GameObject* model = GameObject::Create("Football0", &models->transform());
  model->AddComponent<engine::MeshFilter>(Shared(MeshData::Sphere(t.ball.radius)));
  renderers->foorball_Renderers.push_back(model);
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
  controller->uiLayerMask = engine::LayerMask::GetMask(c.touchLayers);
  controller->groundLayer = engine::LayerMask::GetMask(c.groundLayers);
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
  auto* sm = root->AddComponent<SoundManager>();
  sm->_effectSource = effects;
  sm->_loopSource = loop;
  sm->_musicSource = music;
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
  for (const std::string& g : sounds.grunts) sm->gruntsSounds.push_back(sounds.Clip(g));
  return root;
}

}  // namespace game
