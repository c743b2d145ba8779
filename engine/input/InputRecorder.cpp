#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

InputRecorder::~InputRecorder() {
  Close();
  if (Input::recorder() == this) Input::SetRecorder(nullptr);
}

bool InputRecorder::Start(const std::string& path, std::uint64_t seed, double step) {
  Close();
  if (!(step > 0) || !std::isfinite(step)) {
    Log::Error("Input recording: " + path + ": frame step " + InputRecording::FormatNumber(step) +
               " is not a positive number of seconds; not recording");
    return false;
  }
  path_ = path;
  errno = 0;
  out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out_) {
    const int err = errno;
    Log::Error("Input recording: cannot write " + path + ": " + (err ? std::strerror(err) : "open failed"));
    out_ = std::ofstream();
    return false;
  }
  out_ << InputRecording::Header(seed, step);
  out_.flush();
  if (!out_) {
    Fail();
    return false;
  }
  open_ = true;
  pending_ = InputFrame{};
  lastWritten_ = 0;
  events_ = 0;
  return true;
}

bool InputRecorder::Accept(std::int64_t frame) {
  if (!open_) return false;
  if (frame < 1 || frame <= lastWritten_ || (!pending_.empty() && frame < pending_.frame)) {
    Log::Error("Input recording: event for frame " + std::to_string(frame) + " arrived after frame " +
               std::to_string(std::max(lastWritten_, pending_.frame)) + "; dropped");
    return false;
  }
  if (!pending_.empty() && frame > pending_.frame && !Flush()) return false;
  pending_.frame = frame;
  ++events_;
  return true;
}

void InputRecorder::Record(std::int64_t frame, const PointerEvent& event) {
  if (Accept(frame)) pending_.pointers.push_back(event);
}

void InputRecorder::RecordKey(std::int64_t frame, Key key, bool down) {
  if (Accept(frame)) pending_.keys.push_back({key, down});
}

void InputRecorder::RecordText(std::int64_t frame, const std::string& text) {
  if (Accept(frame)) pending_.texts.push_back(text);
}

bool InputRecorder::Flush() {
  if (!open_) return false;
  if (!pending_.empty()) {
    out_ << InputRecording::FrameLine(pending_) << '\n';
    lastWritten_ = pending_.frame;
    pending_ = InputFrame{};
  }
  out_.flush();
  if (!out_) {
    Fail();
    return false;
  }
  return true;
}

void InputRecorder::Close() {
  if (!open_) return;
  Flush();
  open_ = false;
  out_.close();
}

void InputRecorder::Fail() {
  Log::Error("Input recording: writing " + path_ + " failed; recording stopped");
  open_ = false;
  out_.close();
}

}  // namespace engine
