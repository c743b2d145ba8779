#pragma once
// Copies a level's lighting preset into the renderer's scene-wide settings. Each applied value is
// read back from the renderer and logged, so the log shows what the renderer actually holds.
#include "engine/core/Engine.h"

namespace game {

struct LightingScriptable;

class EnviornmentLightingHandler : public engine::Component {
 public:
  static inline engine::Ref<EnviornmentLightingHandler> Instance;

  void Awake() override;

  // A null preset logs an error and changes nothing.
  void ChangeEnviornmentLighting(const LightingScriptable* _rendereLight);
};

}  // namespace game
