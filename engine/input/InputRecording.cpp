/*
 * Turns an InputFrame into one line of text and back. FrameLine writes the frame number and then
 * the events, most of them led by a tag word; ParseFrameLine splits the line at blanks and walks
 * the fields, each kind of event taking a fixed number of them, until the end or the first bad
 * field. Numbers go through from_chars and to_chars, so the locale has no effect and finite values
 * read back exactly.
 */
#include "engine/input/InputRecording.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The views point into the caller's text, which must outlive them. Runs of blanks count as one, so
// no field is empty.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
// In that case out has already been set to 12; callers must not use it after false.
template <class T>
bool ParseWhole(std::string_view s, T& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// Without a precision, to_chars gives the shortest text that reads back as the same value. That
// always fits in 64 bytes for float and double, so the result code is not checked.
template <class T>
std::string Shortest(T value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// A field as an error shows it: cut short and with control characters escaped, so a hostile
// file never makes a long or multi-line log line.
std::string Quoted(std::string_view s) {
  // The cut is made before escaping, so the printed text can be longer than 40 characters.
  constexpr std::size_t kMaxShown = 40;
  std::string out(1, '\'');
  Log::AppendPrintable(out, s.substr(0, kMaxShown));
  if (s.size() > kMaxShown) out += "...";
  out += '\'';
  return out;
}
}  // namespace

std::string InputRecording::FormatNumber(double value) { return Shortest(value); }
// A float needs its own overload: widened to double, 0.1f would print as 0.10000000149011612
// instead of 0.1.
std::string InputRecording::FormatNumber(float value) { return Shortest(value); }

std::string InputRecording::Header(std::uint64_t seed, double step) {
  return std::string(kMagic) + " " + std::to_string(kVersion) + "\nseed " + std::to_string(seed) + "\nstep " +
         FormatNumber(step) + "\n";
}

// Pointer events carry no tag and start with their id, as in "12 0 Down 3.5 4". Pointers, keys and
// texts each keep their own order, but the order between the kinds is not stored.
std::string InputRecording::FrameLine(const InputFrame& frame) {
  std::string line = std::to_string(frame.frame);
  if (frame.step) line += " dt " + FormatNumber(*frame.step);
  if (frame.screen) line += " size " + std::to_string(frame.screen->first) + " " + std::to_string(frame.screen->second);
  // The first test asks whether focus changed at all, the second which way.
  if (frame.focusLost) line += *frame.focusLost ? " focus lost" : " focus gained";
  for (const PointerEvent& e : frame.pointers) {
    line += ' ';
    line += std::to_string(e.id);
    line += ' ';
    line += PointerActionName(e.action);
    line += ' ';
    line += FormatNumber(e.position.x);
    line += ' ';
    line += FormatNumber(e.position.y);
  }
  for (const KeyEvent& k : frame.keys) {
    line += " key ";
    line += KeyName(k.key);
    line += k.down ? " down" : " up";
  }
  if (frame.stick) line += " stick " + FormatNumber(frame.stick->x) + " " + FormatNumber(frame.stick->y);
  static const char* kHex = "0123456789abcdef";
  for (const std::string& t : frame.texts) {
    line += " text ";
    // Hex keeps blanks and newlines in the text from splitting the field: "a b" becomes 612062.
    // The bytes are taken as unsigned because a negative char would index before kHex.
    for (unsigned char c : t) {
      line += kHex[c >> 4];
      line += kHex[c & 15];
    }
  }
  return line;
}

// The frame is filled as the fields are read, so after false it may hold the events before the bad
// one. Error is written only on failure.
bool InputRecording::ParseFrameLine(std::string_view line, InputFrame& out, std::string& error) {
  out = InputFrame{};
  const std::vector<std::string_view> f = Fields(line);
  if (f.empty()) {
    error = "empty line; expected a frame number and its events";
    return false;
  }
  if (!ParseWhole(f[0], out.frame) || out.frame < 1) {
    error = "frame number " + Quoted(f[0]) + " is not a whole number of at least 1";
    return false;
  }
  std::size_t i = 1;
  while (i < f.size()) {
    if (f[i] == "text") {
      // A missing field becomes an empty view, which the check below refuses, so "text" at the end
      // of a line is an error.
      std::string_view hex = i + 1 < f.size() ? f[i + 1] : std::string_view{};
      std::string text;
      bool good = !hex.empty() && hex.size() % 2 == 0;
      for (std::size_t k = 0; good && k < hex.size(); k += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + k, hex.data() + k + 2, v, 16);
        // Both characters must be used up: "4g" parses as 4 but stops one short and is refused.
        good = r.ec == std::errc() && r.ptr == hex.data() + k + 2;
        text += static_cast<char>(v);
      }
      if (!good) {
        error = "text event at field " + std::to_string(i + 1) + " needs an even run of hex digits, found " + Quoted(hex);
        return false;
      }
      out.texts.push_back(std::move(text));
      i += 2;
      continue;
    }
    if (f[i] == "stick") {
      float x = 0, y = 0;
      // The bounds test comes first, since the later operands read f[i + 1] and f[i + 2].
      // from_chars accepts "nan", and !(fabs <= 1) refuses it where fabs > 1 would let it through.
      if (i + 2 >= f.size() || !ParseWhole(f[i + 1], x) || !ParseWhole(f[i + 2], y) || !(std::fabs(x) <= 1) ||
          !(std::fabs(y) <= 1)) {
        error = "'stick' at field " + std::to_string(i + 1) + " needs two numbers between -1 and 1";
        return false;
      }
      out.stick = Vec2(x, y);
      i += 3;
      continue;
    }
    if (f[i] == "dt") {
      double dt = 0;
      if (i + 1 >= f.size() || !ParseWhole(f[i + 1], dt) || !std::isfinite(dt) || !(dt > 0)) {
        error = "'dt' at field " + std::to_string(i + 1) + " needs a positive number of seconds";
        return false;
      }
      // A repeated dt, size, focus or stick overwrites the earlier one, while texts, keys and
      // pointers add up.
      out.step = dt;
      i += 2;
      continue;
    }
    if (f[i] == "size") {
      int w = 0, h = 0;
      if (i + 2 >= f.size() || !ParseWhole(f[i + 1], w) || !ParseWhole(f[i + 2], h) || w < 1 || h < 1) {
        error = "'size' at field " + std::to_string(i + 1) + " needs a width and a height of at least 1 pixel";
        return false;
      }
      out.screen = std::make_pair(w, h);
      i += 3;
      continue;
    }
    if (f[i] == "focus") {
      if (i + 1 >= f.size() || (f[i + 1] != "lost" && f[i + 1] != "gained")) {
        error = "'focus' at field " + std::to_string(i + 1) + " must be followed by 'lost' or 'gained'";
        return false;
      }
      out.focusLost = f[i + 1] == "lost";
      i += 2;
      continue;
    }
    if (f[i] == "key") {
      if (i + 2 >= f.size()) {
        error = "key event at field " + std::to_string(i + 1) + " is cut short; expected 'key <name> <down|up>'";
        return false;
      }
      auto key = ParseKey(f[i + 1]);
      if (!key) {
        error = "unknown key " + Quoted(f[i + 1]);
        return false;
      }
      if (f[i + 2] != "down" && f[i + 2] != "up") {
        error = "key state " + Quoted(f[i + 2]) + " is neither 'down' nor 'up'";
        return false;
      }
      out.keys.push_back({*key, f[i + 2] == "down"});
      i += 3;
      continue;
    }
    // Whatever matched no tag is read as a pointer event, so a misspelled tag is reported as one:
    // "12 kee A down" has three fields left and is called cut short.
    if (i + 3 >= f.size()) {
      error = "pointer event at field " + std::to_string(i + 1) + " is cut short; expected '<id> <action> <x> <y>'";
      return false;
    }
    PointerEvent e;
    if (!ParseWhole(f[i], e.id)) {
      error = "pointer id " + Quoted(f[i]) + " is not a whole number";
      return false;
    }
    auto action = ParsePointerAction(f[i + 1]);
    if (!action) {
      error = "unknown pointer action " + Quoted(f[i + 1]) + " (expected Down, Move, Up or Cancel)";
      return false;
    }
    e.action = *action;
    for (int axis = 0; axis < 2; ++axis) {
      std::string_view s = f[i + 2 + static_cast<std::size_t>(axis)];
      float v = 0;
      // from_chars also reads "inf" and "nan" as floats, hence the finite check.
      if (!ParseWhole(s, v) || !std::isfinite(v)) {
        error = std::string(axis == 0 ? "x" : "y") + " " + Quoted(s) + " is not a finite number";
        return false;
      }
      e.position[axis] = v;
    }
    out.pointers.push_back(e);
    i += 4;
  }
  return true;
}

}  // namespace engine
