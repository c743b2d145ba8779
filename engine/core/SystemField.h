#pragma once
// A static member whose value is a field of the running engine's system. The game keeps its
// run-wide values as static members, and with this each engine still starts with values of its
// own: reads and writes go to the running engine's copy, made at its defaults on first use.
#include <type_traits>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

template <class State, auto Member>
class SystemField {
 public:
  using Value = std::remove_cvref_t<decltype(std::declval<State&>().*Member)>;

  SystemField() = default;
  SystemField(const SystemField&) = delete;

  Value& get() const { return CurrentSystem<State>().*Member; }
  operator Value() const { return get(); }

  SystemField& operator=(Value v) {
    get() = std::move(v);
    return *this;
  }
  // Assigning one field from another copies the value, never the forwarding.
  SystemField& operator=(const SystemField& other) { return *this = other.get(); }
  Value& operator++() { return ++get(); }
  Value operator++(int) { return get()++; }
  Value& operator--() { return --get(); }
  Value operator--(int) { return get()--; }
  SystemField& operator+=(const Value& v) {
    get() += v;
    return *this;
  }
  SystemField& operator-=(const Value& v) {
    get() -= v;
    return *this;
  }
};

}  // namespace engine
