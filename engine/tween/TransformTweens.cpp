/*
 * Builds value tweens whose getters and setters work on one Transform, then starts them with
 * Tweens::Play. The helpers in the anonymous namespace pair a property with its accessors through
 * Make, which also sets the target. A resolver works out the end value from the start value, and
 * an interpolator gives the value at eased progress e; punches, shakes and paths are shaped by
 * setting both before Play. Punches and shakes resolve their end to the start value, so they
 * finish where they began.
 */
#include "engine/core/PoolAllocator.h"
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

namespace engine::tw {
namespace {

template <class T>
using Tw = std::shared_ptr<ValueTween<T>>;

// The accessors capture a raw Transform pointer, which does not keep the Transform alive. Setting
// its game object as the target is what stops the tween from using that pointer once the object is
// destroyed, so new tweens should be built through here too.
template <class T>
Tw<T> Make(Transform& tr, typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set, const T& end,
           float duration) {
  auto t = std::allocate_shared<ValueTween<T>>(PoolAllocator<ValueTween<T>>(), std::move(get), std::move(set), end, duration);
  t->SetTarget(&tr.gameObject());
  return t;
}

Tw<Vec3> Position(Transform& tr, const Vec3& to, float d) {
  Transform* p = &tr;
  return Make<Vec3>(tr, [p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, to, d);
}
Tw<Vec3> LocalPosition(Transform& tr, const Vec3& to, float d) {
  Transform* p = &tr;
  return Make<Vec3>(tr, [p] { return p->localPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, to, d);
}
Tw<Quat> Rotation(Transform& tr, const Quat& to, float d) {
  Transform* p = &tr;
  return Make<Quat>(tr, [p] { return p->rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, to, d);
}
Tw<Quat> LocalRotation(Transform& tr, const Quat& to, float d) {
  Transform* p = &tr;
  return Make<Quat>(tr, [p] { return p->localRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); }, to, d);
}
Tw<Vec3> LocalScale(Transform& tr, const Vec3& to, float d) {
  Transform* p = &tr;
  return Make<Vec3>(tr, [p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, to, d);
}

// One axis of a position; the other two are left as they are each update.
TweenHandle Axis(Transform& tr, int axis, bool local, float to, float d) {
  Transform* p = &tr;
  auto get = [p, axis, local] { return (local ? p->localPosition() : p->position())[axis]; };
  auto set = [p, axis, local](const float& v) {
    // The whole position is read again at each write and one component replaced, so an X tween and
    // a Z tween can run on the same transform without undoing each other.
    Vec3 pos = local ? p->localPosition() : p->position();
    pos[axis] = v;
    if (local) p->SetLocalPosition(pos);
    else p->SetPosition(pos);
  };
  return Tweens::Play(Make<float>(tr, get, set, to, d));
}

TweenHandle Rotate(Tw<Quat> t, const Vec3& euler) {
  // Relative angles are added as Euler angles and converted afterwards, not multiplied on as a
  // rotation: from (0, 30, 0), a relative (0, 90, 0) ends at (0, 120, 0).
  t->SetResolver([euler](const Quat& start, bool relative) {
    return relative ? EulerQuat(QuatEuler(start) + euler) : EulerQuat(euler);
  });
  return Tweens::Play(t);
}

// Tweens the angles as a plain Vec3, because as an orientation 360 degrees is the same as 0 and a
// full turn would be lost.
TweenHandle RotateBeyond360(Transform& tr, const Vec3& euler, float d, bool local) {
  Transform* p = &tr;
  auto get = [p, local] { return local ? p->localEulerAngles() : p->eulerAngles(); };
  auto set = [p, local](const Vec3& e) {
    if (local) p->SetLocalEulerAngles(e);
    else p->SetEulerAngles(e);
  };
  return Tweens::Play(Make<Vec3>(tr, get, set, euler, d));
}

// Offset of a punch at eased progress e: a sine of whole half swings under a linear decay.
struct Punch {
  Vec3 punch;
  int halfSwings;
  float elasticity;
  // Swings against the punch direction are scaled by elasticity, so 0 removes them. With 3 half
  // swings at e = 0.5 the sine is -1 and the decay 0.5, which gives punch * -0.5 * elasticity. At
  // e = 1 the decay brings the offset to zero.
  Vec3 operator()(float e) const {
    float wave = std::sin(Mathf::PI * static_cast<float>(halfSwings) * e);
    if (wave < 0) wave *= elasticity;
    return punch * (wave * (1.0f - e));
  }
};
Punch MakePunch(const Vec3& punch, float duration, int vibrato, float elasticity) {
  // At least 2 half swings, so that a short punch still swings both ways. A vibrato of 10 over 0.3
  // s gives 3; over 0.1 s it gives 1, which is raised to 2.
  int halves = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  return {punch, halves, Mathf::Clamp01(elasticity)};
}

// Offsets a shake passes through at equal steps of progress; first and last are zero.
std::shared_ptr<std::vector<Vec3>> ShakePoints(const Vec3& strength, float duration, int vibrato, float randomness,
                                               bool fadeOut) {
  // n steps need n + 1 points, and only points 1 to n - 1 get an offset. The minimum of 2 leaves
  // at least one jolt and keeps the division by n - 1 below valid. A vibrato of 10 over 0.5 s
  // gives 5 steps and 6 points.
  int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  float rnd = Mathf::Clamp(randomness, 0.0f, 180.0f);
  auto pts = std::make_shared<std::vector<Vec3>>(static_cast<std::size_t>(n) + 1, Vec3(0));
  Vec3 dir = EulerQuat(Random::Range(-90.0f, 90.0f), Random::Range(0.0f, 360.0f), 0.0f) * Vec3(0, 0, 1);
  for (int i = 1; i < n; ++i) {
    if (i > 1) {
      // Roughly back the other way, turned by up to `randomness` degrees.
      Quat turn = EulerQuat(Random::Range(-rnd, rnd), Random::Range(-rnd, rnd), Random::Range(-rnd, rnd));
      // Normalised at each step so that rounding does not build up in the length from jolt to
      // jolt.
      dir = glm::normalize(turn * -dir);
    }
    // With n = 5 the amplitudes for i = 1 to 4 are 1, 0.75, 0.5 and 0.25, so the first jolt has
    // full strength.
    float amp = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n - 1) : 1.0f;
    (*pts)[static_cast<std::size_t>(i)] = dir * strength * amp;
  }
  return pts;
}
Vec3 ShakeAt(const std::vector<Vec3>& pts, float e) {
  float x = Mathf::Clamp01(e) * static_cast<float>(pts.size() - 1);
  // Capped at the second to last point so that k + 1 stays inside the vector. With 6 points, e = 1
  // gives x = 5, k = 4 and f = 1, which lands exactly on the last point, a zero offset.
  std::size_t k = std::min(static_cast<std::size_t>(x), pts.size() - 2);
  float f = x - static_cast<float>(k);
  return pts[k] * (1.0f - f) + pts[k + 1] * f;
}

// A value tween that ends where it started: the resolver keeps the start as the end value.
template <class T>
void Returning(ValueTween<T>& t) {
  t.SetResolver([](const T& start, bool) { return start; });
}

TweenHandle Path(Tw<Vec3> t, std::vector<Vec3> points, PathType type) {
  // Shared by both lambdas: the resolver fills the path once the start value is known, and the
  // interpolator reads it afterwards. The interpolator therefore relies on the resolver having run
  // first.
  auto path = std::make_shared<TweenPath>();
  t->SetResolver([path, points = std::move(points), type](const Vec3& start, bool relative) {
    std::vector<Vec3> all{start};
    // Relative points are all measured from the start, not from the point before: from x = 1,
    // offsets of 1 and 3 pass through x = 2 and x = 4.
    for (const Vec3& p : points) all.push_back(relative ? start + p : p);
    *path = TweenPath(std::move(all), type);
    return path->points().back();
  });
  // Incremental loops shift the whole path by the distance between its ends.
  t->SetInterpolator([path](const Vec3& from, const Vec3&, float e) {
    return path->At(e) + (from - path->points().front());
  });
  return Tweens::Play(t);
}

}  // namespace

TweenHandle DOMove(Transform& t, const Vec3& to, float duration) { return Tweens::Play(Position(t, to, duration)); }
TweenHandle DOMoveX(Transform& t, float to, float duration) { return Axis(t, 0, false, to, duration); }
TweenHandle DOMoveY(Transform& t, float to, float duration) { return Axis(t, 1, false, to, duration); }
TweenHandle DOMoveZ(Transform& t, float to, float duration) { return Axis(t, 2, false, to, duration); }
TweenHandle DOLocalMove(Transform& t, const Vec3& to, float duration) {
  return Tweens::Play(LocalPosition(t, to, duration));
}
TweenHandle DOLocalMoveX(Transform& t, float to, float duration) { return Axis(t, 0, true, to, duration); }
TweenHandle DOLocalMoveY(Transform& t, float to, float duration) { return Axis(t, 1, true, to, duration); }
TweenHandle DOLocalMoveZ(Transform& t, float to, float duration) { return Axis(t, 2, true, to, duration); }

TweenHandle DORotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) return RotateBeyond360(t, euler, duration, false);
  return Rotate(Rotation(t, EulerQuat(euler), duration), euler);
}
TweenHandle DOLocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) return RotateBeyond360(t, euler, duration, true);
  return Rotate(LocalRotation(t, EulerQuat(euler), duration), euler);
}
TweenHandle DORotateQuaternion(Transform& t, const Quat& to, float duration) {
  return Tweens::Play(Rotation(t, to, duration));
}
TweenHandle DOLocalRotateQuaternion(Transform& t, const Quat& to, float duration) {
  return Tweens::Play(LocalRotation(t, to, duration));
}

TweenHandle DOScale(Transform& t, const Vec3& to, float duration) { return Tweens::Play(LocalScale(t, to, duration)); }
TweenHandle DOScale(Transform& t, float to, float duration) { return DOScale(t, Vec3(to), duration); }

TweenHandle DOPunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  auto tw = LocalPosition(t, Vec3(0), duration);
  // Replaces the Vec3(0) end given above with the start value; the interpolator ignores its end
  // argument and adds the punch to from.
  Returning(*tw);
  tw->SetInterpolator([p = MakePunch(punch, duration, vibrato, elasticity)](const Vec3& from, const Vec3&, float e) {
    return from + p(e);
  });
  return Tweens::Play(tw);
}
TweenHandle DOPunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  auto tw = LocalScale(t, Vec3(1), duration);
  Returning(*tw);
  tw->SetInterpolator([p = MakePunch(punch, duration, vibrato, elasticity)](const Vec3& from, const Vec3&, float e) {
    return from + p(e);
  });
  return Tweens::Play(tw);
}
TweenHandle DOPunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
  auto tw = LocalRotation(t, Quat(1, 0, 0, 0), duration);
  Returning(*tw);
  tw->SetInterpolator([p = MakePunch(punch, duration, vibrato, elasticity)](const Quat& from, const Quat&, float e) {
    // The offset is multiplied on the right, so it turns about the axes of the start orientation.
    // At the end from is returned untouched, which avoids the small error of a conversion and
    // normalisation.
    return e >= 1.0f ? from : glm::normalize(from * EulerQuat(p(e)));
  });
  return Tweens::Play(tw);
}

TweenHandle DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return DOShakePosition(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle DOShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  // The jolts are drawn once, here, and the interpolator holds on to them, so each loop or restart
  // of this tween repeats the same shake.
  auto pts = ShakePoints(strength, duration, vibrato, randomness, fadeOut);
  auto tw = LocalPosition(t, Vec3(0), duration);
  Returning(*tw);
  tw->SetInterpolator([pts](const Vec3& from, const Vec3&, float e) { return from + ShakeAt(*pts, e); });
  return Tweens::Play(tw);
}
TweenHandle DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return DOShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut);
}
TweenHandle DOShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  auto pts = ShakePoints(strength, duration, vibrato, randomness, fadeOut);
  auto tw = LocalRotation(t, Quat(1, 0, 0, 0), duration);
  Returning(*tw);
  tw->SetInterpolator([pts](const Quat& from, const Quat&, float e) {
    return e >= 1.0f ? from : glm::normalize(from * EulerQuat(ShakeAt(*pts, e)));
  });
  return Tweens::Play(tw);
}

TweenHandle DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type) {
  // The resolver set in Path takes the last path point as the end value, so the Vec3(0) passed
  // here is not where the tween goes.
  return Path(Position(t, Vec3(0), duration), std::move(points), type);
}
TweenHandle DOLocalPath(Transform& t, std::vector<Vec3> points, float duration, PathType type) {
  return Path(LocalPosition(t, Vec3(0), duration), std::move(points), type);
}

}  // namespace engine::tw
