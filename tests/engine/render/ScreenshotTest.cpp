/*
 * Tests pictures taken from an offscreen frame: a PNG is written, decoded again with stb_image and
 * checked pixel by pixel, and a Bitmap is read back after the frame changes size. The fixture
 * gives each test a scratch folder of its own on top of what RenderFixture sets up. Failure paths
 * are checked through Log::Capture, which must hold exactly one line for each refused call.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/render/RenderFixture.h"

namespace ka_test {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The process id and the test name keep test processes running side by side out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("ka_shot_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(ScreenshotTest, WritesTheFrameAsAPngOfItsSize) {
  // Left half red, right half green, so a flipped or mirrored file shows.
  AddMesh("Red", MeshData::Box({4, 8, 0.1f}), Unlit({1, 0, 0, 1}), {-2, 0, 4});
  // Raised by 2, this box spans y from -2 to 6 while the red one spans -4 to 4, so the bottom
  // right stays empty and top and bottom differ.
  AddMesh("Green", MeshData::Box({4, 8, 0.1f}), Unlit({0, 1, 0, 1}), {2, 2, 4});
  renderer()->Render();
  std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(Screenshot::WritePng(path, kW, kH));

  int w = 0, h = 0, n = 0;
  // The last argument forces four channels whatever the file holds, which is why the lookup below
  // steps 4 bytes per pixel.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  auto at = [&](int x, int y) { return px + (y * w + x) * 4; };
  EXPECT_GT(at(20, kH / 2)[0], 250);  // red on the left
  EXPECT_GT(at(kW - 20, 5)[1], 250);   // the raised green box reaches the top row
  EXPECT_LT(at(kW - 20, kH - 5)[1], 5);  // but not the bottom one
  EXPECT_EQ(at(kW - 20, kH - 5)[3], 255);  // opaque even where nothing was drawn
  stbi_image_free(px);
}

TEST_F(ScreenshotTest, AnUnwritablePlaceFailsWithOneLine) {
  std::ofstream(dir / "file") << "not a folder";
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"inside a file", (dir / "file" / "shot.png").string()},
      {"missing folder", (dir / "missing" / "shot.png").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Capture log;
    EXPECT_FALSE(Screenshot::WritePng(c.path, kW, kH));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(c.path), std::string::npos);
  }
}

TEST_F(ScreenshotTest, OffscreenFrameCanBeResizedButNotToNothing) {
  {
    Log::Capture log;
    EXPECT_FALSE(context()->Resize(0, 10));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(context()->width(), kW);
  }
  ASSERT_TRUE(context()->Resize(64, 32));
  // Context and renderer are resized separately, and both need the new size before Render.
  renderer()->Resize(64, 32);
  camera->backgroundColor = {0, 0, 1, 1};
  renderer()->Render();
  Bitmap b = Screenshot::Read(64, 32);
  ASSERT_EQ(b.width(), 64);
  ASSERT_EQ(b.height(), 32);
  EXPECT_GT(b.ColorAt(63, 31).b, 0.99f);
  {
    Log::Capture log;
    EXPECT_TRUE(Screenshot::Read(0, 0).empty());
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST(OffscreenContext, ImpossibleSizeGivesNullAndOneLine) {
  Log::SetEcho(false);
  Log::Capture log;
  EXPECT_EQ(OffscreenContext::Create(-1, 720), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace ka_test
