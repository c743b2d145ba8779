#pragma once
// How the particles of the ParticleSystem on the same object are drawn. Without one they are
// soft round sprites blended by their alpha.
#include "engine/core/Component.h"

namespace engine {

enum class ParticleBlend { Alpha, Additive };
// Streak: a thin solid quad along the particle's flight, as long as six times its size (rain).
enum class ParticleShape { SoftDisc, Square, Streak };

class ParticleRenderer : public Component {
 public:
  ParticleRenderer() = default;
  explicit ParticleRenderer(ParticleBlend b, ParticleShape s = ParticleShape::SoftDisc) : blend(b), shape(s) {}
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleShape shape = ParticleShape::SoftDisc;
};

}  // namespace engine
