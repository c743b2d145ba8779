#pragma once
// The outbox's JSON texts: the parameters column, the print-out line and the upload body.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/Outbox.h"

namespace engine {

class OutboxJson {
 public:
  // {"name": "value", ...} in the given order. A repeated name keeps its last value; text that
  // is not valid UTF-8 has the bad bytes replaced, so any string can be stored.
  static std::string Params(const std::vector<std::pair<std::string, std::string>>& params);
  // The same text written into out (replacing what it held), so a kept buffer is reused.
  static void WriteParams(std::string& out, std::span<const std::pair<std::string_view, std::string_view>> params);
  // 2024-05-01T12:00:00.123Z
  static std::string IsoTime(std::int64_t unixMs);
  // One event as a print-out line: {"seq","name","parameters","time","sent"}.
  static std::string Line(const OutboxEvent& e);
  // A batch as the uploader posts it: a JSON array of
  // {"seq","install_id","name","parameters","time","time_ms"}; seq and install_id together
  // name an event, so a receiver can drop the repeats at-least-once delivery may bring.
  static std::string UploadBody(const std::vector<OutboxEvent>& events);
};

}  // namespace engine
