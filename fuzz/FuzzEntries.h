#pragma once
// One entry per fuzz target: hostile bytes in, and whatever they are the engine must neither
// crash nor misbehave under the sanitizers. The libFuzzer programs (`make fuzz`) and the
// regression test in `make test` call the same functions.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A content file: parsed with the content limits, then every value read with each typed read.
void ContentFile(const std::uint8_t* data, std::size_t size);
// The same bytes as every file of a game content folder (each top-level file and one level
// template), loaded by the game's own content loaders.
void GameContentFiles(const std::uint8_t* data, std::size_t size);
// A store file: opened for printing and for play, read, written and saved.
void StoreFile(const std::uint8_t* data, std::size_t size);
// An input recording: loaded and every frame looked up.
void ReplayFile(const std::uint8_t* data, std::size_t size);
// Remote-configuration JSON: parsed through the one limited entry point and walked.
void RemoteConfigJson(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
