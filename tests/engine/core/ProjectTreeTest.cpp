#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ProjectTree.h"

namespace fs = std::filesystem;
using engine::ProjectTree;

namespace {

class ProjectTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("ka-tree-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "tree" / "content");
    std::ofstream(root / "tree" / "content" / "levels.json") << "{}";
    fs::create_directories(root / "tree" / "build" / "bench");
    // A levels.json that is not in a content folder marks nothing.
    fs::create_directories(root / "other" / "deep");
    std::ofstream(root / "other" / "levels.json") << "{}";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(ProjectTreeTest, TheNearestFolderWithContentUpwardsIsTheTree) {
  const std::string tree = fs::canonical(root / "tree").string();
  struct Case {
    fs::path start;
    std::string found;
  } cases[] = {
      {root / "tree" / "build" / "bench", tree},  // a program in the build folder
      {root / "tree", tree},                      // the tree itself
      {root / "tree" / "content", tree},
      {root / "tree" / "build" / ".." / "build", tree},
      {root / "other" / "deep", ""},
      {root / "missing" / "folder", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProjectTree::FindFrom(c.start.string()), c.found) << c.start;
}

TEST(ProjectTree, ThisTestFindsTheCheckoutItWasBuiltIn) {
  // The test programs run from the build folder inside the checkout.
  EXPECT_TRUE(fs::is_regular_file(ProjectTree::Path("content/levels.json"))) << ProjectTree::Root();
}

}  // namespace
