#pragma once
// A list of listeners called in the order they were added. A listener may add or remove
// listeners while it runs; that takes effect from the next Invoke.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener fn) {
    if (fn) listeners_.push_back(std::move(fn));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& fn : snapshot) fn(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
