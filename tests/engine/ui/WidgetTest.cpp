/*
 * Checks the state kept by images, labels, buttons and toggles through their setters and pointer
 * calls, without drawing a frame. The fixtures supply an engine and a canvas, and the button
 * fixture adds a button whose callback counts clicks. Two parameter tables run one body over many
 * inputs: fill amounts, and the conditions under which a button may click. The remaining tests
 * walk one widget through a sequence of steps, so their later expectations depend on the earlier
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

namespace {

// The canvas is made by a member initialiser and so must stay below the engine, which in turn
// needs the clock.
class WidgetTest : public ::testing::Test {
 protected:
  ManualClock clock;
  Engine engine{&clock};
  GameObject* canvas = MakeCanvas("Canvas", 0);
};

struct FillCase {
  float in, out;
};

// TEST_P needs both bases: the fixture for the canvas and the parameter interface for GetParam.
class FillAmountTable : public WidgetTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmountTable, ClampedOnWrite) {
  Image* img = MakeImage(canvas, "Bar", UILayout::Fill(), "bar");
  // Starting from 0.3 tells a clamped write from an ignored one: if the NaN write were simply
  // dropped, 0.3 would be read back instead of 0.
  img->SetFillAmount(0.3f);
  img->SetFillAmount(GetParam().in);
  EXPECT_EQ(img->fillAmount(), GetParam().out);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN needs its own row, because std::clamp compares and each comparison with NaN is false, so it
// would pass NaN through. The infinities must land on the nearest end, 1 and 0.
INSTANTIATE_TEST_SUITE_P(Image, FillAmountTable,
                         ::testing::Values(FillCase{-1, 0}, FillCase{0, 0}, FillCase{0.5f, 0.5f}, FillCase{1, 1},
                                           FillCase{2, 1}, FillCase{NAN, 0}, FillCase{kInf, 1}, FillCase{-kInf, 0}));

TEST_F(WidgetTest, AlphaClampsLikeFill) {
  Image* img = MakeImage(canvas, "I", UILayout::Fill(), "");
  img->SetAlpha(1.5f);
  EXPECT_EQ(img->alpha(), 1.0f);
  // Alpha stands at 1 from the write before, so reading 0 proves that NaN was turned into 0 and
  // not ignored.
  img->SetAlpha(NAN);
  EXPECT_EQ(img->alpha(), 0.0f);
}

TEST_F(WidgetTest, LabelRevisionMovesOnlyOnChange) {
  Label* l = MakeLabel(canvas, "L", UILayout::Fill(), "Level 1");
  // The tests rely on the revision growing when the text differs and staying put when it is equal,
  // not on the size of the step.
  const unsigned r = l->revision();
  l->SetText("Level 1");
  EXPECT_EQ(l->revision(), r);
  l->SetText("Level 2");
  EXPECT_EQ(l->text(), "Level 2");
  EXPECT_GT(l->revision(), r);
}

// The four flags are the conditions for a click. Ready has them all true and every other row turns
// off exactly one, so a failing row names the condition that was missed.
struct ClickCase {
  const char* name;
  bool interactable, objectActive, componentEnabled, parentActive;
  int expectedClicks;
};

class ButtonClickTable : public WidgetTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTable, ClicksOnlyWhenInteractableAndActive) {
  const ClickCase& c = GetParam();
  GameObject* panel = MakePanel(canvas, "Panel", UILayout::Fill(), {0, 0, 0, 1});
  int clicks = 0;
  Button* b = MakeButton(panel, "Play", UILayout::Centered({200, 80}), "Play", [&] { ++clicks; });
  b->SetInteractable(c.interactable);
  b->gameObject().SetActive(c.objectActive);
  b->SetEnabled(c.componentEnabled);
  panel->SetActive(c.parentActive);
  // Click reports whether it went through. A case that allows clicks then counts 2, one from this
  // call and one from the press and release below; a blocked case stays at 0 on both paths.
  EXPECT_EQ(b->Click(), c.expectedClicks == 1);
  // Through the pointer path as well.
  b->OnPointerDown();
  b->OnPointerUp(true);
  EXPECT_EQ(clicks, c.expectedClicks * 2);
}

// The last argument names each case. GoogleTest accepts letters and digits there, without spaces,
// and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Button, ButtonClickTable,
                         ::testing::Values(ClickCase{"Ready", true, true, true, true, 1},
                                           ClickCase{"NotInteractable", false, true, true, true, 0},
                                           ClickCase{"ObjectInactive", true, false, true, true, 0},
                                           ClickCase{"ComponentDisabled", true, true, false, true, 0},
                                           ClickCase{"ParentInactive", true, true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class ButtonTest : public WidgetTest {
 protected:
  int clicks = 0;
  // The callback writes to the counter through this, so the counter is declared, and set to 0,
  // before the button.
  Button* button = MakeButton(canvas, "B", UILayout::Centered({200, 80}), "OK", [this] { ++clicks; });
};

TEST_F(ButtonTest, TintFollowsPressAndInteractable) {
  // Three different colours, so that an equal tint can come from one state alone.
  button->normalColor = {1, 1, 1, 1};
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  EXPECT_EQ(button->currentTint(), button->normalColor);
  button->OnPointerDown();
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(button->currentTint(), button->pressedColor);
  EXPECT_TRUE(button->OnPointerUp(true));
  EXPECT_EQ(button->currentTint(), button->normalColor);

  button->OnPointerDown();
  // Turning interaction off during a press drops the press, so the later release has nothing to
  // finish. The single click counted at the end is from the first press.
  button->SetInteractable(false);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(button->currentTint(), button->disabledColor);
  button->OnPointerDown();
  EXPECT_FALSE(button->pressed());
  EXPECT_FALSE(button->OnPointerUp(true));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OnlyAPressThatBeganHereAndEndsOverItClicks) {
  EXPECT_FALSE(button->OnPointerUp(true));  // no press began on it
  button->OnPointerDown();
  EXPECT_FALSE(button->OnPointerUp(false));  // dragged off before release
  EXPECT_EQ(clicks, 0);
  // Hidden mid-press: the press is dropped and showing it again does not bring it back.
  button->OnPointerDown();
  button->gameObject().SetActive(false);
  button->gameObject().SetActive(true);
  EXPECT_FALSE(button->pressed());
  EXPECT_FALSE(button->OnPointerUp(true));
  EXPECT_EQ(clicks, 0);
  button->OnPointerDown();
  EXPECT_TRUE(button->OnPointerUp(true));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ListenersRunInOrderAndMayClearTheList) {
  std::vector<int> order;
  // Removes the counting callback that came with the button, leaving just the listeners added
  // here.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] {
    order.push_back(1);
    // Clearing the list from inside a listener must not cut the running call short: the second
    // listener still runs, giving 1, 2. The next Click finds no listeners and adds nothing.
    button->onClick.RemoveAllListeners();
  });
  button->onClick.AddListener([&] { order.push_back(2); });
  button->onClick.AddListener(nullptr);  // ignored
  button->Click();
  button->Click();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(WidgetTest, ToggleFlipsAndNotifiesOnRealChanges) {
  std::vector<bool> heard;
  Toggle* t = MakeToggle(canvas, "Sound", UILayout::Centered({80, 80}), true, [&](bool on) { heard.push_back(on); });
  ASSERT_NE(t->checkmark(), nullptr);
  EXPECT_TRUE(t->checkmark()->enabled());
  EXPECT_TRUE(t->Click());
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(t->checkmark()->enabled());
  t->SetIsOn(false);  // no change, no call
  // The silent setter still has to move the checkmark, though it must not call the listener.
  t->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(t->checkmark()->enabled());
  t->SetInteractable(false);
  EXPECT_FALSE(t->Click());
  EXPECT_TRUE(t->isOn());
  // One entry, from the first Click. Building the toggle as on, setting it to the value it had,
  // the silent set and the refused click all leave the list alone.
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

}  // namespace
