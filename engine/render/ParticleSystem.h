#pragma once
// A particle effect: authored settings, Play/Stop, and a simple CPU simulation a renderer draws
// later. Particles live in world space and are simulated in the component's Update on scaled game
// time, so a paused game (time scale 0) or an inactive object freezes the effect.
//
// A cycle lasts `duration` seconds: it starts with `burstCount` particles and emits
// `rateOverTime` per second while it runs. A looping system starts a new cycle (with its burst)
// each time one ends; a non-looping one stops emitting after one cycle. Once the system has
// stopped emitting (cycle over or Stop()) and its last particle has died, it stops playing and
// applies `stopAction`. Emission directions are drawn from engine::Random, so runs are exact.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

class ParticleSystem : public Component {
 public:
  struct Settings {
    float duration = 1.0f;       // seconds per cycle
    bool looping = false;
    int burstCount = 30;         // particles at the start of each cycle
    float rateOverTime = 0.0f;   // further particles per second during a cycle
    int maxParticles = 1000;
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 5.0f;     // metres per second
    float startSize = 0.1f;      // metres
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};  // colour over lifetime runs from startColor to this
    float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
    float coneAngle = 25.0f;     // degrees around the object's up axis; 180 is every direction
    ParticleStopAction stopAction = ParticleStopAction::None;
    Vec3 emitBox{0};  // metres in the object's space: particles start anywhere inside; 0 is its centre
    // Non-zero: the system draws from its own generator on this seed, so endless scenery (rain)
    // leaves the run's random draws to the game.
    std::uint64_t ownSeed = 0;
  };

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color;
  };

  ParticleSystem() = default;
  explicit ParticleSystem(const Settings& s) : settings(s) {}

  Settings settings;

  // Starts a new cycle (emitting its burst now). Playing an emitting system changes nothing.
  void Play();
  // Stops emitting; particles already out live their lifetime. With clear, they go at once.
  void Stop(bool clear = false);
  bool isPlaying() const { return playing_; }  // emitting or particles still alive
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float cycleTime() const { return cycleTime_; }

  void Update() override;

 private:
  void Emit(int count);
  void Finish();
  float Draw(float min, float max);  // from the own generator, or the run's

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;  // fraction of a particle owed by rateOverTime
  std::uint64_t ownState_ = 0;  // the own generator's state, started from settings.ownSeed
};

}  // namespace engine
