#pragma once
// Bounds every JSON reader of the game checks before parsing: content files, remote config,
// stored JSON. Text from outside can be hostile; a document nested a hundred thousand levels
// deep or a string of a gigabyte must give one error line, not a crash.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  std::size_t maxBytes = 8u << 20;        // the whole text
  std::size_t maxDepth = 64;              // arrays and objects inside each other
  std::size_t maxStringBytes = 64u << 10;  // one string or key
};

// Empty when text is within limits; otherwise what is wrong and where, e.g.
// "nested deeper than 64 levels at byte 1234". Does not check that text is valid JSON.
std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits = {});

// At most maxBytes of text for an error line, cut at a whole UTF-8 character, control
// characters escaped, "..." when cut.
std::string JsonExcerpt(std::string_view text, std::size_t maxBytes = 48);

}  // namespace engine
