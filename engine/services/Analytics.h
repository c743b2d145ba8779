#pragma once
// The analytics service the game reports to: named events with text parameters.
// Events are kept in order for the run; the durable outbox and upload sit behind the same call.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
  double time = 0;  // real seconds since start
};

class Analytics {
 public:
  static void LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters);
  // The latest events of this run, oldest first (bounded, so a long run does not grow without end).
  static const std::deque<AnalyticsEvent>& Recent();
  static std::size_t CountOf(const std::string& name);
  static void Clear();
  static constexpr std::size_t kRecentLimit = 4096;
};

}  // namespace engine
