#pragma once
// The pointer and keyboard state the game reads each frame.
//
// Every event enters through Inject/InjectKey (the window, the autoplay bot, tests and replays
// alike). Events queue up and become this frame's state in the engine's input phase, before
// Start, the fixed steps and Update, so FixedUpdate and Update of one frame read the same
// touches. Each engine gets its own state, made on first use.
//
// Touches: one per tracked finger, oldest first. A finger's events are applied one step per
// frame so no press is lost: Down+Up within one frame reads Began in that frame and Ended in
// the next; several Moves in one frame collapse into one Moved at the last position; a Move
// followed by Up in one frame reads Moved, then Ended next frame.
//
// Bad input is absorbed: Move/Up/Cancel of a finger that is not down and a second Down of a
// finger that is down are ignored; positions are clamped to the screen; a Down or Move with a
// NaN coordinate is dropped, while an Up or Cancel with one still releases, at the finger's
// last position.
//
// The primary pointer (the mouse view) is the finger that went down while no other finger was
// held; while it exists it is touch 0. Presses of the primary pointer are routed to the UI:
// the front-most graphic under it picks the Selectable or FloatingJoystick that gets the press.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"
#include "engine/ui/UIRaycastResult.h"

namespace engine {

class GameObject;
class InputRecorder;
class Transform;

class Input {
 public:
  // Queues an event for the next input phase (the current frame's, if that has not run yet).
  static void Inject(const PointerEvent& event);
  static void InjectKey(Key key, bool down);
  // A gamepad's left stick, each axis -1..1 (y up), dead zone already applied; it holds until
  // the next report. Out-of-range values are clamped, NaN reads as centred.
  static void InjectStick(Vec2 position);
  static Vec2 stick();
  // Typed text (UTF-8) as the window's text input delivers it; editing keys travel in it as
  // control characters: "\b" deletes backwards, "\n" ends the entry.
  static void InjectText(std::string_view utf8);
  // The text typed this frame, in order; empty when nothing was typed.
  static const std::string& inputString();
  // Lets go of the control the primary pointer pressed without clicking it (a drag that turned
  // into a scroll, say).
  static void CancelUIPress();

  // Touches of this frame, oldest finger first. GetTouch out of range logs an error and returns a
  // Canceled touch of finger -1.
  static int touchCount();
  static Touch GetTouch(int index);

  // Mouse-style view of the primary pointer; only button 0 exists (others read false).
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // held (including the frame it went down)
  static bool GetMouseButtonUp(int button);    // released or cancelled this frame
  // Pixels from the bottom-left, z 0; where the primary pointer is or was last.
  static Vec3 mousePosition();
  // What the primary pointer's latest press went down on: the front-most UI graphic under it at
  // that moment (its object and layer; null and -1 over no graphic), kept until the next press.
  // Whatever the press then does to the UI (a panel it closes on release), the press still reads
  // as one on the control it went down on, never on what lay behind it.
  static int pressLayer();
  static GameObject* pressObject();

  // On by default. Off: only the first finger down is tracked, the others are ignored.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);

  // "Horizontal" (Left/A/pad left -1, Right/D/pad right +1) and "Vertical" (Down/S/pad down -1,
  // Up/W/pad up +1): -1/0/1 while a key is held on that axis, else the stick's value on it.
  // An unknown name logs an error once and reads 0.
  static float GetAxis(std::string_view axisName);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down this frame
  // The press has been acted on: GetKeyDown reads false for the rest of this frame, so a layer on
  // top (an ad's dialogue) and the panel under it do not both take one Escape.
  static void UseKeyDown(Key key);

  // The screen the pointers live on, used for clamping and UI ray casts. Until it is set the
  // canvas screen size is used.
  static void SetScreenSize(int width, int height);
  static Vec2 screenSize();

  // UI graphics under a point (pixels, bottom-left origin), front-most first.
  static std::vector<UIRaycastResult> RaycastUI(Vec2 bottomLeftPoint);
  // The same into a list the caller keeps (cleared first): a cast every step allocates nothing.
  static void RaycastUI(Vec2 bottomLeftPoint, std::vector<UIRaycastResult>& hits);
  // Whether the front-most UI graphic under the point is `root` or one of its children: a list
  // scrolls only when nothing in front of it took the finger.
  static bool FrontMostUIIsUnder(const Transform& root, Vec2 bottomLeftPoint);

  // While set, every event is recorded with the frame it is applied in (so a replay that feeds
  // frame N's events before frame N sees them exactly as live). Not owned; a recorder unsets
  // itself when destroyed.
  static void SetRecorder(InputRecorder* recorder);
  static InputRecorder* recorder();

  // Forgets queued events, fingers, keys and the UI press; restores the defaults (multitouch on,
  // canvas screen size, no recorder).
  static void Reset();

  // Events waiting for the next input phase (tests and diagnostics).
  static std::size_t pendingEventCount();
};

}  // namespace engine
