#pragma once
#include <string>
#include <typeinfo>

namespace engine {
// The unqualified class name of a type, e.g. "MenuManager" for game::MenuManager.
std::string DemangledTypeName(const std::type_info& info);
template <class T>
std::string TypeName() {
  return DemangledTypeName(typeid(T));
}
}  // namespace engine
