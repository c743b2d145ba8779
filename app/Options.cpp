/*
 * Declares every command-line option, parses argv with CLI11 and fills Options. Most options write
 * straight into o; the numbers with an "only if given" meaning, the size and the start time go
 * through locals and are copied after the parse. Checks on one value hang on its option, while
 * rules between options run last. The result is an exit code when the program should stop, 0 after
 * help or version and 2 after a usage error, or nullopt to go on.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/OptionChecks.h"
#include "engine/services/AdService.h"
#include "engine/services/RemoteConfig.h"

#ifndef KA_VERSION
// Has to be a string, since it is both appended to a std::string and printed with %s.
#define KA_VERSION "0.0.0"
#endif

namespace app {

namespace {
// Every number is range-checked: past these the run makes no sense (and the counters overflow).
constexpr std::uint64_t kMaxFrames = std::uint64_t(1) << 53;
constexpr double kMaxSeconds = 1e9;
// This cap and the next fit a 32-bit int, the type both values are parsed into. The checks run on
// the text before it is converted, so an oversized number is refused with the wording below.
constexpr std::uint64_t kMaxLevelIndex = 1000000;
constexpr std::uint64_t kMaxLevels = 1000000000;
const CLI::Validator kFrames = OptionChecks::WholeNumber(1, kMaxFrames, "a whole number of frames from 1 to 2^53");
const CLI::Validator kSeconds = OptionChecks::Number(0, false, kMaxSeconds, "a positive number of seconds up to 1e9");
const CLI::Validator kSeed = OptionChecks::WholeNumber(0, UINT64_MAX, "a whole number from 0 to 2^64-1");
const CLI::Validator kLevel = OptionChecks::WholeNumber(0, kMaxLevelIndex, "a level index from 0 to 1000000");
const CLI::Validator kLevels = OptionChecks::WholeNumber(1, kMaxLevels, "a level count from 1 to 1000000000");
const CLI::Validator kPath = OptionChecks::NonEmptyPath();
}  // namespace

// The rules between options run after o has been filled, so an exit code can come back with o
// already changed. Its contents are meant for use only when the result is nullopt.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& o) {
  CLI::App cli{"Kickabout: one-finger football. Dribble, swipe to shoot, beat the keeper."};
  cli.set_version_flag("--version", std::string("kickabout ") + KA_VERSION);
  cli.add_flag("--headless", o.headless, "No window; frames run offscreen on a fixed step");
  // CLI11 keeps references to these locals and writes to them during parse, so they must live in
  // this function and not in a narrower scope.
  std::int64_t frames = 0;
  double seconds = 0;
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after F frames")->check(kFrames);
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(kSeconds);
  cli.add_option("--data-dir", o.dataDir, "Where the store lives (default: $XDG_DATA_HOME/kickabout)")->check(kPath);
  cli.add_option("--content", o.contentDir, "Content folder (default: the project's content/)")
      ->check(kPath & CLI::ExistingDirectory);
  cli.add_option("--log", o.logFile, "Also write the log to this file")->check(kPath);
  cli.add_flag("--verbose", o.verbose, "Every log line on stderr (default: errors and one line per level)");
  cli.add_option("--seed", o.seed, "Random seed")->check(kSeed);
  cli.add_option("--device", o.device,
                 "Device profile and overrides: lowend, offline, default, battery=PCT, gpu-mb=MB, memory-mb=MB, "
                 "os=TEXT (comma-separated)");
  int level = 0;
  auto* levelOpt = cli.add_option("--level", level, "Start at level N (the stored level index)")->check(kLevel);
  cli.add_flag("--autoplay", o.autoplay, "A bot plays: dribbles, aims, shoots and presses the buttons that go on");
  cli.add_flag("--explore", o.explore, "With --autoplay: the bot also uses every menu panel between levels");
  int levels = 0;
  auto* levelsOpt = cli.add_option("--levels", levels, "Stop after N levels have ended")->check(kLevels);
  cli.add_option("--record", o.recordFile, "Record the seed, frame steps and pointer input to FILE")->check(kPath);
  cli.add_option("--replay", o.replayFile, "Replay a recording made with --record")->check(kPath & CLI::ExistingFile);
  cli.add_flag("--stats", o.stats, "At exit, print frames, frame times, level load time and levels played as JSON");
  cli.add_option("--quality", o.quality,
                 "Drawing detail: high (default) or low (the 3D view drawn smaller and scaled up, for slow machines)")
      ->check(CLI::IsMember({"low", "high"}));
  cli.add_flag("--pass-times", o.passTimes,
               "With --stats, in a window: wait for the GPU after each render pass and report each pass's time (slower frames)");
  cli.add_flag("--print-outbox", o.printOutbox, "Print the analytics outbox of --data-dir, one JSON event a line, and exit");
  cli.add_option("--analytics-endpoint", o.analyticsEndpoint, "Upload analytics events to this http(s) URL")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            // rfind from position 0 can match only at the very start, which makes this a prefix
            // test. It is case-sensitive, so a scheme in capitals is refused.
            return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0 ? std::string()
                                                                              : "expected an http:// or https:// URL, found '" + v + "'";
          },
          "URL"));
  cli.add_option("--remote-config", o.remoteConfig, "Fetch remote configuration from this http(s) or file:// URL")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            return engine::RemoteConfig::IsSupportedUrl(v)
                       ? std::string()
                       : "expected an http://, https:// or file:// URL, found '" + v + "'";
          },
          "URL"));
  cli.add_option("--ads", o.adsPolicy, "Advertisement behaviour: fill, nofill, fail, early, offline")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            // The parsed policy serves only as a test here; o.adsPolicy keeps the text.
            return engine::AdService::ParsePolicy(v) ? std::string()
                                                     : "expected fill, nofill, fail, early or offline, found '" + v + "'";
          },
          "POLICY"));
  cli.add_option("--screenshot", o.screenshotDir, "Write a PNG of each level start, goal and newly shown panel into DIR")
      ->check(kPath);
  // Kept as text because the validator can only accept or refuse; the conversion to a pair follows
  // after the parse.
  std::string size;
  auto* sizeOpt = cli.add_option("--size", size, "Headless screen size WxH in pixels (default 1280x720)")
                      ->check(CLI::Validator(
                          [](std::string& v) -> std::string {
                            return OptionChecks::ScreenSize(v) ? std::string()
                                                               : "expected WxH with each from 64 to 8192, found '" + OptionChecks::OneLine(v) + "'";
                          },
                          "WxH"));
  cli.add_option("--shot", o.shot,
                 "With --screenshot and --autoplay: one settled picture of WHAT (start, goal, fail or a panel field "
                 "such as _shopPopUp), then the run ends")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            // Panel names come from the registry, so a field added there is accepted without a
            // change here.
            return OptionChecks::ShotName(v) ? std::string()
                                             : "expected start, goal, fail or a panel field such as _shopPopUp, found '" +
                                                   OptionChecks::OneLine(v) + "'";
          },
          "WHAT"));
  std::string now;
  auto* nowOpt = cli.add_option("--now", now, "Start the wall clock at TIME (ISO 8601, e.g. 2026-12-25T08:00:00Z)")
                     ->check(CLI::Validator(
                         [](std::string& v) -> std::string {
                           return engine::DateTime::ParseIso8601(v) ? std::string()
                                                                     : "expected an ISO 8601 time such as 2026-12-25T08:00:00Z, found '" + OptionChecks::OneLine(v) + "'";
                         },
                         "TIME"));
  cli.add_flag("--print-store", o.printStore, "Print the whole store of --data-dir as one JSON object and exit");
  try {
    // Help and version also arrive as exceptions derived from ParseError. Their handlers must
    // stand before the general one, or --help would print an error and return 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("kickabout %s\n", KA_VERSION);
    return 0;
  } catch (const CLI::ParseError& e) {
    // The whole message goes through OneLine, which also covers the checks above that quote the
    // value as it was typed.
    std::fprintf(stderr, "kickabout: %s (see --help)\n", OptionChecks::OneLine(e.what()).c_str());
    return 2;
  }
  // An option converts to true only if it was given. That tells --level 0, which is a valid index,
  // from no --level at all, where o.level keeps what it had.
  if (*framesOpt) o.frames = frames;
  if (*secondsOpt) o.seconds = seconds;
  if (*levelOpt) o.level = level;
  if (*levelsOpt) o.levels = levels;
  // The validator has already accepted this text, so the second call yields a value: "800x600"
  // becomes the pair 800 and 600.
  if (*sizeOpt) o.size = OptionChecks::ScreenSize(size);
  // This needs the final values of three options, so it cannot be a check on --shot alone: while
  // parsing, the others may not have been read yet.
  if (!o.shot.empty() && (o.screenshotDir.empty() || !o.autoplay)) {
    std::fprintf(stderr, "kickabout: --shot needs --screenshot and --autoplay (see --help)\n");
    return 2;
  }
  // As with the size, the validator has accepted the text already; without --now, o.now is left
  // alone.
  if (*nowOpt) o.now = engine::DateTime::ParseIso8601(now);
  if (o.explore && !o.autoplay) {
    std::fprintf(stderr, "kickabout: --explore needs --autoplay (see --help)\n");
    return 2;
  }
  if (!o.recordFile.empty() && !o.replayFile.empty()) {
    std::fprintf(stderr, "kickabout: --record and --replay cannot be used together (see --help)\n");
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
