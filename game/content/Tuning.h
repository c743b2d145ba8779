#pragma once
// Authored numbers of the game: sizes, speeds, forces, names, faces and effects.
// Loaded from content/tuning.json and content/names.json; every field has a sane default so a
// missing file or a bad field still gives a playable game (and an error line naming the field).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/BodyShape.h"
#include "game/content/EmojiLook.h"

namespace engine {
class JsonNode;
}

namespace game {

struct Tuning {
  struct Ball {
    float radius = 0.22f, mass = 0.43f, drag = 0.1f, angularDrag = 0.3f, bounciness = 0.5f, friction = 0.6f;
    engine::Color color{1, 1, 1, 1};
    engine::Vec3 scenePosition{0, 0.3f, -30};  // where the ball waits until it is put on the level's marker
  } ball;
  struct BallControl {
    float maxShootForce = 22.0f;      // m/s
    float maxSwipeForce = 16.0f;      // m/s
    float maxSwipeYVelocity = 9.0f;   // m/s
    float dragSpeed = 6.0f;           // m/s at full joystick deflection
    float groundCheckDistance = 0.35f;
    float requiredSwipeDistance = 60.0f;  // pixels
    float maxSwipeTime = 0.25f;           // seconds
    float inAirBendForce = 2.5f;
    // A kick from a key or a gamepad button: held longer, harder, as if swiped at these speeds.
    float keyKickMinSpeed = 800.0f;   // pixels per second, a tap
    float keyKickMaxSpeed = 3200.0f;  // pixels per second, held for keyKickFullCharge
    float keyKickFullCharge = 0.6f;   // seconds
    float repulsePower = 5.0f;
    float repulseHeight = 2.5f;
    std::vector<std::string> touchLayers{"TouchArea"};  // UI layers where a press is a touch of the play area
    std::vector<std::string> groundLayers{"Ground"};
  } ballControl;
  struct Joystick {
    float radius = 120.0f;  // canvas units
    float deadZone = 0.1f;
    bool snapX = false, snapY = false;
  } joystick;
  // The gameplay camera's lens: this wide across the screen, but never taller than maxVerticalFov,
  // so a phone held upright still sees the pitch's width and a wide screen frames the goal large.
  struct CameraLens {
    float horizontalFov = 60, maxVerticalFov = 60;  // degrees
    float distance = 6, height = 2.6f;               // metres behind and above the ball
  } camera;
  struct GoalMouth {
    float sightRange = 8.0f;
    engine::Vec3 offset{0, 0, -0.5f};  // from the goal line
  } goalMouth;
  struct Enemy {
    float speed = 3.5f;  // the enemy-speed control's value
    float acceleration = 8.0f, radius = 0.35f, height = 1.8f, labelHeight = 2.2f;
    engine::Color skinColor{0.87f, 0.68f, 0.52f, 1};
    float labelSize = 1.0f, labelMaxScreenHeight = 0.05f, labelFadeNear = 2.5f, labelFadeFar = 6.0f;
    engine::Color bodyColor{0.8f, 0.15f, 0.15f, 1};
    engine::Color goalkeeperColor{0.95f, 0.8f, 0.1f, 1};
    engine::Vec3 goalkeeperOffset{0, 0, -1.2f};  // from the goal line, into the pitch
    float sightRange = 9.0f, attackRange = 2.2f;
    float totalLives = 2;
    float gkSideSpeed = 1.5f, gkDiveSpeed = 6.0f, gkPatrolHalfWidth = 2.0f;
    float explosionForce = 600.0f, explosionRadius = 3.0f;
    std::vector<std::string> danceClips{"Dance", "Dance2"};
  } enemy;
  struct RagdollPart {
    std::string bone;
    float radius = 0.1f, length = 0.3f, mass = 3.0f;
    engine::Vec3 center{0};     // in the bone's space
    std::string parent;         // the part it hangs from; empty for the root part
    float twist = 30, swing = 45;  // joint limits, degrees
  };
  std::vector<RagdollPart> ragdoll;
  struct Looks {
    engine::Color grass{0.24f, 0.6f, 0.24f, 1}, grassStripe{0.2f, 0.52f, 0.2f, 1}, lines{0.95f, 0.95f, 0.95f, 1};
    engine::Color wall{0.55f, 0.55f, 0.6f, 1};
    engine::Color goal{0.96f, 0.96f, 0.96f, 1}, net{1, 1, 1, 0.8f};
    engine::Color ball{1, 1, 1, 1}, ballPatches{0.08f, 0.08f, 0.08f, 1};
    engine::Color coin{1, 0.8f, 0.1f, 1}, key{0.95f, 0.75f, 0.2f, 1}, gift{0.85f, 0.2f, 0.2f, 1}, giftRibbon{1, 0.85f, 0.3f, 1};
    engine::Color billboard{0.1f, 0.3f, 0.8f, 1}, billboardStripe{0.95f, 0.95f, 0.95f, 1};
    engine::Color fan{0.7f, 0.9f, 1, 0.3f}, follower{1, 1, 1, 0.5f};
    float followerRadius = 0.45f;
    int pitchStripes = 10;
  } looks;
  struct Pickups {
    float coinRadius = 0.45f;
    // The coin's shape as parts of its radius: thickness at the rim, the face sunk inside the
    // rim, the rim's inner edge; and how much the gold shines.
    float coinThickness = 0.25f, coinFaceDepth = 0.5f, coinRimInner = 0.78f, coinShine = 0.7f;
    float magnetSightRange = 6.0f, magnetSpeed = 12.0f;  // coins drawn to the ball under the magnet
    engine::Vec3 keySize{0.6f, 0.6f, 0.6f}, giftSize{0.8f, 0.8f, 0.8f};
  } pickups;
  struct Goal {
    float width = 6.0f, height = 2.4f, depth = 2.0f, postRadius = 0.1f;
  } goal;
  float holeTriggerDepth = 1.0f;  // trigger volume under each opening of the pitch
  float groundThickness = 0.5f;
  engine::NavMeshBuildSettings nav;
  // layer index -> name; the built-in table keeps a game without tuning.json playable
  std::map<int, std::string> layers{{8, "Ground"},  {9, "Ball"}, {10, "RagdollLayer"}, {11, "EnemyLayer"},
                                    {12, "Pickup"}, {13, "Goal"}, {14, "TouchArea"}};
  engine::ParticleSystem::Settings levelPassedParticle, enemyHitParticle;
  engine::ParticleSystem::Settings magnetParticle, fireballParticle;  // around the ball while a boost lasts
  struct ScoreLabel {
    float lifetime = 1.2f;  // seconds of real time
    float fontSize = 3.0f;  // world units of one line, before the label's own scale
    engine::Color color{1, 0.85f, 0.1f, 1};
  } scoreLabel;  // the floating "+points" of a tackle
  engine::Vec3 levelPassedParticlePosition{0, 2, 0};
  BodyShape body;  // content/bodies.json
  std::vector<EmojiMaterial> winEmoji, loseEmoji, shootEmoji;
  struct EmojiLook {
    float radius = 0.25f;
    engine::Color features{0.23f, 0.14f, 0.07f, 1}, tears{0.42f, 0.77f, 1.0f, 1};
    float shine = 0.4f;
  } emojiLook;
  std::vector<std::string> loadingTips;
  int loadingSceneSeconds = 1;
  std::vector<std::string> playerNames;      // 50 defender names
  std::vector<std::string> goalkeeperNames;  // 10 goalkeeper names

  // Reads the tuning file's fields over the defaults; false when a field was bad.
  bool Read(const engine::JsonNode& root);
  bool ReadNames(const engine::JsonNode& root);
  void ReadLayers(const engine::JsonNode& table);
};

}  // namespace game
