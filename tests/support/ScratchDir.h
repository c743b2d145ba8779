#pragma once
// Header-only helpers every test shares: a scratch folder per test (removed with everything in
// it), whole-file reads and writes, and for modules that own a database file (store, outbox) a
// data folder naming those files and a plain SQLite connection for crafting or spoiling them
// behind the code's back. Needs nothing but SQLite and GoogleTest to link.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scratch {
namespace fs = std::filesystem;

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    std::string templ = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(templ.data())) path_ = templ;
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A data folder as the store and the outbox keep it.
class DataDir : public ScratchDir {
 public:
  explicit DataDir(const std::string& prefix = "ka-data") : ScratchDir(prefix) {}
  std::string db() const { return path() + "/store.db"; }
  std::string outbox() const { return path() + "/outbox.db"; }
};

// Writes bytes to a file, creating its folders as needed.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files in dir whose name starts with prefix, sorted.
inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Runs SQL on a file with a plain connection; fails the test on error.
inline void RawExec(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

}  // namespace scratch
