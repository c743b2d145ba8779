/*
 * Splits the time since construction into named phases: each mark adds the gap since the last one
 * to its phase and to the total.
 */
#include "app/StartupTimes.h"

#include <algorithm>

namespace app {

StartupTimes::StartupTimes() : last_(std::chrono::steady_clock::now()) {}

void StartupTimes::Mark(const std::string& phase) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
  last_ = now;
  totalMs_ += ms;
  // Marks of A 5 ms, B 3 ms, A 2 ms give A 7, B 3, total 10.
  auto it = std::find_if(phases_.begin(), phases_.end(), [&](const auto& p) { return p.first == phase; });
  if (it == phases_.end())
    phases_.emplace_back(phase, ms);
  else
    it->second += ms;
}

engine::JsonWriter StartupTimes::Json() const {
  engine::JsonWriter out = engine::JsonWriter::Object();
  for (const auto& [phase, ms] : phases_) out.Set(phase, ms);
  out.Set("total", totalMs_);
  return out;
}

}  // namespace app
