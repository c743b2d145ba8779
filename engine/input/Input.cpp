#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputRecorder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {

namespace {

struct Queued {
  bool isKey = false;
  bool isText = false;
  bool isStick = false;
  Vec2 stickAt{0, 0};
  PointerEvent pointer;
  KeyEvent key;
  std::string text;
};

// A finger's events in arrival order. A vector read from a moving head keeps its room, where a
// deque takes and frees a block every few dozen events of a long drag.
struct EventQueue {
  // Room for a frame's worth of a finger's events, so the first touches of play take none.
  static constexpr std::size_t kReservedEvents = 8;
  static EventQueue WithRoom() {
    EventQueue q;
    q.items.reserve(kReservedEvents);
    return q;
  }
  std::vector<PointerEvent> items;
  std::size_t head = 0;
  bool empty() const { return head == items.size(); }
  const PointerEvent& front() const { return items[head]; }
  void pop_front() {
    if (++head == items.size()) {
      items.clear();
      head = 0;
    }
  }
  void push_back(const PointerEvent& e) {
    if (head > 0 && head * 2 >= items.size()) {
      items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    items.push_back(e);
  }
};

struct Finger {
  int id = 0;
  bool down = false;      // between its Began and Ended/Canceled frames
  bool reported = false;  // has a touch this frame
  Touch touch;
  double lastChange = 0;  // unscaled time of the last Began or Moved
  std::uint64_t order = 0;
  Vec2 lastKnown{0, 0};   // latest accepted position, for releases that arrive without one
  EventQueue queue;
};

// One engine's input, kept in the engine's slot.
struct State {
  // Fingers at once whose room is made up front; a hand has five, and a press in play is two.
  static constexpr std::size_t kReservedFingers = 10;
  State() {
    fingers.reserve(kReservedFingers);
    spareQueues.reserve(kReservedFingers);
    for (std::size_t i = 0; i < kReservedFingers; ++i) spareQueues.push_back(EventQueue::WithRoom());
  }
  Engine* engine = nullptr;
  std::vector<Queued> pending, draining;
  std::vector<Finger> fingers;
  // The queues of lifted fingers, each keeping its room for the next finger down.
  std::vector<EventQueue> spareQueues;
  std::vector<const Finger*> liveFingers;  // this frame's, oldest first; kept between frames
  std::vector<Touch> touches;
  bool multiTouch = true;
  bool keys[kKeyCount] = {};
  bool keysPressed[kKeyCount] = {};  // went down in this frame
  Vec2 stick{0, 0};
  std::optional<int> primary;  // finger id
  Touch primaryTouch;
  Vec2 mouse{0, 0};
  Ref<Component> pressed;  // the Selectable or FloatingJoystick the primary pointer pressed
  // The front-most graphic under the primary pointer's press when it went down.
  Ref<GameObject> pressObject;
  int pressLayer = -1;
  std::uint64_t nextOrder = 1;
  std::set<std::string> unknownAxes;
  std::string typed;  // this frame's typed text
  int screenW = -1, screenH = -1;  // -1: follow the canvas screen size
  InputRecorder* recorder = nullptr;

  void Clear() {
    typed.clear();
    pending.clear();
    liveFingers.clear();
    fingers.clear();
    touches.clear();
    multiTouch = true;
    std::fill(std::begin(keys), std::end(keys), false);
    std::fill(std::begin(keysPressed), std::end(keysPressed), false);
    stick = {0, 0};
    primary.reset();
    mouse = {0, 0};
    pressed.reset();
    pressObject.reset();
    pressLayer = -1;
    unknownAxes.clear();
  }
  Finger* FindFinger(int id) {
    for (auto& f : fingers)
      if (f.id == id) return &f;
    return nullptr;
  }
  void Frame();
  void Retire();
  void Drain(std::int64_t frame);
  void Advance(double now);
  void PickPrimary();
  void RouteUI();
};

// The running engine's input, if it has been used.
State* Find() { return Engine::HasCurrent() ? Engine::Current().SystemPtr<State>() : nullptr; }

// The running engine's input, made in its slot and hooked into its input phase on first use.
State* Get() {
  if (State* s = Find()) return s;
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  auto state = std::make_shared<State>();
  State* raw = state.get();
  raw->engine = &e;
  e.AddSystem(std::move(state));
  e.AddHook(Phase::Input, [raw] { raw->Frame(); });
  return raw;
}

int KeyIndex(Key k) { return std::clamp(static_cast<int>(k), 0, kKeyCount - 1); }

bool IsFinished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// The control a press at this point goes to: walking up from the front-most graphic, the nearest
// enabled Selectable (null when it is not interactable: a disabled button swallows the press) or
// enabled FloatingJoystick.
Component* PressTarget(Vec2 bottomLeftPoint) {
  // Kept between presses: the joystick takes a press every few frames of play.
  static thread_local std::vector<UIRaycastResult> hits;
  Input::RaycastUI(bottomLeftPoint, hits);
  if (hits.empty()) return nullptr;
  GameObject* go = hits.front().gameObject.get();
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components()) {
      if (auto* s = dynamic_cast<Selectable*>(c.get()))
        if (s->isActiveAndEnabled()) return s->IsInteractable() ? s : nullptr;
      if (auto* j = dynamic_cast<FloatingJoystick*>(c.get()))
        if (j->isActiveAndEnabled()) return j;
    }
  return nullptr;
}

Vec2 ClampToScreen(Vec2 p) {
  const Vec2 size = Input::screenSize();
  if (size.x > 0) p.x = std::clamp(p.x, 0.0f, size.x);
  if (size.y > 0) p.y = std::clamp(p.y, 0.0f, size.y);
  return p;
}

void State::Frame() {
  Retire();
  Drain(engine->frameCount());
  Advance(engine->unscaledTime());
  PickPrimary();
  RouteUI();
}

// Fingers whose Ended/Canceled was read last frame are gone now.
void State::Retire() {
  if (primary) {
    Finger* p = FindFinger(*primary);
    if (!p || !p->reported || IsFinished(p->touch.phase)) primary.reset();
  }
  for (auto& f : fingers)
    if (f.reported && IsFinished(f.touch.phase)) f.down = false;
  for (auto& f : fingers) f.reported = false;
  // A lifted finger leaves its queue, room and all, to the next one down.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < fingers.size(); ++i) {
    Finger& f = fingers[i];
    if (!f.down && f.queue.empty()) {
      spareQueues.push_back(std::move(f.queue));
      continue;
    }
    if (kept != i) fingers[kept] = std::move(f);
    ++kept;
  }
  fingers.erase(fingers.begin() + static_cast<std::ptrdiff_t>(kept), fingers.end());
}

void State::Drain(std::int64_t frame) {
  // The two buffers trade places every frame, so queueing and draining keep their room.
  std::vector<Queued>& batch = draining;
  batch.clear();
  batch.swap(pending);
  InputRecorder* rec = recorder;
  bool recorded = false;
  typed.clear();
  for (bool& k : keysPressed) k = false;
  for (const Queued& q : batch) {
    if (q.isText) {
      typed += q.text;
      if (rec) {
        rec->RecordText(frame, q.text);
        recorded = true;
      }
      continue;
    }
    if (q.isStick) {
      stick = q.stickAt;
      if (rec) {
        rec->RecordStick(frame, q.stickAt);
        recorded = true;
      }
      continue;
    }
    if (q.isKey) {
      if (q.key.down && !keys[KeyIndex(q.key.key)]) keysPressed[KeyIndex(q.key.key)] = true;
      keys[KeyIndex(q.key.key)] = q.key.down;
      if (rec) {
        rec->RecordKey(frame, q.key.key, q.key.down);
        recorded = true;
      }
      continue;
    }
    PointerEvent e = q.pointer;
    Finger* f = FindFinger(e.id);
    if (std::isnan(e.position.x) || std::isnan(e.position.y)) {
      // A press or move without a place is meaningless; a release still has to let go.
      if (e.action == PointerAction::Down || e.action == PointerAction::Move || !f) continue;
      e.position = f->lastKnown;
    }
    e.position = ClampToScreen(e.position);
    if (!f) {
      if (e.action != PointerAction::Down) continue;  // never went down
      if (!multiTouch && !fingers.empty()) continue;  // only the first finger counts
      fingers.emplace_back();
      f = &fingers.back();
      f->id = e.id;
      if (!spareQueues.empty()) {
        f->queue = std::move(spareQueues.back());
        spareQueues.pop_back();
      }
    }
    f->queue.push_back(e);
    f->lastKnown = e.position;
    if (rec) {
      rec->Record(frame, e);
      recorded = true;
    }
  }
  if (recorded) rec->Flush();
}

// Each finger takes one step of its queue.
void State::Advance(double now) {
  for (auto& f : fingers) {
    Touch& t = f.touch;
    if (!f.down) {
      while (!f.queue.empty() && f.queue.front().action != PointerAction::Down) f.queue.pop_front();
      if (f.queue.empty()) continue;
      const PointerEvent e = f.queue.front();
      f.queue.pop_front();
      f.down = f.reported = true;
      f.order = nextOrder++;
      f.lastChange = now;
      t = Touch{f.id, e.position, {0, 0}, 0.0f, TouchPhase::Began};
      continue;
    }
    f.reported = true;
    bool moved = false;
    Vec2 pos = t.position;
    while (!f.queue.empty()) {
      const PointerEvent& e = f.queue.front();
      if (e.action == PointerAction::Move) {
        pos = e.position;
        moved = true;
      } else if (e.action != PointerAction::Down) {  // a second Down of a held finger is ignored
        break;
      }
      f.queue.pop_front();
    }
    const float dt = static_cast<float>(std::max(0.0, now - f.lastChange));
    if (moved && pos != t.position) {
      t.deltaPosition = pos - t.position;
      t.position = pos;
      t.phase = TouchPhase::Moved;
      t.deltaTime = dt;
      f.lastChange = now;
    } else if (!f.queue.empty()) {
      const PointerEvent e = f.queue.front();
      f.queue.pop_front();
      t.deltaPosition = e.position - t.position;
      t.position = e.position;
      t.phase = e.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      t.deltaTime = dt;
    } else {
      t.deltaPosition = {0, 0};
      t.phase = TouchPhase::Stationary;
      t.deltaTime = dt;
    }
  }

  std::vector<const Finger*>& live = liveFingers;
  live.clear();
  for (const auto& f : fingers)
    if (f.reported) live.push_back(&f);
  std::sort(live.begin(), live.end(), [](const Finger* a, const Finger* b) { return a->order < b->order; });
  touches.clear();
  for (const Finger* f : live) touches.push_back(f->touch);
}

void State::PickPrimary() {
  if (!primary && !touches.empty() && touches.front().phase == TouchPhase::Began) {
    // Only a press made while no other finger is held becomes the primary pointer.
    const bool othersHeld = std::any_of(touches.begin(), touches.end(),
                                        [](const Touch& t) { return t.phase != TouchPhase::Began; });
    if (!othersHeld) primary = touches.front().fingerId;
  }
  if (primary) {
    // While it exists the primary pointer is the oldest finger, so touch 0.
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == *primary; });
    if (it == touches.end()) {
      primary.reset();
      return;
    }
    primaryTouch = *it;
    mouse = primaryTouch.position;
  }
}

void State::RouteUI() {
  if (!primary) return;
  const Touch t = primaryTouch;  // listeners may reset the input
  switch (t.phase) {
    case TouchPhase::Began: {
      pressed.reset();
      // Where the press went down is decided now, once: a panel the press closes on its release
      // must not leave it reading as a press on whatever lay behind the panel.
      {
        static thread_local std::vector<UIRaycastResult> hits;
        Input::RaycastUI(t.position, hits);
        pressObject = hits.empty() ? nullptr : hits.front().gameObject;
        pressLayer = hits.empty() ? -1 : hits.front().layer;
      }
      Component* target = PressTarget(t.position);
      if (!target) return;
      pressed = target;
      if (auto* s = dynamic_cast<Selectable*>(target)) s->OnPointerDown();
      if (auto* j = dynamic_cast<FloatingJoystick*>(target)) j->OnPointerDown(t.position);
      return;
    }
    case TouchPhase::Moved: {
      if (auto* j = dynamic_cast<FloatingJoystick*>(pressed.get()))
        if (j->isActiveAndEnabled()) j->OnDrag(t.position);
      return;
    }
    case TouchPhase::Stationary: return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
      Ref<Component> target = pressed;
      pressed.reset();
      if (auto* s = dynamic_cast<Selectable*>(target.get())) {
        const bool over = t.phase == TouchPhase::Ended && PressTarget(t.position) == s;
        s->OnPointerUp(over);
      }
      if (auto* j = dynamic_cast<FloatingJoystick*>(target.get())) j->OnPointerUp();
      return;
    }
  }
}

}  // namespace

// --- events ---------------------------------------------------------------------------------

void Input::Inject(const PointerEvent& event) {
  State* s = Get();
  if (!s) {
    Log::Error("Input: no engine is running; pointer event dropped");
    return;
  }
  Queued q;
  q.pointer = event;
  s->pending.push_back(q);
}

void Input::InjectKey(Key key, bool down) {
  State* s = Get();
  if (!s) {
    Log::Error("Input: no engine is running; key event dropped");
    return;
  }
  Queued q;
  q.isKey = true;
  q.key = {key, down};
  s->pending.push_back(q);
}

void Input::InjectStick(Vec2 position) {
  State* s = Get();
  if (!s) {
    Log::Error("Input: no engine is running; stick event dropped");
    return;
  }
  Queued q;
  q.isStick = true;
  for (int a = 0; a < 2; ++a) q.stickAt[a] = std::isnan(position[a]) ? 0.0f : std::clamp(position[a], -1.0f, 1.0f);
  s->pending.push_back(q);
}

Vec2 Input::stick() {
  State* s = Get();
  return s ? s->stick : Vec2(0, 0);
}

void Input::InjectText(std::string_view utf8) {
  if (utf8.empty()) return;
  State* s = Get();
  if (!s) {
    Log::Error("Input: no engine is running; text event dropped");
    return;
  }
  Queued q;
  q.isText = true;
  q.text = std::string(utf8);
  s->pending.push_back(q);
}

const std::string& Input::inputString() {
  static const std::string kNone;
  State* s = Get();
  return s ? s->typed : kNone;
}

void Input::CancelUIPress() {
  State* s = Find();
  if (!s) return;
  Ref<Component> pressed = s->pressed;
  s->pressed.reset();
  if (auto* sel = dynamic_cast<Selectable*>(pressed.get())) sel->OnPointerUp(false);
}

std::size_t Input::pendingEventCount() {
  State* s = Find();
  return s ? s->pending.size() : 0;
}

// --- touches and the mouse view ------------------------------------------------------------

int Input::touchCount() {
  State* s = Get();
  return s ? static_cast<int>(s->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
  State* s = Get();
  if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) {
    Log::Error("Input: GetTouch(" + std::to_string(index) + ") out of range; " +
               std::to_string(s ? s->touches.size() : 0) + " touches this frame");
    return Touch{};
  }
  return s->touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
  State* s = Get();
  return button == 0 && s && s->primary && s->primaryTouch.phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
  State* s = Get();
  return button == 0 && s && s->primary && !IsFinished(s->primaryTouch.phase);
}

bool Input::GetMouseButtonUp(int button) {
  State* s = Get();
  return button == 0 && s && s->primary && IsFinished(s->primaryTouch.phase);
}

Vec3 Input::mousePosition() {
  State* s = Get();
  return s ? Vec3(s->mouse, 0.0f) : Vec3(0);
}

bool Input::multiTouchEnabled() {
  State* s = Get();
  return s ? s->multiTouch : true;
}

void Input::SetMultiTouchEnabled(bool on) {
  if (State* s = Get()) s->multiTouch = on;
}

// --- keys -----------------------------------------------------------------------------------

bool Input::GetKey(Key key) {
  State* s = Get();
  return s && s->keys[KeyIndex(key)];
}

bool Input::GetKeyDown(Key key) {
  State* s = Get();
  return s && s->keysPressed[KeyIndex(key)];
}

void Input::UseKeyDown(Key key) {
  if (State* s = Get()) s->keysPressed[KeyIndex(key)] = false;
}

float Input::GetAxis(std::string_view axisName) {
  State* s = Get();
  if (!s) return 0.0f;
  auto held = [&](Key a, Key b, Key c) { return s->keys[KeyIndex(a)] || s->keys[KeyIndex(b)] || s->keys[KeyIndex(c)]; };
  auto axis = [&](Key plus1, Key plus2, Key plus3, Key minus1, Key minus2, Key minus3, float stick) {
    float keys = (held(plus1, plus2, plus3) ? 1.0f : 0.0f) - (held(minus1, minus2, minus3) ? 1.0f : 0.0f);
    bool anyKey = held(plus1, plus2, plus3) || held(minus1, minus2, minus3);
    return anyKey ? keys : stick;
  };
  if (axisName == "Horizontal")
    return axis(Key::Right, Key::D, Key::PadRight, Key::Left, Key::A, Key::PadLeft, s->stick.x);
  if (axisName == "Vertical") return axis(Key::Up, Key::W, Key::PadUp, Key::Down, Key::S, Key::PadDown, s->stick.y);
  if (s->unknownAxes.insert(std::string(axisName)).second)
    Log::Error("Input: no axis named '" + std::string(axisName) + "'; it reads 0");
  return 0.0f;
}

// --- screen, UI, recording ------------------------------------------------------------------

void Input::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored; it must be positive");
    return;
  }
  if (State* s = Get()) {
    s->screenW = width;
    s->screenH = height;
  }
}

Vec2 Input::screenSize() {
  if (const State* s = Find(); s && s->screenW > 0 && s->screenH > 0)
    return {static_cast<float>(s->screenW), static_cast<float>(s->screenH)};
  return {static_cast<float>(Canvas::screenWidth()), static_cast<float>(Canvas::screenHeight())};
}

int Input::pressLayer() {
  State* s = Find();
  return s ? s->pressLayer : -1;
}

GameObject* Input::pressObject() {
  State* s = Find();
  return s ? s->pressObject.get() : nullptr;
}

std::vector<UIRaycastResult> Input::RaycastUI(Vec2 bottomLeftPoint) {
  std::vector<UIRaycastResult> hits;
  RaycastUI(bottomLeftPoint, hits);
  return hits;
}

void Input::RaycastUI(Vec2 bottomLeftPoint, std::vector<UIRaycastResult>& hits) {
  hits.clear();
  if (std::isnan(bottomLeftPoint.x) || std::isnan(bottomLeftPoint.y)) return;
  const Vec2 size = screenSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  // The UI ray cast takes pointer coordinates, y down from the top-left.
  UIRaycaster::RaycastAll({bottomLeftPoint.x, size.y - bottomLeftPoint.y}, w, h, hits);
}

bool Input::FrontMostUIIsUnder(const Transform& root, Vec2 bottomLeftPoint) {
  static thread_local std::vector<UIRaycastResult> hits;
  RaycastUI(bottomLeftPoint, hits);
  if (hits.empty() || !hits.front().gameObject) return false;
  for (const Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
    if (t == &root) return true;
  return false;
}

void Input::SetRecorder(InputRecorder* recorder) {
  if (State* s = recorder ? Get() : Find()) s->recorder = recorder;
}
InputRecorder* Input::recorder() {
  const State* s = Find();
  return s ? s->recorder : nullptr;
}

void Input::Reset() {
  State* s = Find();
  if (!s) return;
  s->screenW = s->screenH = -1;
  s->recorder = nullptr;
  Ref<Component> pressed = s->pressed;
  s->Clear();
  // Let go of a press in progress so no control stays pressed.
  if (auto* sel = dynamic_cast<Selectable*>(pressed.get())) sel->OnPointerUp(false);
  if (auto* j = dynamic_cast<FloatingJoystick*>(pressed.get())) j->OnPointerUp();
}

}  // namespace engine
