#include "engine/services/OutboxJson.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/json/JsonParse.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The column is always written by Params; anything else (a hand-edited file) reads as text.
Json ParamsValue(const std::string& text) {
  Json j;
  if (!ParseJson(text, j, nullptr)) return Json(text);
  return j;
}
}  // namespace

std::string OutboxJson::Params(const std::vector<std::pair<std::string, std::string>>& params) {
  Json j = Json::object();
  for (const auto& [name, value] : params) j[name] = value;
  return Dump(j);
}

std::string OutboxJson::IsoTime(std::int64_t unixMs) {
  std::int64_t secs = unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000;
  int ms = static_cast<int>(unixMs - secs * 1000);
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03dZ", ms);
  return buf;
}

std::string OutboxJson::Line(const OutboxEvent& e) {
  Json j = Json::object();
  j["seq"] = e.seq;
  j["name"] = e.name;
  j["parameters"] = ParamsValue(e.params);
  j["time"] = IsoTime(e.timeMs);
  j["sent"] = e.sent;
  return Dump(j);
}

std::string OutboxJson::UploadBody(const std::vector<OutboxEvent>& events) {
  Json a = Json::array();
  for (const OutboxEvent& e : events) {
    Json j = Json::object();
    j["seq"] = e.seq;
    j["install_id"] = e.installId;
    j["name"] = e.name;
    j["parameters"] = ParamsValue(e.params);
    j["time"] = IsoTime(e.timeMs);
    j["time_ms"] = e.timeMs;
    a.push_back(std::move(j));
  }
  return Dump(a);
}

}  // namespace engine
