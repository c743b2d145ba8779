#pragma once
// Where the game's own files are found at run time, so no build carries the path of the folder
// it was compiled in (a fresh checkout elsewhere builds the same objects and reuses a compiler
// cache). The tree is the nearest folder, from the running program's folder upwards and then
// from the working folder upwards, that holds content/levels.json; an installed program
// (<prefix>/bin/kickabout) finds it in <prefix>/share/kickabout first.
#include <string>

namespace engine {

class ProjectTree {
 public:
  // The tree's folder, or "." when none is found. Looked up once per process.
  static const std::string& Root();
  // The nearest folder holding content/levels.json from `start` upwards; empty when none does.
  static std::string FindFrom(const std::string& start);
  // Root() + "/" + relative.
  static std::string Path(const std::string& relative);
};

}  // namespace engine
