/*
 * Gathers what happens in one frame and writes it as a single text line once a later frame begins
 * or Flush is called. Each Record call goes through Accept, which keeps frame numbers rising, and
 * then fills pending_, which Flush hands to InputRecording::FrameLine. Nothing is kept until Start
 * succeeds, and after Close or a failed write open_ is false and further calls are ignored until
 * the next Start.
 */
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

bool InputRecorder::Start(const std::string& path, std::uint64_t seed, double step,
                          const std::vector<std::pair<std::string, std::string>>& settings) {
  Close();
  for (const auto& [name, value] : settings) {
    // The header parts name and value with a space and ends each setting with a newline, so a
    // blank inside either would blur where it stops.
    auto oneWord = [](const std::string& w) { return !w.empty() && w.find_first_of(" \t\r\n") == std::string::npos; };
    if (!oneWord(name) || !oneWord(value)) {
      Log::Error("Input recording: " + path + ": setting '" + name + "' = '" + value +
                 "' is not one word each; not recording");
      return false;
    }
  }
  // Written as !(step > 0) so that NaN is refused too; infinity is left to isfinite.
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
  for (const auto& [name, value] : settings) out_ << InputRecording::kSettingWord << ' ' << name << ' ' << value << '\n';
  // Flushing before open_ is set lets a failed header write make Start return false.
  out_.flush();
  if (!out_) {
    Fail();
    return false;
  }
  open_ = true;
  step_ = step;
  // An empty screen_ differs from every size, so the first RecordScreen is kept.
  screen_.reset();
  pending_ = InputFrame{};
  lastWritten_ = 0;
  events_ = 0;
  return true;
}

bool InputRecorder::Accept(std::int64_t frame, bool isEvent) {
  if (!open_) return false;
  // A frame gets one line only: with frame 5 written, another event for 5 is refused. With 7
  // pending, 6 is refused, 7 joins it, and 8 writes 7 out first.
  if (frame < 1 || frame <= lastWritten_ || (!pending_.empty() && frame < pending_.frame)) {
    Log::Error("Input recording: event for frame " + std::to_string(frame) + " arrived after frame " +
               std::to_string(std::max(lastWritten_, pending_.frame)) + "; dropped");
    return false;
  }
  if (!pending_.empty() && frame > pending_.frame && !Flush()) return false;
  pending_.frame = frame;
  if (isEvent) ++events_;
  return true;
}

void InputRecorder::RecordStep(std::int64_t frame, double step) {
  if (step != step_ && Accept(frame, false)) pending_.step = step;
}

void InputRecorder::RecordScreen(std::int64_t frame, int width, int height) {
  if (std::make_pair(width, height) == screen_) return;
  if (Accept(frame, false)) {
    // screen_ changes only once the frame is accepted, so a dropped size still counts as new on
    // the next call.
    pending_.screen = screen_ = std::make_pair(width, height);
  }
}

void InputRecorder::RecordFocus(std::int64_t frame, bool lost) {
  if (Accept(frame, false)) pending_.focusLost = lost;
}

void InputRecorder::Record(std::int64_t frame, const PointerEvent& event) {
  if (Accept(frame, true)) pending_.pointers.push_back(event);
}

void InputRecorder::RecordKey(std::int64_t frame, Key key, bool down) {
  if (Accept(frame, true)) pending_.keys.push_back({key, down});
}

void InputRecorder::RecordStick(std::int64_t frame, Vec2 position) {
  if (Accept(frame, true)) pending_.stick = position;
}

void InputRecorder::RecordText(std::int64_t frame, const std::string& text) {
  if (Accept(frame, true)) pending_.texts.push_back(text);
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

void InputRecorder::Close(std::optional<std::int64_t> endFrame) {
  if (!open_) return;
  // After a failed Flush the file is already closed, so no end line is tried. The end never
  // precedes the last frame: endFrame 9 after a written frame 12 gives 12.
  if (Flush() && endFrame) {
    out_ << InputRecording::kEndWord << ' ' << std::max(*endFrame, lastWritten_) << '\n';
    out_.flush();
  }
  open_ = false;
  out_.close();
}

void InputRecorder::Fail() {
  Log::Error("Input recording: writing " + path_ + " failed; recording stopped");
  open_ = false;
  out_.close();
}

}  // namespace engine
