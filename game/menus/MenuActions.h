#pragma once
// The few calls every menu panel makes: report a trigger, play a sound, block or free the pitch,
// and pay coins through the fly-to-counter animation.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalyticsManagerTormaly.h"
#include "game/hud/HeaderBarHandler.h"
#include "game/menus/MenuManager.h"
#include "game/perks/PerksAnimationManager.h"
#include "game/sound/SoundManager.h"

namespace game::menu {

using Trigger = AnalyticsManagerTormaly::Event_triggers;
using State = AnalyticsManagerTormaly::Event_State;

inline void Report(Trigger t, State s = State::Menu_Events) { AnalyticsManagerTormaly::Instance()->Event_Transitions(t, s); }

inline void Play(engine::AudioClip SoundManager::*clip) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlayEffect(s->*clip);
}

inline void UICheck(bool on) {
  if (MenuManager* m = MenuManager::Instance.get()) m->UICheck(on);
}

inline void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Coins fly from `from` to the header's coin icon and are credited when they land.
inline void FlyCoins(engine::GameObject* from, int amount) {
  PerksAnimationManager* perks = PerksAnimationManager::instance.get();
  HeaderBarHandler* header = HeaderBarHandler::Instance.get();
  if (!perks || !header || !header->coinImage) {
    engine::Log::Error("Coin flight skipped: no fly-to-counter animation or header; " + std::to_string(amount) + " coins not paid");
    return;
  }
  perks->PerksToMove(from ? from : perks->CenterPos(), &header->coinImage->gameObject(), GamePerks::coins,
                     header->coinsText.get(), amount);
}

inline void SettingBar(bool on) {
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->EnableDisableSettingBar(on);
}

}  // namespace game::menu
