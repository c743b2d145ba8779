// Hostile JSON: deep nesting, huge strings and huge values give one short error line, never a
// crash, and never an error text that carries the whole value.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonLimits.h"

namespace engine {
namespace {

// A level adds at most 6 characters in these tests, such as {"a": with its closing brace, which is
// what depth * 6 reserves; the 8 leaves room for inner. An empty close gives text whose brackets
// stay open.
std::string Nested(std::size_t depth, const char* open, const char* close, const char* inner) {
  std::string s;
  s.reserve(depth * 6 + 8);
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

class JsonLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Log::Capture log;
};

// The mixed case opens an array and an object per step, 10000 levels in all, and closes none, so
// the depth must be reported ahead of the missing brackets.
TEST_F(JsonLimitsTest, HostileDocumentsGiveOneShortErrorLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"arrays 100000 deep", Nested(100000, "[", "]", "1"), "nested deeper than 64 levels"},
      {"objects 100000 deep", "{\"a\":" + Nested(100000, "{\"a\":", "}", "1") + "}", "nested deeper than 64 levels"},
      {"mixed and unclosed", Nested(5000, "[{\"k\":", "", "1"), "nested deeper than 64 levels"},
      {"a string of 1 MB", "{\"name\":\"" + std::string(1 << 20, 'x') + "\"}", "string longer than"},
      {"a file of 9 MB", "[" + std::string(9u << 20, ' ') + "]", "text too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    EXPECT_FALSE(ContentFile::FromText("content/tuning.json", c.text).has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("content/tuning.json: "), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find(c.why), std::string::npos) << log.lines()[0].text;
    // A 1 MB string quoted whole would break this bound, so the message has to leave the value out
    // or cut it.
    EXPECT_LT(log.lines()[0].text.size(), 200u);
  }
}

TEST_F(JsonLimitsTest, BracketsInsideStringsAndDepthWithinTheLimitAreFine) {
  // 60 arrays inside one object make 61 levels, under the limit of 64.
  const std::string deepButAllowed = "{\"a\":" + Nested(60, "[", "]", "2") + "}";
  EXPECT_TRUE(ContentFile::FromText("x.json", deepButAllowed).has_value());
  // The escaped quote in the middle does not end the string. A scan that took it as the end would
  // count the 500 braces after it as nesting and refuse the text.
  const std::string text = "{\"s\":\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}";
  EXPECT_EQ(CheckJsonLimits(text), "");
  EXPECT_TRUE(ContentFile::FromText("x.json", text).has_value());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(JsonLimitsTest, AWrongBigValueIsDescribedByASummaryNotItsWholeText) {
  std::string big = "[";
  for (int i = 0; i < 100000; ++i) big += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
  big += "]";
  // Inside the object this is 61 levels, so it loads; the outermost array holds one item, hence "1
  // item" below however deep it goes.
  const std::string deep = Nested(60, "[", "]", "\"x\"");
  auto file = ContentFile::FromText("f.json", "{\"big\":" + big + ",\"deep\":" + deep + "}");
  ASSERT_TRUE(file.has_value());
  file->root().Float("big");
  file->root().Float("deep");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "f.json: $.big: expected number, found array of 100000 items");
  EXPECT_EQ(log.lines()[1].text, "f.json: $.deep: expected number, found array of 1 item");
}

TEST(JsonExcerpt, CutsAtAWholeCharacterAndEscapesControlCharacters) {
  EXPECT_EQ(JsonExcerpt("short"), "short");
  EXPECT_EQ(JsonExcerpt("a\nb\x1b", 10), "a\\x0ab\\x1b");
  EXPECT_EQ(JsonExcerpt(std::string(100, 'x'), 4), "xxxx...");
  // é takes bytes 3 and 4, so a limit of 3 bytes would cut it in half; the cut moves back to 2.
  EXPECT_EQ(JsonExcerpt("ab\xc3\xa9z", 3), "ab...");  // é is not split
}

}  // namespace
}  // namespace engine
