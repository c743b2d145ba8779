/*
 * Loads a recorded input file whole, checks it line by line and hands its frames back by number.
 * Load takes the header in fixed order (magic, seed, step, settings), then the frame lines, which
 * must increase. The per-frame queries go through Find, a binary search that relies on that order.
 * Feed pushes one frame's events into Input; the frame's step, screen size and focus change are
 * left for the caller to apply.
 */
#include "engine/input/InputReplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// As far as --frames goes: a recording never replays for ever.
constexpr std::int64_t kLastFrame = std::int64_t(1) << 53;

// A line of 0 means the trouble concerns the file as a whole, so no number is printed; otherwise
// lines count from 1.
void Report(const std::string& path, std::size_t line, const std::string& what) {
  std::string text = "Input replay: ";
  text += path;
  if (line) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += what;
  Log::Error(text);
}

// "<word> <value>" with exactly two fields.
bool SplitPair(std::string_view line, std::string_view& word, std::string_view& value) {
  const std::size_t sp = line.find(' ');
  if (sp == std::string_view::npos) return false;
  word = line.substr(0, sp);
  value = line.substr(sp + 1);
  // Two spaces in a row fail too: "seed  5" leaves " 5" as the value, which still holds a space.
  return !word.empty() && !value.empty() && value.find(' ') == std::string_view::npos;
}

// Succeeds when the number fills the whole field: "12x" stops at the x and fails, as does an empty
// field. from_chars ignores the locale and takes no leading space or plus sign.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

std::optional<InputReplay> InputReplay::Load(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    Report(path, 0, "no such file");
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    Report(path, 0, "not a regular file");
    return std::nullopt;
  }
  // An hour of play records a few megabytes; anything far past that is not a recording.
  constexpr std::uintmax_t kMaxBytes = 256u << 20;
  if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes) {
    Report(path, 0, "too large for a recording (" + std::to_string(size) + " bytes)");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Report(path, 0, "cannot be read");
    return std::nullopt;
  }
  // The views in `lines` point into this string, so it must stay alive and unchanged until parsing
  // ends. The replay keeps its own copies.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Report(path, 0, "read failed");
    return std::nullopt;
  }

  std::vector<std::string_view> lines;
  bool lastCut = false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back(std::string_view(text).substr(pos));
      lastCut = true;
      break;
    }
    std::string_view l = std::string_view(text).substr(pos, nl - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
    pos = nl + 1;
  }
  // The cut line was pushed last, so the line count is also its number. It is refused rather than
  // parsed because a cut number can still look valid: "end 1200" may have become "end 12".
  if (lastCut) {
    Report(path, lines.size(), "last line has no end of line; the recording is truncated");
    return std::nullopt;
  }

  const std::string expectedHeader = std::string(InputRecording::kMagic) + " " + std::to_string(InputRecording::kVersion);
  if (lines.empty()) {
    Report(path, 1, "empty file; expected '" + expectedHeader + "'");
    return std::nullopt;
  }
  std::string_view magic, version;
  if (!SplitPair(lines[0], magic, version) || magic != InputRecording::kMagic) {
    Report(path, 1, "not an input recording; expected '" + expectedHeader + "'");
    return std::nullopt;
  }
  int v = 0;
  if (!ParseWhole(version, v)) {
    Report(path, 1, "version '" + std::string(version.substr(0, 20)) + "' is not a whole number");
    return std::nullopt;
  }
  if (v < InputRecording::kOldestVersion || v > InputRecording::kVersion) {
    Report(path, 1, "unsupported version " + std::to_string(v) + " (this build reads versions " +
                        std::to_string(InputRecording::kOldestVersion) + " to " + std::to_string(InputRecording::kVersion) + ")");
    return std::nullopt;
  }

  InputReplay replay;
  replay.path_ = path;
  replay.version_ = v;
  std::string_view word, value;
  if (lines.size() < 2 || !SplitPair(lines[1], word, value) || word != "seed" || !ParseWhole(value, replay.seed_)) {
    Report(path, 2, "expected 'seed <unsigned integer>'");
    return std::nullopt;
  }
  // from_chars accepts "inf" and "nan" for a double, hence the finite check besides the sign.
  if (lines.size() < 3 || !SplitPair(lines[2], word, value) || word != "step" || !ParseWhole(value, replay.step_) ||
      !std::isfinite(replay.step_) || !(replay.step_ > 0)) {
    Report(path, 3, "expected 'step <seconds>' with a positive number");
    return std::nullopt;
  }

  std::size_t first = 3;
  const std::string setPrefix = std::string(InputRecording::kSettingWord) + " ";
  // Version 1 has no settings, so there a `set` line falls through to the frame parser. Repeated
  // names are all kept, in file order.
  for (; v >= 2 && first < lines.size() && lines[first].substr(0, setPrefix.size()) == setPrefix; ++first) {
    std::string_view rest = lines[first].substr(setPrefix.size());
    std::string_view name, val;
    if (!SplitPair(rest, name, val)) {
      Report(path, first + 1, "expected 'set <name> <value>'");
      return std::nullopt;
    }
    replay.settings_.emplace_back(std::string(name), std::string(val));
  }
  for (std::size_t i = first; i < lines.size(); ++i) {
    // Tested before the line is looked at, so even a blank line or a second `end` is refused.
    if (replay.endFrame_) {
      Report(path, i + 1, "nothing may follow the 'end' line");
      return std::nullopt;
    }
    if (v >= 2 && lines[i].substr(0, InputRecording::kEndWord.size() + 1) == std::string(InputRecording::kEndWord) + " ") {
      std::int64_t end = 0;
      // An end equal to the last frame is fine: after frame 120, "end 120" passes and "end 119"
      // fails. Without frame lines lastFrame() is 0, so "end 0" passes.
      if (!SplitPair(lines[i], word, value) || !ParseWhole(value, end) || end < replay.lastFrame() || end < 0 ||
          end > kLastFrame) {
        Report(path, i + 1, "expected 'end <frame>' with a frame no earlier than the last recorded one and at most 2^53");
        return std::nullopt;
      }
      replay.endFrame_ = end;
      continue;
    }
    InputFrame frame;
    std::string error;
    if (!InputRecording::ParseFrameLine(lines[i], frame, error)) {
      Report(path, i + 1, error);
      return std::nullopt;
    }
    if (frame.frame > kLastFrame) {
      Report(path, i + 1, "frame " + std::to_string(frame.frame) + " is past 2^53, the last frame a run can reach");
      return std::nullopt;
    }
    // Equal numbers are refused as well, since Find expects one entry per frame in rising order.
    if (!replay.frames_.empty() && frame.frame <= replay.frames_.back().frame) {
      Report(path, i + 1, "frame " + std::to_string(frame.frame) + " does not come after frame " +
                              std::to_string(replay.frames_.back().frame) + "; frames must increase");
      return std::nullopt;
    }
    replay.frames_.push_back(std::move(frame));
  }
  if (v >= 2 && !replay.endFrame_)
    Log::Info("Input replay: " + path + " has no end line (the recording run was stopped hard); it ends at frame " +
              std::to_string(replay.lastFrame()));
  return replay;
}

std::int64_t InputReplay::endFrame() const { return endFrame_ ? *endFrame_ : lastFrame(); }

double InputReplay::StepForFrame(std::int64_t frame) const {
  const InputFrame* f = Find(frame);
  return f && f->step ? *f->step : step_;
}

const InputFrame* InputReplay::FrameAt(std::int64_t frame) const { return Find(frame); }

// lower_bound gives the first entry not before the frame, which may be a later one: with frames 3,
// 7 and 9, asking for 8 lands on 9 and yields null. The pointer refers into frames_, so it must
// not outlive the replay.
const InputFrame* InputReplay::Find(std::int64_t frame) const {
  auto it = std::lower_bound(frames_.begin(), frames_.end(), frame,
                             [](const InputFrame& f, std::int64_t n) { return f.frame < n; });
  return it != frames_.end() && it->frame == frame ? &*it : nullptr;
}

const std::vector<PointerEvent>& InputReplay::EventsForFrame(std::int64_t frame) const {
  static const std::vector<PointerEvent> none;
  const InputFrame* f = Find(frame);
  return f ? f->pointers : none;
}

const std::vector<KeyEvent>& InputReplay::KeysForFrame(std::int64_t frame) const {
  static const std::vector<KeyEvent> none;
  const InputFrame* f = Find(frame);
  return f ? f->keys : none;
}

// Kinds go in a fixed order: pointers, keys, texts, then the stick. Nothing remembers what was
// already fed, so a second call for the same frame injects its events again.
void InputReplay::Feed(std::int64_t frame) const {
  const InputFrame* f = Find(frame);
  if (!f) return;
  for (const PointerEvent& e : f->pointers) Input::Inject(e);
  for (const KeyEvent& k : f->keys) Input::InjectKey(k.key, k.down);
  for (const std::string& t : f->texts) Input::InjectText(t);
  if (f->stick) Input::InjectStick(*f->stick);
}

}  // namespace engine
