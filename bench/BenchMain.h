#pragma once
// What the benchmark programs share around their benchmarks: the optional close-view picture
// (`--png=FILE` with its flags) and the run of the benchmarks over the remaining arguments.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace bench {

// FILE of a --png=FILE argument, or null when the program runs its benchmarks.
inline const char* PngArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--png=", 6) == 0) return argv[i] + 6;
  return nullptr;
}

inline bool HasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return true;
  return false;
}

// The value after `prefix` of the first argument that starts with it, or null.
inline const char* FlagValue(int argc, char** argv, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix, n) == 0) return argv[i] + n;
  return nullptr;
}

// Writes what is drawn to the picture and prints the renderer's counts; the program's exit status.
inline int WriteRenderedPng(const char* file, const engine::Renderer& renderer, int width, int height) {
  const bool written = engine::Screenshot::WritePng(file, width, height);
  std::printf("draw calls %d, triangles %d, objects %d\n", renderer.stats().drawCalls, renderer.stats().triangles,
              renderer.stats().objects);
  return written ? 0 : 1;
}

inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
