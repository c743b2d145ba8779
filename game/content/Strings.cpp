/*
 * Loads one text table per language file and answers lookups by key from the installed set.
 * Install and SetLanguage change state shared by the whole program, and Text reads it on each
 * call. SetLanguage checks its code against the tables installed at that moment, so Install should
 * come first.
 */
#include "game/content/Strings.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/ListContentFiles.h"

namespace game {

namespace {
// Not owned: the installed object must outlive its use here.
const Strings* g_installed = nullptr;
std::string g_language = "en";
std::set<std::string> g_reported;  // "code/key" already logged once
constexpr const char* kEnglish = "en";
}  // namespace

Strings Strings::Load(const std::string& contentDir) {
  Strings s;
  const std::string dir = contentDir + "/strings";
  for (const std::string& path : engine::ListContentFiles(dir, ".json")) {
    auto file = engine::ContentFile::Load(path);
    if (!file) continue;
    engine::JsonNode root = file->root();
    Language lang;
    std::string base = path.substr(path.find_last_of('/') + 1);
    // Cuts the five characters of ".json": "strings/de.json" gives "de".
    lang.code = base.substr(0, base.size() - 5);
    lang.name = root.String("language");
    engine::JsonNode texts = root.Object("texts");
    for (const std::string& key : texts.Keys()) {
      engine::JsonNode t = texts[key];
      if (!t.IsString()) {
        t.Fail("a text");
        continue;
      }
      lang.texts[key] = t.AsString();
    }
    if (!file->ok()) {
      engine::Log::Error("Language skipped: " + file->name());
      continue;
    }
    s.languages_.push_back(std::move(lang));
  }
  std::stable_sort(s.languages_.begin(), s.languages_.end(), [](const Language& a, const Language& b) {
    // English sorts before any other code; the rest go alphabetically, so de, en, es becomes en,
    // de, es.
    if ((a.code == kEnglish) != (b.code == kEnglish)) return a.code == kEnglish;
    return a.code < b.code;
  });
  if (!s.Find(kEnglish)) engine::Log::Error(dir + "/en.json: no English texts; every text shows as its key");
  return s;
}

// Forgetting the reported keys lets gaps in the new tables be logged again. The chosen language
// stays as it was.
void Strings::Install(const Strings* strings) {
  g_installed = strings;
  g_reported.clear();
}

void Strings::SetLanguage(const std::string& code) {
  g_language = code.empty() ? kEnglish : code;
  if (g_installed && !g_installed->Find(g_language)) {
    engine::Log::Info("No texts in language '" + g_language + "'; English is shown");
    g_language = kEnglish;
  }
}

const std::string& Strings::language() { return g_language; }
const Strings* Strings::installed() { return g_installed; }

const Strings::Language* Strings::Find(const std::string& code) const {
  for (const Language& l : languages_)
    if (l.code == code) return &l;
  return nullptr;
}

std::string Strings::Text(const std::string& key) {
  const Strings* s = g_installed;
  if (!s) return key;
  const Language* en = s->Find(kEnglish);
  const std::string* english = nullptr;
  if (en)
    if (auto it = en->texts.find(key); it != en->texts.end()) english = &it->second;
  // English decides whether a key exists: without it the key itself is returned, even if the shown
  // language has a text for it. The insert succeeds once per key, which keeps a text drawn every
  // frame from flooding the log.
  if (!english) {
    if (g_reported.insert(std::string(kEnglish) + "/" + key).second) engine::Log::Error("No text for '" + key + "'");
    return key;
  }
  if (g_language != kEnglish)
    if (const Language* l = s->Find(g_language)) {
      if (auto it = l->texts.find(key); it != l->texts.end()) return it->second;
      if (g_reported.insert(g_language + "/" + key).second)
        engine::Log::Info("Text '" + key + "' has no " + l->name + " version; English is shown");
    }
  return *english;
}

// A code with no table lacks every English key; without an English table the result is empty.
std::vector<std::string> Strings::Missing(const std::string& code) const {
  std::vector<std::string> out;
  const Language* en = Find(kEnglish);
  const Language* l = Find(code);
  if (!en) return out;
  for (const auto& [key, text] : en->texts)
    if (!l || !l->texts.count(key)) out.push_back(key);
  return out;
}

// The mirror case: without English every key of the language counts as extra, and an unknown code
// gives an empty list.
std::vector<std::string> Strings::Extra(const std::string& code) const {
  std::vector<std::string> out;
  const Language* en = Find(kEnglish);
  const Language* l = Find(code);
  if (!l) return out;
  for (const auto& [key, text] : l->texts)
    if (!en || !en->texts.count(key)) out.push_back(key);
  return out;
}

}  // namespace game
