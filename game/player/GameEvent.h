#pragma once
// How a lower floor of the game tells the floors above it that something happened, without
// knowing them: a component above subscribes with itself as the owner, and once the engine has
// destroyed the owner its subscription is dropped, the way a destroyed Instance counts as absent.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

template <class... Args>
class GameEvent {
 public:
  void Subscribe(engine::Object* owner, std::function<void(Args...)> handler) {
    subs_.push_back({engine::Ref<engine::Object>(owner), std::move(handler)});
  }

  // Live subscribers in the order they subscribed; one subscribing meanwhile hears the next time.
  void Emit(Args... args) {
    const std::size_t n = subs_.size();
    bool dead = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!subs_[i].owner) {
        dead = true;
        continue;
      }
      auto handler = subs_[i].handler;  // a copy: the handler may subscribe others
      handler(args...);
    }
    if (dead) std::erase_if(subs_, [](const Sub& s) { return !s.owner; });
  }

  std::size_t listeners() const {
    std::size_t n = 0;
    for (const Sub& s : subs_) n += s.owner ? 1 : 0;
    return n;
  }

 private:
  struct Sub {
    engine::Ref<engine::Object> owner;
    std::function<void(Args...)> handler;
  };
  std::vector<Sub> subs_;
};

// One implementation of an interface that a lower floor declares and a component above provides,
// such as the pop-up registry or the coin counter of the header. Reads as null once the engine
// has destroyed the component that installed itself, or after it removed itself.
template <class I>
class Hook {
 public:
  void Install(engine::Object* owner, I* impl) {
    owner_ = engine::Ref<engine::Object>(owner);
    impl_ = impl;
  }
  void Remove(const I* impl) {
    if (impl_ != impl) return;
    owner_.reset();
    impl_ = nullptr;
  }
  I* get() const { return owner_ ? impl_ : nullptr; }

 private:
  engine::Ref<engine::Object> owner_;
  I* impl_ = nullptr;
};

}  // namespace game
