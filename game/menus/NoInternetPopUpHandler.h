#pragma once
// The no-connection notice the rewarded-video gateway opens when the device is offline.
#include "engine/core/Engine.h"

namespace game {

class NoInternetPopUpHandler : public engine::Component {
 public:
  static inline engine::Ref<NoInternetPopUpHandler> Instance;

  void Awake() override;
  void OnClickClosePanel();
};

}  // namespace game
