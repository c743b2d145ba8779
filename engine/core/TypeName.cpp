/*
 * Turns a type's runtime name into a readable one through the C++ ABI demangler, then cuts the
 * namespaces in front.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
std::string DemangledTypeName(const std::type_info& info) {
  int status = 0;
  // The demangler returns a malloc buffer, hence std::free. If it fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : info.name();
  // Drop template arguments and namespaces: "a::b::Foo" -> "Foo".
  auto lt = name.find('<');
  std::string head = lt == std::string::npos ? name : name.substr(0, lt);
  auto colon = head.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace engine
