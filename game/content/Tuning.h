#pragma once
// Authored numbers of the game: sizes, speeds, forces, names, faces and effects.
// Loaded from content/tuning.json and content/names.json. The plain fields are rows of one table
// (TuningFields, in Tuning.cpp): each row names the field's path in the file, its default and its
// range, so a missing file or a bad field still gives a playable game (and an error line naming
// the field). The header repeats no default of a row.
#include <functional>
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

struct Tuning;

struct TuningField {
  const char* path;  // dotted from the file's root, e.g. "ball.radius_m"
  std::function<void(Tuning&)> setDefault;
  std::function<void(Tuning&, const engine::JsonNode& root)> read;
};
// Every plain field of tuning.json, in file order.
const std::vector<TuningField>& TuningFields();

struct Tuning {
  Tuning();  // every row's default
  struct Ball {
    float radius, mass, drag, angularDrag, bounciness, friction;
    engine::Color color;
    engine::Vec3 scenePosition;  // where the ball waits until it is put on the level's marker
  } ball;
  struct BallControl {
    float maxShootForce;      // m/s
    float maxSwipeForce;      // m/s
    float maxSwipeYVelocity;   // m/s
    float dragSpeed;           // m/s at full joystick deflection
    float groundCheckDistance;
    float requiredSwipeDistance;  // pixels
    float maxSwipeTime;           // seconds
    float inAirBendForce;
    // A kick from a key or a gamepad button: held longer, harder, as if swiped at these speeds.
    float keyKickMinSpeed;   // pixels per second, a tap
    float keyKickMaxSpeed;  // pixels per second, held for keyKickFullCharge
    float keyKickFullCharge;   // seconds
    float repulsePower;
    float repulseHeight;
    std::vector<std::string> touchLayers;  // UI layers where a press is a touch of the play area
    std::vector<std::string> groundLayers;
  } ballControl;
  struct Joystick {
    float radius;  // canvas units
    float deadZone;
    bool snapX, snapY;
  } joystick;
  // The gameplay camera's lens: this wide across the screen, but never taller than maxVerticalFov,
  // so a phone held upright still sees the pitch's width and a wide screen frames the goal large.
  struct CameraLens {
    float horizontalFov, maxVerticalFov;  // degrees
    float distance, height;               // metres behind and above the ball
  } camera;
  struct GoalMouth {
    float sightRange;
    engine::Vec3 offset;  // from the goal line
  } goalMouth;
  struct Enemy {
    float speed;  // the enemy-speed control's value
    float acceleration, radius, height, labelHeight;
    engine::Color skinColor;
    float labelSize, labelMaxScreenHeight, labelFadeNear, labelFadeFar;
    int labelsShown;  // name labels up at once, the nearest first, none overlapping
    float numberSize, numberHeight, numberDepth;  // the shirt number: line height, and where on the chest
    engine::Color browColor, lipColor;  // the face round the eyes
    engine::Color bodyColor;
    engine::Color goalkeeperColor;
    engine::Vec3 goalkeeperOffset;  // from the goal line, into the pitch
    float sightRange, attackRange;
    float totalLives;
    float gkSideSpeed, gkDiveSpeed, gkPatrolHalfWidth;
    float explosionForce, explosionRadius;
    std::vector<std::string> danceClips;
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
    engine::Color grass, grassStripe, lines;
    engine::Color wall;
    engine::Color goal, net;
    engine::Color ball, ballPatches;
    engine::Color coin, key, gift, giftRibbon;
    engine::Color billboard, billboardStripe;
    engine::Color fan, follower;
    engine::Color fanMachine, fanBlades;
    float fanTurnSeconds;  // one turn of the rotors
    float followerRadius;
    int pitchStripes;
  } looks;
  struct Pickups {
    float coinRadius;
    // The coin's shape as parts of its radius: thickness at the rim, the face sunk inside the
    // rim, the rim's inner edge; and how much the gold shines.
    float coinThickness, coinFaceDepth, coinRimInner, coinShine;
    float magnetSightRange, magnetSpeed;  // coins drawn to the ball under the magnet
    engine::Vec3 keySize, giftSize;
  } pickups;
  struct Goal {
    float width, height, depth, postRadius;
  } goal;
  float holeTriggerDepth;  // trigger volume under each opening of the pitch
  float groundThickness;
  engine::NavMeshBuildSettings nav;
  // layer index -> name; the built-in table keeps a game without tuning.json playable
  std::map<int, std::string> layers{{8, "Ground"},  {9, "Ball"}, {10, "RagdollLayer"}, {11, "EnemyLayer"},
                                    {12, "Pickup"}, {13, "Goal"}, {14, "TouchArea"}};
  engine::ParticleSystem::Settings levelPassedParticle, enemyHitParticle;
  engine::ParticleSystem::Settings magnetParticle, fireballParticle;  // around the ball while a boost lasts
  struct ScoreLabel {
    float lifetime;  // seconds of real time
    float fontSize;  // world units of one line, before the label's own scale
    engine::Color color;
  } scoreLabel;  // the floating "+points" of a tackle
  engine::Vec3 levelPassedParticlePosition;
  BodyShape body;  // content/bodies.json
  std::vector<EmojiMaterial> winEmoji, loseEmoji, shootEmoji;
  struct EmojiLook {
    float radius;
    engine::Color features, tears;
    float shine;
  } emojiLook;
  // Cartoon eyes on the players' heads: a white socket each with a pupil that wobbles in it.
  struct Eyes {
    bool on;
    engine::Vec3 left;  // socket centre on the head bone; the right eye mirrors x
    float whiteRadius, pupilRadius;
    float speed, gravityMultiplier, bounciness;
    engine::Color white, pupil;
  } eyes;
  std::vector<std::string> loadingTips;
  // Footballs that drift about the loading curtain behind its tip.
  struct LoadingDecorations {
    int count;
    std::string sprite;
    float size, speed;  // canvas units; pixels per second
    engine::Color color;
  } loadingDecorations;
  int loadingSceneSeconds;
  std::vector<std::string> playerNames;      // 50 defender names
  std::vector<std::string> goalkeeperNames;  // 10 goalkeeper names

  // Reads the tuning file's fields over the defaults; false when a field was bad.
  bool Read(const engine::JsonNode& root);
  bool ReadNames(const engine::JsonNode& root);
  void ReadLayers(const engine::JsonNode& table);
};

}  // namespace game
