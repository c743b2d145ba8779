// What a level costs the game, next to the same scene built on Bullet and Detour directly:
// the load (template, physics shapes, navigation bake, the content spawned at the start of play)
// and one frame of play with every defender on its way. The raw side is the floor the engine's
// component layer sits on; the summary prints both and their ratio.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/GameContent.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/scenes/GameplayScene.h"
#include "tests/support/GameHarness.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using engine::Vec3;

constexpr double kFrameSeconds = app::App::kHeadlessFrameSeconds;
constexpr float kFixedStep = 0.02f;      // the engine's fixed step
constexpr double kStepEpsilon = 1e-9;    // as the engine's accumulator
// Defenders run at the ball for this many frames and back to their markers for as many, so they
// keep moving for as long as a benchmark runs and never reach the ball (which would end the level).
constexpr int kChaseFrames = 180;
// The largest templates: the most ground, defenders, pickups and triggers.
constexpr int kLevels[] = {4, 5};

double MsSince(SteadyClock::time_point t0) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

// Mean figures of the last run of each benchmark, per level, for the summary.
struct Figures {
  double gameLoadMs = -1, rawLoadMs = -1, gameFrameUs = -1, rawFrameUs = -1;
};
std::map<int, Figures>& Stored() {
  static std::map<int, Figures> f;
  return f;
}

// Reads "NavMeshBuilder: P polygons from T triangles (WxH cells) in X ms" from the game's log.
struct BakeLine {
  int polygons = 0, triangles = 0;
  double ms = 0;
  bool found = false;
};
BakeLine FindBake(const engine::Log::Capture& log, std::size_t from) {
  BakeLine b;
  const auto& lines = log.lines();
  for (std::size_t i = from; i < lines.size(); ++i) {
    int w = 0, h = 0;
    if (std::sscanf(lines[i].text.c_str(), "NavMeshBuilder: %d polygons from %d triangles (%dx%d cells) in %lf ms",
                    &b.polygons, &b.triangles, &w, &h, &b.ms) == 5)
      b.found = true;
  }
  return b;
}

// --- the game ---------------------------------------------------------------------------------

testing_support::HarnessOptions NotStarted() {
  testing_support::HarnessOptions o;
  o.start = false;  // the level is stored before the first scene loads
  return o;
}

// The app on the project's content with the stored level set, stepped until its gameplay scene
// runs.
class GameLevel {
 public:
  explicit GameLevel(int level) : level_(level), h_(NotStarted()) {
    game::GenericVariables::setLevelNumber(level);
    h_.app().Start();
    for (int i = 0; i < 600 && !InGameplay(); ++i) h_.app().Frame();
  }

  // Empty when the level runs as asked; otherwise why not.
  std::string Problem() {
    if (!InGameplay()) return "the gameplay scene never came up";
    if (GM()->levelNum != level_) return "the stored level did not stick";
    return {};
  }

  static game::GameplayManager* GM() { return game::GameplayManager::Instance.get(); }
  bool InGameplay() { return GM() && h_.engine().activeScene().name() == game::kGameplaySceneName; }
  app::App& app() { return h_.app(); }
  engine::Engine& engine() { return h_.engine(); }
  const engine::Log::Capture& log() const { return h_.log(); }
  void StepSeconds(double s) { h_.StepSeconds(s); }

  double TimedFrameMs() {
    auto t0 = SteadyClock::now();
    h_.app().Frame();
    return MsSince(t0);
  }

 private:
  int level_;
  testing_support::GameHarness h_;
};

struct GameLoadSample {
  double totalMs = 0;   // the reload frames and the content spawn frame
  double sceneMs = 0;   // frames from the reload through the first physics step (Bullet shapes)
  double levelMs = 0;   // the game's own figure: template spawn and navigation bake
  double spawnMs = 0;   // the frame that places defenders, keeper and pickups (0.2 s in)
  BakeLine bake;
  bool ok = false;
};

// Reloads the gameplay scene: the level is built while the frame loads the scene, Bullet gets its
// shapes at the first fixed step, and the start sequence spawns the defenders and pickups a few
// frames later. Only those frames are timed.
GameLoadSample LoadGameLevel(GameLevel& g) {
  GameLoadSample s;
  std::size_t logFrom = g.log().lines().size();
  game::GameplayManager::lastLevelLoadMs = 0;
  engine::Ref<game::GameplayManager> before = GameLevel::GM();  // reads null once the reload removed it
  g.engine().LoadScene(game::kGameplaySceneName);
  for (int i = 0; i < 10; ++i) {
    s.sceneMs += g.TimedFrameMs();
    if (g.engine().fixedStepsLastFrame() > 0) break;
  }
  game::GameplayManager* gm = GameLevel::GM();
  if (!gm || before) return s;
  for (int i = 0; i < 60; ++i) {
    std::size_t spawned = gm->_enemiesSpawn.size();
    double ms = g.TimedFrameMs();
    if (gm->_enemiesSpawn.size() != spawned) {
      s.spawnMs = ms;
      break;
    }
  }
  s.levelMs = game::GameplayManager::lastLevelLoadMs;
  s.bake = FindBake(g.log(), logFrom);
  s.totalMs = s.sceneMs + s.spawnMs;
  s.ok = s.spawnMs > 0 && s.levelMs > 0 && s.bake.found;
  return s;
}

// Sends every spawned defender at the ball, then back to where it stood.
class GameChase {
 public:
  bool Start() {
    game::GameplayManager* gm = GameLevel::GM();
    if (!gm || !gm->football()) return false;
    gm->EnableEnemies();
    ball_ = gm->football()->transform().position();
    for (auto& e : gm->_enemiesSpawn)
      if (e)
        if (auto* a = e->GetComponent<engine::NavMeshAgent>()) {
          agents_.push_back(a);
          homes_.push_back(a->transform().position());
        }
    return !agents_.empty();
  }
  // False when an agent refuses its destination.
  bool Flip() {
    toBall_ = !toBall_;
    bool ok = true;
    for (std::size_t i = 0; i < agents_.size(); ++i)
      if (agents_[i]) ok = agents_[i]->SetDestination(toBall_ ? ball_ : homes_[i]) && ok;
    return ok;
  }
  bool AllMoving() const {
    for (auto& a : agents_)
      if (!a || glm::length(a->velocity()) < 0.1f) return false;
    return true;
  }
  int agents() const { return static_cast<int>(agents_.size()); }

 private:
  std::vector<engine::Ref<engine::NavMeshAgent>> agents_;
  std::vector<Vec3> homes_;
  Vec3 ball_{0};
  bool toBall_ = false;
};

void BM_LevelLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  GameLevel g(level);
  if (std::string why = g.Problem(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  double scene = 0, levelMs = 0, spawn = 0, bake = 0, total = 0;
  GameLoadSample last;
  for (auto _ : state) {
    last = LoadGameLevel(g);
    if (!last.ok) {
      state.SkipWithError("the reload did not build and start the level");
      return;
    }
    state.SetIterationTime(last.totalMs / 1000.0);
    total += last.totalMs;
    scene += last.sceneMs;
    levelMs += last.levelMs;
    spawn += last.spawnMs;
    bake += last.bake.ms;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["scene_frames_ms"] = scene / n;
  state.counters["level_ms"] = levelMs / n;  // GameplayManager::lastLevelLoadMs
  state.counters["nav_bake_ms"] = bake / n;
  state.counters["spawn_frame_ms"] = spawn / n;
  state.counters["nav_polys"] = last.bake.polygons;
  state.counters["nav_tris"] = last.bake.triangles;
  Stored()[level].gameLoadMs = total / n;
}

// Brings the level to play with every defender running; empty when it did.
std::string StartPlay(GameLevel& g, GameChase& chase) {
  g.StepSeconds(1.0);  // the start sequence has spawned everything and placed the ball
  if (!chase.Start()) return "the level spawned no defenders";
  if (!chase.Flip()) return "a defender refused the ball as destination";
  g.StepSeconds(0.5);
  if (!chase.AllMoving()) return "the defenders do not move";
  return {};
}

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  GameLevel g(level);
  GameChase chase;
  std::string why = g.Problem();
  if (why.empty()) why = StartPlay(g, chase);
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  double total = 0;
  long frames = 0, steps = 0;
  for (auto _ : state) {
    if (++frames % kChaseFrames == 0) chase.Flip();
    double ms = g.TimedFrameMs();
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    steps += g.engine().fixedStepsLastFrame();
  }
  if (!g.InGameplay() || game::GameplayManager::Instance->_levelFailCheck ||
      game::GameplayManager::Instance->_levelPassedCheck)
    state.SkipWithError("the level ended while timing frames");
  state.counters["agents"] = chase.agents();
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
  Stored()[level].gameFrameUs = total * 1000.0 / static_cast<double>(frames);
}

// --- the same scene on Bullet and Detour --------------------------------------------------------

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }

// The level as plain data, read from the game's own template and tuning so both sides build the
// same scene. Making it is not timed: it stands for content already in memory.
struct RawScene {
  struct Box {
    btVector3 center, half;
    btQuaternion rotation;
    bool trigger;
  };
  struct Capsule {
    btVector3 base;  // feet
    float radius, height;
    bool agent;  // walks on the navigation mesh (the goalkeeper does not)
  };
  std::vector<btVector3> groundVerts;
  std::vector<Box> boxes;  // goal frame and net, the goal trigger, hole triggers, key and gift
  std::vector<Capsule> players;
  std::vector<btVector3> coins;
  float coinRadius = 0;
  btVector3 ball;
  game::Tuning::Ball ballTuning;
  float agentSpeed = 0, agentAcceleration = 0, agentRadius = 0, agentHeight = 0;
  // What the game bakes: the ground and the goal's solid boxes, in world space.
  std::vector<float> navVerts;
  std::vector<int> navTris;
  engine::NavMeshBuildSettings nav;
  bool ok = false;
};

void AppendNav(RawScene& s, const engine::MeshData& m, const engine::Mat4& toWorld) {
  int base = static_cast<int>(s.navVerts.size() / 3);
  for (const Vec3& v : m.vertices) {
    Vec3 w(toWorld * engine::Vec4(v, 1.0f));
    s.navVerts.insert(s.navVerts.end(), {w.x, w.y, w.z});
  }
  for (auto i : m.indices) s.navTris.push_back(base + static_cast<int>(i));
}

RawScene MakeRawScene(const game::GameContent& content, int level) {
  RawScene s;
  if (level < 0 || level >= static_cast<int>(content.levels.size())) return s;
  const game::LevelTemplate& t = content.levels[static_cast<std::size_t>(level)];
  const game::Tuning& tu = content.tuning;
  s.nav = tu.nav;

  engine::MeshData ground = t.GroundMesh();
  for (auto i : ground.indices) s.groundVerts.push_back(Bt(ground.vertices[i]));
  AppendNav(s, ground, engine::Mat4(1.0f));

  for (const game::GroundPiece& p : t.ground)
    for (const auto& o : p.openings) {
      engine::Quat q = engine::EulerQuat(p.rotation);
      Vec3 at = p.position + q * Vec3(o.x, -0.3f - tu.holeTriggerDepth / 2, o.z);
      s.boxes.push_back({Bt(at), Bt(Vec3(o.width, tu.holeTriggerDepth, o.depth) * 0.5f), Bt(q), true});
    }

  // The goal as the template builds it: posts, crossbar and net solid, the mouth a trigger.
  const auto& g = tu.goal;
  float post = g.postRadius * 2;
  engine::Quat gq = engine::EulerQuat(t.goalRotation);
  engine::Mat4 goal = glm::translate(engine::Mat4(1.0f), t.goalPosition) * glm::mat4_cast(gq);
  struct Part {
    Vec3 at, size;
  };
  const Part solid[] = {
      {{-g.width / 2 - g.postRadius, g.height / 2, 0}, {post, g.height, post}},
      {{g.width / 2 + g.postRadius, g.height / 2, 0}, {post, g.height, post}},
      {{0, g.height + g.postRadius, 0}, {g.width + 2 * post, post, post}},
      {{0, g.height / 2, g.depth}, {g.width + 2 * post, g.height, post / 2}},
      {{-g.width / 2 - g.postRadius, g.height / 2, g.depth / 2}, {post / 2, g.height, g.depth}},
      {{g.width / 2 + g.postRadius, g.height / 2, g.depth / 2}, {post / 2, g.height, g.depth}},
      {{0, g.height + g.postRadius, g.depth / 2}, {g.width + 2 * post, post / 2, g.depth}},
  };
  for (const Part& p : solid) {
    Vec3 at(goal * engine::Vec4(p.at, 1.0f));
    s.boxes.push_back({Bt(at), Bt(p.size * 0.5f), Bt(gq), false});
    AppendNav(s, engine::MeshData::Box(p.size), glm::translate(goal, p.at));
  }
  Vec3 mouth(goal * engine::Vec4(0, g.height / 2, g.depth / 2 + post, 1.0f));
  s.boxes.push_back({Bt(mouth), Bt(Vec3(g.width, g.height, g.depth - post) * 0.5f), Bt(gq), true});

  s.ball = Bt(t.ballMarker);
  s.ballTuning = tu.ball;
  const auto& e = tu.enemy;
  s.agentSpeed = e.speed;
  s.agentAcceleration = e.acceleration;
  s.agentRadius = e.radius;
  s.agentHeight = e.height;
  // Defenders as the start sequence places them: the big and the special one take a marker
  // each, the small ones the rest. The big one's body is twice the size.
  std::vector<Vec3> markers = t.enemyMarkers.value_or(std::vector<Vec3>{});
  std::size_t next = 0;
  if (t.bigEnemy && next < markers.size()) s.players.push_back({Bt(markers[next++]), e.radius * 2, e.height * 2, true});
  if (t.specialEnemy && next < markers.size()) s.players.push_back({Bt(markers[next++]), e.radius, e.height, true});
  if (t.smallEnemies)
    while (next < markers.size()) s.players.push_back({Bt(markers[next++]), e.radius, e.height, true});
  if (t.goalkeeper) s.players.push_back({Bt(t.goalPosition + e.goalkeeperOffset), e.radius, e.height, false});

  if (t.coins && t.coinMarkers)
    for (const Vec3& c : *t.coinMarkers) s.coins.push_back(Bt(c));
  s.coinRadius = tu.pickups.coinRadius;
  engine::Quat none(1, 0, 0, 0);
  if (t.key && t.keyMarker) s.boxes.push_back({Bt(*t.keyMarker), Bt(tu.pickups.keySize * 0.5f), Bt(none), true});
  if (t.gift && t.giftMarker) s.boxes.push_back({Bt(*t.giftMarker), Bt(tu.pickups.giftSize * 0.5f), Bt(none), true});
  s.ok = !s.groundVerts.empty() && !s.players.empty();
  return s;
}

// Bullet's own friction and restitution mixing while a raw world runs (the engine installs its
// material rules process-wide).
class BulletDefaults {
 public:
  BulletDefaults()
      : friction_(gCalculateCombinedFrictionCallback), restitution_(gCalculateCombinedRestitutionCallback) {
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
  }
  ~BulletDefaults() {
    gCalculateCombinedFrictionCallback = friction_;
    gCalculateCombinedRestitutionCallback = restitution_;
  }
  BulletDefaults(const BulletDefaults&) = delete;
  BulletDefaults& operator=(const BulletDefaults&) = delete;

 private:
  CalculateCombinedCallback friction_, restitution_;
};

// The dynamics world, kept across loads as the engine keeps its own.
struct RawWorld {
  BulletDefaults defaults;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  RawWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
};

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using NavMeshPtr = std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, Freer<dtCrowd, dtFreeCrowd>>;

// Single-tile solo mesh with the game's settings; null on failure.
NavMeshPtr BakeNavMesh(const RawScene& s, int* polygons) {
  const engine::NavMeshBuildSettings& n = s.nav;
  const int nv = static_cast<int>(s.navVerts.size() / 3), nt = static_cast<int>(s.navTris.size() / 3);
  rcConfig cfg{};
  cfg.cs = n.cellSize;
  cfg.ch = n.cellHeight;
  cfg.walkableSlopeAngle = n.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(n.agentHeight / n.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(n.agentMaxClimb / n.cellHeight));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(n.agentRadius / n.cellSize)) - 1);
  cfg.maxEdgeLen = static_cast<int>(n.maxEdgeLength / n.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(n.minRegionArea / (n.cellSize * n.cellSize));
  cfg.mergeRegionArea = static_cast<int>(n.mergeRegionArea / (n.cellSize * n.cellSize));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = n.cellSize * 6.0f;
  cfg.detailSampleMaxError = n.cellHeight;
  rcCalcBounds(s.navVerts.data(), nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += n.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  Heightfield solid(rcAllocHeightfield());
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, s.navVerts.data(), nv, s.navTris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, s.navVerts.data(), nv, s.navTris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return nullptr;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return nullptr;
  ContourSet cset(rcAllocContourSet());
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) return nullptr;
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->areas[i] = 0;
    pmesh->flags[i] = 1;
  }
  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  p.walkableHeight = n.agentHeight;
  p.walkableRadius = n.agentRadius;
  p.walkableClimb = n.agentMaxClimb;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
  NavMeshPtr mesh(dtAllocNavMesh());
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  *polygons = pmesh->npolys;
  return mesh;
}

// One loaded level in a raw world: collision objects, bodies, the navigation mesh and the crowd.
class RawLevel {
 public:
  RawLevel(RawWorld& w, const RawScene& s) : w_(w), s_(s) {}
  ~RawLevel() { Unload(); }
  RawLevel(const RawLevel&) = delete;
  RawLevel& operator=(const RawLevel&) = delete;

  // Builds everything and runs the first physics step (pairs and manifolds); false on failure.
  bool Load(double* physicsMs, double* navMs) {
    auto t0 = SteadyClock::now();
    groundMesh_ = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < s_.groundVerts.size(); i += 3)
      groundMesh_->addTriangle(s_.groundVerts[i], s_.groundVerts[i + 1], s_.groundVerts[i + 2], false);
    AddStatic(std::make_unique<btBvhTriangleMeshShape>(groundMesh_.get(), true), btTransform::getIdentity(), false);
    for (const RawScene::Box& b : s_.boxes)
      AddStatic(std::make_unique<btBoxShape>(b.half), btTransform(b.rotation, b.center), b.trigger);
    for (const btVector3& c : s_.coins)
      AddStatic(std::make_unique<btSphereShape>(s_.coinRadius), btTransform(btQuaternion::getIdentity(), c), true);

    const auto& bt = s_.ballTuning;
    auto ballShape = std::make_unique<btSphereShape>(bt.radius);
    btVector3 inertia(0, 0, 0);
    ballShape->calculateLocalInertia(bt.mass, inertia);
    ball_ = AddBody(std::move(ballShape), bt.mass, inertia, btTransform(btQuaternion::getIdentity(), s_.ball));
    ball_->setDamping(bt.drag, bt.angularDrag);
    ball_->setFriction(bt.friction);
    ball_->setRestitution(bt.bounciness);
    ball_->setCcdMotionThreshold(bt.radius * 0.5f);
    ball_->setCcdSweptSphereRadius(bt.radius * 0.9f);
    for (const RawScene::Capsule& c : s_.players) {
      btRigidBody* body = AddBody(std::make_unique<btCapsuleShape>(c.radius, c.height - 2 * c.radius), 0,
                                  btVector3(0, 0, 0), CapsulePose(c.base, s_.agentHeight, 0));
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      if (c.agent) capsules_.push_back(body);
    }
    auto t1 = SteadyClock::now();

    int polygons = 0;
    nav_ = BakeNavMesh(s_, &polygons);
    polygons_ = polygons;
    if (!nav_) return false;
    query_.reset(dtAllocNavMeshQuery());
    crowd_.reset(dtAllocCrowd());
    if (dtStatusFailed(query_->init(nav_.get(), 2048)) || !crowd_->init(engine::NavMesh::kMaxAgents, 1.0f, nav_.get()))
      return false;
    if (!Snap(s_.ball, ballRef_, ballOnMesh_)) return false;
    dtCrowdAgentParams ap{};
    ap.radius = s_.agentRadius;
    ap.height = s_.agentHeight;
    ap.maxAcceleration = s_.agentAcceleration;
    ap.maxSpeed = s_.agentSpeed;
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    for (const RawScene::Capsule& c : s_.players) {
      if (!c.agent) continue;
      Agent a;
      if (!Snap(c.base, a.homeRef, a.home)) return false;
      a.index = crowd_->addAgent(a.home, &ap);
      if (a.index < 0) return false;
      agents_.push_back(a);
    }
    auto t2 = SteadyClock::now();
    Flip();
    Step();
    *physicsMs = std::chrono::duration<double, std::milli>(t1 - t0).count() + MsSince(t2);
    *navMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    return true;
  }

  void Unload() {
    agents_.clear();
    capsules_.clear();
    crowd_.reset();
    query_.reset();
    nav_.reset();
    for (auto& b : bodies_) w_.world.removeRigidBody(b.get());
    for (auto& o : statics_) w_.world.removeCollisionObject(o.get());
    bodies_.clear();
    motions_.clear();
    statics_.clear();
    shapes_.clear();
    groundMesh_.reset();
    pairs_.clear();
    accumulator_ = 0;
    toBall_ = false;
  }

  // One frame of 1/60 s: the fixed steps it holds, then the crowd.
  void Frame() {
    accumulator_ += kFrameSeconds;
    while (accumulator_ + kStepEpsilon >= kFixedStep) {
      accumulator_ -= kFixedStep;
      Step();
    }
    crowd_->update(static_cast<float>(kFrameSeconds), nullptr);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
      const dtCrowdAgent* a = crowd_->getAgent(agents_[i].index);
      float yaw = std::atan2(a->vel[0], a->vel[2]);
      capsules_[i]->getMotionState()->setWorldTransform(
          CapsulePose(btVector3(a->npos[0], a->npos[1], a->npos[2]), s_.agentHeight, yaw));
    }
  }

  // Every defender to the ball, or back to its marker.
  void Flip() {
    toBall_ = !toBall_;
    for (const Agent& a : agents_)
      crowd_->requestMoveTarget(a.index, toBall_ ? ballRef_ : a.homeRef, toBall_ ? ballOnMesh_ : a.home);
  }

  bool AllMoving() const {
    for (const Agent& a : agents_) {
      const float* v = crowd_->getAgent(a.index)->vel;
      if (std::sqrt(v[0] * v[0] + v[2] * v[2]) < 0.1f) return false;
    }
    return true;
  }
  int agents() const { return static_cast<int>(agents_.size()); }
  int polygons() const { return polygons_; }
  int touching() const { return static_cast<int>(pairs_.size()); }

 private:
  struct Agent {
    int index = -1;
    dtPolyRef homeRef = 0;
    float home[3] = {0, 0, 0};
  };

  static btTransform CapsulePose(const btVector3& feet, float height, float yaw) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), yaw), feet + btVector3(0, height / 2, 0));
  }

  bool Snap(const btVector3& p, dtPolyRef& ref, float* out) const {
    const float at[3] = {p.x(), p.y(), p.z()};
    const float ext[3] = {engine::NavMesh::kSnapExtent, engine::NavMesh::kSnapExtent, engine::NavMesh::kSnapExtent};
    return dtStatusSucceed(query_->findNearestPoly(at, ext, crowd_->getFilter(0), &ref, out)) && ref;
  }

  void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& at, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(at);
    o->setFriction(0.6f);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    w_.world.addCollisionObject(o.get());
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(o));
  }

  btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& inertia,
                       const btTransform& at) {
    auto motion = std::make_unique<btDefaultMotionState>(at);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, motion.get(), shape.get(), inertia);
    auto body = std::make_unique<btRigidBody>(ci);
    w_.world.addRigidBody(body.get());
    btRigidBody* raw = body.get();
    shapes_.push_back(std::move(shape));
    motions_.push_back(std::move(motion));
    bodies_.push_back(std::move(body));
    return raw;
  }

  // One fixed step, then the touching pairs of this step against the last one (enters and exits).
  void Step() {
    w_.world.stepSimulation(kFixedStep, 0, kFixedStep);
    current_.clear();
    btDispatcher& d = *w_.world.getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
      const btCollisionObject* a = m->getBody0();
      const btCollisionObject* b = m->getBody1();
      bool trigger = a->hasContactResponse() == false || b->hasContactResponse() == false;
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (!trigger || m->getContactPoint(j).getDistance() <= 0) {
          current_.emplace_back(std::min(a, b), std::max(a, b));
          break;
        }
    }
    std::sort(current_.begin(), current_.end());
    changes_.clear();
    std::set_symmetric_difference(current_.begin(), current_.end(), pairs_.begin(), pairs_.end(),
                                  std::back_inserter(changes_));
    benchmark::DoNotOptimize(changes_.data());
    std::swap(pairs_, current_);
  }

  using Pair = std::pair<const btCollisionObject*, const btCollisionObject*>;
  RawWorld& w_;
  const RawScene& s_;
  std::unique_ptr<btTriangleMesh> groundMesh_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> capsules_;  // the defenders', in agent order
  btRigidBody* ball_ = nullptr;
  NavMeshPtr nav_;
  QueryPtr query_;
  CrowdPtr crowd_;
  std::vector<Agent> agents_;
  dtPolyRef ballRef_ = 0;
  float ballOnMesh_[3] = {0, 0, 0};
  int polygons_ = 0;
  double accumulator_ = 0;
  bool toBall_ = false;
  std::vector<Pair> pairs_, current_, changes_;
};

const game::GameContent& Content() {
  static const game::GameContent c = [] {
    engine::Log::SetEcho(false);
    return game::GameContent::Load(game::GameContent::ResolveDir(""));
  }();
  return c;
}

void BM_RawLevelLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  RawScene scene = MakeRawScene(Content(), level);
  if (!scene.ok) {
    state.SkipWithError("no such level with defenders in the content");
    return;
  }
  RawWorld world;
  RawLevel raw(world, scene);
  double total = 0, physics = 0, nav = 0, unload = 0;
  for (auto _ : state) {
    auto t0 = SteadyClock::now();
    raw.Unload();
    unload += MsSince(t0);
    double p = 0, n = 0;
    if (!raw.Load(&p, &n)) {
      state.SkipWithError("the raw level did not build");
      return;
    }
    state.SetIterationTime((p + n) / 1000.0);
    total += p + n;
    physics += p;
    nav += n;
  }
  double it = static_cast<double>(state.iterations());
  state.counters["physics_ms"] = physics / it;
  state.counters["nav_bake_ms"] = nav / it;  // bake, queries, crowd and its agents
  state.counters["unload_ms"] = unload / it;
  state.counters["nav_polys"] = raw.polygons();
  state.counters["nav_tris"] = static_cast<double>(scene.navTris.size() / 3);
  Stored()[level].rawLoadMs = total / it;
}

void BM_RawLevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  RawScene scene = MakeRawScene(Content(), level);
  if (!scene.ok) {
    state.SkipWithError("no such level with defenders in the content");
    return;
  }
  RawWorld world;
  RawLevel raw(world, scene);
  double p = 0, n = 0;
  if (!raw.Load(&p, &n)) {
    state.SkipWithError("the raw level did not build");
    return;
  }
  // The same point of play as the game's: 1.5 s after the level came up, defenders running.
  for (int i = 0; i < 90; ++i) raw.Frame();
  if (!raw.AllMoving()) {
    state.SkipWithError("the raw defenders do not move");
    return;
  }
  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    if (++frames % kChaseFrames == 0) raw.Flip();
    auto t0 = SteadyClock::now();
    raw.Frame();
    double ms = MsSince(t0);
    state.SetIterationTime(ms / 1000.0);
    total += ms;
  }
  state.counters["agents"] = raw.agents();
  state.counters["touching_pairs"] = raw.touching();
  Stored()[level].rawFrameUs = total * 1000.0 / static_cast<double>(frames);
}

// The figures of the runs above side by side; a figure that was not run (filtered out) reads -1.
void BM_LevelSummary(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(level);
  const Figures& f = Stored()[level];
  state.counters["game_load_ms"] = f.gameLoadMs;
  state.counters["raw_load_ms"] = f.rawLoadMs;
  state.counters["load_ratio"] = f.gameLoadMs > 0 && f.rawLoadMs > 0 ? f.gameLoadMs / f.rawLoadMs : -1;
  state.counters["game_frame_us"] = f.gameFrameUs;
  state.counters["raw_frame_us"] = f.rawFrameUs;
  state.counters["frame_ratio"] = f.gameFrameUs > 0 && f.rawFrameUs > 0 ? f.gameFrameUs / f.rawFrameUs : -1;
}

void Levels(benchmark::internal::Benchmark* b) {
  for (int l : kLevels) b->Arg(l);
}

BENCHMARK(BM_LevelLoad)->Apply(Levels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLevelLoad)->Apply(Levels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)->Apply(Levels)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLevelFrame)->Apply(Levels)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSummary)->Apply(Levels)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
