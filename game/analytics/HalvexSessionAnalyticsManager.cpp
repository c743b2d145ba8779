/*
 * Counts real seconds from the start of the component and sends an event at each session milestone
 * whose switch is on. Start launches one coroutine that does all the counting; Switch and Name
 * turn the milestone index into a setting and an event name. A switch is read when its milestone
 * comes due, so SetSwitches can still change later milestones during the run. Events pass through
 * HalvexAnalysisManager's sendAnalytics flag, and a milestone reached while it is off is dropped,
 * not kept for later.
 */
#include "game/analytics/HalvexSessionAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "game/analytics/HalvexAnalysisManager.h"

namespace game {

namespace {
constexpr double kStartDelaySeconds = 0.5;
}

// The name table follows the enum order; a value outside 0 to 11 gives a null pointer.
const char* HalvexSessionAnalyticsManager::Name(SessionThreshold t) {
  static constexpr const char* kNames[] = {
      "Session_1_Minutes",  "Session_2_Minutes",  "Session_3_Minutes",  "Session_4_Minutes",
      "Session_5_Minutes",  "Session_10_Minutes", "Session_15_Minutes", "Session_20_Minutes",
      "Session_25_Minutes", "Session_30_Minutes", "Session_35_Minutes", "Session_40_Minutes"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < 12 ? kNames[i] : nullptr;
}

void HalvexSessionAnalyticsManager::SetSwitches(const std::array<bool, 12>& on) {
  // This order must match SessionThreshold and the table in Switch, or a setting would turn on
  // another milestone.
  bool* fields[] = {&for1minutes,  &for2minutes,  &for3minutes,  &for4minutes,  &for5minutes,  &for10minutes,
                    &for15minutes, &for20minutes, &for25minutes, &for30minutes, &for35minutes, &for40minutes};
  for (std::size_t i = 0; i < on.size(); ++i) *fields[i] = on[i];
}

bool HalvexSessionAnalyticsManager::Switch(SessionThreshold t) const {
  const bool fields[] = {for1minutes,  for2minutes,  for3minutes,  for4minutes,  for5minutes,  for10minutes,
                         for15minutes, for20minutes, for25minutes, for30minutes, for35minutes, for40minutes};
  const int i = static_cast<int>(t);
  return i >= 0 && i < 12 && fields[i];
}

void HalvexSessionAnalyticsManager::Awake() { Instance = this; }

void HalvexSessionAnalyticsManager::Start() { StartCoroutine(SessionTimer()); }

void HalvexSessionAnalyticsManager::SendAnalytics(std::string_view name) {
  HalvexAnalysisManager* m = HalvexAnalysisManager::Instance.get();
  if (!m || !m->sendAnalytics) return;
  engine::Analytics::LogAttribution("SESSION", {{"SESSION", name}});
  engine::Analytics::LogEvent(name, {});
}

// Every milestone with a switch is reached, the 25- to 40-minute ones included.
engine::Coroutine HalvexSessionAnalyticsManager::SessionTimer() {
  co_await engine::WaitForSecondsRealtime(kStartDelaySeconds);
  currentMinutes = 0;
  // Without the manager at this moment the timer ends for good; it does not try again.
  if (!HalvexAnalysisManager::Instance) co_return;
  const int lastSecond = kMinutes.back() * 60;
  // Each second is waited for from the start, so frame-sized overshoots do not add up.
  const double started = engine::Time::realtimeSinceStartup();
  for (int seconds = 1; seconds <= lastSecond; ++seconds) {
    // If second 10 is noticed at 10.02, the next wait is 0.98 seconds.
    co_await engine::WaitForSecondsRealtime(started + seconds - engine::Time::realtimeSinceStartup());
    for (std::size_t i = 0; i < kMinutes.size(); ++i) {
      const auto t = static_cast<SessionThreshold>(i);
      if (seconds != kMinutes[i] * 60 || !Switch(t)) continue;
      SendAnalytics(Name(t));
      // This advances even when SendAnalytics returned without sending.
      currentMinutes = kMinutes[i];
    }
  }
}

}  // namespace game
