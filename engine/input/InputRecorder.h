#pragma once
// Writes the events of a run to a recording file (format in InputRecording.h). Input calls
// Record/RecordKey for every event it applies, with that frame's number, and Flush at the end of
// its input phase, so each frame's line reaches the file in the frame it happened. Hook it up with
// Input::SetRecorder(&recorder) after Start.
#include <cstdint>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "engine/input/InputRecording.h"

namespace engine {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();  // closes, and unhooks itself from Input
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Creates (or truncates) the file and writes the header. False, with an error line, when the
  // file cannot be written or the step is not a positive number. A recording in progress is closed first.
  // Settings (name and value, each one word) go in the header, for the replay to run under.
  bool Start(const std::string& path, std::uint64_t seed, double step,
             const std::vector<std::pair<std::string, std::string>>& settings = {});

  // Events for a frame before the last one written are dropped with an error line.
  void Record(std::int64_t frame, const PointerEvent& event);
  void RecordKey(std::int64_t frame, Key key, bool down);
  void RecordText(std::int64_t frame, const std::string& text);
  void RecordStick(std::int64_t frame, Vec2 position);
  // What the run did to time and the screen before that frame: its step (kept only when it
  // differs from the usual one), the screen size (kept only when it changed) and focus changes.
  void RecordStep(std::int64_t frame, double step);
  void RecordScreen(std::int64_t frame, int width, int height);
  void RecordFocus(std::int64_t frame, bool lost);
  // Writes the frame being collected and flushes the file. False once writing has failed.
  bool Flush();
  // With the frame the run ended on, that goes in the file's end line, so a replay stops there.
  void Close(std::optional<std::int64_t> endFrame = std::nullopt);

  bool recording() const { return open_; }
  const std::string& path() const { return path_; }
  std::size_t eventCount() const { return events_; }

 private:
  bool Accept(std::int64_t frame, bool isEvent);
  void Fail();

  std::ofstream out_;
  std::string path_;
  InputFrame pending_;
  std::int64_t lastWritten_ = 0;
  double step_ = 0;
  std::optional<std::pair<int, int>> screen_;
  std::size_t events_ = 0;
  bool open_ = false;
};

}  // namespace engine
