#pragma once
// The running program's build id: the GNU build-id note the linker puts in every build, so a
// log or a crash report names exactly the binary it came from.
#include <string>

namespace engine {

struct BuildId {
  // Lower-case hex; empty when the program carries no note.
  static const std::string& Hex();
};

}  // namespace engine
