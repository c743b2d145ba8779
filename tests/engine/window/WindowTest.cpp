/*
 * Feeds hand-made SDL events to a real window and checks what its callbacks report about pointers,
 * keys, focus, exposure and gamepads. Most tests queue events through the fixture's helpers and
 * then call PumpEvents or WaitEvents, which run the callbacks that fill the fixture's vectors and
 * counters. Positions go in with y down and come out in drawable pixels with y up. Other tests
 * cover fullscreen switching, close requests, rendering in the window's context and opening
 * without a display.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/Key.h"
#include "engine/window/Window.h"

using namespace engine;
using PointerPhase = WindowPointerEvent::Phase;

namespace {

// Opens a new window for each test and records its callbacks. The callbacks belong to that one
// window: a test that replaces it gets none unless it sets them again.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    window = Window::Open("Kickabout test", 320, 240, true);
    if (!window) GTEST_SKIP() << "no display to open a window on (set DISPLAY or use xvfb-run); window tests skipped";
    window->onPointer = [this](const WindowPointerEvent& e) { pointers.push_back(e); };
    window->onKey = [this](int k, bool down) { keys.emplace_back(k, down); };
    window->onFocusLost = [this] { ++focusLost; };
    window->onFocusGained = [this] { ++focusGained; };
    // Whatever the display said about the new window is not part of the test.
    SDL_PumpEvents();
    // Pumping first moves the display's own messages into the queue, where this drops them. Left
    // there, a real focus change would be counted along with the synthetic ones.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Finds the window through the current GL context, so Open has to leave its context current.
    // The helpers below stamp this id on their events.
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    int w, h;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    // Drawable pixels per window unit: a 640 pixel wide drawable on a 320 wide window gives 2, as
    // on high-density displays.
    sx = static_cast<float>(window->drawableWidth()) / w;
    sy = static_cast<float>(window->drawableHeight()) / h;
  }

  // SDL_Event is a union, so the type decides which member is filled; button is ignored for
  // motion. The state fields stay 0, so the window must tell a press from a release by the event
  // type, and must remember a held button itself when motion arrives.
  void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = id;
      e.button.which = which;
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 with y down, unlike the window
  // units Mouse takes.
  void Finger(Uint32 type, SDL_FingerID f, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = f;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = id;
    SDL_PushEvent(&e);
  }
  void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  // Only the keycode is filled in and the scancode stays 0, so key translation has to work from
  // the keycode.
  void KeyEvent(bool down, SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.repeat = repeat;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // Where a window position should be reported: with a scale of 1 and a height of 240, y 20 from
  // the top becomes 220 from the bottom.
  Vec2 Drawable(float x, float y) const { return {x * sx, window->drawableHeight() - y * sy}; }

  std::unique_ptr<Window> window;
  std::vector<WindowPointerEvent> pointers;
  std::vector<std::pair<int, bool>> keys;
  int focusLost = 0, focusGained = 0;
  Uint32 id = 0;
  float sx = 1, sy = 1;
};

TEST_F(WindowTest, MouseIsPointerZeroWhileTheLeftButtonIsHeld) {
  Mouse(SDL_MOUSEMOTION, 5, 5);                           // hovering is not a touch
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);   // nor is the right button
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a finger copied as a mouse
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Mouse(SDL_MOUSEMOTION, 30, 40);
  Mouse(SDL_MOUSEBUTTONUP, 31, 41);
  Mouse(SDL_MOUSEMOTION, 50, 50);
  window->PumpEvents();
  // Only the left press, the motion while it was held and its release remain; the last motion is
  // hovering again.
  ASSERT_EQ(pointers.size(), 3u);
  const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
  const Vec2 at[] = {Drawable(10, 20), Drawable(30, 40), Drawable(31, 41)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pointers[i].id, 0);
    EXPECT_FALSE(pointers[i].touch);
    EXPECT_EQ(pointers[i].phase, phases[i]);
    EXPECT_FLOAT_EQ(pointers[i].position.x, at[i].x);
    EXPECT_FLOAT_EQ(pointers[i].position.y, at[i].y);
  }
}

TEST_F(WindowTest, FingersTakeTheLowestFreeNumber) {
  Finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 502, 0.1f, 0.9f);
  Finger(SDL_FINGERUP, 501, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 503, 0.2f, 0.2f);
  Finger(SDL_FINGERMOTION, 502, 0.15f, 0.8f);
  Finger(SDL_FINGERMOTION, 999, 0.3f, 0.3f);  // never went down here: ignored
  window->PumpEvents();
  struct Expect {
    int id;
    PointerPhase phase;
  };
  // Number 0 is the mouse's, so fingers start at 1. Finger 501 takes 1 and 502 takes 2; lifting
  // 501 frees 1 for 503, while 502 keeps its 2.
  const Expect expected[] = {{1, PointerPhase::Down}, {2, PointerPhase::Down}, {1, PointerPhase::Up}, {1, PointerPhase::Down}, {2, PointerPhase::Move}};
  ASSERT_EQ(pointers.size(), std::size(expected));
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pointers[i].id, expected[i].id);
    EXPECT_EQ(pointers[i].phase, expected[i].phase);
    EXPECT_TRUE(pointers[i].touch);
  }
  // Normalised finger positions in drawable pixels, y up.
  EXPECT_FLOAT_EQ(pointers[0].position.x, 0.5f * window->drawableWidth());
  // A quarter down from the top is three quarters up from the bottom.
  EXPECT_FLOAT_EQ(pointers[0].position.y, 0.75f * window->drawableHeight());
}

TEST_F(WindowTest, LosingFocusCancelsWhatIsHeldAndTellsTheApp) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // told twice, reported once
  // Both pointers were cancelled already, so these releases must add nothing: two downs and two
  // cancels make the four events expected below.
  Mouse(SDL_MOUSEBUTTONUP, 10, 10);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  window->PumpEvents();
  EXPECT_FALSE(window->focused());
  EXPECT_EQ(focusLost, 1);
  ASSERT_EQ(pointers.size(), 4u);
  EXPECT_EQ(pointers[2].phase, PointerPhase::Cancel);
  EXPECT_EQ(pointers[2].id, 0);
  EXPECT_EQ(pointers[3].phase, PointerPhase::Cancel);
  EXPECT_EQ(pointers[3].id, 1);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  window->PumpEvents();
  EXPECT_TRUE(window->focused());
  EXPECT_EQ(focusGained, 1);
}

TEST_F(WindowTest, KeysArriveAsEngineNumbersAndFullscreenKeysStayWithTheWindow) {
  struct Case {
    SDL_Keycode sdl;
    int key;  // -1: not reported
  };
  // Function keys are numbered in a row from F1, so F3 is F1 + 2.
  const Case cases[] = {{SDLK_a, 'a'}, {SDLK_SPACE, WindowKey::Space}, {SDLK_ESCAPE, WindowKey::Escape},
                        {SDLK_LEFT, WindowKey::Left}, {SDLK_F3, WindowKey::F1 + 2}, {SDLK_PRINTSCREEN, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdl);
    keys.clear();
    KeyEvent(true, c.sdl);
    KeyEvent(true, c.sdl, 0, 1);  // auto-repeat
    KeyEvent(false, c.sdl);
    window->PumpEvents();
    if (c.key < 0) {
      EXPECT_TRUE(keys.empty());
    } else {
      // Three events went in, but the auto-repeat is dropped, leaving one press and one release.
      ASSERT_EQ(keys.size(), 2u);
      EXPECT_EQ(keys[0], std::make_pair(c.key, true));
      EXPECT_EQ(keys[1], std::make_pair(c.key, false));
    }
  }
  keys.clear();
  // Comparing with the starting mode keeps the test independent of how the window opened.
  bool before = window->fullscreen();
  KeyEvent(true, SDLK_F11);
  KeyEvent(false, SDLK_F11);
  window->PumpEvents();
  EXPECT_NE(window->fullscreen(), before);
  KeyEvent(true, SDLK_RETURN, KMOD_LALT);
  // This release carries no Alt, yet it must not be reported either: the window took the press, so
  // the app would see a release without one.
  KeyEvent(false, SDLK_RETURN);
  window->PumpEvents();
  EXPECT_EQ(window->fullscreen(), before);
  // The presses and releases of both shortcuts are covered here, as keys was cleared before the
  // first.
  EXPECT_TRUE(keys.empty());
}

TEST_F(WindowTest, OneF11PressTogglesEvenAfterTheWindowManagerChangedTheMode) {
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  for (bool startFullscreen : {true, false}) {
    SCOPED_TRACE(startFullscreen);
    window->SetFullscreen(startFullscreen);
    // Something other than F11 flips the mode behind the game's back.
    SDL_SetWindowFullscreen(sdl, startFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_PumpEvents();
    // The window must not learn of the change from an event either, so fullscreen() can only be
    // right by asking SDL for the actual mode.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool before = window->fullscreen();
    EXPECT_NE(before, startFullscreen);
    KeyEvent(true, SDLK_F11);
    KeyEvent(false, SDLK_F11);
    window->PumpEvents();
    // A toggle based on a remembered mode would request the one already in place, and the first
    // press would seem to do nothing.
    EXPECT_NE(window->fullscreen(), before) << "a single press switches";
  }
  window->SetFullscreen(false);
}

// Relies on SetUp leaving the queue empty, since a leftover event would end the first wait early.
TEST_F(WindowTest, WaitingForEventsEndsOnAnEventAndHandlesEveryPendingOne) {
  // Nothing pending: the wait runs out and reports that nothing woke it.
  EXPECT_FALSE(window->WaitEvents(0.02));
  int exposed = 0;
  window->onExposed = [&] { ++exposed; };
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // A long timeout that the pending events end at once; all three reach the app in order.
  EXPECT_TRUE(window->WaitEvents(30));
  EXPECT_EQ(focusLost, 1);
  EXPECT_EQ(exposed, 1);
  EXPECT_EQ(focusGained, 1);
  // Holds only if the events were handled in order: focus gained before lost would leave this
  // false.
  EXPECT_TRUE(window->focused());
}

TEST_F(WindowTest, CloseRequestsOnlyRaiseTheFlag) {
  for (bool quit : {true, false}) {
    SCOPED_TRACE(quit);
    // Each round needs a window whose flag is still down. The new one opens before the assignment
    // destroys the old one.
    window = Window::Open("Kickabout test", 320, 240, false);
    ASSERT_TRUE(window);
    // The new window has its own id, and a close event carrying the old one would not be addressed
    // to it.
    id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    EXPECT_FALSE(window->shouldClose());
    if (quit) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    } else {
      WindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
    window->PumpEvents();
    EXPECT_TRUE(window->shouldClose());
  }
}

TEST_F(WindowTest, ItsContextRunsTheRenderer) {
  ManualClock clock;
  Engine engine(&clock);
  RenderSettings::ResetToDefaults();
  // With no skybox the camera's green background fills the frame, which the pixel check below
  // depends on.
  RenderSettings::SetSkybox(std::nullopt);
  GameObject* go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
  int w = window->drawableWidth(), h = window->drawableHeight();
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  Renderer renderer;
  ASSERT_TRUE(renderer.Init(w, h));
  renderer.Attach(engine);
  engine.Step(1.0 / 60);
  // Read before SwapBuffers, because the back buffer's contents are undefined after a swap.
  Bitmap frame = Screenshot::Read(w, h);
  ASSERT_FALSE(frame.empty());
  EXPECT_GT(frame.ColorAt(w / 2, h / 2).g, 0.99f);
  window->SwapBuffers();
}

TEST(WindowOpen, NoDisplayGivesNullAndOneLine) {
  Log::SetEcho(false);
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because the pointer from getenv may not survive the setenv below.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  Log::Capture log;
  // These checks are EXPECT rather than ASSERT so that a failure still reaches the code that
  // restores the variable.
  EXPECT_EQ(Window::Open("x", 100, 100), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
  // A variable that was not set is removed again, not left as an empty string.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace

// A gamepad made with SDL's virtual joystick: plugged in, its buttons and left stick arrive as
// the window's pad callbacks, and unplugging it centres a stick that was held.
TEST_F(WindowTest, AVirtualGamepadsButtonsAndStickArriveAndItsUnplugCentresTheStick) {
  std::vector<std::pair<PadButton, bool>> buttons;
  std::vector<std::pair<float, float>> sticks;
  window->onPadButton = [&](PadButton b, bool down) { buttons.emplace_back(b, down); };
  window->onPadStick = [&](float x, float y) { sticks.emplace_back(x, y); };
  // An offscreen test window never has the focus, and SDL drops a pad's events without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // Declared as a game controller with the full set of axes and buttons, so SDL's controller
  // constants can serve directly as the joystick's indexes below.
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Kickabout test pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) GTEST_SKIP() << "SDL has no virtual joysticks here: " << SDL_GetError();
  SDL_Joystick* joy = SDL_JoystickOpen(index);
  ASSERT_NE(joy, nullptr) << SDL_GetError();
  // Setting a virtual button or axis only stores its state; the update turns changes into events
  // and the pump delivers them. A press and its release therefore need a pump each, or the press
  // would go unseen.
  auto pump = [&] {
    SDL_JoystickUpdate();
    window->PumpEvents();
  };
  // Lets the window hear of the new device and open it.
  pump();
  ASSERT_EQ(window->gamepadCount(), 1) << "the virtual pad was not opened as a game controller";
  const std::pair<int, PadButton> map[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},
                                           {SDL_CONTROLLER_BUTTON_B, PadButton::B},
                                           {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
                                           {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
                                           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left}};
  for (const auto& [sdl, pad] : map) {
    buttons.clear();
    SDL_JoystickSetVirtualButton(joy, sdl, SDL_PRESSED);
    pump();
    SDL_JoystickSetVirtualButton(joy, sdl, SDL_RELEASED);
    pump();
    ASSERT_EQ(buttons.size(), 2u) << sdl;
    EXPECT_EQ(buttons[0], std::make_pair(pad, true));
    EXPECT_EQ(buttons[1], std::make_pair(pad, false));
  }
  // A nudge inside the dead zone reads nothing; full right and up read (1, 1) with y up.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 3000);
  pump();
  EXPECT_TRUE(sticks.empty());
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL's stick y grows downwards, so the minimum is full up. The two ends differ in size, 32767
  // and 32768, yet both have to read exactly 1.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pump();
  ASSERT_FALSE(sticks.empty());
  // Checks the last report, since the two axes may arrive in separate callbacks.
  EXPECT_FLOAT_EQ(sticks.back().first, 1.0f);
  EXPECT_FLOAT_EQ(sticks.back().second, 1.0f);
  // The stick is still held at full right and up, so a centred report after this can only come
  // from the unplugging.
  sticks.clear();
  // Closes the test's own handle; the detach on the next line is what unplugs the pad.
  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(index);
  pump();
  EXPECT_EQ(window->gamepadCount(), 0);
  ASSERT_FALSE(sticks.empty());
  // Without this report the app would go on seeing the stick held after the pad is gone.
  EXPECT_EQ(sticks.back(), std::make_pair(0.0f, 0.0f));
  EXPECT_FALSE(window->Rumble(100));  // nothing left to shake
}
