/*
 * Settles the game's root folder once, in a static initializer, and builds file paths on it.
 * Lookups report failure through error codes, so a failed one falls through to the next candidate.
 */
#include "engine/core/ProjectTree.h"

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

std::string ProjectTree::FindFrom(const std::string& start) {
  std::error_code ec;
  fs::path dir = fs::weakly_canonical(fs::path(start), ec);
  if (ec) return "";
  while (true) {
    if (fs::is_regular_file(dir / "content" / "levels.json", ec)) return dir.string();
    fs::path parent = dir.parent_path();
    // The filesystem root is its own parent, which ends the climb.
    if (parent == dir || parent.empty()) return "";
    dir = parent;
  }
}

const std::string& ProjectTree::Root() {
  static const std::string root = [] {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      // Two steps up from the program, then down: /usr/bin/kickabout gives /usr/share/kickabout.
      const fs::path installed = exe.parent_path().parent_path() / "share" / "kickabout";
      if (fs::is_regular_file(installed / "content" / "levels.json", ec)) return installed.string();
      std::string found = FindFrom(exe.parent_path().string());
      if (!found.empty()) return found;
    }
    std::string found = FindFrom(fs::current_path(ec).string());
    return found.empty() ? std::string(".") : found;
  }();
  return root;
}

std::string ProjectTree::Path(const std::string& relative) { return Root() + "/" + relative; }

}  // namespace engine
