#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context, its events turned into engine terms.
// Mouse and fingers become pointer events in drawable pixels (origin bottom-left), keys become
// Key numbers; F11 and Alt+Enter switch fullscreen; losing focus cancels held pointers and tells
// the app, which pauses. Gamepads (SDL game controllers) are opened as they are plugged in: their
// buttons and left stick are reported, and Rumble shakes the one used last. Closing the window
// only raises shouldClose(): the app decides when to stop.
#include <functional>
#include <memory>
#include <string>

#include "engine/window/Key.h"
#include "engine/window/WindowPointerEvent.h"

namespace engine {

class Window {
 public:
  // "2.26.5" of the SDL library this program runs on.
  static std::string SdlVersion();
  // A window's place on the desktop in window units (not drawable pixels), origin top-left.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  // A shown window with its GL context current, or null with one error line when there is no
  // display or no GL ES 3.0.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool resizable = true);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event, calling the callbacks below as they come.
  void PumpEvents();
  // Sleeps until an event arrives or the seconds have passed, then handles every pending event;
  // true when an event woke it.
  bool WaitEvents(double seconds);
  void SwapBuffers();
  bool MakeCurrent();
  void SetVSync(bool on);
  // Whether the driver kept the swap interval asked for (a virtual display reads back 0).
  bool vsyncHolds() const;
  // The refresh rate of the window's display in Hz, 0 when unknown.
  int displayRefreshRate() const;
  // Minimised or hidden: nothing drawn is seen.
  bool minimised() const;

  bool shouldClose() const { return shouldClose_; }
  void RequestClose() { shouldClose_ = true; }
  bool focused() const { return focused_; }
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen();
  void SetTitle(const std::string& title);
  // Where the window is now, and the part of its display free of panels and docks.
  Placement placement() const;
  Placement usableArea() const;
  void Place(const Placement& p);

  // The GL framebuffer size in pixels (larger than the window size on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;

  std::function<void(const WindowPointerEvent&)> onPointer;
  std::function<void(int key, bool down)> onKey;
  std::function<void(const std::string& utf8)> onText;  // typed text, as the system composes it
  std::function<void()> onFocusLost;
  std::function<void()> onFocusGained;
  std::function<void(int width, int height)> onResize;  // new drawable size
  std::function<void(PadButton button, bool down)> onPadButton;
  // The left stick, each axis -1..1 with y up and a dead zone of its own; reported when it changes.
  std::function<void(float x, float y)> onPadStick;

  // A short shake of the gamepad used last; false when there is none or it cannot rumble.
  bool Rumble(int milliseconds);
  int gamepadCount() const;
  std::function<void()> onExposed;  // shown again, restored or resized: the picture must be drawn anew

 private:
  Window();
  void Handle(const void* sdlEvent);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool shouldClose_ = false;
  bool focused_ = true;
};

}  // namespace engine
