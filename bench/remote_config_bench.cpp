// Remote configuration: one fetch of the shipped device settings over loopback HTTP (worker
// thread, continuation, parse, cache write), and the parse-and-cache step alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/ProjectTree.h"
#include "engine/services/RemoteConfig.h"
#include "tests/support/ConfigServer.h"

namespace {

std::string ShippedDeviceSettings() {
  std::ifstream in(engine::ProjectTree::Path("content/ads.json"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // The "deviceSettings" object of the file, served as the remote value.
  const std::size_t start = all.find('{', all.find("\"deviceSettings\""));
  // Brace depth finds the end of the object: for {"a":{"b":1}} it runs 1, 2, 1, 0 and the loop
  // stops on the last brace, so the substr length needs the + 1 to keep it.
  int depth = 0;
  std::size_t end = start;
  for (; end < all.size(); ++end) {
    if (all[end] == '{') ++depth;
    if (all[end] == '}' && --depth == 0) break;
  }
  return "{\"Device_Settings\": " + all.substr(start, end - start + 1) + "}";
}

struct Setup {
  Setup() {
    engine::Log::SetEnabled(false);
    engine::Log::SetEcho(false);
    // The process id keeps two runs at the same time out of each other's cache; benchmarks within
    // one run reuse the path, each after the last has removed it.
    dir = std::filesystem::temp_directory_path() / ("ka-remote-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::RemoteConfig::Reset();
  }
  ~Setup() {
    // Reset comes before the folder holding the cache is deleted.
    engine::RemoteConfig::Reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

void BM_FetchOverLoopback(benchmark::State& state) {
  // Declared before the server, so it is destroyed after it.
  Setup setup;
  testing_support::ConfigServer server;
  const std::string body = ShippedDeviceSettings();
  server.Set({200, body});
  engine::RemoteConfig::Configure(server.url(), setup.dir.string(), {});
  // The key has to match the name ShippedDeviceSettings wraps the object in.
  engine::RemoteConfig::SetKnownKeys({{"Device_Settings", engine::RemoteValueType::Json, 0, false, "{}"}});
  for (auto _ : state) {
    bool done = false;
    engine::RemoteConfig::Fetch([&](const engine::RemoteFetchResult&) { done = true; });
    // The callback writes to a local by reference, so the iteration must not end before it has
    // run.
    while (!done) {
      engine::RemoteConfig::Poll();
      std::this_thread::yield();
    }
  }
  state.counters["body_bytes"] = static_cast<double>(body.size());
  // Read while setup is alive, since its destructor deletes the folder.
  state.counters["cache_bytes"] =
      static_cast<double>(std::filesystem::file_size(engine::RemoteConfig::CachePath()));
}
// Real time, because this thread's CPU time would leave out work done on the worker.
BENCHMARK(BM_FetchOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyBody(benchmark::State& state) {
  Setup setup;
  const std::string body = ShippedDeviceSettings();
  // No server is needed here: the body goes straight to ApplyBody.
  engine::RemoteConfig::Configure("", setup.dir.string(), {});
  engine::RemoteConfig::SetKnownKeys({{"Device_Settings", engine::RemoteValueType::Json, 0, false, "{}"}});
  for (auto _ : state) benchmark::DoNotOptimize(engine::RemoteConfig::ApplyBody("bench", body));
}
BENCHMARK(BM_ApplyBody)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
