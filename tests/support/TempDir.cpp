/*
 * Copies the project's content into a scratch folder, either whole or with its levels replaced by
 * the fixture ones, and returns the path of the copy.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/ProjectTree.h"

namespace testing_support {

std::string CopyProjectContent(const TempDir& into) {
  std::string dst = into / "content";
  std::filesystem::copy(engine::ProjectTree::Path("content"), dst, std::filesystem::copy_options::recursive);
  return dst;
}

std::string CopyFixtureContent(const TempDir& into) {
  std::string dst = CopyProjectContent(into);
  const std::string fixtures = engine::ProjectTree::Path("tests/fixtures/content");
  // Removed first because a recursive copy merges folders: project levels without a fixture
  // namesake would remain, and a shared file name would make the copy throw.
  std::filesystem::remove_all(dst + "/levels");
  std::filesystem::copy(fixtures + "/levels", dst + "/levels", std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(fixtures + "/levels.json", dst + "/levels.json",
                             std::filesystem::copy_options::overwrite_existing);
  return dst;
}

}  // namespace testing_support
