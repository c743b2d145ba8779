#pragma once
// The command line of `kickabout`.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<std::int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;       // stop after this much game time
  std::string dataDir;                 // store location; empty: the user's data folder
  std::string contentDir;              // empty: the project's content folder
  std::string logFile;                 // also append the log here
  bool verbose = false;                // every log line to stderr, not only errors and progress
  std::uint64_t seed = 1;
  std::string device;  // a device profile, e.g. "lowend"
  std::optional<int> level;  // stored level index to start at
  bool stats = false;        // one JSON object of run figures on stdout at exit
  bool passTimes = false;
  std::string quality = "high";  // "low": the 3D view at a smaller size, scaled up, and a smaller shadow map
  bool passTimesUnused_ = false;    // with stats: the time of each render pass, waiting for the GPU after each
  bool autoplay = false;     // the bot plays through synthetic pointer input
  bool explore = false;      // with autoplay: the bot also uses every menu panel between levels
  bool mainMenuAtStart = true;  // the first level of the run opens under the main menu (tests turn it off)
  std::optional<int> levels; // stop after this many levels have ended
  std::string recordFile;    // write the seed, the frame step and the pointer stream here
  std::string replayFile;    // play such a file back through the same input path
  bool printStore = false;
  bool printOutbox = false;
  std::string analyticsEndpoint;  // http(s) URL the outbox uploads to
  std::string remoteConfig;       // http(s) or file:// URL of the remote configuration
  std::string adsPolicy = "fill";
  std::string screenshotDir;  // PNGs of each level start, goal and newly shown panel
  std::optional<std::pair<int, int>> size;  // the headless screen, in pixels
  // One settled picture for review, then the run ends: "start", "goal", "fail" or a panel field.
  std::string shot;
  std::optional<engine::DateTime> now;  // the wall clock starts here (and runs on with the game)
};

// Parses argv. Returns an exit code when the program should end right away (help, version: 0;
// an unknown option or a bad value: 2, after one line on stderr), or nothing to go on.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& out);

}  // namespace app
