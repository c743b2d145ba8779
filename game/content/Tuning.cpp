#include "game/content/Tuning.h"

#include <algorithm>
#include <charconv>

#include "engine/json/JsonNode.h"
#include "game/content/EmojiLook.h"

using engine::Vec3;

namespace game {

using engine::JsonNode;

namespace {
void ReadParticle(const JsonNode& n, engine::ParticleSystem::Settings& s) {
  if (!n.Exists()) return;
  s.duration = n.Float("duration", 0.01f, 60.0f, s.duration);
  s.looping = n.Bool("looping", s.looping);
  s.burstCount = n.Int("burstCount", 0, 10000, s.burstCount);
  s.rateOverTime = n.Float("rateOverTime", 0.0f, 10000.0f, s.rateOverTime);
  s.startLifetime = n.Float("startLifetime", 0.01f, 60.0f, s.startLifetime);
  s.startSpeed = n.Float("startSpeed", 0.0f, 100.0f, s.startSpeed);
  s.startSize = n.Float("startSize", 0.0f, 10.0f, s.startSize);
  s.startColor = n.ColorAt("startColor", s.startColor);
  s.endColor = n.ColorAt("endColor", s.endColor);
  s.gravityModifier = n.Float("gravityModifier", -10.0f, 10.0f, s.gravityModifier);
  s.coneAngle = n.Float("coneAngle", 0.0f, 180.0f, s.coneAngle);
  s.stopAction = engine::ParticleStopAction::Destroy;
}
std::vector<EmojiMaterial> ReadFaces(const JsonNode& list) {
  std::vector<EmojiMaterial> out;
  auto kind = [](const JsonNode& f, const char* key, const std::vector<std::string>& kinds, const std::string& fallback) {
    if (!f.Has(key)) return fallback;
    std::string k = f.String(key, fallback);
    if (std::find(kinds.begin(), kinds.end(), k) != kinds.end()) return k;
    std::string all;
    for (const std::string& n : kinds) all += (all.empty() ? "" : ", ") + n;
    f[key].Fail("one of " + all);
    return fallback;
  };
  for (const JsonNode& f : list.Items()) {
    EmojiMaterial m{f.String("name"), f.ColorAt("color")};
    m.eyes = kind(f, "eyes", EmojiKinds::Eyes(), m.eyes);
    m.mouth = kind(f, "mouth", EmojiKinds::Mouths(), m.mouth);
    m.extra = kind(f, "extra", EmojiKinds::Extras(), m.extra);
    out.push_back(std::move(m));
  }
  return out;
}
}  // namespace

// The authored table replaces the built-in one; a layer the game needs that it leaves out keeps
// its built-in number (when free) and is reported.
void Tuning::ReadLayers(const JsonNode& table) {
  if (!table.IsObject()) return;
  std::map<int, std::string> read;
  for (const std::string& key : table.Keys()) {
    int index = -1;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec != std::errc() || end != key.data() + key.size() || index < 8 || index > 31) {
      table[key].Fail("a user layer number from 8 to 31 as the key");
      continue;
    }
    std::string name = table.String(key, "");
    if (!name.empty()) read[index] = name;
  }
  for (const auto& [index, name] : layers) {
    bool named = std::any_of(read.begin(), read.end(), [&](const auto& e) { return e.second == name; });
    if (named) continue;
    table.Fail("a layer named \"" + name + "\"");
    if (!read.count(index)) read[index] = name;
  }
  layers = std::move(read);
}

bool Tuning::Read(const JsonNode& r) {
  JsonNode b = r["ball"];
  ball.radius = b.Float("radius_m", 0.05f, 2.0f, ball.radius);
  ball.mass = b.Float("mass_kg", 0.01f, 100.0f, ball.mass);
  ball.drag = b.Float("drag", 0.0f, 10.0f, ball.drag);
  ball.angularDrag = b.Float("angularDrag", 0.0f, 10.0f, ball.angularDrag);
  ball.bounciness = b.Float("bounciness", 0.0f, 1.0f, ball.bounciness);
  ball.friction = b.Float("friction", 0.0f, 2.0f, ball.friction);
  ball.color = b.ColorAt("color", ball.color);
  ball.scenePosition = b.Vec3At("scenePosition_m", ball.scenePosition);
  JsonNode bc = r["ballControl"];
  ballControl.maxShootForce = bc.Float("maxShootForce_mps", 0.0f, 100.0f, ballControl.maxShootForce);
  ballControl.maxSwipeForce = bc.Float("maxSwipeForce_mps", 0.0f, 100.0f, ballControl.maxSwipeForce);
  ballControl.maxSwipeYVelocity = bc.Float("maxSwipeYVelocity_mps", 0.0f, 100.0f, ballControl.maxSwipeYVelocity);
  ballControl.dragSpeed = bc.Float("dragSpeed_mps", 0.0f, 50.0f, ballControl.dragSpeed);
  ballControl.groundCheckDistance = bc.Float("groundCheckDistance_m", 0.01f, 5.0f, ballControl.groundCheckDistance);
  ballControl.requiredSwipeDistance = bc.Float("requiredSwipeDistance_px", 0.0f, 5000.0f, ballControl.requiredSwipeDistance);
  ballControl.maxSwipeTime = bc.Float("maxSwipeTime_s", 0.01f, 5.0f, ballControl.maxSwipeTime);
  ballControl.inAirBendForce = bc.Float("inAirBendForce", 0.0f, 100.0f, ballControl.inAirBendForce);
  ballControl.keyKickMinSpeed = bc.Float("keyKickMinSpeed_px_s", 0.0f, 100000.0f, ballControl.keyKickMinSpeed);
  ballControl.keyKickMaxSpeed = bc.Float("keyKickMaxSpeed_px_s", 0.0f, 100000.0f, ballControl.keyKickMaxSpeed);
  ballControl.keyKickFullCharge = bc.Float("keyKickFullCharge_s", 0.01f, 10.0f, ballControl.keyKickFullCharge);
  ballControl.repulsePower = bc.Float("repulsePower", 0.0f, 100.0f, ballControl.repulsePower);
  ballControl.repulseHeight = bc.Float("repulseHeight", 0.0f, 100.0f, ballControl.repulseHeight);
  ballControl.touchLayers = bc.StringList("touchLayers", ballControl.touchLayers);
  ballControl.groundLayers = bc.StringList("groundLayers", ballControl.groundLayers);
  JsonNode js = r["joystick"];
  joystick.radius = js.Float("radius", 1.0f, 2000.0f, joystick.radius);
  joystick.deadZone = js.Float("deadZone", 0.0f, 0.99f, joystick.deadZone);
  joystick.snapX = js.Bool("snapX", joystick.snapX);
  joystick.snapY = js.Bool("snapY", joystick.snapY);
  JsonNode cl = r["camera"];
  camera.horizontalFov = cl.Float("horizontalFov_deg", 10.0f, 170.0f, camera.horizontalFov);
  camera.maxVerticalFov = cl.Float("maxVerticalFov_deg", 10.0f, 170.0f, camera.maxVerticalFov);
  camera.distance = cl.Float("distance_m", 0.5f, 100.0f, camera.distance);
  camera.height = cl.Float("height_m", 0.0f, 100.0f, camera.height);
  JsonNode gm = r["goalMouth"];
  goalMouth.sightRange = gm.Float("sightRange_m", 0.0f, 100.0f, goalMouth.sightRange);
  goalMouth.offset = gm.Vec3At("offset_m", goalMouth.offset);
  JsonNode e = r["enemy"];
  enemy.speed = e.Float("speed_mps", 0.0f, 50.0f, enemy.speed);
  enemy.acceleration = e.Float("acceleration_mps2", 0.1f, 200.0f, enemy.acceleration);
  enemy.radius = e.Float("radius_m", 0.05f, 3.0f, enemy.radius);
  enemy.height = e.Float("height_m", 0.2f, 5.0f, enemy.height);
  enemy.labelHeight = e.Float("labelHeight_m", 0.0f, 10.0f, enemy.labelHeight);
  enemy.skinColor = e.ColorAt("skinColor", enemy.skinColor);
  enemy.labelSize = e.Float("labelSize_m", 0.05f, 5.0f, enemy.labelSize);
  enemy.labelMaxScreenHeight = e.Float("labelMaxScreenHeight", 0.0f, 1.0f, enemy.labelMaxScreenHeight);
  enemy.labelFadeNear = e.Float("labelFadeNear_m", 0.0f, 100.0f, enemy.labelFadeNear);
  enemy.labelFadeFar = e.Float("labelFadeFar_m", 0.0f, 100.0f, enemy.labelFadeFar);
  enemy.bodyColor = e.ColorAt("bodyColor", enemy.bodyColor);
  enemy.goalkeeperColor = e.ColorAt("goalkeeperColor", enemy.goalkeeperColor);
  enemy.goalkeeperOffset = e.Vec3At("goalkeeperOffset_m", enemy.goalkeeperOffset);
  enemy.sightRange = e.Float("sightRange_m", 0.0f, 100.0f, enemy.sightRange);
  enemy.attackRange = e.Float("attackRange_m", 0.0f, 100.0f, enemy.attackRange);
  enemy.totalLives = e.Float("totalLives", 0.0f, 100.0f, enemy.totalLives);
  enemy.gkSideSpeed = e.Float("gkSideSpeed_mps", 0.0f, 50.0f, enemy.gkSideSpeed);
  enemy.gkDiveSpeed = e.Float("gkDiveSpeed_mps", 0.0f, 100.0f, enemy.gkDiveSpeed);
  enemy.gkPatrolHalfWidth = e.Float("gkPatrolHalfWidth_m", 0.0f, 20.0f, enemy.gkPatrolHalfWidth);
  enemy.explosionForce = e.Float("explosionForce", 0.0f, 100000.0f, enemy.explosionForce);
  enemy.explosionRadius = e.Float("explosionRadius_m", 0.0f, 100.0f, enemy.explosionRadius);
  enemy.danceClips = e.StringList("danceClips", enemy.danceClips);
  if (JsonNode list = r.Has("ragdoll") ? r.Array("ragdoll") : JsonNode(); list.IsArray()) {
    ragdoll.clear();
    for (const JsonNode& part : list.Items()) {
      RagdollPart rp;
      rp.bone = part.String("bone");
      rp.radius = part.Float("radius_m", 0.01f, 2.0f);
      rp.length = part.Float("length_m", 0.0f, 5.0f);
      rp.mass = part.Float("mass_kg", 0.01f, 500.0f);
      rp.center = part.Vec3At("center_m", Vec3(0));
      rp.parent = part.String("parent", "");
      rp.twist = part.Float("twist_deg", 0.0f, 180.0f, rp.twist);
      rp.swing = part.Float("swing_deg", 0.0f, 180.0f, rp.swing);
      ragdoll.push_back(rp);
    }
  }
  JsonNode p = r["pickups"];
  pickups.coinRadius = p.Float("coinRadius_m", 0.05f, 5.0f, pickups.coinRadius);
  pickups.coinThickness = p.Float("coinThickness", 0.02f, 2.0f, pickups.coinThickness);
  pickups.coinFaceDepth = p.Float("coinFaceDepth", 0.0f, 1.0f, pickups.coinFaceDepth);
  pickups.coinRimInner = p.Float("coinRimInner", 0.1f, 1.0f, pickups.coinRimInner);
  pickups.coinShine = p.Float("coinShine", 0.0f, 1.0f, pickups.coinShine);
  pickups.magnetSightRange = p.Float("magnetSightRange_m", 0.0f, 100.0f, pickups.magnetSightRange);
  pickups.magnetSpeed = p.Float("magnetSpeed_mps", 0.0f, 100.0f, pickups.magnetSpeed);
  pickups.keySize = p.Vec3At("keySize_m", pickups.keySize);
  pickups.giftSize = p.Vec3At("giftSize_m", pickups.giftSize);
  JsonNode g = r["goal"];
  goal.width = g.Float("width_m", 1.0f, 20.0f, goal.width);
  goal.height = g.Float("height_m", 0.5f, 10.0f, goal.height);
  goal.depth = g.Float("depth_m", 0.2f, 10.0f, goal.depth);
  goal.postRadius = g.Float("postRadius_m", 0.01f, 1.0f, goal.postRadius);
  holeTriggerDepth = r.Float("holeTriggerDepth_m", 0.1f, 20.0f, holeTriggerDepth);
  groundThickness = r.Float("groundThickness_m", 0.01f, 10.0f, groundThickness);
  JsonNode n = r["navigation"];
  nav.cellSize = n.Float("cellSize_m", 0.05f, 2.0f, nav.cellSize);
  nav.cellHeight = n.Float("cellHeight_m", 0.02f, 2.0f, nav.cellHeight);
  nav.agentRadius = n.Float("agentRadius_m", 0.05f, 3.0f, nav.agentRadius);
  nav.agentHeight = n.Float("agentHeight_m", 0.2f, 5.0f, nav.agentHeight);
  nav.agentMaxClimb = n.Float("agentMaxClimb_m", 0.0f, 5.0f, nav.agentMaxClimb);
  nav.agentMaxSlope = n.Float("agentMaxSlope_deg", 0.0f, 89.0f, nav.agentMaxSlope);
  ReadLayers(r.Object("layers"));
  JsonNode lk = r["looks"];
  looks.grass = lk.ColorAt("grass", looks.grass);
  looks.grassStripe = lk.ColorAt("grassStripe", looks.grassStripe);
  looks.lines = lk.ColorAt("lines", looks.lines);
  looks.wall = lk.ColorAt("wall", looks.wall);
  looks.goal = lk.ColorAt("goal", looks.goal);
  looks.net = lk.ColorAt("net", looks.net);
  looks.ball = lk.ColorAt("ball", looks.ball);
  looks.ballPatches = lk.ColorAt("ballPatches", looks.ballPatches);
  looks.coin = lk.ColorAt("coin", looks.coin);
  looks.key = lk.ColorAt("key", looks.key);
  looks.gift = lk.ColorAt("gift", looks.gift);
  looks.giftRibbon = lk.ColorAt("giftRibbon", looks.giftRibbon);
  looks.billboard = lk.ColorAt("billboard", looks.billboard);
  looks.billboardStripe = lk.ColorAt("billboardStripe", looks.billboardStripe);
  looks.pitchStripes = lk.Int("pitchStripes", 1, 64, looks.pitchStripes);
  looks.fan = lk.ColorAt("fan", looks.fan);
  looks.follower = lk.ColorAt("follower", looks.follower);
  looks.followerRadius = lk.Float("followerRadius_m", 0.05f, 5.0f, looks.followerRadius);
  ReadParticle(r["particles"]["levelPassed"], levelPassedParticle);
  ReadParticle(r["particles"]["enemyHit"], enemyHitParticle);
  ReadParticle(r["particles"]["magnet"], magnetParticle);
  ReadParticle(r["particles"]["fireball"], fireballParticle);
  // The boost effects stay on the ball for the rest of the level.
  magnetParticle.stopAction = fireballParticle.stopAction = engine::ParticleStopAction::None;
  scoreLabel.lifetime = r["scoreLabel"].Float("lifetime_s", 0.1f, 10.0f, scoreLabel.lifetime);
  scoreLabel.fontSize = r["scoreLabel"].Float("fontSize", 0.1f, 50.0f, scoreLabel.fontSize);
  scoreLabel.color = r["scoreLabel"].ColorAt("color", scoreLabel.color);
  levelPassedParticlePosition = r["particles"].Vec3At("levelPassedPosition_m", levelPassedParticlePosition);
  winEmoji = ReadFaces(r["emoji"].Array("win"));
  loseEmoji = ReadFaces(r["emoji"].Array("lose"));
  shootEmoji = ReadFaces(r["emoji"].Array("shoot"));
  JsonNode look = r["emoji"]["look"];
  emojiLook.radius = look.Float("radius_m", 0.05f, 2.0f, emojiLook.radius);
  emojiLook.features = look.ColorAt("features", emojiLook.features);
  emojiLook.tears = look.ColorAt("tears", emojiLook.tears);
  emojiLook.shine = look.Float("shine", 0.0f, 1.0f, emojiLook.shine);
  loadingTips = r.StringList("loadingTips", loadingTips);
  loadingSceneSeconds = r.Int("loadingScene_s", 0, 60, loadingSceneSeconds);
  return true;
}

bool Tuning::ReadNames(const JsonNode& r) {
  playerNames = r.StringList("playerNames");
  goalkeeperNames = r.StringList("goalkeeperNames");
  if (playerNames.size() != 50) r["playerNames"].Fail("50 defender names");
  if (goalkeeperNames.size() != 10) r["goalkeeperNames"].Fail("10 goalkeeper names");
  return true;
}

}  // namespace game
