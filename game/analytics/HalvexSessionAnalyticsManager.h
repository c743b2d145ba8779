#pragma once
// Reports how long the app has been running: one event per session-length milestone whose
// switch is on (authored in content/ads.json), counted on real time from the first frame.
#include <array>
#include <string_view>

#include "engine/core/Engine.h"

namespace game {

enum class SessionThreshold {
  Session_1_Minutes = 0,
  Session_2_Minutes,
  Session_3_Minutes,
  Session_4_Minutes,
  Session_5_Minutes,
  Session_10_Minutes,
  Session_15_Minutes,
  Session_20_Minutes,
  Session_25_Minutes,
  Session_30_Minutes,
  Session_35_Minutes,
  Session_40_Minutes,
};

class HalvexSessionAnalyticsManager : public engine::Component {
 public:
  static inline engine::Ref<HalvexSessionAnalyticsManager> Instance;
  // Minutes of each milestone, in SessionThreshold order.
  static constexpr std::array<int, 12> kMinutes{1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35, 40};

  bool for1minutes = false, for2minutes = false, for3minutes = false, for4minutes = false, for5minutes = false,
       for10minutes = false, for15minutes = false, for20minutes = false, for25minutes = false,
       for30minutes = false, for35minutes = false, for40minutes = false;
  int currentMinutes = 0;

  static const char* Name(SessionThreshold t);
  // The switches in SessionThreshold order.
  void SetSwitches(const std::array<bool, 12>& on);
  bool Switch(SessionThreshold t) const;

  void Awake() override;
  void Start() override;
  void SendAnalytics(std::string_view name);

 private:
  engine::Coroutine SessionTimer();
};

}  // namespace game
