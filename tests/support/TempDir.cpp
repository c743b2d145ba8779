#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/ProjectTree.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kickabout-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string CopyProjectContent(const TempDir& into) {
  std::string dst = into / "content";
  std::filesystem::copy(engine::ProjectTree::Path("content"), dst, std::filesystem::copy_options::recursive);
  return dst;
}

std::string CopyFixtureContent(const TempDir& into) {
  std::string dst = CopyProjectContent(into);
  const std::string fixtures = engine::ProjectTree::Path("tests/fixtures/content");
  std::filesystem::remove_all(dst + "/levels");
  std::filesystem::copy(fixtures + "/levels", dst + "/levels", std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(fixtures + "/levels.json", dst + "/levels.json",
                             std::filesystem::copy_options::overwrite_existing);
  return dst;
}

}  // namespace testing_support
