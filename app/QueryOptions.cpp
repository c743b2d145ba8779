/*
 * Turns a page's query string into command-line arguments, passing on only the keys found in a
 * fixed table. ToArguments drops a leading '?' and the fragment, splits at '&' and then at the
 * first '=', and only then runs Decode on each half, so an encoded '&' or '=' stays inside its key
 * or value. The table entry decides whether a key yields one argument or two.
 */
#include "app/QueryOptions.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace app {

namespace {
struct Known {
  const char* key;
  bool flag;
};
// What a page address may set: the options of a run, none that names a file or folder.
constexpr std::array<Known, 9> kKnown{{{"seed", false},
                                        {"level", false},
                                        {"levels", false},
                                        {"autoplay", true},
                                        {"explore", true},
                                        {"ads", false},
                                        {"now", false},
                                        {"device", false},
                                        {"verbose", true}}};

// -1 marks a character that is no hex digit; Decode checks both digits for it before combining
// them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string QueryOptions::Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, a '/'; the loop's own step then passes the last digit.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

QueryArguments QueryOptions::ToArguments(const std::string& query) {
  QueryArguments out;
  std::string q = !query.empty() && query[0] == '?' ? query.substr(1) : query;
  // A fragment is not part of the query.
  q = q.substr(0, q.find('#'));
  std::size_t start = 0;
  while (start <= q.size()) {
    std::size_t end = std::min(q.find('&', start), q.size());
    std::string part = q.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::size_t eq = part.find('=');
    std::string key = Decode(part.substr(0, eq));
    bool hasValue = eq != std::string::npos;
    std::string value = hasValue ? Decode(part.substr(eq + 1)) : "";
    auto known = std::find_if(kKnown.begin(), kKnown.end(), [&](const Known& k) { return key == k.key; });
    if (known == kKnown.end()) {
      out.ignored.push_back(key);
      continue;
    }
    if (known->flag) {
      if (!hasValue || value.empty() || value == "1" || value == "true" || value == "yes") {
        out.args.push_back("--" + key);
      } else if (!(value == "0" || value == "false" || value == "no")) {
        out.ignored.push_back(key + "=" + value);
      }
      continue;
    }
    // A valued option keeps its value as it is; the command line's own checks judge it.
    out.args.push_back("--" + key);
    // Pushed even when empty: for "seed&level=2" the empty text fills the place after --seed, so
    // --level is not taken as its value.
    out.args.push_back(value);
  }
  return out;
}

}  // namespace app
