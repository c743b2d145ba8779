/*
 * Checks which names a folder listing returns and in what order, and that a missing folder logs
 * one line and gives an empty list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/json/ListContentFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ListContentFiles, SortedByNameWithOnlyMatchingRegularFiles) {
  fs::path dir = fs::temp_directory_path() / ("ka_list_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub.json");
  // The files are created out of order. The folder sub.json, the hidden .001.json and x.json.bak
  // must all be left out.
  for (const char* n :
       {"010.json", "002.json", "001.json", "notes.txt", ".001.json", "x.json.bak"}) {
    std::ofstream(dir / n) << "{}";
  }
  // A link to a regular file counts as one and is listed under its own name.
  fs::create_symlink(dir / "002.json", dir / "005.json");
  std::string d = dir.string();
  std::vector<std::string> expected = {d + "/001.json", d + "/002.json", d + "/005.json",
                                       d + "/010.json"};
  EXPECT_EQ(ListContentFiles(d, ".json"), expected);
  EXPECT_EQ(ListContentFiles(d, "json"), expected);
  // A trailing slash must not be doubled in the results, as they are compared as plain text.
  EXPECT_EQ(ListContentFiles(d + "/", ".json"), expected);
  fs::remove_all(dir);
}

TEST(ListContentFiles, MissingFolderLogsAndGivesNothing) {
  Log::SetEcho(false);
  Log::Capture log;
  EXPECT_TRUE(ListContentFiles("/nonexistent/kickabout/levels", ".json").empty());
  Log::SetEcho(true);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.rfind("/nonexistent/kickabout/levels: ", 0), 0u);
}

}  // namespace
}  // namespace engine
