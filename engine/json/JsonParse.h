#pragma once
// The one way engine modules parse JSON text that comes from outside (content, remote config,
// stored JSON): limits checked first, then nlohmann with exceptions off. Engine-only: game code
// reads content through ContentFile and never sees nlohmann.
//
//   nlohmann::json doc;
//   std::string error;
//   if (!ParseJson(text, doc, &error)) Log::Error("remote config: " + error);
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonLimits.h"

namespace engine {

// False with *error set ("nested deeper than 64 levels at byte 9", "not valid JSON") when text
// breaks the limits or does not parse; out is then left discarded.
template <class JsonT>
bool ParseJson(std::string_view text, JsonT& out, std::string* error, const JsonLimits& limits = {}) {
  if (std::string why = CheckJsonLimits(text, limits); !why.empty()) {
    out = JsonT(nlohmann::detail::value_t::discarded);
    if (error) *error = std::move(why);
    return false;
  }
  out = JsonT::parse(text, nullptr, false);
  if (out.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  return true;
}

}  // namespace engine
