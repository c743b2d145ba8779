/*
 * Screens raw JSON text in one pass before parsing and cuts text down for error lines. The scan
 * tracks only bracket depth and whether it is inside a string, and stops at the first breach.
 */
#include "engine/json/JsonLimits.h"

#include "engine/core/Log.h"

namespace engine {

std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes) {
    return "text too large (" + std::to_string(text.size()) + " bytes, at most " + std::to_string(limits.maxBytes) +
           ")";
  }
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  std::size_t stringStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      if (inString && i - stringStart > limits.maxStringBytes) {
        return "string longer than " + std::to_string(limits.maxStringBytes) + " bytes at byte " +
               std::to_string(stringStart);
      }
      // Brackets inside a string must not reach the switch, or "[[[" would count as nesting.
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        stringStart = i;
        break;
      case '[':
      case '{':
        if (++depth > limits.maxDepth) {
          return "nested deeper than " + std::to_string(limits.maxDepth) + " levels at byte " + std::to_string(i);
        }
        break;
      case ']':
      case '}':
        // depth is unsigned: a stray ']' at depth 0 would wrap it and make the next '[' misreport.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return {};
}

std::string JsonExcerpt(std::string_view text, std::size_t maxBytes) {
  std::size_t cut = text.size();
  if (cut > maxBytes) {
    cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
  }
  std::string out;
  Log::AppendPrintable(out, text.substr(0, cut));
  if (cut < text.size()) out += "...";
  return out;
}

}  // namespace engine
