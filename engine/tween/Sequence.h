#pragma once
// Tweens and callbacks laid out on one timeline and played as a single tween.
//
//   auto s = Tweens::Sequence();
//   s->Append(tw::DOScale(t, 1.2f, 0.2f))
//     .Join(tw::DOMoveY(t, 2.0f, 0.2f))      // starts with the scale
//     .AppendInterval(0.5f)
//     .AppendCallback([this] { ShowReward(); });
//
// The sequence drives its tweens: they are taken off the runner, and their own delay counts as
// time on the timeline. A tween joins only before it has started and must not loop forever.
// Entries are laid out when added, so set a tween's duration, delay and loops before adding it,
// and add everything before the sequence starts. Default ease Linear (applied to the timeline).
//
// Within one update, events on the timeline happen in time order; events at the same time in
// the order they were added. On Restart/Incremental loops the tweens are rewound (in reverse, so
// the first one's start value wins) and played again; Yoyo loops play the timeline backwards.
// Timeline callbacks fire whenever the playhead crosses them, in either direction.
#include <limits>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  // Use Tweens::Sequence(): a sequence made directly is not driven by the runner.
  Sequence();

  // At the end of the timeline.
  Sequence& Append(const TweenHandle& tween);
  // At the start; everything else moves later by the tween's length.
  Sequence& Prepend(const TweenHandle& tween);
  // At the time of the last Append, Insert, Join, AppendInterval or AppendCallback.
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float time, const TweenHandle& tween);
  // The same for a tween still being set up: s->Append(tw::DOMove(...)->SetEase(Ease::InQuad)).
  Sequence& Append(Tween& tween) { return Append(tween.Handle()); }
  Sequence& Prepend(Tween& tween) { return Prepend(tween.Handle()); }
  Sequence& Join(Tween& tween) { return Join(tween.Handle()); }
  Sequence& Insert(float time, Tween& tween) { return Insert(time, tween.Handle()); }
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback fn);
  Sequence& InsertCallback(float time, Callback fn);

  std::size_t EntryCount() const { return entries_.size(); }

 protected:
  void Render(int loop, double position, bool fire) override;
  void OnLoopEnd(int loop, bool fire) override;
  void OnRewound() override;

 private:
  struct Entry {
    double start;  // on the timeline
    TweenHandle tween;
    Callback callback;
  };
  bool CanAdd(const TweenHandle& tween, const char* what);
  void Place(double time, const TweenHandle& tween, bool atFront = false);
  static double Span(const Tween& t);
  // Plays the timeline from the current playhead to s, stopping at every event on the way.
  void DriveTo(double s, bool fire);
  void RewindTweens();

  std::vector<Entry> entries_;
  double lastInsert_ = 0;
  static constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();
  double playhead_ = kBeforeStart;
  int playLoop_ = 0;
};

using SequenceHandle = std::shared_ptr<Sequence>;

}  // namespace engine
