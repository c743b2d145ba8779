#pragma once
// The page's query string (`?seed=3&level=2&autoplay=1`) as the game's command line: each known
// key becomes its option (`--seed 3`), a key without a value or with 1/true/yes is a flag, 0/false/no
// leaves a flag off. Values are %-decoded ('+' is a space). Keys the page does not offer are
// reported, never passed on: the address cannot point the game at files or other folders.
#include <string>
#include <vector>

namespace app {

struct QueryArguments {
  std::vector<std::string> args;     // options to add after the program name
  std::vector<std::string> ignored;  // "key" (unknown) or "key=value" (a flag with a bad value), in order
};

class QueryOptions {
 public:
  // `query` with or without its leading '?'.
  static QueryArguments ToArguments(const std::string& query);
  // %XX and '+' decoded; a bad escape is kept as it is.
  static std::string Decode(const std::string& text);
};

}  // namespace app
