#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float ParticleSystem::Draw(float min, float max) {
  if (settings.ownSeed == 0) return Random::Range(min, max);
  if (ownState_ == 0) ownState_ = settings.ownSeed;
  // splitmix64: small, fast, and good enough for scenery.
  std::uint64_t z = (ownState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return min + (max - min) * static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
  if (emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  Emit(settings.burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  // A stop with nothing left ends the effect now rather than on the next frame.
  if (playing_ && particles_.empty()) Finish();
}

void ParticleSystem::Emit(int count) {
  Vec3 origin = transform().position();
  Quat rotation = transform().rotation();
  int room = settings.maxParticles - particleCount();
  if (count > room) count = room;
  // Room for the most the system can hold, taken once: a playing effect then never grows its list.
  if (count > 0 && particles_.capacity() < static_cast<std::size_t>(settings.maxParticles))
    particles_.reserve(static_cast<std::size_t>(settings.maxParticles));
  const bool box = settings.emitBox != Vec3(0);
  const float cosMax = std::cos(Mathf::Clamp(settings.coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    // A direction in the cone round the object's up axis, uniform over the cap.
    float cosTheta = Draw(cosMax, 1.0f);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = Draw(0.0f, 2.0f * Mathf::PI);
    Vec3 cone{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    p.velocity = rotation * cone * settings.startSpeed;
    if (box) {
      Vec3 h = settings.emitBox * 0.5f;
      p.position += rotation * Vec3(Draw(-h.x, h.x), Draw(-h.y, h.y), Draw(-h.z, h.z));
    }
    p.lifetime = settings.startLifetime;
    p.size = settings.startSize;
    p.color = settings.startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  float dt = Time::deltaTime();
  Vec3 gravity(0, -kGravity * settings.gravityModifier, 0);

  // Age first so a particle lives exactly its lifetime, then move the survivors.
  std::size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.color = LerpColor(settings.startColor, settings.endColor, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (emitting_) {
    float before = cycleTime_;
    cycleTime_ += dt;
    // A looping system emits through the whole frame; a single cycle only up to its end.
    float emittingFor = settings.looping ? dt : std::max(0.0f, std::min(cycleTime_, settings.duration) - before);
    rateCarry_ += settings.rateOverTime * emittingFor;
    int owed = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(owed);
    Emit(owed);
    if (cycleTime_ >= settings.duration) {
      if (settings.looping && settings.duration > 0) {
        // One burst per cycle boundary crossed; a long frame can cross several.
        while (cycleTime_ >= settings.duration) {
          cycleTime_ -= settings.duration;
          Emit(settings.burstCount);
        }
      } else {
        emitting_ = false;
      }
    }
  }

  if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
  playing_ = false;
  switch (settings.stopAction) {
    case ParticleStopAction::Destroy:
      GameObject::Destroy(&gameObject());
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::None:
      break;
  }
}

}  // namespace engine
