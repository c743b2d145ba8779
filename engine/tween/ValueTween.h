#pragma once
// A tween of one value through a getter and a setter: the building block of every move, fade,
// scale and custom value tween. The start value is read when the tween starts (after its delay).
//
// Modules build their own tweens on top: a resolver turns the start value into the end value
// (rotations given as Euler angles, paths), an interpolator replaces the straight blend (punch,
// shake, paths). Both are optional.
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  // End value from the start value (relative: whether SetRelative was asked).
  using Resolver = std::function<T(const T& start, bool relative)>;
  // Value at eased progress e between the values of the current loop.
  using Interpolator = std::function<T(const T& from, const T& to, float e)>;

  ValueTween(Getter getter, Setter setter, T endValue, float duration)
      : Tween(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)),
        endInput_(endValue), start_(endValue), end_(endValue) {}

  ValueTween& SetResolver(Resolver r) {
    resolver_ = std::move(r);
    return *this;
  }
  ValueTween& SetInterpolator(Interpolator i) {
    interpolator_ = std::move(i);
    return *this;
  }

  // Valid once the tween has started.
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : endInput_;
    if (resolver_) end_ = resolver_(start_, relative_);
    else end_ = relative_ ? TweenValue<T>::Add(start_, endInput_) : endInput_;
  }

  void Render(int loop, double position, bool) override {
    float t = duration_ > 0 ? static_cast<float>(position / duration_) : 1.0f;
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    float e = EasedTime(t);
    T from = start_, to = end_;
    if (loopType_ == LoopType::Incremental && loop > 0) {
      from = TweenValue<T>::Step(start_, end_, loop);
      to = TweenValue<T>::Step(start_, end_, loop + 1);
    }
    T value = interpolator_ ? interpolator_(from, to, e) : TweenValue<T>::Lerp(from, to, e);
    if (setter_) setter_(value);
  }

 private:
  Getter getter_;
  Setter setter_;
  Resolver resolver_;
  Interpolator interpolator_;
  T endInput_;
  T start_;
  T end_;
};

}  // namespace engine
