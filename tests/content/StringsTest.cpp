// The string tables: every language has every English text and no other, every text can be
// drawn in the game's faces, and a text a language lacks falls back to English with one line.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/ProjectTree.h"
#include "engine/uidraw/TextMeasure.h"
#include "game/content/Strings.h"
#include "tests/support/TempDir.h"

using game::Strings;

namespace {

class StringTables : public ::testing::Test {
 protected:
  // Strings keeps the installed table and the language in static state. A test may install the
  // address of a local table, which is gone once its body ends, so both are reset before the next
  // test runs.
  void TearDown() override {
    Strings::Install(nullptr);
    Strings::SetLanguage("en");
  }
};

TEST_F(StringTables, EveryLanguageHasEveryEnglishKeyAndNoOther) {
  const Strings s = Strings::Load(engine::ProjectTree::Path("content"));
  ASSERT_GE(s.languages().size(), 3u);
  EXPECT_EQ(s.languages().front().code, "en");
  // Only these two are required by name; more languages may be added and are checked by the loop
  // below.
  for (const char* code : {"es", "de"}) EXPECT_NE(s.Find(code), nullptr) << code;
  for (const Strings::Language& l : s.languages()) {
    SCOPED_TRACE(l.code);
    EXPECT_FALSE(l.name.empty());
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // missing keys.
    EXPECT_EQ(s.Missing(l.code), std::vector<std::string>{});
    EXPECT_EQ(s.Extra(l.code), std::vector<std::string>{});
    for (const auto& [key, text] : l.texts) {
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_TRUE(engine::TextMeasure::Covers(text)) << key << ": '" << text << "' has a character the game's faces lack";
    }
  }
}

// The stream does not create folders, so callers make the strings folder first. It closes at the
// end of the statement, before the tables are loaded.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST_F(StringTables, AMissingTextFallsBackToEnglishWithOneLinePerKey) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "strings");
  Write(dir / "strings/en.json", R"({"language": "English", "texts": {"a": "Apple", "b": "Ball"}})");
  Write(dir / "strings/es.json", R"({"language": "Español", "texts": {"a": "Manzana"}})");
  const Strings s = Strings::Load(dir.path());
  // Strings is handed a pointer here, so s has to stay alive for all the lookups below.
  Strings::Install(&s);
  Strings::SetLanguage("es");
  // Starts after the load, so only lines from the lookups are counted.
  engine::Log::Capture log;
  EXPECT_EQ(Strings::Text("a"), "Manzana");
  EXPECT_EQ(Strings::Text("b"), "Ball");
  // The repeated lookup must give the same text without adding a second line.
  EXPECT_EQ(Strings::Text("b"), "Ball");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "Text 'b' has no Español version; English is shown");
  // A key English lacks shows as itself, with one error line.
  EXPECT_EQ(Strings::Text("nowhere"), "nowhere");
  EXPECT_EQ(Strings::Text("nowhere"), "nowhere");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Error);
  log.Clear();
  EXPECT_EQ(s.Missing("es"), std::vector<std::string>{"b"});
  // A language without a table shows English.
  Strings::SetLanguage("fr");
  // The fallback shows in the current language itself, not just in the texts it returns.
  EXPECT_EQ(Strings::language(), "en");
  EXPECT_EQ(Strings::Text("a"), "Apple");
}

TEST_F(StringTables, ABadTableIsSkippedWithAnErrorNamingFileAndField) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "strings");
  Write(dir / "strings/en.json", R"({"language": "English", "texts": {"a": "Apple"}})");
  Write(dir / "strings/de.json", R"({"language": "Deutsch", "texts": {"a": 7}})");
  // Starts before the load this time, because the error is logged while the tables are read.
  engine::Log::Capture log;
  const Strings s = Strings::Load(dir.path());
  // One bad text drops the whole language, while English still loads.
  EXPECT_EQ(s.Find("de"), nullptr);
  ASSERT_NE(s.Find("en"), nullptr);
  bool named = false;
  // Both parts must stand in the same line; a file named in one line and a field in another would
  // not pass.
  for (const auto& l : log.lines()) named = named || (l.text.find("de.json") != std::string::npos && l.text.find("texts.a") != std::string::npos);
  EXPECT_TRUE(named) << "no error line names de.json and texts.a";
}

}  // namespace
