/*
 * Edits the player's flag and name, both kept in GenericVariables. Opening fills the widgets from
 * the stored values and hides the header bar. A tapped flag is stored at once, while the name
 * passes through CleanName when the field hands it over. The select button then tells the HUD and
 * the main menu to refresh and closes the pop-up.
 */
#include "game/menus/CountrySelectionPopUpHandler.h"

#include "engine/input/TextField.h"
#include "game/hud/GameplayHudHandler.h"
#include "game/menus/FlagView.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/MenuActions.h"
#include "game/player/GenericVariables.h"
#include "game/ui/PopUpsHandler.h"

namespace game {

using engine::Log;
using namespace menu;

// Leading spaces go before the limit is applied, so they do not use it up: with a limit of 4, two
// spaces and "Anna" give "Anna", not "An".
std::string CountrySelectionPopUpHandler::CleanName(const std::string& typed, int limit) {
  std::string s = engine::TextField::Clean(typed);
  const auto first = s.find_first_not_of(' ');
  // Empty input or nothing but spaces gives an empty name. Past this point a non-space character
  // exists, so the search from the end finds one too.
  if (first == std::string::npos) return "";
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
  return engine::TextField::Clean(s, limit);
}

void CountrySelectionPopUpHandler::Awake() {
  if (!Instance) Instance = this;
}

void CountrySelectionPopUpHandler::OnDestroy() {
  // Only the registered instance clears the slot; destroying a duplicate leaves it alone.
  if (Instance.get() == this) Instance.reset();
}

void CountrySelectionPopUpHandler::OnEnable() {
  UICheck(true);
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->EnableDisableHeaderPanel(false);
  // Open on what the player has now.
  const int index = FlagView::Resolve(GenericVariables::getSelectedCountryFlag(), _countryDetails ? _countryDetails->size() : 0);
  if (selectedFlag) selectedFlag->SetCountry(index);
  // Resolve returns 0 for an empty list as well, so emptiness is tested before indexing.
  if (countryText && _countryDetails && !_countryDetails->empty())
    countryText->SetText((*_countryDetails)[static_cast<std::size_t>(index)].flagName);
  if (_inputFieldText) _inputFieldText->SetText(GenericVariables::getPlayerName());
}

void CountrySelectionPopUpHandler::OnDisable() {
  UICheck(false);
  if (HeaderBarHandler* h = HeaderBarHandler::Instance.get()) h->EnableDisableHeaderPanel(true);
}

void CountrySelectionPopUpHandler::OnClickSelectedFlag(int index) {
  Play(&SoundManager::clickSound);
  // Checked before any change, so a bad index touches neither the widgets nor the stored country.
  if (!_countryDetails || index < 0 || static_cast<std::size_t>(index) >= _countryDetails->size()) {
    Log::Error("No country " + std::to_string(index) + "; the flag is left as it is");
    return;
  }
  if (selectedFlag) selectedFlag->SetCountry(index);
  if (countryText) countryText->SetText((*_countryDetails)[static_cast<std::size_t>(index)].flagName);
  GenericVariables::setSelectedCountryFlag(index);
}

void CountrySelectionPopUpHandler::OnGetPlayerName() {
  Play(&SoundManager::clickSound);
  if (!_inputFieldText) return;
  // Typed or pasted text may carry anything: the stored name is cleaned and cut.
  _playerName = CleanName(_inputFieldText->text(), nameLimit);
  GenericVariables::setPlayerName(_playerName);
  Log::Info(_playerName);
}

// The order matters: the blur comes first so that the name is stored before the HUD and the menu
// are told to show it.
void CountrySelectionPopUpHandler::OnClickSelectButton() {
  Play(&SoundManager::clickSound);
  // A name still being typed counts too.
  if (_inputFieldText && _inputFieldText->focused()) _inputFieldText->Blur();
  if (GameplayHudHandler* hud = GameplayHudHandler::Instance.get()) hud->SetProfileFlagAndPlayerName();
  if (MainMenuHandler* m = MainMenuHandler::Instance.get()) m->SetProfileFlagAndPlayerName();
  if (PopUpsHandler* p = PopUpsHandler::Instance.get()) p->CountrySelectionPopUpEnableDisable(false);
}

}  // namespace game
