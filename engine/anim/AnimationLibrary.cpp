/*
 * Turns a folder of JSON content into shared, immutable skeleton, clip and controller objects,
 * keeping the error lines logged on the way. Load parses the files once, then hands them out in
 * dependency order: clips resolve bone names against skeleton_, and controllers are built from
 * both skeleton_ and clips_. Calling the Load methods by hand needs that same order. A name
 * already taken is refused, so the first clip or controller to claim it stays.
 */
#include "engine/anim/AnimationLibrary.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/json/ContentFile.h"
#include "engine/json/ListContentFiles.h"

namespace engine {
namespace {

// Keeps the error lines written while it lives (they still reach the log as usual).
class ErrorCollector {
 public:
  // The target vector is held by reference and written only on destruction, so it has to outlive
  // the collector.
  explicit ErrorCollector(std::vector<std::string>& into) : into_(into) {}
  ~ErrorCollector() {
    // Runs before capture_ is destroyed, since members go after the destructor body, so the
    // captured lines are still readable here.
    for (const LogLine& l : capture_.lines())
      if (l.level == LogLevel::Error) into_.push_back(l.text);
  }

 private:
  std::vector<std::string>& into_;
  Log::Capture capture_;
};

std::string Stem(const std::string& name) { return std::filesystem::path(name).stem().string(); }

}  // namespace

AnimationLibrary AnimationLibrary::Load(const std::string& dir) {
  AnimationLibrary lib;
  std::vector<ContentFile> files;
  {
    // The inner scope ends this collector before the Load methods open theirs; a longer-lived one
    // would append its lines after theirs and break the order of errors_.
    ErrorCollector errors(lib.errors_);
    for (const std::string& path : ListContentFiles(dir, ".json"))
      if (auto f = ContentFile::Load(path)) files.push_back(std::move(*f));
  }
  auto named = [](const ContentFile& f, const char* fileName) {
    return std::filesystem::path(f.name()).filename() == fileName;
  };
  bool sawSkeleton = false;
  // LoadSkeleton is called before the || is tested, so each matching file is tried and the last
  // one that parses stays.
  for (const ContentFile& f : files)
    if (named(f, "skeleton.json")) sawSkeleton = lib.LoadSkeleton(f) || sawSkeleton;
  if (!sawSkeleton) {
    ErrorCollector errors(lib.errors_);
    Log::Error("Animations: no usable skeleton.json in " + dir + "; clips animate no bones");
  }
  for (const ContentFile& f : files)
    if (!named(f, "skeleton.json") && f.root().Has("clips")) lib.LoadClips(f);
  for (const ContentFile& f : files) {
    // A file with both "clips" and "states" counts as a clip file only.
    if (named(f, "skeleton.json") || f.root().Has("clips")) continue;
    if (f.root().Has("states")) {
      lib.LoadController(f);
    } else {
      ErrorCollector errors(lib.errors_);
      f.root().Fail("a skeleton, a \"clips\" list or a controller with \"states\"");
    }
  }
  return lib;
}

bool AnimationLibrary::LoadSkeleton(const ContentFile& file) {
  ErrorCollector errors(errors_);
  auto s = Skeleton::FromJson(file.root());
  if (!s) return false;
  // A failed parse returned above, leaving any earlier skeleton in place. Clips loaded before a
  // replacement are not parsed again and keep the bone indices of the old one.
  skeleton_ = std::make_shared<const Skeleton>(std::move(*s));
  return true;
}

int AnimationLibrary::LoadClips(const ContentFile& file) {
  ErrorCollector errors(errors_);
  static const Skeleton kNoBones;
  const Skeleton& skel = skeleton_ ? *skeleton_ : kNoBones;
  int added = 0;
  for (const JsonNode& c : file.root().Array("clips").Items()) {
    auto clip = AnimationClip::FromJson(c, skel);
    if (!clip) continue;
    if (clips_.count(clip->name())) {
      c["name"].Fail("a clip name not used before");
      continue;
    }
    // The key is copied out first, because moving the clip in the same call could empty the name
    // before the table reads it.
    std::string name = clip->name();
    clips_.emplace(std::move(name), std::make_shared<const AnimationClip>(std::move(*clip)));
    ++added;
  }
  return added;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(const ContentFile& file) {
  // The file's stem is passed along as the fallback name, so "hero.json" offers "hero". The
  // duplicate test has to wait for the parse, which settles the final name.
  ErrorCollector errors(errors_);
  std::shared_ptr<const AnimatorController> c =
      AnimatorController::FromJson(file.root(), Stem(file.name()), skeleton_, clips_);
  if (!c) return nullptr;
  if (FindController(c->name())) {
    file.root()["name"].Fail("a controller name not used before");
    return nullptr;
  }
  controllers_.push_back(c);
  return c;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) const {
  for (const auto& c : controllers_)
    if (c->name() == name) return c;
  return nullptr;
}

std::vector<std::string> AnimationLibrary::clipNames() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

std::vector<std::string> AnimationLibrary::controllerNames() const {
  std::vector<std::string> out;
  for (const auto& c : controllers_) out.push_back(c->name());
  return out;
}

}  // namespace engine
