/*
 * Owns one SDL window with its OpenGL ES 3.0 context and turns SDL's events into callbacks and
 * flags. Open must succeed before anything else here is of use; after that PumpEvents or
 * WaitEvents take events from SDL's queue and hand them to Handle, which runs the callbacks before
 * it returns. The state kept in Impl (mouse button, fingers, pads, stick, swallowed keys) decides
 * which events are passed on, so that presses and releases stay paired. Pointer positions leave in
 * drawable pixels counted from the bottom-left.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/window/Key.h"

namespace engine {

namespace {

// Tab, Return, Escape, Backspace, Space and Delete need no case below, because SDL gives them the
// same ASCII codes as WindowKey. Returns -1 for a key without a name, which Handle drops.
int TranslateKey(SDL_Keycode k) {
  // Must come before the ASCII pass-through, which would let capitals out unchanged: 'A' (65)
  // becomes 'a' (97).
  if (k >= 'A' && k <= 'Z') return k - 'A' + 'a';
  if (k > 0 && k < 128) return static_cast<int>(k);
  switch (k) {
    case SDLK_LEFT: return WindowKey::Left;
    case SDLK_RIGHT: return WindowKey::Right;
    case SDLK_UP: return WindowKey::Up;
    case SDLK_DOWN: return WindowKey::Down;
    case SDLK_HOME: return WindowKey::Home;
    case SDLK_END: return WindowKey::End;
    case SDLK_PAGEUP: return WindowKey::PageUp;
    case SDLK_PAGEDOWN: return WindowKey::PageDown;
    case SDLK_LSHIFT: return WindowKey::LeftShift;
    case SDLK_RSHIFT: return WindowKey::RightShift;
    case SDLK_LCTRL: return WindowKey::LeftCtrl;
    case SDLK_RCTRL: return WindowKey::RightCtrl;
    case SDLK_LALT: return WindowKey::LeftAlt;
    case SDLK_RALT: return WindowKey::RightAlt;
    case SDLK_KP_ENTER: return WindowKey::Return;
    default: break;
  }
  // SDL numbers F1 to F12 consecutively, so an offset is enough: F5 gives F1 + 4 = 0x125.
  if (k >= SDLK_F1 && k <= SDLK_F12) return WindowKey::F1 + static_cast<int>(k - SDLK_F1);
  return -1;
}

// Share of full deflection, applied to each axis by itself.
constexpr float kStickDeadZone = 0.25f;

// Empty for buttons PadButton has no name for, such as the shoulders and stick clicks; Handle then
// reports nothing.
std::optional<PadButton> TranslatePad(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

// An axis reading to -1..1 with the dead zone taken out, so a pad at rest reads exactly 0.
float StickValue(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
  float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  float a = std::fabs(v);
  if (a < kStickDeadZone) return 0.0f;
  // Stretches what lies beyond the dead zone over the full range, so the value grows from 0
  // instead of jumping to 0.25. A reading of -0.625 gives (0.625 - 0.25) / 0.75 = 0.5, then takes
  // its sign back: -0.5.
  return std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

}  // namespace

// The defaults mean "not acquired yet", so the destructor can run at whatever point Open gave up.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint32 id = 0;
  bool videoUp = false;
  // Left button held, as far as listeners have been told.
  bool mouseDown = false;
  // SDL's finger ids to the pointer ids listeners see, counted from 1 because 0 is the mouse.
  std::map<SDL_FingerID, int> fingers;
  std::set<SDL_Keycode> swallowed;  // keys the window acted on itself; their releases stay quiet
  bool padsUp = false;
  // Opened pads by instance id. Each is owned here and closed on removal or in the destructor.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  // The pad last connected or used, which Rumble prefers. It may name a pad that has since gone.
  SDL_JoystickID lastPad = -1;
  // The last position reported. All pads share this one stick.
  float stickX = 0, stickY = 0;

  // Releases in the reverse order of Open: pads before their subsystem, the context before its
  // window, the window before video.
  ~Impl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (padsUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Window size in window units and drawable size in pixels. The window size never comes out below
  // 1, because FromWindow divides by it; when SDL gives none, the drawable size stands in and the
  // scale becomes 1.
  void Size(int& w, int& h, int& dw, int& dh) const {
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (w <= 0) w = dw > 0 ? dw : 1;
    if (h <= 0) h = dh > 0 ? dh : 1;
  }

  // Window coordinates (top-left origin, window units) to drawable pixels from the bottom-left.
  Vec2 FromWindow(float x, float y) const {
    int w, h, dw, dh;
    Size(w, h, dw, dh);
    // On a high-DPI display the two sizes differ. With an 800x600 window and a 1600x1200 drawable
    // the scale is 2, so (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    float sx = static_cast<float>(dw) / w, sy = static_cast<float>(dh) / h;
    return {x * sx, static_cast<float>(dh) - y * sy};
  }
  // SDL gives touches as 0..1 of the window, so only the drawable size matters: y = 0.25 on 1200
  // pixels becomes 900 from the bottom.
  Vec2 FromNormalised(float x, float y) const {
    int dw, dh;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {x * dw, (1.0f - y) * dh};
  }

  // Keeps a finger's number while it is down and gives a new finger the lowest free one. With 1
  // and 2 down, lifting 1 makes the next finger 1 again, while 2 keeps its number.
  int FingerNumber(SDL_FingerID f) {
    auto it = fingers.find(f);
    if (it != fingers.end()) return it->second;
    std::set<int> used;
    for (auto& [k, v] : fingers) used.insert(v);
    int n = 1;
    while (used.count(n)) ++n;
    fingers[f] = n;
    return n;
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

// Null on failure, after one error line. Each early return destroys w, and with it whatever m
// holds by then, so a resource must be stored in m as soon as it exists.
std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool resizable) {
  std::unique_ptr<Window> w(new Window());
  Impl& m = *w->impl_;
  // Touches and the mouse are reported separately; SDL must not copy one into the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Window: no display (") + SDL_GetError() + ")");
    return nullptr;
  }
  m.videoUp = true;
  // SDL falls back to drivers that show nothing when no display answers; that is no display,
  // unless someone asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    Log::Error(std::string("Window: no display (SDL found only its ") + driver + " driver)");
    return nullptr;
  }
  // SDL reads these when it creates the window and context, so setting them later would have no
  // effect on this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Width and height fall back separately: 0 by 600 opens 1280 by 600.
  m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 1280,
                              height > 0 ? height : 720, flags);
  if (!m.window) {
    Log::Error(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
    return nullptr;
  }
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context) {
    Log::Error(std::string("Window: no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
    return nullptr;
  }
  m.id = SDL_GetWindowID(m.window);
  // A request the driver may refuse; vsyncHolds reads back what is in force.
  SDL_GL_SetSwapInterval(1);
  // Gamepads are optional: without the subsystem the keyboard and mouse still play.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    m.padsUp = true;
  else
    Log::Info(std::string("Window: no gamepad support (") + SDL_GetError() + ")");
  return w;
}

bool Window::MakeCurrent() {
  if (SDL_GL_MakeCurrent(impl_->window, impl_->context) != 0) {
    Log::Error(std::string("Window: cannot make the GL context current (") + SDL_GetError() + ")");
    return false;
  }
  return true;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }
// The swap interval belongs to the GL context current on the calling thread, so this window's
// context must be current.
void Window::SetVSync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }
void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

// In pixels, the unit GL viewports use, and on a high-DPI display larger than the window's own
// size.
int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

bool Window::fullscreen() const {
  // Asked of the window itself: the window manager may leave fullscreen without telling us, and
  // a remembered flag would then make the next F11 a no-op.
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::ToggleFullscreen() { SetFullscreen(!fullscreen()); }

void Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  // The desktop kind covers the screen at its present resolution instead of switching the display
  // mode; 0 goes back to a window.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Error(std::string("Window: cannot switch fullscreen (") + SDL_GetError() + ")");
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(&e);
}

// Sleeps until an event comes or the time is up, then empties the queue so nothing waits for the
// next call. True when an event ended the wait.
bool Window::WaitEvents(double seconds) {
  SDL_Event e;
  // Rounds to the nearest millisecond: 0.25 s waits 250 ms, while 0.0004 s becomes 0 and does not
  // wait at all.
  int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000.0 + 0.5);
  bool woken = SDL_WaitEventTimeout(&e, ms) == 1;
  if (woken) Handle(&e);
  PumpEvents();
  return woken;
}

// A hidden window counts too, since neither kind shows its frames.
bool Window::minimised() const {
  return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// Reports the interval of the current context. A driver can report one and still return from the
// swap at once, which is what FramePacer's probe looks for.
bool Window::vsyncHolds() const { return SDL_GL_GetSwapInterval() != 0; }

// 0 when unknown; FramePacer::SetVSync then assumes its default rate.
int Window::displayRefreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void Window::Handle(const void* event) {
  Impl& m = *impl_;
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  auto pointer = [&](int id, WindowPointerEvent::Phase phase, Vec2 pos, bool touch) {
    if (onPointer) onPointer(WindowPointerEvent{id, phase, pos, touch});
  };
  // Id 0 marks an event SDL tied to no window, and it is accepted.
  auto ours = [&](Uint32 windowID) { return windowID == 0 || windowID == m.id; };
  {
    switch (e.type) {
      case SDL_QUIT:
        shouldClose_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (!ours(e.window.windowID)) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            shouldClose_ = true;
            break;
          case SDL_WINDOWEVENT_HIDDEN:      // a browser tab in the background, a hidden window
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Hiding a window can bring both events; only the first one cancels pointers and calls
            // onFocusLost.
            if (!focused_) break;
            focused_ = false;
            // Nothing held survives a lost focus: the up would never arrive.
            if (m.mouseDown) pointer(0, WindowPointerEvent::Phase::Cancel, m.FromWindow(0, 0), false);
            m.mouseDown = false;
            for (auto& [finger, id] : m.fingers) pointer(id, WindowPointerEvent::Phase::Cancel, Vec2(0), true);
            // Later moves or lifts of these fingers find no entry and are dropped until the finger
            // goes down anew.
            m.fingers.clear();
            if (onFocusLost) onFocusLost();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (focused_) break;
            focused_ = true;
            if (onFocusGained) onFocusGained();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Listeners get drawable pixels, not the window units the event itself carries.
            if (onResize) onResize(drawableWidth(), drawableHeight());
            if (onExposed) onExposed();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (onExposed) onExposed();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || !ours(e.button.windowID) || e.button.button != SDL_BUTTON_LEFT) break;
        // Only a change of state is reported, so an up whose press was already cancelled by a lost
        // focus goes no further.
        if (e.type == SDL_MOUSEBUTTONDOWN && !m.mouseDown) {
          m.mouseDown = true;
          pointer(0, WindowPointerEvent::Phase::Down, m.FromWindow(e.button.x, e.button.y), false);
        } else if (e.type == SDL_MOUSEBUTTONUP && m.mouseDown) {
          m.mouseDown = false;
          pointer(0, WindowPointerEvent::Phase::Up, m.FromWindow(e.button.x, e.button.y), false);
        }
        break;
      case SDL_MOUSEMOTION:
        // Movement without the button held is not reported.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !ours(e.motion.windowID) || !m.mouseDown) break;
        pointer(0, WindowPointerEvent::Phase::Move, m.FromWindow(e.motion.x, e.motion.y), false);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        Vec2 pos = m.FromNormalised(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERDOWN) {
          pointer(m.FingerNumber(e.tfinger.fingerId), WindowPointerEvent::Phase::Down, pos, true);
          break;
        }
        auto it = m.fingers.find(e.tfinger.fingerId);
        if (it == m.fingers.end()) break;  // began before focus came back, or never reported
        int id = it->second;
        // The id was copied out first because erasing invalidates the iterator. The number is free
        // again before listeners hear of the lift.
        if (e.type == SDL_FINGERUP) m.fingers.erase(it);
        pointer(id, e.type == SDL_FINGERUP ? WindowPointerEvent::Phase::Up : WindowPointerEvent::Phase::Move, pos, true);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // A ninth pad is never opened, so its buttons and axes fail the lookups below.
        if (m.pads.size() >= 8) break;
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) {
          Log::Error(std::string("Window: a gamepad could not be opened (") + SDL_GetError() + ")");
          break;
        }
        // When a pad is added, SDL's event carries a device index; the later events carry this
        // instance id, so the map is keyed by it.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (m.pads.count(id)) {
          // Opening a pad already open only adds a reference in SDL; this gives it back and leaves
          // the first one working.
          SDL_GameControllerClose(pad);
          break;
        }
        m.pads[id] = pad;
        m.lastPad = id;
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = m.pads.find(e.cdevice.which);
        if (it == m.pads.end()) break;
        SDL_GameControllerClose(it->second);
        m.pads.erase(it);
        Log::Info("Gamepad disconnected");
        // A stick held as the pad went must not keep steering.
        if (m.stickX != 0 || m.stickY != 0) {
          m.stickX = m.stickY = 0;
          if (onPadStick) onPadStick(0, 0);
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (!m.pads.count(e.cbutton.which)) break;
        m.lastPad = e.cbutton.which;
        auto b = TranslatePad(e.cbutton.button);
        if (b && onPadButton) onPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        if (!m.pads.count(e.caxis.which)) break;
        // An axis event moves one axis, so the other keeps its last value and listeners get the
        // pair.
        float x = m.stickX, y = m.stickY;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) x = StickValue(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) y = -StickValue(e.caxis.value);  // SDL's y points down
        else break;
        // Wobble inside the dead zone reads 0 again and stops here, so a resting pad neither calls
        // listeners nor becomes lastPad.
        if (x == m.stickX && y == m.stickY) break;
        m.lastPad = e.caxis.which;
        m.stickX = x;
        m.stickY = y;
        if (onPadStick) onPadStick(x, y);
        break;
      }
      case SDL_TEXTINPUT:
        if (ours(e.text.windowID) && onText) onText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Holding a key reports one press. Repeats of F11 would otherwise flip fullscreen back and
        // forth.
        if (!ours(e.key.windowID) || e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        bool down = e.type == SDL_KEYDOWN;
        bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (down && (k == SDLK_F11 || altEnter)) {
          ToggleFullscreen();
          m.swallowed.insert(k);
          break;
        }
        // The release is matched by key alone, so Enter stays quiet even when Alt was let go
        // first.
        if (!down && m.swallowed.erase(k)) break;
        int key = TranslateKey(k);
        if (key >= 0 && onKey) onKey(key, down);
        break;
      }
      default:
        break;
    }
  }
}

// False when no pad is connected, the time is not positive, or SDL reports failure.
bool Window::Rumble(int milliseconds) {
  auto it = impl_->pads.find(impl_->lastPad);
  // The last used pad may have been unplugged; the first one connected in the map stands in.
  if (it == impl_->pads.end()) it = impl_->pads.begin();
  if (it == impl_->pads.end() || milliseconds <= 0) return false;
  // Both motors run at 0xC000 of 0xFFFF, about three quarters of full strength.
  return SDL_GameControllerRumble(it->second, 0xC000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
}

int Window::gamepadCount() const { return static_cast<int>(impl_->pads.size()); }

Window::Placement Window::placement() const {
  Placement p;
  SDL_GetWindowPosition(impl_->window, &p.x, &p.y);
  SDL_GetWindowSize(impl_->window, &p.width, &p.height);
  return p;
}

// The display's area without task bars and docks, or its full bounds when SDL cannot tell. An
// unknown display is taken as the first one.
Window::Placement Window::usableArea() const {
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  SDL_Rect r{0, 0, 0, 0};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display < 0 ? 0 : display, &r);
  return {r.x, r.y, r.w, r.h};
}

// A size that is not positive leaves the present size alone and only moves the window.
void Window::Place(const Placement& p) {
  if (p.width > 0 && p.height > 0) SDL_SetWindowSize(impl_->window, p.width, p.height);
  SDL_SetWindowPosition(impl_->window, p.x, p.y);
}

// The SDL library loaded at run time, which can differ from the headers built against.
std::string Window::SdlVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace engine
