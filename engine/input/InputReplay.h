#pragma once
// A loaded input recording (format in InputRecording.h) that feeds its events back into Input.
// Timing: events recorded for frame N were applied in frame N's input phase, so call
// Feed(engine.frameCount() + 1) just before running that frame; they are then seen in frame N
// exactly as live.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"

namespace engine {

class InputReplay {
 public:
  // Null, with one error line naming the file (and line), when the file is missing, is not a
  // recording of a supported version, or has a malformed, truncated or out-of-order line.
  static std::optional<InputReplay> Load(const std::string& path);

  std::uint64_t seed() const { return seed_; }
  double step() const { return step_; }
  const std::string& path() const { return path_; }
  // Frames that have events, increasing.
  const std::vector<InputFrame>& frames() const { return frames_; }
  // The last frame with events (0 when there are none): the replay has nothing more after it.
  std::int64_t lastFrame() const { return frames_.empty() ? 0 : frames_.back().frame; }

  // That frame's events, empty when it has none.
  const std::vector<PointerEvent>& EventsForFrame(std::int64_t frame) const;
  const std::vector<KeyEvent>& KeysForFrame(std::int64_t frame) const;
  // Injects that frame's events through Input, in recorded order (pointers, then keys).
  void Feed(std::int64_t frame) const;

 private:
  const InputFrame* Find(std::int64_t frame) const;

  std::string path_;
  std::uint64_t seed_ = 0;
  double step_ = 0;
  std::vector<InputFrame> frames_;
};

}  // namespace engine
