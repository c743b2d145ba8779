/*
 * Builds a content directory for a test: a copy of the project's content with its levels replaced
 * by the caller's.
 */
#include "tests/flow/FlowFixture.h"

#include <filesystem>

namespace flow {

std::string ContentWithLevels(const testing_support::TempDir& dir,
                              const std::vector<std::pair<std::string, std::string>>& levels,
                              const std::string& zones) {
  std::string content = testing_support::CopyProjectContent(dir);
  std::filesystem::remove_all(content + "/levels");
  for (const auto& [name, json] : levels) testing_support::WriteFile(content + "/levels/" + name, json);
  // The zones text is pasted in unquoted, so it must itself be JSON, such as [3].
  testing_support::WriteFile(content + "/levels.json", "{\"levelZonesNumber\": " + zones + "}");
  return content;
}

}  // namespace flow
