/*
 * Checks how a page's query string turns into command-line arguments, first as a plain mapping and
 * then together with the command line's own parser. ToArguments sorts the items of the query into
 * args, which are passed on, and ignored, which names what was turned down. It does not judge the
 * values of options such as seed, so the last test puts args behind a program name and lets
 * ParseOptions accept or refuse them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/QueryOptions.h"

namespace {

using Args = std::vector<std::string>;

struct QueryCase {
  const char* query;
  Args args;
  Args ignored;
};

TEST(QueryOptionsTest, TheQueryStringBecomesTheCommandLine) {
  // A switch yields its bare flag for 1, true, yes, an empty value or no value. For 0, false or no
  // it yields nothing and is not reported as ignored either, since it was understood. Options with
  // a value become two arguments, decoded: "battery%3D15%2Cos" turns into "battery=15,os".
  const std::vector<QueryCase> cases = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?seed=3&level=2&autoplay=1", {"--seed", "3", "--level", "2", "--autoplay"}, {}},
      {"seed=7", {"--seed", "7"}, {}},  // without its '?'
      {"?autoplay", {"--autoplay"}, {}},
      {"?autoplay=true&explore=yes&verbose=", {"--autoplay", "--explore", "--verbose"}, {}},
      {"?autoplay=0&explore=false&verbose=no", {}, {}},
      {"?autoplay=maybe", {}, {"autoplay=maybe"}},
      {"?ads=nofill&levels=3", {"--ads", "nofill", "--levels", "3"}, {}},
      {"?now=2026-12-25T08%3A00%3A00Z", {"--now", "2026-12-25T08:00:00Z"}, {}},
      {"?device=battery%3D15%2Cos%3DAndroid+OS+9.0", {"--device", "battery=15,os=Android OS 9.0"}, {}},
      {"?level=2#top", {"--level", "2"}, {}},  // the fragment is not part of the query
      {"?&&seed=1&&", {"--seed", "1"}, {}},
      {"?seed=", {"--seed", ""}, {}},  // an empty value goes on, for the option's own check to refuse
  };
  for (const QueryCase& c : cases) {
    app::QueryArguments q = app::QueryOptions::ToArguments(c.query);
    EXPECT_EQ(q.args, c.args) << c.query;
    EXPECT_EQ(q.ignored, c.ignored) << c.query;
  }
}

TEST(QueryOptionsTest, NothingThatNamesAFileOrAFolderGetsThrough) {
  app::QueryArguments q = app::QueryOptions::ToArguments(
      "?data-dir=/etc&content=..&log=/tmp/x&record=r&replay=r&screenshot=s&remote-config=file:///etc/passwd"
      "&--data-dir=/etc&headless&seed=1");
  EXPECT_EQ(q.args, (Args{"--seed", "1"}));
  // Names that are not allowed are listed without their values and in query order, whereas a
  // switch with an unreadable value is listed whole, as in "autoplay=maybe" above. Even "headless"
  // and a name that already has its dashes are turned down.
  EXPECT_EQ(q.ignored, (Args{"data-dir", "content", "log", "record", "replay", "screenshot", "remote-config",
                             "--data-dir", "headless"}));
  // A value cannot smuggle a second option in: it stays one argument.
  q = app::QueryOptions::ToArguments("?seed=1%20--data-dir%20/etc");
  EXPECT_EQ(q.args, (Args{"--seed", "1 --data-dir /etc"}));
}

TEST(QueryOptionsTest, DecodingKeepsBadEscapesAsTheyAre) {
  // The plus that comes out of %2b stays a plus, so decoding must not run over its own output
  // again. Hex digits may be lower case.
  EXPECT_EQ(app::QueryOptions::Decode("a+b%20c%2b"), "a b c+");
  EXPECT_EQ(app::QueryOptions::Decode("100%"), "100%");
  // "%zz" has no hex digits and "%4" is cut short, so both pass through unchanged.
  EXPECT_EQ(app::QueryOptions::Decode("%zz%4"), "%zz%4");
  EXPECT_EQ(app::QueryOptions::Decode("%C3%A9"), "\xC3\xA9");
}

// The page's arguments go through the command line's own checks: a bad value is refused there.
TEST(QueryOptionsTest, BadValuesAreRefusedByTheCommandLine) {
  struct Case {
    const char* query;
    bool accepted;
  };
  for (const Case& c : std::vector<Case>{{"?seed=3&level=2&autoplay=1&ads=nofill&now=2026-12-25", true},
                                         {"?seed=-1", false},
                                         {"?level=x", false},
                                         {"?ads=everything", false},
                                         {"?now=yesterday", false},
                                         {"?seed=1%20--data-dir%20/etc", false}}) {
    app::QueryArguments q = app::QueryOptions::ToArguments(c.query);
    std::vector<std::string> args{"kickabout", "--headless"};
    args.insert(args.end(), q.args.begin(), q.args.end());
    std::vector<const char*> argv;
    // The pointers are taken only once args is complete, because a growing vector could move its
    // strings and leave them dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    app::Options o;
    testing::internal::CaptureStderr();
    auto exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
    testing::internal::GetCapturedStderr();
    // ParseOptions returns an exit code when the program should stop, so an empty result means the
    // arguments were accepted.
    EXPECT_EQ(!exit.has_value(), c.accepted) << c.query;
  }
}

}  // namespace
