/*
 * Collects the names in one folder, filters them by leading dot, suffix and file type, sorts them,
 * and only then joins them to the folder path.
 */
#include "engine/json/ListContentFiles.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::string> ListContentFiles(const std::string& dir, const std::string& ext) {
  namespace fs = std::filesystem;
  // Both "json" and ".json" give ".json", so the dot takes part in the match and "xjson" fails. An
  // empty ext stays empty and lets any suffix through.
  std::string suffix = ext.empty() || ext[0] == '.' ? ext : "." + ext;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) {
    Log::Error(dir + ": cannot list content folder (" + ec.message() + ")");
    return {};
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      Log::Error(dir + ": listing stopped early (" + ec.message() + ")");
      break;
    }
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;  // follows links; skips folders named x.json
    names.push_back(std::move(name));
  }
  // Directory iteration has no specified order, so the result is repeatable only after this sort.
  std::sort(names.begin(), names.end());
  std::vector<std::string> paths;
  paths.reserve(names.size());
  std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (auto& n : names) paths.push_back(prefix + n);
  return paths;
}

}  // namespace engine
