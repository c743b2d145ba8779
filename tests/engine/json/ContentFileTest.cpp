/*
 * Checks how content JSON is parsed, read field by field and reported on when it is wrong. Text
 * reaches ContentFile through FromText or, from a real file, through Load; tests then read typed
 * values through JsonNode, starting at root(). Parsing and reading fail differently: broken text
 * gives no ContentFile and one log line, while a bad field gives a usable return value plus an
 * entry in errors() and the same line in the log. The fixtures capture that log, so most tests
 * compare both records. Keys that were not read are told only after the last reader of a loaded
 * file has gone, so block scopes in those tests matter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"

namespace engine {
namespace {

// Only a label here: it is passed to FromText together with the text, and the tests expect it back
// from name() and at the start of each error line.
const char* kName = "content/levels/003.json";

// GoogleTest builds a new fixture object for each test, so log starts empty every time and counts
// such as "exactly one line" hold whatever ran before. Echo is a static setting, so TearDown has
// to turn it back on for tests elsewhere in the process.
class Quiet : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Log::Capture log;
};

// ---- a bad field gives exactly one line naming file, path, expectation and finding -----------

// "%C" in a message below stands for this long expectation.
const char* kColour =
    "expected colour \"#RRGGBB\", \"#RRGGBBAA\" or array of 3 or 4 numbers in [0, 1]";

struct BadField {
  const char* label;
  const char* text;
  // The value it reads is dropped; these cases look only at the report. What comes back after a
  // bad read is checked in FailedReadsReturnSafeValues.
  std::function<void(const JsonNode&)> read;
  const char* message;  // after "<file>: "
};

class BadFieldTest : public Quiet, public ::testing::WithParamInterface<BadField> {};

// Runs one read against text that parses, then expects the identical line in errors() and in the
// log, at Error level.
TEST_P(BadFieldTest, ReportsOneLine) {
  const BadField& c = GetParam();
  auto file = ContentFile::FromText(kName, c.text);
  ASSERT_TRUE(file.has_value());
  // Still ok before the read, because field checks happen when a field is asked for and not while
  // parsing. ok() turning false below is therefore the work of c.read alone.
  ASSERT_TRUE(file->ok());
  c.read(file->root());
  std::string expected = std::string(kName) + ": " + c.message;
  // Replaces the two characters of the first "%C" only, so a message can use the mark once.
  if (auto p = expected.find("%C"); p != std::string::npos) expected.replace(p, 2, kColour);
  // ASSERT rather than EXPECT, since the next line indexes element 0 and must not run on an empty
  // list.
  ASSERT_EQ(file->errors().size(), 1u) << ::testing::PrintToString(file->errors());
  EXPECT_EQ(file->errors()[0], expected);
  EXPECT_FALSE(file->ok());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.lines()[0].text, expected);
}

// Each label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. Some rules shown by the cases: a path is built even through parents that don't
// exist ($.lighting.sun.intensity on an empty object); null counts as present, so a fallback does
// not silence it; a bad list item is reported at its own index; quoted text is cut after 40
// characters, with the dots placed outside the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFieldTest,
    ::testing::Values(
        BadField{"MissingRequired", R"({})", [](auto& r) { r.Int("lives"); },
                 "$.lives: expected integer, found nothing"},
        BadField{"WrongType", R"({"lives":"3"})", [](auto& r) { r.Int("lives"); },
                 "$.lives: expected integer, found string \"3\""},
        BadField{"NonIntegral", R"({"n":2.5})", [](auto& r) { r.Int("n"); },
                 "$.n: expected integer, found 2.5"},
        BadField{"BeyondInt32", R"({"n":3000000000})", [](auto& r) { r.Int("n"); },
                 "$.n: expected integer in [-2147483648, 2147483647], found 3000000000"},
        BadField{"BelowInt32", R"({"n":-2147483649})", [](auto& r) { r.Int("n"); },
                 "$.n: expected integer in [-2147483648, 2147483647], found -2147483649"},
        BadField{"IntOutOfRange", R"({"lives":12})", [](auto& r) { r.Int("lives", 0, 10); },
                 "$.lives: expected integer in [0, 10], found 12"},
        BadField{"FloatOutOfRange", R"({"speed":12.5})",
                 [](auto& r) { r.Float("speed", 0.0f, 10.0f); },
                 "$.speed: expected number in [0, 10], found 12.5"},
        BadField{"FloatRangeWithFallback", R"({"t":-0.25})",
                 [](auto& r) { r.Float("t", 0.0f, 1.0f, 0.5f); },
                 "$.t: expected number in [0, 1], found -0.25"},
        BadField{"FloatTooBigForFloat", R"({"x":1e300})", [](auto& r) { r.Float("x"); },
                 "$.x: expected number in float range, found 1e+300"},
        BadField{"BoolFromNumber", R"({"on":1})", [](auto& r) { r.Bool("on"); },
                 "$.on: expected true or false, found 1"},
        BadField{"StringFromArray", R"({"name":["a"]})", [](auto& r) { r.String("name"); },
                 "$.name: expected string, found array [\"a\"]"},
        BadField{"VecAsText", R"({"ground":[{},{"size":"big"}]})",
                 [](auto& r) { r["ground"][1].Vec3At("size"); },
                 "$.ground[1].size: expected array of 3 numbers, found string \"big\""},
        BadField{"VecTooShort", R"({"pos":[1,2]})", [](auto& r) { r.Vec3At("pos"); },
                 "$.pos: expected array of 3 numbers, found array [1,2]"},
        BadField{"VecWithText", R"({"pos":[1,"2",3]})", [](auto& r) { r.Vec3At("pos"); },
                 "$.pos: expected array of 3 numbers, found array [1,\"2\",3]"},
        BadField{"ColourBadHexDigit", R"({"c":"#12345G"})", [](auto& r) { r.ColorAt("c"); },
                 "$.c: %C, found string \"#12345G\""},
        BadField{"ColourNoHash", R"({"c":"123456"})", [](auto& r) { r.ColorAt("c"); },
                 "$.c: %C, found string \"123456\""},
        BadField{"ColourShortHex", R"({"c":"#FFF"})", [](auto& r) { r.ColorAt("c"); },
                 "$.c: %C, found string \"#FFF\""},
        BadField{"ColourComponentAboveOne", R"({"c":[1,2,0]})", [](auto& r) { r.ColorAt("c"); },
                 "$.c: %C, found array [1,2,0]"},
        BadField{"ColourFiveNumbers", R"({"c":[0,0,0,0,0]})", [](auto& r) { r.ColorAt("c"); },
                 "$.c: %C, found array [0,0,0,0,0]"},
        BadField{"DeepPath", R"({"a":{"b":[0,1,2,{"c":true}]}})",
                 [](auto& r) { r["a"]["b"][3].Int("c"); },
                 "$.a.b[3].c: expected integer, found true"},
        BadField{"MissingParents", R"({})",
                 [](auto& r) { r["lighting"]["sun"].Float("intensity"); },
                 "$.lighting.sun.intensity: expected number, found nothing"},
        BadField{"OddKeyQuoted", R"({"my key":{}})", [](auto& r) { r["my key"].Int("x"); },
                 "$[\"my key\"].x: expected integer, found nothing"},
        BadField{"ListItemAtOwnPath", R"({"keys":[1,"x",3]})", [](auto& r) { r.IntList("keys"); },
                 "$.keys[1]: expected integer, found string \"x\""},
        BadField{"ListNotArray", R"({"names":"bob"})", [](auto& r) { r.StringList("names"); },
                 "$.names: expected array of strings, found string \"bob\""},
        BadField{"FloatListItem", R"({"w":[1,null]})", [](auto& r) { r.FloatList("w"); },
                 "$.w[1]: expected number, found null"},
        BadField{"NullIsPresent", R"({"lives":null})", [](auto& r) { r.Int("lives", 3); },
                 "$.lives: expected integer, found null"},
        BadField{"PresentWrongTypeWithFallback", R"({"tint":5})",
                 [](auto& r) { r.ColorAt("tint", Color{}); }, "$.tint: %C, found 5"},
        BadField{"OneOf", R"({"fog":"thick"})", [](auto& r) { r.OneOf("fog", {"linear", "exp"}); },
                 "$.fog: expected one of \"linear\", \"exp\", found string \"thick\""},
        BadField{"ObjectRequired", R"({"goal":[]})", [](auto& r) { r.Object("goal"); },
                 "$.goal: expected object, found empty array"},
        BadField{"ArrayRequired", R"({})", [](auto& r) { r.Array("ground"); },
                 "$.ground: expected array, found nothing"},
        BadField{"ControlCharsStayOnOneLine", "{\"n\":\"a\\nb\\u0001\"}",
                 [](auto& r) { r.Int("n"); },
                 "$.n: expected integer, found string \"a\\nb\\u0001\""},
        BadField{
            "LongTextCut", R"({"n":"0123456789012345678901234567890123456789tail"})",
            [](auto& r) { r.Int("n"); },
            "$.n: expected integer, found string \"0123456789012345678901234567890123456789\"..."},
        BadField{"CustomCheck", R"({"zone":9})", [](auto& r) { r["zone"].Fail("zone 1..6"); },
                 "$.zone: expected zone 1..6, found 9"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- reads that succeed --------------------------------------------------------------------

TEST_F(Quiet, ReadsEveryTypeWithoutErrors) {
  // "whole" is written 4.0 on purpose: a number with a zero fraction still reads as an integer,
  // whereas 2.5 is refused in the NonIntegral case.
  auto file = ContentFile::FromText(kName, R"({
    "lives": 3, "whole": 4.0, "speed": 2.5, "on": true, "name": "Zone A ⚽",
    "pos": [1, -2.5, 3], "sky": "#FF8000", "fogColor": "#00000080", "tint": [0.5, 0.25, 1],
    "keys": [1, 2, 3], "weights": [0.5, 1], "tags": ["a", "b"], "fog": "exp",
    "ground": [{"size": [1, 2, 3]}, {"size": [4, 5, 6]}]
  })");
  ASSERT_TRUE(file);
  JsonNode r = file->root();
  EXPECT_EQ(r.Int("lives"), 3);
  EXPECT_EQ(r.Int("whole"), 4);
  EXPECT_EQ(r.Int("lives", 0, 5), 3);
  EXPECT_FLOAT_EQ(r.Float("speed"), 2.5f);
  EXPECT_FLOAT_EQ(r.Float("lives"), 3.0f);  // integers are numbers too
  EXPECT_TRUE(r.Bool("on"));
  EXPECT_EQ(r.String("name"), "Zone A ⚽");
  EXPECT_EQ(r.Vec3At("pos"), Vec3(1, -2.5f, 3));
  // Each pair of hex digits is divided by 255: FF gives 1, 80 is 128 and gives 128/255, 00 gives
  // 0. With no fourth pair alpha is 1, and the three-number "tint" below gets the same default.
  EXPECT_EQ(r.ColorAt("sky"), (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(r.ColorAt("fogColor"), (Color{0, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(r.ColorAt("tint"), (Color{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(r.IntList("keys"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(r.FloatList("weights"), (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(r.StringList("tags"), (std::vector<std::string>{"a", "b"}));
  // OneOf returns the position in the list it was given, not the text: "exp" is second, so 1.
  EXPECT_EQ(r.OneOf("fog", {"linear", "exp"}), 1);
  auto ground = r.Array("ground").Items();
  ASSERT_EQ(ground.size(), 2u);
  // Nodes from Items() carry their full path with the index, so errors in nested reads can name
  // the exact element.
  EXPECT_EQ(ground[1].path(), "$.ground[1]");
  EXPECT_EQ(ground[1].Vec3At("size"), Vec3(4, 5, 6));
  EXPECT_TRUE(file->ok());
  EXPECT_TRUE(log.lines().empty());
}

// The keys are chosen so that file order (zeta, alpha, mid) differs from sorted order. Looking
// around is free of errors even where it makes no sense: index 7 of a two-item array or a key
// inside a number gives a node that does not exist, and Items() on a number or Keys() on an array
// is empty.
TEST_F(Quiet, NavigationKeepsFileOrderAndNeverReports) {
  auto file = ContentFile::FromText(kName, R"({"zeta": 1, "alpha": [1, 2], "mid": null})");
  ASSERT_TRUE(file);
  JsonNode r = file->root();
  EXPECT_EQ(r.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_TRUE(r.IsObject());
  EXPECT_EQ(r.size(), 3u);
  // A key whose value is null is there; Has() tells presence, IsNull() tells the value.
  EXPECT_TRUE(r.Has("mid"));
  EXPECT_TRUE(r["mid"].IsNull());
  EXPECT_FALSE(r.Has("nope"));
  EXPECT_FALSE(r["nope"].Exists());
  EXPECT_FALSE(r["alpha"][7].Exists());
  EXPECT_FALSE(r["zeta"]["deeper"].Exists());
  EXPECT_EQ(r["alpha"].size(), 2u);
  EXPECT_TRUE(r["zeta"].Items().empty());
  EXPECT_TRUE(r["alpha"].Keys().empty());
  EXPECT_TRUE(file->ok());
  EXPECT_TRUE(log.lines().empty());
}

// The number of arguments decides their meaning: one number after the key is a fallback, two are a
// range, three are the range and then the fallback. So Int("a", 0, 10, 4) gives 4 for an absent
// key.
TEST_F(Quiet, AbsentOptionalFieldsGiveFallbacksSilently) {
  auto file = ContentFile::FromText(kName, R"({"other": 1})");
  ASSERT_TRUE(file);
  JsonNode r = file->root();
  EXPECT_EQ(r.Int("a", 7), 7);
  EXPECT_EQ(r.Int("a", 0, 10, 4), 4);
  EXPECT_EQ(r.Float("a", 1.5f), 1.5f);
  EXPECT_EQ(r.Float("a", 0.0f, 1.0f, 0.25f), 0.25f);
  EXPECT_EQ(r.Bool("a", true), true);
  EXPECT_EQ(r.String("a", "dflt"), "dflt");
  EXPECT_EQ(r.Vec3At("a", Vec3(1, 2, 3)), Vec3(1, 2, 3));
  EXPECT_EQ(r.ColorAt("a", Color{0.1f, 0.2f, 0.3f, 0.4f}), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(r.IntList("a", {5}), (std::vector<int>{5}));
  EXPECT_EQ(r.FloatList("a", {0.5f}), (std::vector<float>{0.5f}));
  EXPECT_EQ(r.StringList("a", {"x"}), (std::vector<std::string>{"x"}));
  EXPECT_EQ(r.OneOf("a", {"x", "y"}, 1), 1);
  EXPECT_EQ(r["missing"].Int("a", 9), 9);  // absent parent: still just absent
  EXPECT_TRUE(file->ok());
  EXPECT_TRUE(log.lines().empty());
}

// A present but bad value is an error even when a fallback is given, yet the caller gets something
// to go on with. A number outside the range is clamped to the nearer end, so 12 in [0, 10] gives
// 10 and -3 gives 0.
TEST_F(Quiet, FailedReadsReturnSafeValues) {
  auto file = ContentFile::FromText(kName, R"({
    "high": 12, "low": -3, "huge": 1e12, "half": 2.5, "keys": [1, "x", 3], "word": "x"
  })");
  ASSERT_TRUE(file);
  JsonNode r = file->root();
  EXPECT_EQ(r.Int("high", 0, 10), 10);  // clamped
  EXPECT_EQ(r.Int("low", 0, 10), 0);
  // 1e12 does not fit a 32-bit int either; the result is still the upper end of the range, not a
  // wrapped number.
  EXPECT_EQ(r.Int("huge", 0, 10), 10);
  EXPECT_EQ(r.Float("high", 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(r.Int("word", 1, 10), 1);  // wrong type: the nearest in-range value to 0
  EXPECT_EQ(r.Int("half", 6), 6);      // fallback on a present bad value
  EXPECT_EQ(r.Int("word"), 0);
  EXPECT_EQ(r.IntList("keys"), (std::vector<int>{1, 3}));  // the good items survive
  EXPECT_EQ(r.IntList("word", {4}), (std::vector<int>{4}));
  EXPECT_EQ(r.ColorAt("word"), (Color{1, 0, 1, 1}));  // magenta marks a bad colour
  // With no match and no fallback the result is -1, so a caller must check it before using it as
  // an index.
  EXPECT_EQ(r.OneOf("word", {"a"}), -1);
  // One error for each of the eleven reads above. "word" is read five times and counts five times
  // because each read expected something else; a repeat is not judged by path alone.
  EXPECT_EQ(file->errors().size(), 11u);
}

TEST_F(Quiet, FloatRangeAcceptsBoundsWrittenInDecimal) {
  // 0.7 in the file is a double a hair above 0.7f; it must still pass a 0.7f limit.
  auto file = ContentFile::FromText(kName, R"({"v": 0.7, "w": 0.1})");
  ASSERT_TRUE(file);
  EXPECT_FLOAT_EQ(file->root().Float("v", 0.1f, 0.7f), 0.7f);
  // The lower end has the opposite rounding: 0.1f is slightly above the double 0.1, so a plain
  // comparison of doubles would refuse this value.
  EXPECT_FLOAT_EQ(file->root().Float("w", 0.1f, 0.7f), 0.1f);
  EXPECT_TRUE(file->ok());
}

// The second read adds a fallback but expects the same thing of the same path, so its message is
// identical and neither errors() nor the log grows.
TEST_F(Quiet, SameBadFieldReadTwiceIsOneError) {
  auto file = ContentFile::FromText(kName, R"({"n": "x"})");
  ASSERT_TRUE(file);
  file->root().Int("n");
  file->root().Int("n", 1);
  EXPECT_EQ(file->errors().size(), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
}

// A node must keep the parsed data alive by itself. Here pos is taken from file, file is moved
// from, and then both ContentFile objects end with the block; the last read happens after that.
TEST_F(Quiet, NodesStayValidAfterTheFileMovesOrGoes) {
  JsonNode pos;
  {
    auto file = ContentFile::FromText(kName, R"({"a": {"pos": [1, 2, 3]}})");
    ASSERT_TRUE(file);
    pos = file->root()["a"];
    ContentFile moved = std::move(*file);
    EXPECT_EQ(pos.Vec3At("pos"), Vec3(1, 2, 3));
    EXPECT_EQ(moved.name(), kName);
  }
  EXPECT_EQ(pos.Vec3At("pos"), Vec3(1, 2, 3));
}

// ---- files that cannot be loaded at all -----------------------------------------------------

struct BadText {
  const char* label;
  // A std::string and not a char pointer, because the Garbage case holds a zero byte that would
  // end a C string early.
  std::string text;
  const char* where;  // expected start of the line after "<file>: "
};

class BadTextTest : public Quiet, public ::testing::WithParamInterface<BadText> {};

// Text that does not parse yields no object to ask for errors, so the log line is the sole report.
TEST_P(BadTextTest, GivesNothingAndOneLine) {
  auto file = ContentFile::FromText("content/bad.json", GetParam().text);
  EXPECT_FALSE(file.has_value());
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines()[0].text;
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  // rfind with position 0 can match only at the start, which makes this a "starts with" test; the
  // parser's own wording after the position is left open.
  EXPECT_EQ(line.rfind(std::string("content/bad.json: ") + GetParam().where, 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// Columns count from 1 and bytes from 0. In ErrorOnThirdLine the third line starts at byte 12, and
// the newline right after "tru" is byte 22, so column 22 - 12 + 1 = 11. Truncated text is reported
// at its last character: 11 characters, column 11, byte 10. The Garbage literal is split because
// the E would otherwise be read as another digit of the \x7f escape, and its length is given
// because of the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTextTest,
    ::testing::Values(BadText{"Truncated", "{\"a\": [1, 2",
                              "parse error at line 1, column 11 (byte 10)"},
                      BadText{"ErrorOnThirdLine", "{\n  \"a\": 1,\n  \"b\": tru\n}",
                              "parse error at line 3, column 11 (byte 22)"},
                      BadText{"TrailingComma", "{\"a\": 1,}", "parse error at line 1, column 9"},
                      BadText{"Empty", "", "parse error at line 1, column 1"},
                      BadText{"Garbage",
                              std::string("\x7f"
                                          "ELF\0\x01\x02",
                                          7),
                              "parse error at line 1"},
                      BadText{"TwoDocuments", "{} {}", "parse error at line 1, column 4"}),
    [](const auto& info) { return std::string(info.param.label); });

// Gives each test a real folder of its own for Load to read from, and removes it with its contents
// afterwards.
class LoadTest : public Quiet {
 protected:
  void SetUp() override {
    Quiet::SetUp();
    // Process id and test name together keep test processes that run at the same time out of each
    // other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("ka_json_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Quiet::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the path is returned. Binary mode keeps the bytes exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(LoadTest, ReadsARealFileAndNamesItInErrors) {
  // The three BOM bytes have to be skipped before parsing, and the error path still starts at $ as
  // usual.
  std::string path = Write("level.json", "\xEF\xBB\xBF{\"n\": \"x\"}");  // with a BOM
  auto file = ContentFile::Load(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->name(), path);
  file->root().Int("n");
  ASSERT_EQ(file->errors().size(), 1u);
  EXPECT_EQ(file->errors()[0], path + ": $.n: expected integer, found string \"x\"");
}

// ---- keys nobody asked for ------------------------------------------------------------------

TEST_F(LoadTest, AMisspeltKeyIsToldOnceWithFileAndPathWhenTheLastReaderGoes) {
  // Three keys should be told: radius_mm, lenght and unread. "comment" is never read but is
  // accepted at both levels, and "unread" is told once, without also listing the x inside it.
  std::string path = Write("tuning.json", R"({
    "comment": "the author's note",
    "ball": {"radius_mm": 0.2, "mass_kg": 0.4, "comment": "metres"},
    "parts": [{"bone": "hips", "lenght": 1}],
    "look": {"anything": 1},
    "unread": {"x": 1}
  })");
  {
    // file, r and the nodes made from them all end with this block, which is what sets off the log
    // lines checked after it.
    auto file = ContentFile::Load(path);
    ASSERT_TRUE(file);
    JsonNode r = file->root();
    // The code asks for radius_m while the file says radius_mm, so the fallback comes back with no
    // error; only the unknown-key report can reveal the slip.
    float radius = r["ball"].Float("radius_m", 0.1f);
    r["ball"].Float("mass_kg", 1.0f);
    for (const JsonNode& part : r.Array("parts").Items()) part.String("bone");
    std::string whole = r["look"].Text();  // taken whole: not looked into
    EXPECT_EQ(radius, 0.1f);
    EXPECT_EQ(file->UnknownKeys(), (std::vector<std::string>{"$.ball.radius_mm", "$.parts[0].lenght", "$.unread"}));
    EXPECT_TRUE(file->ok()) << "an unknown key is no reason to skip the file";
    EXPECT_FALSE(log.ContainsPart("unknown key")) << "told when the reading is over, not before";
  }
  // Comparing the whole list proves that asking UnknownKeys() earlier neither logged the keys nor
  // used them up.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{path + ": $.ball.radius_mm: unknown key, ignored",
                                                   path + ": $.parts[0].lenght: unknown key, ignored",
                                                   path + ": $.unread: unknown key, ignored"}));
}

TEST_F(LoadTest, KeysListedOrProbedAreKnownAndTextIsNotChecked) {
  std::string path = Write("ui.json", R"({"buttons": {"Play": {"icon": "play"}}, "maybe": 1})");
  {
    auto file = ContentFile::Load(path);
    JsonNode r = file->root();
    // Keys() marks every listed name as known, which suits maps such as this one, where the names
    // are data.
    for (const std::string& name : r["buttons"].Keys()) r["buttons"][name].String("icon", "");
    EXPECT_TRUE(r.Has("maybe"));
    EXPECT_TRUE(file->UnknownKeys().empty());
  }
  {
    // Text parsed in memory (remote values, stored JSON) is not the author's file.
    auto text = ContentFile::FromText("remote", R"({"a": {"b": 1, "c": 2}})");
    text->root()["a"].Int("b");
    // The unread key can still be asked for, but unlike with Load nothing is logged when the text
    // goes; the check after the block relies on that.
    EXPECT_EQ(text->UnknownKeys(), (std::vector<std::string>{"$.a.c"}));
  }
  EXPECT_FALSE(log.ContainsPart("unknown key"));
}

TEST_F(LoadTest, MissingFolderOrBrokenFileGivesNothing) {
  std::string missing = (dir / "nope.json").string();
  std::string broken = Write("broken.json", "[1, 2");
  // Clearing the log on each pass makes the count of one apply to each path separately.
  for (const std::string& path : {missing, dir.string(), broken}) {
    log.Clear();
    EXPECT_FALSE(ContentFile::Load(path).has_value()) << path;
    ASSERT_EQ(log.lines().size(), 1u) << path;
    EXPECT_EQ(log.lines()[0].text.rfind(path + ": ", 0), 0u) << log.lines()[0].text;
  }
  // Only the last pass's line is still in the log, so the broken file has to stay last in the
  // list. "[1, 2" has five characters, hence column 5.
  EXPECT_TRUE(log.ContainsPart("parse error at line 1, column 5"));
}

}  // namespace
}  // namespace engine
