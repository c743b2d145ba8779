#pragma once
// A fresh engine with a manual clock, a known screen and helpers to inject pointer events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace inputtest {

constexpr int kW = 1000, kH = 2000;
constexpr double kDt = 1.0 / 60.0;

inline engine::PointerEvent Down(int id, float x, float y) { return {id, engine::PointerAction::Down, {x, y}}; }
inline engine::PointerEvent Move(int id, float x, float y) { return {id, engine::PointerAction::Move, {x, y}}; }
inline engine::PointerEvent Up(int id, float x, float y) { return {id, engine::PointerAction::Up, {x, y}}; }
inline engine::PointerEvent Cancel(int id, float x, float y) { return {id, engine::PointerAction::Cancel, {x, y}}; }

class InputFixture : public ::testing::Test {
 protected:
  InputFixture() {
    engine::Log::SetEcho(false);
    engine::Input::SetScreenSize(kW, kH);
  }
  ~InputFixture() override { engine::Log::SetEcho(true); }

  // Injects the events, then runs one frame.
  void Frame(std::initializer_list<engine::PointerEvent> events = {}, double dt = kDt) {
    for (const auto& e : events) engine::Input::Inject(e);
    engine.Step(dt);
  }

  engine::ManualClock clock;
  engine::Engine engine{&clock};
};

// A folder of its own under the system temp folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("ka-input-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace inputtest
