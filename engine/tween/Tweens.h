#pragma once
// Making and managing tweens on the current engine's runner.
//
//   Tweens::To([&] { return zoom; }, [&](float z) { zoom = z; }, 2.0f, 0.5f);
//   Tweens::To(image, [image] { return image->color(); }, [image](const Color& c) { ... }, end, 0.3f);
//   Tweens::Float(0, 100, 1.0f, [label](float v) { label->SetText(...); });
//   auto s = Tweens::Sequence();
//
// Transform tweens (move, rotate, scale, punch, shake, path) are the free functions of
// engine::tw in TransformTweens.h; other modules add theirs the same way: a ValueTween on a
// getter/setter pair with the animated object as target, registered through Tweens::Play.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/PoolAllocator.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Object;

class Tweens {
 public:
  // A tween of any animatable value (float, Vec2, Vec3, Vec4, Color, Quat) from the value the
  // getter returns when the tween starts to endValue. The type is taken from endValue.
  template <class T, class G, class S>
  static TweenHandle To(G&& getter, S&& setter, const T& endValue, float duration) {
    // Tween records come from a recycling pool: starting a tween in play allocates nothing.
    auto t = std::allocate_shared<ValueTween<T>>(PoolAllocator<ValueTween<T>>(),
                                                 typename ValueTween<T>::Getter(std::forward<G>(getter)),
                                                 typename ValueTween<T>::Setter(std::forward<S>(setter)), endValue,
                                                 duration);
    return Play(t);
  }
  // The same, dying quietly with `target`.
  template <class T, class G, class S>
  static TweenHandle To(Object* target, G&& getter, S&& setter, const T& endValue, float duration) {
    TweenHandle t = To(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
    t->SetTarget(target);
    return t;
  }

  // A value from `from` to `to`, handed to onUpdate every update.
  static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);

  // An empty sequence, playing (Linear ease).
  static SequenceHandle Sequence();

  // Hands a tween made by hand (a ValueTween with a resolver, say) to the current runner.
  static TweenHandle Play(TweenHandle tween);

  // Over the tweens the runner plays itself (tweens inside sequences go with their sequence).
  static int Kill(const std::string& id, bool complete = false);
  static int KillTarget(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);
  static std::size_t ActiveCount();
};

}  // namespace engine
