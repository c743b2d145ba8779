#include "game/stadium/StadiumBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/stadium/CrowdController.h"
#include "game/stadium/RainFollow.h"
#include "game/stadium/Scenery.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::MeshData;
using engine::Vec3;

namespace {
// Scenery picks its variety from a hash of where it stands, never from the run's random draws.
float Hash01(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

std::shared_ptr<const MeshData> UnitBox() {
  static const auto box = std::make_shared<const MeshData>(MeshData::Box({1, 1, 1}));
  return box;
}

// All of a mesh's uvs set to one v, so a Stripes material paints it color (v < 0.5) or color2.
MeshData Painted(MeshData m, float v) {
  m.uvs.assign(m.vertices.size(), engine::Vec2(0.5f, v));
  return m;
}

// A seated fan, origin at his seat, facing +z: shirt (color) and head (color2). Boxes only, a
// couple of dozen triangles: the stands hold a couple of thousand of them.
std::shared_ptr<const MeshData> FanMesh(bool armsUp) {
  auto build = [](bool up) {
    MeshData m;
    auto at = [](float x, float y, float z) { return glm::translate(engine::Mat4(1.0f), Vec3(x, y, z)); };
    m.Append(Painted(MeshData::Box({0.5f, 0.52f, 0.3f}), 0.25f), at(0, 0.3f, 0));
    m.Append(Painted(MeshData::Box({0.22f, 0.24f, 0.22f}), 0.75f), at(0, 0.7f, 0.02f));
    if (up) m.Append(Painted(MeshData::Box({0.62f, 0.42f, 0.08f}), 0.25f), at(0, 0.86f, 0.0f));
    return std::make_shared<const MeshData>(std::move(m));
  };
  static const auto down = build(false), upMesh = build(true);
  return armsUp ? upMesh : down;
}

GameObject* Piece(const std::string& name, engine::Transform& parent, const Vec3& at, const Vec3& size,
                  const engine::Material& look, float yaw = 0, bool shadows = false) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().SetLocalPosition(at);
  if (yaw != 0) g->transform().SetLocalEulerAngles({0, yaw, 0});
  g->transform().SetLocalScale(size);
  g->AddComponent<engine::MeshFilter>(UnitBox());
  auto* r = g->AddComponent<engine::MeshRenderer>(look);
  r->castShadows = shadows;
  r->receiveShadows = false;
  return g;
}

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Scenery is drawn unlit, its colours shaded by the zone's light: a software renderer spends
// most of a frame lighting pixels, and the stands fill a third of the screen.
engine::Material Plain(const Color& c, float light) {
  engine::Material m;
  m.color = Scaled(c, light);
  m.unlit = true;
  return m;
}

// The glow round lit lamps: one large soft sprite that never fades.
void Halo(engine::Transform& parent, const Vec3& at, float size, const Color& color) {
  GameObject* halo = GameObject::Create("Halo", &parent);
  halo->transform().SetLocalPosition(at);
  engine::ParticleSystem::Settings s;
  s.duration = 1e9f;
  s.burstCount = 1;
  s.maxParticles = 1;
  s.startLifetime = 1e9f;
  s.startSpeed = 0;
  s.startSize = size;
  s.startColor = s.endColor = color;
  s.ownSeed = 1;
  halo->AddComponent<engine::ParticleSystem>(s)->Play();
  halo->AddComponent<engine::ParticleRenderer>(engine::ParticleBlend::Additive);
}

engine::Material LampLook(const StadiumLook& look, bool lit) {
  engine::Material lamp;
  lamp.color = lit ? look.lamp : Scaled(look.lamp, 0.55f);
  lamp.unlit = true;
  return lamp;
}

// One straight stand: tiers stepping up and away from the pitch, the crowd on them, a back wall
// and a roof. It runs along local x over length, the pitch towards local -z.
void BuildStand(const std::string& name, engine::Transform& parent, const Vec3& frontCentre, float yaw, float length,
                const StadiumLook& look, const StadiumWeather& weather, CrowdController& crowd, std::uint32_t salt) {
  GameObject* stand = GameObject::Create(name, &parent);
  stand->transform().SetLocalPosition(frontCentre);
  stand->transform().SetLocalEulerAngles({0, yaw, 0});
  engine::Transform& t = stand->transform();
  const int seatsPerTier = std::max(1, static_cast<int>(length / look.seatSpacing));
  auto fanMesh = FanMesh(false);
  for (int i = 0; i < look.tiers; ++i) {
    const float top = (i + 1) * look.tierRise, z = (i + 0.5f) * look.tierDepth;
    const Color& seat = look.seatColors[static_cast<std::size_t>(i) % look.seatColors.size()];
    // One step each: its front from the step below up to its seats, so the steps never overlap
    // on screen (a stand of solid blocks would be drawn over itself many times).
    Piece("Tier" + std::to_string(i), t, {0, top - look.tierRise / 2, z}, {length, look.tierRise, look.tierDepth},
          Plain(i % 2 ? look.concrete : seat, weather.sceneryLight));
    for (int s = 0; s < seatsPerTier; ++s) {
      const std::uint32_t id = salt * 100000u + static_cast<std::uint32_t>(i * 1000 + s);
      if (Hash01(id, 1) >= weather.crowdDensity) continue;
      GameObject* fan = GameObject::Create("Fan", &t);
      float x = -length / 2 + (s + 0.5f) * look.seatSpacing + (Hash01(id, 2) - 0.5f) * 0.15f;
      fan->transform().SetLocalPosition({x, top, z - look.tierDepth * 0.1f});
      fan->transform().SetLocalEulerAngles({0, 180 + (Hash01(id, 3) - 0.5f) * 30, 0});
      float size = 0.92f + Hash01(id, 4) * 0.16f;
      fan->transform().SetLocalScale({size, size, size});
      fan->AddComponent<engine::MeshFilter>(fanMesh);
      engine::Material m;
      m.texture = engine::TextureKind::Stripes;
      m.color = look.shirts[static_cast<std::size_t>(Hash01(id, 5) * look.shirts.size()) % look.shirts.size()];
      m.color2 = look.skins[static_cast<std::size_t>(Hash01(id, 6) * look.skins.size()) % look.skins.size()];
      m.color = Scaled(m.color, weather.sceneryLight);
      m.color2 = Scaled(m.color2, weather.sceneryLight);
      m.unlit = true;
      auto* r = fan->AddComponent<engine::MeshRenderer>(m);
      r->castShadows = false;
      r->receiveShadows = false;
      crowd.Add(*fan, Hash01(id, 7));
    }
  }
  const float depth = look.tiers * look.tierDepth, height = (look.tiers + 3) * look.tierRise;
  const float wallFrom = look.tiers * look.tierRise;
  Piece("BackWall", t, {0, (wallFrom + height) / 2, depth + 0.3f}, {length + 1, height - wallFrom, 0.6f}, Plain(look.concrete, weather.sceneryLight));
  GameObject* roof = Piece("Roof", t, {0, height + 0.2f, depth * 0.7f}, {length + 2, 0.3f, depth * 0.7f}, Plain(look.roof, weather.sceneryLight));
  roof->transform().SetLocalEulerAngles({-8, 0, 0});
  for (int p = 0; p <= 4; ++p)
    Piece("Pillar", t, {-length / 2 + length * p / 4.0f, height / 2, depth}, {0.35f, height, 0.35f}, Plain(look.roof, weather.sceneryLight));
  // Lamp banks under the front of the roof, glowing when the floodlights are on.
  const int banks = std::max(1, static_cast<int>(length / look.lampSpacing));
  for (int b = 0; b < banks; ++b) {
    const Vec3 at{-length / 2 + (b + 0.5f) * length / banks, height - 0.1f, 0.4f};
    Piece("RoofLamp", t, at, {2.2f, 0.45f, 0.3f}, LampLook(look, weather.floodlightsOn));
    if (weather.floodlightsOn && look.haloSize > 0) Halo(t, at + Vec3(0, 0, -0.6f), look.haloSize * 0.6f, look.halo);
  }
}

void BuildTower(engine::Transform& parent, const Vec3& at, const Vec3& aimAt, const StadiumLook& look, bool lit, float light) {
  GameObject* tower = GameObject::Create("Floodlight", &parent);
  tower->transform().SetLocalPosition(at);
  Vec3 flat = aimAt - at;
  flat.y = 0;
  const float yaw = std::atan2(flat.x, flat.z) * engine::Mathf::Rad2Deg;
  tower->transform().SetLocalEulerAngles({0, yaw, 0});
  engine::Transform& t = tower->transform();
  Piece("Mast", t, {0, look.towerHeight / 2, 0}, {0.5f, look.towerHeight, 0.5f}, Plain(look.tower, light));
  GameObject* head = Piece("Head", t, {0, look.towerHeight + 1.2f, 0}, {5.5f, 3, 0.5f}, Plain(look.tower, light));
  head->transform().SetLocalEulerAngles({20, 0, 0});
  for (int row = 0; row < 2; ++row)
    Piece("Lamps", head->transform(), {0, row ? 0.22f : -0.22f, -0.6f}, {0.9f, 0.36f, 0.2f}, LampLook(look, lit));
  if (lit && look.haloSize > 0) Halo(head->transform(), {0, 0, -1.0f}, look.haloSize, look.halo);
}
}  // namespace

GameObject* StadiumBuilder::Build(engine::Transform& parent, const PitchBounds& pitch, const StadiumLook& look,
                                  const StadiumWeather& weather) {
  GameObject* root = GameObject::Create("Stadium", &parent);
  root->AddComponent<Scenery>();
  engine::Transform& t = root->transform();
  auto* crowd = root->AddComponent<CrowdController>();
  crowd->bobHeight = look.bobHeight;
  crowd->bobHz = look.bobHz;
  crowd->cheerHeight = look.cheerHeight;
  crowd->cheerHz = look.cheerHz;
  crowd->cheerSeconds = look.cheerSeconds;
  crowd->groanSink = look.groanSink;
  crowd->groanSeconds = look.groanSeconds;
  crowd->armsDown = FanMesh(false);
  crowd->armsUp = FanMesh(true);

  const float x0 = pitch.minX - look.apronSide, x1 = pitch.maxX + look.apronSide;
  const float z0 = pitch.minZ - look.apronBehindBall, z1 = pitch.maxZ + look.apronBehindGoal;
  const float cx = (pitch.minX + pitch.maxX) / 2;

  // The apron: four slabs round the pitch, mown in bands, a little below it so it never fights
  // the pitch and a ball off the pitch still falls.
  engine::Material apron;
  apron.color = look.apron;
  apron.color2 = look.apronStripe;
  apron.texture = engine::TextureKind::Stripes;
  apron.mapping = engine::TextureMapping::Box;
  apron.tiling = {1, 1.0f / 8};
  apron.color = Scaled(apron.color, weather.sceneryLight);
  apron.color2 = Scaled(apron.color2, weather.sceneryLight);
  apron.unlit = true;
  constexpr float kApronTop = -0.06f, kApronThick = 0.3f;
  const float ay = kApronTop - kApronThick / 2;
  Piece("ApronLeft", t, {(x0 + pitch.minX) / 2, ay, (z0 + z1) / 2}, {pitch.minX - x0, kApronThick, z1 - z0}, apron);
  Piece("ApronRight", t, {(x1 + pitch.maxX) / 2, ay, (z0 + z1) / 2}, {x1 - pitch.maxX, kApronThick, z1 - z0}, apron);
  Piece("ApronGoal", t, {cx, ay, (pitch.maxZ + z1) / 2}, {pitch.maxX - pitch.minX, kApronThick, z1 - pitch.maxZ}, apron);
  Piece("ApronBack", t, {cx, ay, (z0 + pitch.minZ) / 2}, {pitch.maxX - pitch.minX, kApronThick, pitch.minZ - z0}, apron);

  // Boards: two-tone panels that glow a little, in segments along both touchlines and behind the goal.
  auto boardLook = [&](std::size_t i) {
    const auto& c = look.boardColors[i % look.boardColors.size()];
    engine::Material m;
    m.color = c.first;
    m.color2 = c.second;
    m.texture = engine::TextureKind::Stripes;
    m.mapping = engine::TextureMapping::Box;
    m.tiling = {1, 1.0f / look.boardHeight};
    m.offset = {0, 0.5f};
    m.emissive = weather.floodlightsOn;
    return m;
  };
  const float bx0 = pitch.minX - look.boardGap, bx1 = pitch.maxX + look.boardGap, bz1 = pitch.maxZ + look.boardGap;
  const float by = kApronTop + look.boardHeight / 2;
  std::size_t board = 0;
  for (float z = z0 + 1; z + look.boardLength <= bz1 + 0.01f; z += look.boardLength, ++board) {
    Piece("Board", t, {bx0, by, z + look.boardLength / 2}, {0.15f, look.boardHeight, look.boardLength - 0.1f}, boardLook(board));
    Piece("Board", t, {bx1, by, z + look.boardLength / 2}, {0.15f, look.boardHeight, look.boardLength - 0.1f}, boardLook(board + 1));
  }
  for (float x = bx0; x + look.boardLength <= bx1 + 0.01f; x += look.boardLength, ++board)
    Piece("Board", t, {x + look.boardLength / 2, by, bz1}, {look.boardLength - 0.1f, look.boardHeight, 0.15f}, boardLook(board));

  // Stands on both sides and behind the goal.
  const float sideLength = z1 - z0, endLength = x1 - x0 + 2 * look.standGap;
  BuildStand("StandLeft", t, {x0 - look.standGap, kApronTop, (z0 + z1) / 2}, -90, sideLength, look, weather, *crowd, 1);
  BuildStand("StandRight", t, {x1 + look.standGap, kApronTop, (z0 + z1) / 2}, 90, sideLength, look, weather, *crowd, 2);
  BuildStand("StandGoal", t, {cx, kApronTop, z1 + look.standGap}, 0, endLength, look, weather, *crowd, 3);

  // Floodlights at the corners behind the stands.
  const float back = look.standGap + look.tiers * look.tierDepth + 2;
  const Vec3 centre(cx, 0, (pitch.minZ + pitch.maxZ) / 2);
  for (float sx : {x0 - back, x1 + back})
    for (float sz : {z1 + back * 0.6f, z0 + (z1 - z0) * 0.3f}) BuildTower(t, {sx, kApronTop, sz}, centre, look, weather.floodlightsOn, weather.sceneryLight);

  // The skyline: blocks of town in a ring beyond the stadium, faded by the fog.
  for (int i = 0; i < look.skylineCount; ++i) {
    const float a = (i + Hash01(static_cast<std::uint32_t>(i), 11) * 0.6f) / look.skylineCount * 2 * engine::Mathf::PI;
    const float r = look.skylineRadius * (0.9f + Hash01(static_cast<std::uint32_t>(i), 12) * 0.25f);
    const float h = look.skylineMinHeight + (look.skylineMaxHeight - look.skylineMinHeight) * Hash01(static_cast<std::uint32_t>(i), 13);
    const float w = 10 + Hash01(static_cast<std::uint32_t>(i), 14) * 14;
    Piece("Building", t, {centre.x + std::sin(a) * r, h / 2 - 1, centre.z + std::cos(a) * r}, {w, h, w * 0.8f},
          Plain(Scaled(look.skyline, 0.85f + 0.3f * Hash01(static_cast<std::uint32_t>(i), 15)), weather.sceneryLight), a * engine::Mathf::Rad2Deg);
  }

  if (weather.rainDrops > 0) {
    GameObject* rain = GameObject::Create("Rain", &t);
    rain->AddComponent<RainFollow>()->ahead = look.rainArea * 0.35f;
    engine::ParticleSystem::Settings s;
    const float fall = 14;
    s.looping = true;
    s.duration = 1;
    s.startLifetime = fall / look.rainSpeed;
    s.burstCount = weather.rainDrops;
    s.rateOverTime = weather.rainDrops / s.startLifetime;
    s.maxParticles = weather.rainDrops * 2;
    s.startSpeed = look.rainSpeed;
    s.startSize = look.rainSize;
    s.startColor = s.endColor = look.rain;
    s.coneAngle = 3;
    s.emitBox = {look.rainArea, fall, look.rainArea};
    s.ownSeed = 7;
    rain->AddComponent<engine::ParticleSystem>(s)->Play();
    rain->AddComponent<engine::ParticleRenderer>(engine::ParticleBlend::Alpha, engine::ParticleShape::Streak);
  }
  return root;
}

}  // namespace game
