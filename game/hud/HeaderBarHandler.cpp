#include "game/hud/HeaderBarHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "game/player/GenericVariables.h"

namespace game {

void HeaderBarHandler::Awake() {
  if (!Instance) Instance = this;
}

void HeaderBarHandler::OnEnable() {
  SetUpperBarCoins();
  SetUpperBarKeys();
}

void HeaderBarHandler::SetUpperBarCoins() {
  if (coinsText) coinsText->SetText(std::to_string(GenericVariables::getCoins()));
  engine::Log::Info("Upper Bar coins Set");
}

void HeaderBarHandler::SetUpperBarKeys() {
  int k = GenericVariables::getKeys();
  // One to three keys light that many icons; any other count shows none.
  int shown = (k >= 1 && k <= 3) ? k : 0;
  for (int i = 0; i < 3; ++i)
    if (keys[i]) keys[i]->SetActive(i < shown);
  engine::Log::Info("Upper Bar Keys Set");
}

void HeaderBarHandler::EnableDisableHeaderPanel(bool check) {
  if (headerMainPanel) headerMainPanel->SetActive(check);
}

void HeaderBarHandler::ResetZoneBar() {
  for (auto& marker : subLevelIndicationList)
    if (marker) engine::GameObject::Destroy(marker.get());
  subLevelIndicationList.clear();
  if (zoneHeaderBar) zoneHeaderBar->SetActive(false);
  if (bonusText) bonusText->SetActive(false);
}

}  // namespace game
