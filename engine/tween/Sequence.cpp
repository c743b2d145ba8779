/*
 * Plays tweens and callbacks on one shared timeline. The building calls give entries a start time
 * and extend duration_, and are refused once started_ is set. During playback, Render and
 * OnLoopEnd turn a loop number and position into a time on that timeline, and DriveTo walks
 * playhead_ there stop by stop, moving tweens and firing callbacks. playLoop_ records which loop
 * the playhead belongs to, so ordinary progress can be told from a jump.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Sequence::Sequence() : Tween(0.0f, Ease::Linear) {}

double Sequence::Span(const Tween& t) { return t.delay_ + t.FullDuration(); }

// An empty handle passes, so callers that place a tween test the handle again, while the interval
// and callback calls pass nullptr to check only the started rule.
bool Sequence::CanAdd(const TweenHandle& tween, const char* what) {
  std::string where = std::string("Sequence::") + what + ": ";
  if (started_) {
    Log::Error(where + "the sequence has already started; ignored");
    return false;
  }
  if (!tween) return true;
  if (tween.get() == this) {
    Log::Error(where + "a sequence cannot contain itself; ignored");
    return false;
  }
  if (tween->nested_) {
    Log::Error(where + "the tween is already in a sequence; ignored");
    return false;
  }
  if (tween->started_ || !tween->active_) {
    Log::Error(where + "the tween has already started or was killed; ignored");
    return false;
  }
  // Later entries are placed after a tween's end, which an endless one lacks, so the tween itself
  // is changed.
  if (tween->loops_ < 0) {
    Log::Error(where + "endless loops cannot play inside a sequence; it plays once");
    tween->loops_ = 1;
  }
  return true;
}

void Sequence::Place(double time, const TweenHandle& tween, bool atFront) {
  tween->nested_ = true;  // the runner drops it at its next update
  Entry e{time, tween, nullptr};
  if (atFront) entries_.insert(entries_.begin(), std::move(e));
  else entries_.push_back(std::move(e));
  // An insert inside the timeline leaves its length alone: with duration_ 5, a one-second tween at
  // 2 still gives 5.
  duration_ = std::max(duration_, time + Span(*tween));
  lastInsert_ = time;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (CanAdd(tween, "Append") && tween) Place(duration_, tween);
  return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
  if (!CanAdd(tween, "Prepend") || !tween) return *this;
  double span = Span(*tween);
  // Shift first, then place at 0: entries at 0 and 2 with a new span of 1.5 move to 1.5 and 3.5.
  for (auto& e : entries_) e.start += span;
  duration_ += span;
  Place(0, tween, true);
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (CanAdd(tween, "Join") && tween) Place(lastInsert_, tween);
  return *this;
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
  if (CanAdd(tween, "Insert") && tween) Place(time > 0 ? time : 0, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!CanAdd(nullptr, "AppendInterval")) return *this;
  // Join after an interval lands at the start of the gap, Append at its end: with duration_ 2 and
  // a 1 second interval, 2 and 3.
  lastInsert_ = duration_;
  duration_ += seconds > 0 ? seconds : 0;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanAdd(nullptr, "PrependInterval") || seconds <= 0) return *this;
  for (auto& e : entries_) e.start += seconds;
  duration_ += seconds;
  lastInsert_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
  if (!CanAdd(nullptr, "AppendCallback")) return *this;
  entries_.push_back({duration_, nullptr, std::move(fn)});
  lastInsert_ = duration_;
  return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback fn) {
  if (!CanAdd(nullptr, "InsertCallback")) return *this;
  double at = time > 0 ? time : 0;
  entries_.push_back({at, nullptr, std::move(fn)});
  duration_ = std::max(duration_, at);
  return *this;
}

// --- playing -------------------------------------------------------------------------------------

void Sequence::Render(int loop, double position, bool fire) {
  if (duration_ <= 0) {
    playLoop_ = loop;
    DriveTo(0, fire);
    return;
  }
  double s = position;
  // Odd yoyo loops run mirrored, before easing is applied: with duration_ 4, position 1 becomes 3.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) s = duration_ - position;
  if (duration_ > 0 && (curve_ || ease_ != Ease::Linear))
    s = EasedTime(static_cast<float>(s / duration_)) * duration_;
  if (loop != playLoop_) {
    // A jump to another loop (a rewind from outside): restart the timeline quietly.
    RewindTweens();
    playLoop_ = loop;
    // A mirrored loop starts from the end, so the tweens are brought there before DriveTo goes
    // backwards to s.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) {
      DriveTo(duration_, false);
      if (!active_) return;
    }
    fire = false;
  }
  DriveTo(s, fire);
}

void Sequence::OnLoopEnd(int loop, bool fire) {
  bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  std::uint32_t v = version_;
  DriveTo(backwards ? 0 : duration_, fire);
  if (!StillRunning(v)) return;
  playLoop_ = loop + 1;
  // A yoyo loop ends where the next one begins, so only the other loop types return to the start.
  if (loopType_ != LoopType::Yoyo) RewindTweens();
}

void Sequence::OnRewound() {
  RewindTweens();
  playLoop_ = 0;
}

void Sequence::RewindTweens() {
  // Going backwards lets the earliest entry write last, so its starting value stands when several
  // tweens drive the same target.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->tween && it->tween->started_ && it->tween->active_) it->tween->MoveTo(0, false);
  playhead_ = kBeforeStart;
}

void Sequence::DriveTo(double s, bool fire) {
  if (s == playhead_) return;
  const bool forward = s > playhead_;
  const double from = playhead_;
  // Every start, end and callback strictly between the playhead and s is a stop on the way.
  std::vector<double> stops;
  auto consider = [&](double t) {
    if (forward ? (t > from && t < s) : (t < from && t > s)) stops.push_back(t);
  };
  for (const Entry& e : entries_) {
    consider(e.start);
    if (e.tween) {
      consider(e.start + e.tween->delay_);
      consider(e.start + Span(*e.tween));
    }
  }
  std::sort(stops.begin(), stops.end());
  if (!forward) std::reverse(stops.begin(), stops.end());
  // One tween's end is often the next one's start; that moment must be visited once.
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  stops.push_back(s);

  const std::uint32_t v = version_;
  for (double stop : stops) {
    double prev = playhead_;
    playhead_ = stop;
    // Tweens and callbacks at this stop, in the order they were added (reversed going back).
    auto visit = [&](const Entry& e) {
      if (e.callback) {
        // The interval leaves out prev and includes stop, so a callback under a resting playhead
        // does not fire again: going from 1 to 2 fires one at 2, not one at 1.
        bool crossed = forward ? (e.start > prev && e.start <= stop) : (e.start < prev && e.start >= stop);
        if (crossed && fire && !Fire(e.callback, v)) return false;
        return true;
      }
      Tween& t = *e.tween;
      if (!t.active_) return true;
      double local = stop - e.start - t.delay_;
      if (local < 0) {
        if (!t.started_) return true;  // not reached yet
        // Moving back past the start of a tween that has played puts it at its beginning instead
        // of leaving it partway.
        local = 0;
      }
      t.MoveTo(local, fire);
      return StillRunning(v);
    };
    if (forward) {
      for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!visit(entries_[i])) return;
    } else {
      for (std::size_t i = entries_.size(); i-- > 0;)
        if (!visit(entries_[i])) return;
    }
  }
}

}  // namespace engine
