/*
 * Decides each frame which name labels are enabled. LateUpdate gathers the active labels that have
 * text, sorts them by distance from the camera and accepts them greedily, testing each ScreenRect
 * estimate against the rectangles in taken_.
 */
#include "game/opponents/NameLabelDeclutter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Label3D.h"
#include "game/opponents/EnemyController.h"

namespace game {

bool NameLabelDeclutter::ScreenRect(const engine::Label3D& label, engine::Vec4& rect, float charWidth) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::Vec3 at = label.transform().position();
  const engine::Vec3 to = at - cam->transform().position();
  const float ahead = glm::dot(to, cam->transform().forward());
  // Also keeps the distance used as a divisor below away from zero.
  if (ahead <= 0.05f) return false;
  const engine::Vec3 s = cam->WorldToScreenPoint(at);
  // A line's share of the screen height, as the renderer draws it (capped by maxScreenHeight).
  const float tanHalf = std::tan(cam->fieldOfView * engine::Mathf::Deg2Rad * 0.5f);
  float share = label.fontSize * label.transform().lossyScale().y / (2 * glm::length(to) * tanHalf);
  if (label.maxScreenHeight > 0) share = std::min(share, label.maxScreenHeight);
  const float h = share * static_cast<float>(engine::Camera::pixelHeight());
  const float w = h * charWidth * static_cast<float>(std::max<std::size_t>(label.text.size(), 1));
  rect = {s.x - w / 2, s.y - h / 2, s.x + w / 2, s.y + h / 2};
  return true;
}

void NameLabelDeclutter::LateUpdate() {
  candidates_.clear();
  engine::Camera* cam = engine::Camera::main();
  engine::Engine::Current().ForEachObjectOfType<EnemyController>([&](EnemyController* e) {
    engine::Label3D* l = e->_enemyTextName.get();
    if (!l || l->text.empty() || !l->gameObject().activeInHierarchy()) return;
    // Without a camera the order does not matter, as ScreenRect then fails and every label is
    // hidden.
    const float d = cam ? glm::length(l->transform().position() - cam->transform().position()) : 0.0f;
    candidates_.push_back({l, d});
  });
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  shown_.clear();
  taken_.clear();
  for (const Candidate& c : candidates_) {
    engine::Vec4 r;
    bool show = static_cast<int>(shown_.size()) < maxShown && ScreenRect(*c.label, r, charWidth);
    // Only accepted labels take up room. With a margin of 4, a label starting at 103 clashes with
    // one ending at 100; at 104 it fits.
    if (show)
      for (const engine::Vec4& t : taken_)
        if (r.x < t.z + margin && t.x < r.z + margin && r.y < t.w + margin && t.y < r.w + margin) {
          show = false;
          break;
        }
    if (show) {
      shown_.push_back(c.label);
      taken_.push_back(r);
    }
    if (c.label->enabled() != show) c.label->SetEnabled(show);
  }
}

}  // namespace game
