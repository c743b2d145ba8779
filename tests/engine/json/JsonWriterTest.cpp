/*
 * Builds JSON with JsonWriter and checks it in two ways: against the exact text from Dump, and by
 * reading that text back through ContentFile. Set fills objects by key and Push fills arrays, and
 * both can be chained, so nested documents are written as one expression. Further tests pin down
 * copies, moved-from writers and calls that do not suit the writer's kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/JsonWriter.h"

namespace engine {
namespace {

struct Escape {
  const char* label;
  std::string value;
  std::string json;
};

class WriterEscapeTest : public ::testing::TestWithParam<Escape> {};

TEST_P(WriterEscapeTest, StringIsEscapedAndReadsBack) {
  const Escape& c = GetParam();
  JsonWriter w = JsonWriter::Object();
  w.Set("s", c.value);
  EXPECT_EQ(w.Dump(), "{\"s\":" + c.json + "}");
  auto back = ContentFile::FromText("written", w.Dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->root().String("s"), c.value);
}

// ControlChars passes the length 3 because its last byte is zero and would otherwise end the
// string.
INSTANTIATE_TEST_SUITE_P(Cases, WriterEscapeTest,
                         ::testing::Values(Escape{"Plain", "kick", "\"kick\""},
                                           Escape{"Quote", "say \"hi\"", R"("say \"hi\"")"},
                                           Escape{"Backslash", "a\\b", R"("a\\b")"},
                                           Escape{"NewlineTab", "a\nb\tc\r", R"("a\nb\tc\r")"},
                                           Escape{"ControlChars", std::string("\x01\x1f\0", 3),
                                                  R"("\u0001\u001f\u0000")"},
                                           Escape{"Utf8PassesThrough", "Türkiye ⚽ 日本",
                                                  "\"Türkiye ⚽ 日本\""},
                                           Escape{"Empty", "", "\"\""}),
                         [](const auto& info) { return std::string(info.param.label); });

// The byte 0xff cannot occur in UTF-8, so U+FFFD takes its place, written as EF BF BD. The
// literals are split because b is a hex digit and would be read as part of the escape.
TEST(JsonWriter, InvalidUtf8IsReplacedNotThrown) {
  JsonWriter w = JsonWriter::Array();
  w.Push(
      std::string("a\xff"
                  "b"));
  EXPECT_EQ(w.Dump(),
            "[\"a\xEF\xBF\xBD"
            "b\"]");
}

TEST(JsonWriter, NumbersUseShortestRoundTripText) {
  JsonWriter w = JsonWriter::Array();
  // The float 0.1f must print as 0.1, not as the longer digits it has once widened to double, so
  // floats have to be formatted as floats.
  w.Push(0.1f).Push(16.4f).Push(1.0f / 3.0f).Push(0.1).Push(2.5).Push(-0.0f);
  w.Push(std::numeric_limits<std::int64_t>::min()).Push(std::numeric_limits<std::uint64_t>::max());
  // JSON has no NaN or infinity, so both become null. std::uint8_t is normally a character type in
  // C++, yet must be written as the number 7.
  w.Push(std::nanf("")).Push(INFINITY).Push(std::uint8_t{7}).Push(-3);
  EXPECT_EQ(w.Dump(),
            "[0.1,16.4,0.33333334,0.1,2.5,-0.0,-9223372036854775808,18446744073709551615,"
            "null,null,7,-3]");
}

TEST(JsonWriter, FloatsRoundTripExactly) {
  const float values[] = {3.14159265f,
                          1.0f / 3.0f,
                          1e-8f,
                          123456.789f,
                          16777217.0f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -2.5e-3f};
  JsonWriter w = JsonWriter::Object();
  JsonWriter list = JsonWriter::Array();
  for (float v : values) list.Push(v);
  w.Set("v", std::move(list));
  auto back = ContentFile::FromText("written", w.Dump());
  ASSERT_TRUE(back);
  std::vector<float> read = back->root().FloatList("v");
  ASSERT_EQ(read.size(), std::size(values));
  // The comparison is exact; EXPECT_FLOAT_EQ would accept values up to 4 ULPs apart.
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], values[i]) << i;
  EXPECT_TRUE(back->ok());
}

TEST(JsonWriter, NestedBuildRoundTripsThroughContentFile) {
  JsonWriter stats = JsonWriter::Object();
  stats.Set("frames", 1200)
      .Set("frame_ms", JsonWriter::Object().Set("min", 1.25f).Set("median", 3.5).Set("p99", 16.4f))
      .Set("name", "run \"A\"")
      .Set("ok", true)
      .SetNull("none")
      .Set("levels", JsonWriter::Array().Push(1).Push(2).Push(JsonWriter::Array().Push("x")));
  auto back = ContentFile::FromText("stats", stats.Dump(2));
  ASSERT_TRUE(back);
  JsonNode r = back->root();
  EXPECT_EQ(r.Keys(),
            (std::vector<std::string>{"frames", "frame_ms", "name", "ok", "none", "levels"}));
  EXPECT_EQ(r.Int("frames"), 1200);
  EXPECT_EQ(r["frame_ms"].Float("p99"), 16.4f);
  EXPECT_EQ(r["frame_ms"].Float("median"), 3.5f);
  EXPECT_EQ(r.String("name"), "run \"A\"");
  EXPECT_TRUE(r.Bool("ok"));
  EXPECT_TRUE(r["none"].IsNull());
  EXPECT_EQ(r["levels"][2][0].AsString(), "x");
  EXPECT_TRUE(back->ok());
}

TEST(JsonWriter, LayoutAndKeyOrder) {
  // A default writer starts as null, and the first Set turns it into an object.
  JsonWriter w;
  w.Set("b", 1).Set("a", JsonWriter::Array()).Set("b", 2);  // a repeated key keeps its place
  EXPECT_EQ(w.Dump(), R"({"b":2,"a":[]})");
  EXPECT_EQ(w.Dump(2), "{\n  \"b\": 2,\n  \"a\": []\n}");
  EXPECT_EQ(w.size(), 2u);
  EXPECT_EQ(JsonWriter().Dump(), "null");
  EXPECT_EQ(JsonWriter::Object().Dump(), "{}");
}

TEST(JsonWriter, CopiesAreIndependent) {
  JsonWriter a = JsonWriter::Object();
  a.Set("x", 1);
  JsonWriter b = a;
  b.Set("y", 2);
  EXPECT_EQ(a.Dump(), R"({"x":1})");
  EXPECT_EQ(b.Dump(), R"({"x":1,"y":2})");
  JsonWriter moved = std::move(b);
  EXPECT_EQ(b.Dump(), "null");  // a moved-from writer is still usable
  // The moved-from writer is null again, so Push can make it an array even though it was an object
  // before.
  b.Push(1);
  EXPECT_EQ(b.Dump(), "[1]");
}

// Unlike a null writer, one made as an array or object keeps its kind: Set on the array and Push
// on the object change nothing and log one line each.
TEST(JsonWriter, MisuseIsLoggedAndIgnored) {
  Log::SetEcho(false);
  Log::Capture log;
  JsonWriter arr = JsonWriter::Array();
  arr.Set("k", 1);
  JsonWriter obj = JsonWriter::Object();
  obj.Push(1);
  Log::SetEcho(true);
  EXPECT_EQ(arr.Dump(), "[]");
  EXPECT_EQ(obj.Dump(), "{}");
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace engine
