#pragma once
// Every skeleton, clip and controller of one content folder, loaded once and shared by animators.
//
// Load(dir) reads skeleton.json first, then each file holding a top-level "clips" list, then each
// file holding "states" (a controller, named by its "name" or else its file name). Bad files and
// fields are reported with file and JSON path and skipped; the rest loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"

namespace engine {

class ContentFile;

class AnimationLibrary {
 public:
  static AnimationLibrary Load(const std::string& dir);

  bool LoadSkeleton(const ContentFile& file);
  int LoadClips(const ContentFile& file);  // how many clips were added
  std::shared_ptr<const AnimatorController> LoadController(const ContentFile& file);

  const std::shared_ptr<const Skeleton>& skeleton() const { return skeleton_; }
  std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
  std::shared_ptr<const AnimatorController> FindController(std::string_view name) const;
  std::vector<std::string> clipNames() const;
  std::vector<std::string> controllerNames() const;
  // Every error line written while loading, in order.
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::shared_ptr<const Skeleton> skeleton_;
  AnimatorController::ClipTable clips_;
  std::vector<std::shared_ptr<const AnimatorController>> controllers_;
  std::vector<std::string> errors_;
};

}  // namespace engine
