/*
 * Drives a snapping scroll view and a text field through injected touches, keys and text, then
 * checks what the widgets report after whole frames. Each fixture builds its widget on a canvas of
 * the same size as the screen, so a pixel of finger movement is one canvas unit, and collects the
 * widget's callbacks in vectors. Typing runs a table of inputs through the Field fixture, while
 * the TextClean test calls the text filter directly, without a scene.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/ScrollSnap.h"
#include "engine/input/TextField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "tests/engine/input/InputTestUtil.h"

using namespace engine;
using namespace inputtest;

namespace {

// Five 200-unit buttons in a 600-unit viewport across the middle of a canvas the size of the screen.
class Scroll : public InputFixture {
 protected:
  Scroll() {
    Canvas::SetScreenSize(kW, kH);
    canvas = MakeCanvas("UI", 0, {kW, kH});
    GameObject* view = MakePanel(canvas, "View", UILayout::Centered({600, 300}), {0, 0, 0, 0.2f});
    snap = view->AddComponent<ScrollSnap>();
    // Page p rests at position 250 * p, so five items give positions from 0 to 1000. The buttons
    // are all created with the same centred layout; this spacing is what the expected positions
    // rest on.
    snap->itemSpacing = 250;
    GameObject* content = MakeRect(view, "Content", UILayout::Centered({10, 300}));
    snap->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < 5; ++i)
      MakeButton(content, "Item" + std::to_string(i), UILayout::Centered({200, 200}), std::to_string(i), [this, i] { clicks.push_back(i); });
    snap->onPageChanged.AddListener([this](int p) { pages.push_back(p); });
    Frame();
  }
  // Moves in equal steps between the press and the release, so the number of frames sets the
  // speed: 400 pixels in 3 frames is about 133 per frame. The last move already reaches toX, so
  // the release adds no distance.
  void Drag(float fromX, float toX, int frames) {
    Frame({Down(0, fromX, kH / 2.0f)});
    for (int i = 1; i <= frames; ++i) Frame({Move(0, fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(frames), kH / 2.0f)});
    Frame({Up(0, toX, kH / 2.0f)});
  }
  // Runs a fixed number of frames instead of waiting for the view to rest, so a scroll that never
  // stops fails the checks and does not hang the test.
  void Settle(int frames = 180) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  GameObject* canvas = nullptr;
  ScrollSnap* snap = nullptr;
  std::vector<int> clicks, pages;
};

TEST_F(Scroll, TapClicksTheCentredItemWithoutScrolling) {
  Frame({Down(0, kW / 2.0f, kH / 2.0f)});
  Frame({Up(0, kW / 2.0f, kH / 2.0f)});
  Settle(10);
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(snap->page(), 0);
  EXPECT_TRUE(pages.empty());
}

TEST_F(Scroll, SlowDragSnapsToTheNearestItemAndDoesNotClick) {
  // 300 pixels left over 30 frames is 1.2 items: it settles on item 1.
  Drag(kW / 2.0f, kW / 2.0f - 300, 30);
  Settle();
  EXPECT_TRUE(clicks.empty()) << "a drag is not a tap";
  EXPECT_EQ(snap->page(), 1);
  EXPECT_FLOAT_EQ(snap->position(), 250.0f);
  // One entry: the page change is reported once and not repeated while the view settles.
  EXPECT_EQ(pages, std::vector<int>{1});
}

TEST_F(Scroll, FlickCoastsFurtherThanTheFingerWentAndStopsAtTheEnds) {
  Drag(kW / 2.0f + 200, kW / 2.0f - 200, 3);  // 400 pixels in three frames
  // Read right after the release, before Settle. Above snapVelocity the view should still coast;
  // the sign depends on the direction, hence the absolute value.
  EXPECT_GT(std::abs(snap->velocity()), snap->snapVelocity);
  Settle();
  EXPECT_GE(snap->page(), 2) << "inertia carried it past the 1.6 items the finger moved";
  EXPECT_FLOAT_EQ(snap->position(), snap->page() * 250.0f);
  // Two drags of 500 cover the full range of 1000, so the view must reach the start from whichever
  // page the flick ended on. The second press catches the view without letting it settle first.
  Drag(kW / 2.0f - 250, kW / 2.0f + 250, 2);
  Drag(kW / 2.0f - 250, kW / 2.0f + 250, 2);
  Settle();
  EXPECT_EQ(snap->page(), 0);
  EXPECT_FLOAT_EQ(snap->position(), 0.0f);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Scroll, ScrollToClampsAndEasesThere) {
  // The last page is 4, so 9 is cut to 4 and the position to 4 * 250 = 1000.
  snap->ScrollTo(9, /*animate=*/true);
  Settle();
  EXPECT_EQ(snap->page(), 4);
  EXPECT_FLOAT_EQ(snap->position(), 1000.0f);
  // Only the last report is pinned, because an animated scroll may pass other pages on its way.
  EXPECT_EQ(pages.back(), 4);
  snap->ScrollTo(2, /*animate=*/false);
  // Without animation the page is right at once, before another frame runs.
  EXPECT_EQ(snap->page(), 2);
  Frame({Down(0, kW / 2.0f, kH / 2.0f)});
  Frame({Up(0, kW / 2.0f, kH / 2.0f)});
  EXPECT_EQ(clicks, std::vector<int>{2}) << "the centred item is the one under the finger";
}

TEST_F(Scroll, PressOutsideTheViewportDoesNotScroll) {
  // The viewport begins 300 left of the centre. Where the press lands decides whether the view
  // follows the finger.
  Drag(50, 50 - 400, 10);  // left of the viewport
  Settle(30);
  EXPECT_EQ(snap->page(), 0);
  EXPECT_TRUE(pages.empty());
}

class Field : public InputFixture {
 protected:
  Field() {
    Canvas::SetScreenSize(kW, kH);
    canvas = MakeCanvas("UI", 0, {kW, kH});
    GameObject* box = MakePanel(canvas, "Name", UILayout::Centered({600, 120}), {1, 1, 1, 1});
    field = box->AddComponent<TextField>();
    field->textComponent = MakeLabel(box, "Text", UILayout::Fill(), "");
    // The limit holds for the Typing cases too: their expected texts and the check against 5
    // depend on it.
    field->characterLimit = 5;
    field->caretBlinkRate = 0;  // caret always drawn
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    Frame();
  }
  // The engine outlives this fixture's members: a field still focused when the scene goes
  // ends its entry then, and must not write into a list that is already gone.
  ~Field() override { field->onEndEdit.RemoveAllListeners(); }
  void Tap(float x, float y) {
    Frame({Down(0, x, y)});
    Frame({Up(0, x, y)});
  }
  void Type(const std::string& utf8) {
    Input::InjectText(utf8);
    Frame();
  }
  GameObject* canvas = nullptr;
  TextField* field = nullptr;
  std::vector<std::string> ended;
};

// Text typed without focus is thrown away, not kept for later: after the tap the field holds
// "abc", not "abcabc". The caret appears in the label alone, never in text().
TEST_F(Field, TypingNeedsFocus) {
  Type("abc");
  EXPECT_EQ(field->text(), "");
  Tap(kW / 2.0f, kH / 2.0f);
  EXPECT_TRUE(field->focused());
  Type("abc");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(field->textComponent->text(), "abc|");
}

// Each entry of typed is injected before a frame of its own, so a case can spread its input over
// several frames.
struct TypingCase {
  const char* name;
  std::vector<std::string> typed;
  std::string text;
  bool stillFocused;
};

class Typing : public Field, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, EndsWithTheExpectedText) {
  Tap(kW / 2.0f, kH / 2.0f);
  for (const std::string& t : GetParam().typed) Type(t);
  EXPECT_EQ(field->text(), GetParam().text);
  EXPECT_EQ(field->focused(), GetParam().stillFocused);
  EXPECT_LE(TextField::CharacterCount(field->text()), 5);
}

// Six two-byte characters against a limit of 5 leave five characters in ten bytes, and one
// backspace removes all three bytes of the ball. In ReturnEnds the newline ends the entry, so the
// "cd" after it is lost. BrokenUtf8Dropped has a lead byte with nothing after it, a byte that
// UTF-8 never uses, and an encoded surrogate; just "a" and "b" survive.
INSTANTIATE_TEST_SUITE_P(
    Input, Typing,
    ::testing::Values(TypingCase{"Plain", {"Ab", "c"}, "Abc", true},
                      TypingCase{"StopsAtTheLimit", {"abcdefgh"}, "abcde", true},
                      TypingCase{"LimitCountsCharactersNotBytes", {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true},
                      TypingCase{"BackspaceRemovesAWholeCharacter", {"a\xe2\x9a\xbd", "\b"}, "a", true},
                      TypingCase{"BackspaceOnEmpty", {"\b\b"}, "", true},
                      TypingCase{"ReturnEnds", {"ab\ncd"}, "ab", false},
                      TypingCase{"PastedControlCharactersDropped", {"a\tb\x01" "c\x7f"}, "abc", true},
                      TypingCase{"BrokenUtf8Dropped", {"a\xc3", "\xff" "b\xed\xa0\x80"}, "ab", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Field, PressElsewhereEndsTheEntryOnce) {
  Tap(kW / 2.0f, kH / 2.0f);
  Type("Kim");
  Tap(50, 50);
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(ended, std::vector<std::string>{"Kim"});
  // The caret leaves the label together with the focus. A second tap outside finds no entry to
  // end, so the listener is not called again.
  EXPECT_EQ(field->textComponent->text(), "Kim");
  Tap(50, 50);
  EXPECT_EQ(ended.size(), 1u);
}

// After "ac" the caret is at 2, and one Left press takes it to 1. The "b" goes in there and the
// caret ends up behind it.
TEST_F(Field, CaretMovesWithArrowKeysAndTypingGoesThere) {
  Tap(kW / 2.0f, kH / 2.0f);
  Type("ac");
  Input::InjectKey(Key::Left, true);
  Frame();
  Input::InjectKey(Key::Left, false);
  Frame();
  EXPECT_EQ(field->caretPosition(), 1);
  Type("b");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(field->textComponent->text(), "ab|c");
}

// A limit of 0 means no limit. Here a newline is just dropped, whereas typing one into a field
// ends the entry. The limit and the count work on code points: the last string is eight bytes and
// two code points, although many systems draw it as one flag.
TEST(TextClean, DropsControlsAndCutsToTheLimit) {
  EXPECT_EQ(TextField::Clean("a\nb\rc\x1b", 0), "abc");
  EXPECT_EQ(TextField::Clean("\xc3\xa9t\xc3\xa9", 2), "\xc3\xa9t");
  EXPECT_EQ(TextField::Clean("\xc0\xaf" "x", 0), "x") << "an overlong slash is not a character";
  EXPECT_EQ(TextField::CharacterCount("\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa"), 2);
}

}  // namespace
