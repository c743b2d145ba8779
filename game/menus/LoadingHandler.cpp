/*
 * Runs the curtain on one opacity value: up from 0 when enabled, then down from wherever it stands
 * once the wait ends, after which the object deactivates itself. Both fades share one tween
 * handle, so the second kills the first before replacing it.
 */
#include "game/menus/LoadingHandler.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr double kShownSeconds = 5.0;
}  // namespace

void LoadingHandler::OnEnable() {
  if (tipsText && !tipsMessages.empty())
    tipsText->SetText(tipsMessages[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tipsMessages.size())))]);
  // The curtain fades as one piece: remember each graphic's own alpha once.
  if (graphics_.empty())
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true)) graphics_.push_back({g, g->alpha()});
  // The alphas must be stored before this line; read afterwards, each would be remembered as 0 and
  // its graphic would never reappear.
  SetOpacity(0.0f);
  fade_ = engine::Tweens::Float(0.0f, 1.0f, kFadeSeconds, [this](float a) { SetOpacity(a); });
  fade_->SetUpdate(true).SetTarget(&gameObject());
  StartCoroutine(FadeOutLater());
}

void LoadingHandler::OnDisable() {
  if (fade_) fade_->Kill();
  fade_.reset();
}

engine::Coroutine LoadingHandler::FadeOutLater() {
  co_await engine::WaitForSecondsRealtime(kShownSeconds);
  if (fade_) fade_->Kill();
  fade_ = engine::Tweens::Float(opacity_, 0.0f, kFadeSeconds, [this](float a) { SetOpacity(a); });
  fade_->SetUpdate(true).SetTarget(&gameObject()).OnComplete([this] { gameObject().SetActive(false); });
}

void LoadingHandler::SetOpacity(float a) {
  opacity_ = a;
  // A graphic with its own alpha of 0.6 gets 0.3 at opacity 0.5.
  for (auto& [g, base] : graphics_)
    if (g) g->SetAlpha(base * a);
}

}  // namespace game
