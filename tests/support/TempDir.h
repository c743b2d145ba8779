#pragma once
// A fresh folder under the system temp dir, removed with everything in it at the end of the test.
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes text to a file, creating folders as needed.
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
// Copies the project's content folder so a test can break one file of it.
std::string CopyProjectContent(const TempDir& into);
// The same with the small fixed level list of tests/fixtures/content (six templates, two zones of
// three), so game tests do not move whenever the shipped levels are re-authored.
std::string CopyFixtureContent(const TempDir& into);

}  // namespace testing_support
