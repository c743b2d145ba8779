#pragma once
// An engine on a manual clock with a store in a temporary folder: enough for component tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/player/GenericVariables.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture() {
    engine::Log::SetEcho(false);
    store = engine::Store::Open(dir / "data");
    engine::Store::SetCurrent(store.get());
  }

  TempDir dir;
  std::unique_ptr<engine::Store> store;
  engine::ManualClock clock;
  engine::Engine engine{&clock};
  engine::Log::Capture log;
};

}  // namespace testing_support
