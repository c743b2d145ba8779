#pragma once
// Tweens of a Transform, as free functions of engine::tw named after what they animate:
//
//   tw::DOMove(transform, Vec3(0, 0, 5), 0.4f)->SetEase(Ease::InOutSine);
//   tw::DOPunchScale(icon, Vec3(0.2f), 0.3f);
//
// Every one targets the transform's game object (it dies quietly with it), reads its start
// value when it starts, and plays on the current engine's runner. Default ease OutQuad.
// Position tweens named Local* (and punch, shake) work on local values, the others in world space.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {
class Transform;
}

namespace engine::tw {

// Fast: the shortest way to the end orientation. FastBeyond360: the Euler angles themselves are
// tweened, so (0, 360, 0) from rest is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

TweenHandle DOMove(Transform& t, const Vec3& to, float duration);
TweenHandle DOMoveX(Transform& t, float to, float duration);
TweenHandle DOMoveY(Transform& t, float to, float duration);
TweenHandle DOMoveZ(Transform& t, float to, float duration);
TweenHandle DOLocalMove(Transform& t, const Vec3& to, float duration);
TweenHandle DOLocalMoveX(Transform& t, float to, float duration);
TweenHandle DOLocalMoveY(Transform& t, float to, float duration);
TweenHandle DOLocalMoveZ(Transform& t, float to, float duration);

// Euler degrees (q = Qy * Qx * Qz). Relative: the angles are added to the start's.
TweenHandle DORotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DORotateQuaternion(Transform& t, const Quat& to, float duration);
TweenHandle DOLocalRotateQuaternion(Transform& t, const Quat& to, float duration);

TweenHandle DOScale(Transform& t, const Vec3& to, float duration);
TweenHandle DOScale(Transform& t, float to, float duration);

// Swings about the start value and comes back to it exactly. vibrato: swings per second;
// elasticity 0..1: how far a swing goes past the start on the way back (0: never).
TweenHandle DOPunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
TweenHandle DOPunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// punch in Euler degrees.
TweenHandle DOPunchRotation(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

// Random jolts about the start value, ending on it. strength: largest offset (per axis for a
// Vec3); vibrato: jolts per second; randomness 0..180: degrees each jolt may turn from straight
// back; fadeOut: the jolts die down. The jolts are drawn from engine::Random when the tween is
// made, so a seeded run repeats exactly.
TweenHandle DOShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
// strength in Euler degrees.
TweenHandle DOShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

// From the current position through the points at constant speed. Relative: the points are
// offsets from the start.
TweenHandle DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::Linear);
TweenHandle DOLocalPath(Transform& t, std::vector<Vec3> points, float duration,
                        PathType type = PathType::Linear);

}  // namespace engine::tw
