#pragma once
// The player-facing texts by meaning, in the player's language. Each language is one file,
// content/strings/<code>.json: {"language": "<its own name>", "texts": {"<key>": "<text>"}}.
// English (en.json) holds every key. A text another language lacks is shown in English, with
// one log line for that key; a key English lacks shows as the key itself, with an error line.
// Main thread only.
#include <map>
#include <string>
#include <vector>

namespace game {

class Strings {
 public:
  struct Language {
    std::string code;  // the file's name: "en", "es", "de"
    std::string name;  // in the language itself: "Español"
    std::map<std::string, std::string> texts;
  };

  // Every content/strings/*.json, English first, then by code; errors name the file and field.
  static Strings Load(const std::string& contentDir);

  // The tables the game reads from now on (the content outlives every scene), and the language
  // shown: a code without a table shows English.
  static void Install(const Strings* strings);
  static void SetLanguage(const std::string& code);
  static const std::string& language();
  static const Strings* installed();

  // The text of `key` in the shown language.
  static std::string Text(const std::string& key);

  const std::vector<Language>& languages() const { return languages_; }
  const Language* Find(const std::string& code) const;
  // Keys English has that `code` lacks, and keys it has that English does not.
  std::vector<std::string> Missing(const std::string& code) const;
  std::vector<std::string> Extra(const std::string& code) const;

 private:
  std::vector<Language> languages_;
};

// Shorthand for builders: the shown language's text of `key`.
inline std::string Tr(const std::string& key) { return Strings::Text(key); }

}  // namespace game
