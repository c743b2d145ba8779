#pragma once
// A one-line text entry. A tap focuses it; while focused it takes the typed text of Input (so
// typing is recorded and replayed with the pointers), shows a blinking caret, moves the caret with
// the Left and Right keys, deletes backwards on "\b" and ends the entry on "\n" or "\r", or when
// a press lands anywhere else. Text is UTF-8 and counted in characters (code points); control
// characters and broken byte sequences are dropped, and nothing is taken beyond characterLimit.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Label;

class TextField : public Selectable {
 public:
  Ref<Label> textComponent;  // shows the text (and the caret while focused)
  Ref<Label> placeholder;    // shown while the text is empty and the field unfocused
  int characterLimit = 0;    // 0: no limit
  float caretBlinkRate = 1.0f;  // seconds for one on-and-off
  std::string caretGlyph = "|";
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text, cleaned and cut to the limit; the caret goes to the end.
  void SetText(std::string_view text);
  bool focused() const { return focused_; }
  int caretPosition() const { return caret_; }
  void Focus();
  // Ends the entry: onEndEdit with the text.
  void Blur();

  // Valid UTF-8 without control characters, at most `limit` characters (0: any number).
  static std::string Clean(std::string_view text, int limit = 0);
  static int CharacterCount(std::string_view text);

  bool Click() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Insert(std::string_view typed);
  void Refresh();

  std::string text_;
  int caret_ = 0;  // in characters
  bool focused_ = false;
  float blink_ = 0;
  bool leftHeld_ = false, rightHeld_ = false;
};

}  // namespace engine
