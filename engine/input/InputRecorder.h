#pragma once
// Writes the events of a run to a recording file (format in InputRecording.h). Input calls
// Record/RecordKey for every event it applies, with that frame's number, and Flush at the end of
// its input phase, so each frame's line reaches the file in the frame it happened. Hook it up with
// Input::SetRecorder(&recorder) after Start.
#include <cstdint>
#include <fstream>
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
  bool Start(const std::string& path, std::uint64_t seed, double step);

  // Events for a frame before the last one written are dropped with an error line.
  void Record(std::int64_t frame, const PointerEvent& event);
  void RecordKey(std::int64_t frame, Key key, bool down);
  void RecordText(std::int64_t frame, const std::string& text);
  // Writes the frame being collected and flushes the file. False once writing has failed.
  bool Flush();
  void Close();

  bool recording() const { return open_; }
  const std::string& path() const { return path_; }
  std::size_t eventCount() const { return events_; }

 private:
  bool Accept(std::int64_t frame);
  void Fail();

  std::ofstream out_;
  std::string path_;
  InputFrame pending_;
  std::int64_t lastWritten_ = 0;
  std::size_t events_ = 0;
  bool open_ = false;
};

}  // namespace engine
