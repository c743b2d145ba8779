/*
 * Builds the JSON text for analytics events and parses stored parameters back into values. Params
 * and WriteParams produce the text kept with an event, while Line and UploadBody later run that
 * text through ParamsValue and nest it in a larger document. Whatever goes through the JSON
 * library ends in Dump, so bad bytes are handled alike everywhere. The functions share no state,
 * and fields come out in the order they are assigned.
 */
#include "engine/services/OutboxJson.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/json/JsonParse.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// Indent -1 keeps the text on one line, and non-ASCII characters stay as UTF-8. The replace
// handler matters because the default one throws on invalid UTF-8.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The column is always written by Params; anything else (a hand-edited file) reads as text.
Json ParamsValue(const std::string& text) {
  Json j;
  if (!ParseJson(text, j, nullptr)) return Json(text);
  return j;
}
}  // namespace

// A repeated name keeps its first position but takes the last value: a=1, b=2, a=3 gives
// {"a":"3","b":"2"}.
std::string OutboxJson::Params(const std::vector<std::pair<std::string, std::string>>& params) {
  Json j = Json::object();
  for (const auto& [name, value] : params) j[name] = value;
  return Dump(j);
}

namespace {
// Well-formed UTF-8 as the Unicode standard defines it (no overlong forms, no surrogates,
// nothing above U+10FFFF): the text the JSON writer passes through unchanged.
bool WellFormedUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    int more = 0;
    // Bounds for the second byte only; some lead bytes narrow them to shut out overlong forms,
    // surrogates and values past the last code point.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b < 0x80) {
      ++p;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // Must precede the reads below: E2 82 at the end of the text has 2 bytes left and more = 2, so
    // it is rejected as cut off.
    if (end - p <= more) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= more; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += more + 1;
  }
  return true;
}

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}
}  // namespace

void OutboxJson::WriteParams(std::string& out, std::span<const std::pair<std::string_view, std::string_view>> params) {
  // Written by hand, in the same form as the JSON library's, for the usual event: distinct names
  // and well-formed text. A repeated name or bad bytes take the library's way.
  bool plain = true;
  for (std::size_t i = 0; plain && i < params.size(); ++i) {
    plain = WellFormedUtf8(params[i].first) && WellFormedUtf8(params[i].second);
    for (std::size_t k = 0; plain && k < i; ++k) plain = params[k].first != params[i].first;
  }
  if (!plain) {
    Json j = Json::object();
    for (const auto& [name, value] : params) j[std::string(name)] = std::string(value);
    out = Dump(j);
    return;
  }
  // From here out is overwritten while params is still being read, so the views must not point
  // into out.
  out.clear();
  out += '{';
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) out += ',';
    AppendQuoted(out, params[i].first);
    out += ':';
    AppendQuoted(out, params[i].second);
  }
  out += '}';
}

std::string OutboxJson::IsoTime(std::int64_t unixMs) {
  // Rounds down for times before 1970 so ms stays within 0 to 999: -1 gives secs = -1 and ms =
  // 999, printed as 1969-12-31T23:59:59.999Z.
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
    // Nested as a JSON value, so the receiver need not parse a string inside the JSON.
    j["parameters"] = ParamsValue(e.params);
    j["time"] = IsoTime(e.timeMs);
    j["time_ms"] = e.timeMs;
    a.push_back(std::move(j));
  }
  return Dump(a);
}

}  // namespace engine
