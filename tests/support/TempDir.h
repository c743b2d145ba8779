#pragma once
// The game tests' scratch folder and content copies, on the helpers every test shares.
#include <string>

#include "tests/support/ScratchDir.h"

namespace testing_support {

class TempDir : public scratch::ScratchDir {
 public:
  TempDir() : ScratchDir("kickabout-test") {}
};

using scratch::ReadFile;
using scratch::WriteFile;
// Copies the project's content folder so a test can break one file of it.
std::string CopyProjectContent(const TempDir& into);
// The same with the small fixed level list of tests/fixtures/content (six templates, two zones of
// three), so game tests do not move whenever the shipped levels are re-authored.
std::string CopyFixtureContent(const TempDir& into);

}  // namespace testing_support
