/*
 * Edits one line of UTF-8 text and shows it in a label, with a caret while focused. Update passes
 * typed text to Insert, which works on decoded code points so that caret_ can index characters
 * rather than bytes. Focus and Blur open and close an entry, and Refresh rebuilds the shown string
 * from text_, caret_, focused_ and blink_. The stored text_ never contains the caret glyph.
 */
#include "engine/input/TextField.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The code points of a UTF-8 text, each with its bytes; broken sequences are skipped.
struct CodePoint {
  char32_t value;
  std::string bytes;
};

std::vector<CodePoint> Decode(std::string_view s) {
  std::vector<CodePoint> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // character.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9 that is
    // 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t v = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool good = true;
    for (int k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b >> 6) != 0x2) good = false;
      v = (v << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: C0 80 decodes to 0, below the two-byte minimum of 0x80, and is
    // refused.
    if (good && (v < kMin[len] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF)) good = false;
    if (!good) {
      // Skips one byte, not the whole claimed length, so valid characters right after a broken
      // lead byte are still found.
      ++i;
      continue;
    }
    out.push_back({v, std::string(s.substr(i, static_cast<std::size_t>(len)))});
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Besides the C0 and C1 ranges, this covers the Unicode line and paragraph separators, which would
// break a one-line text.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

std::string Join(const std::vector<CodePoint>& cps) {
  std::string s;
  for (const auto& c : cps) s += c.bytes;
  return s;
}

}  // namespace

std::string TextField::Clean(std::string_view text, int limit) {
  std::vector<CodePoint> kept;
  for (auto& c : Decode(text)) {
    if (IsControl(c.value)) continue;
    // The limit counts kept characters, so dropped control characters use none of it.
    if (limit > 0 && static_cast<int>(kept.size()) >= limit) break;
    kept.push_back(std::move(c));
  }
  return Join(kept);
}

int TextField::CharacterCount(std::string_view text) { return static_cast<int>(Decode(text).size()); }

void TextField::SetText(std::string_view text) {
  const std::string cleaned = Clean(text, characterLimit);
  const bool changed = cleaned != text_;
  text_ = cleaned;
  caret_ = CharacterCount(text_);
  Refresh();
  if (changed) onValueChanged.Invoke(text_);
}

void TextField::Focus() {
  if (focused_) return;
  focused_ = true;
  blink_ = 0;
  caret_ = CharacterCount(text_);
  Refresh();
}

void TextField::Blur() {
  if (!focused_) return;
  // Cleared before onEndEdit runs, so a handler that calls Blur again returns at once and the
  // event does not repeat.
  focused_ = false;
  Refresh();
  onEndEdit.Invoke(text_);
}

bool TextField::Click() {
  if (!IsInteractable()) return false;
  Focus();
  return true;
}

void TextField::OnDisable() {
  Selectable::OnDisable();
  Blur();
}

void TextField::Insert(std::string_view typed) {
  std::vector<CodePoint> cps = Decode(text_);
  bool changed = false;
  for (auto& c : Decode(typed)) {
    // Backspace, like the line ends below, is itself a control character and must be handled
    // before the IsControl test.
    if (c.value == U'\b') {
      if (caret_ > 0) {
        cps.erase(cps.begin() + (caret_ - 1));
        --caret_;
        changed = true;
      }
      continue;
    }
    if (c.value == U'\n' || c.value == U'\r') {
      // The text is stored and announced before Blur, so onEndEdit gets the finished text.
      // Anything typed after the line end in the same batch is dropped.
      text_ = Join(cps);
      if (changed) onValueChanged.Invoke(text_);
      Blur();
      return;
    }
    if (IsControl(c.value)) continue;
    // Skips rather than stops, because a later backspace or line end in the same batch must still
    // work.
    if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) continue;
    cps.insert(cps.begin() + caret_, std::move(c));
    ++caret_;
    changed = true;
  }
  text_ = Join(cps);
  if (changed) onValueChanged.Invoke(text_);
}

void TextField::Update() {
  if (!focused_) return;
  if (Input::GetMouseButtonDown(0)) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    const Vec2 p(Input::mousePosition());
    if (!rt || !rt->ScreenRect().Contains(p)) {
      Blur();
      return;
    }
  }
  const std::string& typed = Input::inputString();
  if (!typed.empty()) {
    blink_ = 0;
    Insert(typed);
    // Insert may have ended the entry on a line end, and Blur has then already refreshed the
    // label.
    if (!focused_) return;
  }
  const bool left = Input::GetKey(Key::Left), right = Input::GetKey(Key::Right);
  const int count = CharacterCount(text_);
  // Moves only on the frame a key goes down, so holding it does not repeat; resetting blink_ shows
  // the caret at once after a move.
  if (left && !leftHeld_ && caret_ > 0) --caret_, blink_ = 0;
  if (right && !rightHeld_ && caret_ < count) ++caret_, blink_ = 0;
  leftHeld_ = left;
  rightHeld_ = right;
  blink_ += Time::unscaledDeltaTime();
  Refresh();
}

void TextField::Refresh() {
  if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !focused_);
  if (!textComponent) return;
  if (!focused_) {
    textComponent->SetText(text_);
    return;
  }
  // The caret shows in the first half of each period: at rate 1, blink_ 2.3 shows it and 2.7 hides
  // it. A rate of 0 or less keeps it on.
  const bool caretOn = caretBlinkRate <= 0 || std::fmod(blink_, caretBlinkRate) < caretBlinkRate * 0.5f;
  std::vector<CodePoint> cps = Decode(text_);
  std::string shown;
  // Runs one step past the last character so that a caret at the end is drawn too.
  for (int i = 0; i <= static_cast<int>(cps.size()); ++i) {
    if (i == caret_) shown += caretOn ? caretGlyph : std::string(" ");
    if (i < static_cast<int>(cps.size())) shown += cps[static_cast<std::size_t>(i)].bytes;
  }
  textComponent->SetText(shown);
}

}  // namespace engine
