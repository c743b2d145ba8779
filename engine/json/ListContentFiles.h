#pragma once
#include <string>
#include <vector>

namespace engine {

// Paths (dir + "/" + name) of the regular files in dir ending in ext (".json" or "json"),
// sorted by file name byte by byte, so "001.json" < "002.json" < "010.json": level templates
// play in that order. Hidden files (editor backups, "._" forks) are left out. A missing or
// unreadable dir logs one error line and gives an empty list.
std::vector<std::string> ListContentFiles(const std::string& dir, const std::string& ext);

}  // namespace engine
