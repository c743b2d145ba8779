#pragma once
// Shared bits of the store tests: a temp data dir per test and raw SQLite access for crafting
// files the store has to cope with.
#include <string>

#include "tests/support/ScratchDir.h"

namespace storetest {
namespace fs = std::filesystem;
using scratch::FilesStartingWith;
using scratch::RawExec;
using scratch::ReadFile;
using scratch::WriteFile;

using TempDir = scratch::DataDir;

}  // namespace storetest
