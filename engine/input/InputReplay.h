#pragma once
// A loaded input recording (format in InputRecording.h) that feeds its events back into Input.
// Timing: events recorded for frame N were applied in frame N's input phase, so call
// Feed(engine.frameCount() + 1) just before running that frame; they are then seen in frame N
// exactly as live. The caller runs that frame on StepForFrame(N), applies its screen size and
// focus change, and stops after endFrame().
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
  int version() const { return version_; }
  // The run settings of the header, in file order (name, value).
  const std::vector<std::pair<std::string, std::string>>& settings() const { return settings_; }
  // The last frame with a line (0 when there are none).
  std::int64_t lastFrame() const { return frames_.empty() ? 0 : frames_.back().frame; }
  // The frame the recorded run ended on: its end line, or the last recorded frame when the file
  // has none (version 1, or a run that was killed).
  std::int64_t endFrame() const;
  // The step that frame ran on: its own, or the recording's usual one.
  double StepForFrame(std::int64_t frame) const;
  // That frame's line, null when it has none.
  const InputFrame* FrameAt(std::int64_t frame) const;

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
  int version_ = 0;
  std::optional<std::int64_t> endFrame_;
  std::vector<std::pair<std::string, std::string>> settings_;
  std::vector<InputFrame> frames_;
};

}  // namespace engine
