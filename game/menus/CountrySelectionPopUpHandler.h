#pragma once
// The player's profile: a grid of flags (a tap makes that country the player's at once) and a
// name field whose text is stored when the field hands it over.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/content/MenuContent.h"

namespace engine {
class TextField;
}

namespace game {

class FlagView;

class CountrySelectionPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<CountrySelectionPopUpHandler> Instance;

  const std::vector<CountryDetails>* _countryDetails = nullptr;
  engine::Ref<FlagView> selectedFlag;
  engine::Ref<engine::Label> countryText;
  engine::Ref<engine::TextField> _inputFieldText;
  std::string _playerName;
  int nameLimit = 16;

  // The name as stored: no control characters, no spaces at either end, at most `limit` characters.
  static std::string CleanName(const std::string& typed, int limit);

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnClickSelectedFlag(int index);
  void OnGetPlayerName();
  void OnClickSelectButton();
};

}  // namespace game
