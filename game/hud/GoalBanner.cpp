/*
 * Builds a hidden ribbon on its own canvas, then checks the level manager's passed flag every
 * frame. When the flag is first seen up, a coroutine shows the ribbon, pops its scale and hides it
 * again. The shown_ latch is never reset, so one component shows its banner at most once.
 */
#include "game/hud/GoalBanner.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UILayout.h"
#include "game/level/GameplayManager.h"

namespace game {

using engine::UILayout;

GoalBanner* GoalBanner::Build(const UiContent& ui, int sortOrder) {
  engine::GameObject* canvas = engine::MakeCanvas("GoalBannerCanvas", sortOrder, ui.referenceResolution);
  auto* self = canvas->AddComponent<GoalBanner>();
  engine::GameObject* ribbon = engine::MakePanel(canvas, "GoalBanner", UILayout::Stretch({0, ui.goalBannerBottom}, {1, ui.goalBannerTop}), ui.goalRibbonColor);
  if (auto* img = ribbon->GetComponent<engine::Image>()) img->raycastTarget = false;
  engine::Label* word = engine::MakeLabel(ribbon, "Text", UILayout::Fill(), "GOAL", 200, engine::TextAlignment::MiddleCenter,
                                          ui.goalTextColor);
  word->bold = true;
  word->raycastTarget = false;
  ribbon->SetActive(false);
  self->banner = ribbon;
  self->seconds = ui.goalBannerSeconds;
  return self;
}

void GoalBanner::Update() {
  GameplayManager* gm = GameplayManager::Instance.get();
  if (shown_ || !gm || !gm->_levelPassedCheck) return;
  // Latched before the coroutine starts, because the passed flag stays up and the next frame would
  // otherwise start another one.
  shown_ = true;
  StartCoroutine(ShowFor());
}

engine::Coroutine GoalBanner::ShowFor() {
  if (banner) {
    banner->SetActive(true);
    // It bursts in past its size and settles.
    banner->transform().SetLocalScale(engine::Vec3(0.6f, 0.6f, 1));
    engine::tw::DOScale(banner->transform(), engine::Vec3(1), 0.3f)->SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
  // The 0.3 second pop runs inside this wait. The ribbon may be gone when the wait ends, hence the
  // second check.
  co_await engine::WaitForSecondsRealtime(seconds);
  if (banner) banner->SetActive(false);
}

}  // namespace game
