#include "engine/services/Analytics.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {
std::deque<AnalyticsEvent>& Events() {
  static std::deque<AnalyticsEvent> e;
  return e;
}
}  // namespace

void Analytics::LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
  auto& e = Events();
  double t = Engine::HasCurrent() ? Engine::Current().realtimeSinceStartup() : 0.0;
  e.push_back({name, std::move(parameters), t});
  if (e.size() > kRecentLimit) e.pop_front();
}

const std::deque<AnalyticsEvent>& Analytics::Recent() { return Events(); }

std::size_t Analytics::CountOf(const std::string& name) {
  const auto& e = Events();
  return static_cast<std::size_t>(std::count_if(e.begin(), e.end(), [&](const AnalyticsEvent& ev) { return ev.name == name; }));
}

void Analytics::Clear() { Events().clear(); }

}  // namespace engine
