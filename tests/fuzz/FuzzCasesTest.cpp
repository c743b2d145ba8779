// Every seed and every input a fuzz run ever crashed on, through the same entry points: a crash
// fixed once stays fixed (under `make test SAN=1` with the sanitizers too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fuzz/FuzzEntries.h"
#include "engine/core/ProjectTree.h"

namespace {
namespace fs = std::filesystem;

struct Target {
  const char* name;
  std::function<void(const std::uint8_t*, std::size_t)> run;
};

TEST(FuzzCases, SeedsAndSavedCrashesRunCleanly) {
  const Target targets[] = {{"content",
                             [](const std::uint8_t* d, std::size_t n) {
                               fuzz::ContentFile(d, n);
                               fuzz::GameContentFiles(d, n);
                             }},
                            {"store", fuzz::StoreFile},
                            {"replay", fuzz::ReplayFile},
                            {"remote_config", fuzz::RemoteConfigJson}};
  for (const Target& t : targets) {
    int cases = 0;
    for (const char* kind : {"corpus", "regressions"}) {
      fs::path dir = fs::path(engine::ProjectTree::Path("fuzz")) / kind / t.name;
      if (!fs::is_directory(dir)) continue;
      for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().filename() == ".gitkeep") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        t.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++cases;
      }
    }
    EXPECT_GT(cases, 0) << t.name << " has no seed corpus";
  }
}

}  // namespace
