// What a level costs the game, next to the same scene built on Bullet and Detour directly:
// the load (template, physics shapes, navigation bake, the content spawned at the start of play);
// one frame of play with the defenders chasing the ball; one frame of a level busier than any we
// ship (six defenders and the keeper, two of the defenders down as ragdolls); and one frame of the
// ball dribbled by a held finger. The raw side is the floor the engine's component layer sits on;
// the summaries print both and their ratio.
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
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "AllocCounter.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ball/RollTheBallController.h"
#include "game/content/GameContent.h"
#include "game/level/GameplayManager.h"
#include "game/opponents/EnemyController.h"
#include "game/player/GenericVariables.h"
#include "game/scenes/GameplayScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using engine::Vec2;
using engine::Vec3;

constexpr double kFrameSeconds = app::App::kHeadlessFrameSeconds;
constexpr float kFixedStep = 0.02f;      // the engine's fixed step
constexpr double kStepEpsilon = 1e-9;    // as the engine's accumulator
// The largest shipped templates: the most ground, defenders, pickups and triggers.
constexpr int kLevels[] = {4, 5};
// Where the ball may be put down: a grid this fine, this far inside edges, holes and walls.
constexpr float kSpotStep = 1.0f, kSpotEdge = 1.5f;
// A defender this much beyond its tackle range gets the ball moved away from it, so nobody
// tackles (a tackle knocks the ball anywhere, and the second one lays the defender down for good).
constexpr float kKeepAwayMargin = 2.0f;
constexpr float kDownedClearance = 2.5f;  // nor is the ball put down next to a body on the ground
constexpr int kDowned = 2;                // defenders knocked down in the busiest frame
constexpr int kBusiestIndex = 2;          // past the first levels, so the whole HUD is up
constexpr double kSettleSeconds = 1.0;    // for the ragdolls to come to the ground
constexpr float kLyingHips = 0.5f;        // m above the pitch; standing hips are twice as high
constexpr int kReleaseFrames = 600;       // for every defender to have seen the ball
constexpr int kRunCheckFrames = 30;       // a chaser must have run within this many frames
constexpr float kRunning = 0.5f;          // m/s
constexpr int kAttempts = 3;              // fresh loads when a level ends before timing starts
// The dribble: the finger steers the ball round a loop about its marker, so the joystick stays
// deflected, turning a little every frame, and the ball never leaves the pitch.
constexpr float kDribbleReach = 50.0f;    // pixels from the press
constexpr float kDribbleLoop = 1.0f;      // m, radius of the loop
constexpr float kDribbleGain = 2.0f;      // per m off the loop, back towards it
constexpr double kMinTime = 0.2;          // seconds of each frame benchmark

double MsSince(SteadyClock::time_point t0) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t0).count();
}

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Mean figures of the last run of each benchmark, per level, for the summary.
struct Figures {
  double gameLoadMs = -1, rawLoadMs = -1, gameFrameUs = -1, rawFrameUs = -1;
};
std::map<int, Figures>& Stored() {
  static std::map<int, Figures> f;
  return f;
}
double& RawBusiestUs() {
  static double us = -1;
  return us;
}
double Ratio(double game, double raw) { return game > 0 && raw > 0 ? game / raw : -1; }

// Reads "NavMeshBuilder: P polygons from T triangles (WxH cells)" from the game's log; the build
// time comes from the mesh it made.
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
    if (std::sscanf(lines[i].text.c_str(), "NavMeshBuilder: %d polygons from %d triangles (%dx%d cells)", &b.polygons,
                    &b.triangles, &w, &h) == 4)
      b.found = true;
  }
  if (auto mesh = engine::NavMesh::Active()) b.ms = mesh->buildMilliseconds();
  return b;
}

// --- content ----------------------------------------------------------------------------------

// The fixture levels the game's tests play (every template kind, defenders released by the first
// touch), which the game side loads by default too, so both sides build the same template.
const game::GameContent& Content() {
  static testing_support::TempDir dir;
  static const game::GameContent c = [] {
    engine::Log::SetEcho(false);
    return game::GameContent::Load(testing_support::CopyFixtureContent(dir));
  }();
  return c;
}

// Busier than any level we ship: the big, the special and four small defenders, the keeper, coins,
// two holes and a wall on the largest pitch. Three copies make the one zone.
constexpr const char* kBusiestLevel = R"({
  "levelName": "Busiest", "lighting": "Evening", "ambience": "crowd",
  "flags": {"goalkeeper": true, "bigEnemy": true, "specialEnemy": true, "smallEnemies": true, "coins": true},
  "ground": [
    {"shape": "plane", "position": [0, 0, -16], "size": [20, 0, 44],
     "openings": [{"x": -6, "z": 4, "width": 4, "depth": 4}, {"x": 6, "z": 4, "width": 4, "depth": 4}]},
    {"shape": "box", "position": [0, 0.5, -20], "size": [6, 1, 1]}
  ],
  "goal": {"position": [0, 0, 4]},
  "markers": {
    "ball": [0, 0.3, -30],
    "coins": [[-6, 0.5, -32], [6, 0.5, -32], [0, 0.5, -6]],
    "enemies": [[-5, 0, -26], [5, 0, -26], [0, 0, -24], [0, 0, -15], [-4, 0, -6], [4, 0, -6]]
  }
})";

// A copy of the project's content whose levels are the busiest one; lives as long as the process.
class BusiestContent {
 public:
  static const BusiestContent& Get() {
    static const BusiestContent b;
    return b;
  }
  const std::string& dir() const { return dir_; }
  const game::GameContent& content() const { return content_; }

 private:
  BusiestContent() {
    engine::Log::SetEcho(false);
    dir_ = testing_support::CopyProjectContent(temp_);
    std::filesystem::remove_all(dir_ + "/levels");
    for (const char* name : {"000.json", "001.json", "002.json"})
      testing_support::WriteFile(dir_ + "/levels/" + name, kBusiestLevel);
    testing_support::WriteFile(dir_ + "/levels.json", R"({"levelZonesNumber": [3]})");
    content_ = game::GameContent::Load(dir_);
  }
  testing_support::TempDir temp_;
  std::string dir_;
  game::GameContent content_;
};

// --- where the ball may go ----------------------------------------------------------------------

// Open pitch of one level: spots away from the edges, holes, walls and the goal, and on keeper
// levels out of the keeper's sight, so putting the ball there ends nothing and leaves the keeper
// on its patrol.
struct Pitch {
  std::vector<Vec3> spots;
  float sight = 0;     // a defender this close to the ball sees it
  float keepAway = 0;  // a defender this close gets the ball moved away
};

Pitch MakePitch(const game::LevelTemplate& t, const game::Tuning& tu) {
  using Shape = game::GroundPiece::Shape;
  Pitch p;
  p.sight = tu.enemy.sightRange;
  p.keepAway = tu.enemy.attackRange + kKeepAwayMargin;
  const Vec3 keeper = t.goalPosition + tu.enemy.goalkeeperOffset;
  const float keeperClear = tu.enemy.sightRange + tu.enemy.gkPatrolHalfWidth + 1.0f;
  auto open = [&](const Vec3& s) {
    for (const game::GroundPiece& o : t.ground) {
      if (o.shape == Shape::Box && Flat(s, o.position) < glm::length(Vec2(o.size.x, o.size.z)) / 2 + kSpotEdge)
        return false;
      for (const auto& h : o.openings)
        if (std::fabs(s.x - (o.position.x + h.x)) < h.width / 2 + kSpotEdge &&
            std::fabs(s.z - (o.position.z + h.z)) < h.depth / 2 + kSpotEdge)
          return false;
    }
    if (Flat(s, t.goalPosition) < tu.goal.width) return false;
    return !t.goalkeeper || Flat(s, keeper) >= keeperClear;
  };
  for (const game::GroundPiece& g : t.ground) {
    if (g.shape != Shape::Plane || g.rotation != Vec3(0)) continue;
    for (float x = g.position.x - g.size.x / 2 + kSpotEdge; x <= g.position.x + g.size.x / 2 - kSpotEdge; x += kSpotStep)
      for (float z = g.position.z - g.size.z / 2 + kSpotEdge; z <= g.position.z + g.size.z / 2 - kSpotEdge;
           z += kSpotStep) {
        Vec3 s(x, g.position.y + t.ballMarker.y, z);
        if (open(s)) p.spots.push_back(s);
      }
  }
  return p;
}

// The spot with the most room to the nearest chaser, clear of the bodies on the ground; with
// `inSightOf`, only spots that defender sees but no chaser is near. -1 when none fits.
int ChooseSpot(const Pitch& p, const std::vector<Vec3>& chasers, const std::vector<Vec3>& downed,
               const Vec3* inSightOf = nullptr) {
  int best = -1;
  float bestRoom = -1;
  for (std::size_t i = 0; i < p.spots.size(); ++i) {
    const Vec3& s = p.spots[i];
    if (inSightOf) {
      float d = Flat(s, *inSightOf);
      if (d < p.keepAway + 0.5f || d > p.sight - 1.0f) continue;
    }
    bool clear = true;
    for (const Vec3& d : downed) clear = clear && Flat(s, d) >= kDownedClearance;
    if (!clear) continue;
    float room = std::numeric_limits<float>::max();
    for (const Vec3& c : chasers) room = std::min(room, Flat(s, c));
    if (inSightOf && room < p.keepAway + 0.5f) continue;
    if (room > bestRoom) {
      bestRoom = room;
      best = static_cast<int>(i);
    }
  }
  return best;
}

bool AnyWithin(const Vec3& ball, const std::vector<Vec3>& chasers, float range) {
  for (const Vec3& c : chasers)
    if (Flat(ball, c) < range) return true;
  return false;
}

// --- the game ---------------------------------------------------------------------------------

testing_support::HarnessOptions NotStarted(const std::string& contentDir) {
  testing_support::HarnessOptions o;
  o.start = false;  // the level is stored before the first scene loads
  o.contentDir = contentDir;
  return o;
}

// The app on the given content (empty: the project's) with the stored level set, stepped until
// its gameplay scene runs.
class GameLevel {
 public:
  explicit GameLevel(int level, const std::string& contentDir = {}) : level_(level), h_(NotStarted(contentDir)) {
    game::GenericVariables::setLevelNumber(level);
    // A returning player: the free boosts were offered before, so no offer covers the pitch.
    game::GenericVariables::SetFreeStrength("YES");
    game::GenericVariables::SetFreeMagnet("YES");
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
  bool Ended() { return !InGameplay() || GM()->_levelFailCheck || GM()->_levelPassedCheck; }
  app::App& app() { return h_.app(); }
  engine::Engine& engine() { return h_.engine(); }
  const engine::Log::Capture& log() const { return h_.log(); }
  void Frame() { h_.app().Frame(); }
  void StepSeconds(double s) { h_.StepSeconds(s); }

  double TimedFrameMs() {
    bench_support::AllocWindow allocs;
    auto t0 = SteadyClock::now();
    h_.app().Frame();
    double ms = MsSince(t0);
    lastAllocs_ = allocs.count();
    allocs.Report();
    return ms;
  }
  // Heap allocations of the last timed frame.
  std::uint64_t lastAllocs() const { return lastAllocs_; }

 private:
  int level_;
  testing_support::GameHarness h_;
  std::uint64_t lastAllocs_ = 0;
};

// Heap allocations per frame, or -1 when the benchmarks were built without counting.
double AllocsPerFrame(std::uint64_t allocs, long frames) {
  if (!bench_support::CountingAllocations() || frames <= 0) return -1;
  return static_cast<double>(allocs) / static_cast<double>(frames);
}

Vec2 TouchHome() {
  return {static_cast<float>(engine::Camera::pixelWidth()) * 0.5f,
          static_cast<float>(engine::Camera::pixelHeight()) * 0.25f};
}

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

// Second argument 1: the navigation bake of the first load is kept and reused, as on every reload
// of a run; 0: every load bakes afresh.
void BM_LevelLoad(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool cachedBake = state.range(1) != 0;
  GameLevel g(level, Content().dir);
  if (std::string why = g.Problem(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  double scene = 0, levelMs = 0, spawn = 0, bake = 0, total = 0;
  GameLoadSample last;
  const std::size_t hitsBefore = engine::NavMeshBuilder::cacheHits();
  for (auto _ : state) {
    if (!cachedBake) engine::NavMeshBuilder::ClearCache();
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
  state.counters["cached_bakes"] = static_cast<double>(engine::NavMeshBuilder::cacheHits() - hitsBefore) / n;
  if (!cachedBake) Stored()[level].gameLoadMs = total / n;
}

// Keeps a level in play as a player keeping the ball from the defenders would: a real first touch
// releases them, and whenever one gets near the ball, the ball is put down on the open pitch away
// from them all (between timed frames). The defenders themselves are left to the game.
class Play {
 public:
  Play(GameLevel& g, Pitch pitch) : g_(g), pitch_(std::move(pitch)) {}

  // The first touch, then the ball shown to every defender; empty when they all chase it.
  std::string Release() {
    game::GameplayManager* gm = GameLevel::GM();
    game::RollTheBallController* ball = game::RollTheBallController::Instance.get();
    if (!gm || !gm->football() || !ball) return "the level has no ball";
    if (pitch_.spots.empty()) return "the level has no open pitch to put the ball on";
    for (auto& e : gm->_enemiesSpawn)
      if (e)
        if (auto* ec = e->GetComponent<game::EnemyController>()) field_.push_back(ec);
    if (field_.empty()) return "the level spawned no defenders";
    tackled_.assign(field_.size(), false);
    engine::Input::Inject({0, engine::PointerAction::Down, TouchHome()});
    g_.Frame();
    engine::Input::Inject({0, engine::PointerAction::Up, TouchHome()});
    g_.Frame();
    if (!ball->firstTouch) return "the first touch did not reach the ball";
    for (auto& d : field_)
      if (!d || !d->_enemyInPlayMode) return "the first touch did not release the defenders";
    for (int i = 0; i < kReleaseFrames; ++i) {
      game::EnemyController* blind = nullptr;
      for (auto& d : field_)
        if (d && !d->collapsed() && !d->_playerInSightRange) {
          blind = d.get();
          break;
        }
      if (!blind) return {};
      Vec3 at = blind->transform().position();
      if (Flat(BallAt(), at) > pitch_.sight - 0.5f) {
        int s = ChooseSpot(pitch_, Chasers(), Downed(), &at);
        if (s < 0) return "no open spot in sight of a defender";
        PutBall(pitch_.spots[static_cast<std::size_t>(s)]);
      } else {
        Tend();
      }
      g_.Frame();
      if (g_.Ended()) return "the level ended while the defenders were released";
    }
    return "a defender never saw the ball";
  }

  // Lays n defenders down as the game does when they collapse.
  std::string KnockDown(int n) {
    int done = 0;
    for (auto& d : field_)
      if (d && done < n && !d->collapsed()) {
        d->StartCoroutine(d->EnemyRagdollEffect(0));
        ++done;
      }
    return done < n ? "too few defenders to knock down" : std::string();
  }

  // Plays on for a while; empty when the level still runs, everybody standing chases and the
  // knocked-down ones are down.
  std::string Settle(double seconds, int downed) {
    int frames = static_cast<int>(seconds / kFrameSeconds + 0.5);
    std::vector<float> fastest(field_.size(), 0.0f);
    for (int i = 0; i < frames; ++i) {
      Tend();
      g_.Frame();
      if (g_.Ended()) return "the level ended while settling";
      if (i < frames - kRunCheckFrames) continue;
      for (std::size_t k = 0; k < field_.size(); ++k)
        if (field_[k] && field_[k]->_navAgent)
          fastest[k] = std::max(fastest[k], glm::length(field_[k]->_navAgent->velocity()));
    }
    if (this->downed() != downed || lying() != downed) return "the knocked-down defenders did not collapse";
    for (std::size_t k = 0; k < field_.size(); ++k)
      if (field_[k] && !field_[k]->collapsed() && fastest[k] < kRunning) return "a defender does not chase the ball";
    return {};
  }

  // Between frames: the ball away from a defender that got near it.
  void Tend() {
    for (std::size_t k = 0; k < field_.size(); ++k)
      if (field_[k] && field_[k]->_alreadyAttacked && !tackled_[k]) {
        tackled_[k] = true;
        ++tackles_;
      }
    std::vector<Vec3> chasers = Chasers();
    if (!AnyWithin(BallAt(), chasers, pitch_.keepAway)) return;
    int s = ChooseSpot(pitch_, chasers, Downed());
    if (s < 0) return;
    PutBall(pitch_.spots[static_cast<std::size_t>(s)]);
    ++moves_;
  }

  int defenders() const { return static_cast<int>(field_.size()); }
  int chasing() const {
    int n = 0;
    for (auto& d : field_) n += d && !d->collapsed() && d->_playerInSightRange;
    return n;
  }
  int downed() const {
    int n = 0;
    for (auto& d : field_) n += d && d->collapsed();
    return n;
  }
  int lying() const {
    int n = 0;
    for (const Vec3& hips : Downed()) n += hips.y < kLyingHips;
    return n;
  }
  long moves() const { return moves_; }
  int tackles() const { return tackles_; }

 private:
  static Vec3 BallAt() { return GameLevel::GM()->football()->transform().position(); }
  static void PutBall(const Vec3& at) {
    GameLevel::GM()->football()->transform().SetPosition(at);
    if (auto* ball = game::RollTheBallController::Instance.get())
      if (ball->_rigidBody) {
        ball->_rigidBody->SetVelocity(Vec3(0));
        ball->_rigidBody->SetAngularVelocity(Vec3(0));
      }
  }
  std::vector<Vec3> Chasers() const {
    std::vector<Vec3> out;
    for (auto& d : field_)
      if (d && !d->collapsed()) out.push_back(d->transform().position());
    return out;
  }
  std::vector<Vec3> Downed() const {
    std::vector<Vec3> out;
    for (auto& d : field_)
      if (d && d->collapsed())
        out.push_back(!d->_enemyRagdollRigidbody.empty() && d->_enemyRagdollRigidbody[0]
                          ? d->_enemyRagdollRigidbody[0]->transform().position()
                          : d->transform().position());
    return out;
  }

  GameLevel& g_;
  Pitch pitch_;
  std::vector<engine::Ref<game::EnemyController>> field_;
  std::vector<bool> tackled_;
  long moves_ = 0;
  int tackles_ = 0;
};

// A level brought to play: defenders chasing, `downed` of them on the ground. A level that ends on
// the way is loaded afresh.
struct Session {
  std::unique_ptr<GameLevel> level;
  std::unique_ptr<Play> play;

  std::string Begin(int index, const std::string& contentDir, const Pitch& pitch, int downed) {
    std::string why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      play.reset();
      level.reset();
      level = std::make_unique<GameLevel>(index, contentDir);
      if (why = level->Problem(); !why.empty()) return why;
      level->StepSeconds(1.0);  // the start sequence has spawned everything and placed the ball
      play = std::make_unique<Play>(*level, pitch);
      why = play->Release();
      if (why.empty() && downed > 0) why = play->KnockDown(downed);
      if (why.empty()) why = play->Settle(downed > 0 ? kSettleSeconds : 0.5, downed);
      if (why.empty() || !level->Ended()) return why;
    }
    return why;
  }
};

struct FrameTotals {
  double ms = 0;
  long frames = 0, steps = 0, movesBefore = 0;
  std::uint64_t allocs = 0;
  float keeperMin = std::numeric_limits<float>::max(), keeperMax = std::numeric_limits<float>::lowest();
};

// Times app.Frame() per iteration with the ball kept from the defenders between frames; false
// (the benchmark failed) when the level ended.
bool TimeFrames(benchmark::State& state, Session& s, FrameTotals& t) {
  engine::Ref<engine::GameObject> keeper = GameLevel::GM()->_gkObject;
  t.movesBefore = s.play->moves();
  for (auto _ : state) {
    s.play->Tend();
    double ms = s.level->TimedFrameMs();
    state.SetIterationTime(ms / 1000.0);
    t.ms += ms;
    ++t.frames;
    t.allocs += s.level->lastAllocs();
    t.steps += s.level->engine().fixedStepsLastFrame();
    if (s.level->Ended()) {
      state.SkipWithError("the level ended while timing frames");
      return false;
    }
    if (keeper && keeper->activeInHierarchy()) {
      float x = keeper->transform().position().x;
      t.keeperMin = std::min(t.keeperMin, x);
      t.keeperMax = std::max(t.keeperMax, x);
    }
  }
  return true;
}

void PlayCounters(benchmark::State& state, const Session& s, const FrameTotals& t) {
  double frames = static_cast<double>(t.frames);
  state.counters["defenders"] = s.play->defenders();
  state.counters["chasing"] = s.play->chasing();
  state.counters["steps_per_frame"] = static_cast<double>(t.steps) / frames;
  // How often the ball had to be put away from a defender, and tackles (should stay 0).
  state.counters["ball_moves_per_s"] = static_cast<double>(s.play->moves() - t.movesBefore) / (frames * kFrameSeconds);
  state.counters["tackles"] = s.play->tackles();
  state.counters["allocs_per_frame"] = AllocsPerFrame(t.allocs, t.frames);
}

void BM_LevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  if (level >= static_cast<int>(Content().levels.size())) {
    state.SkipWithError("no such level in the content");
    return;
  }
  Session s;
  std::string why =
      s.Begin(level, Content().dir, MakePitch(Content().levels[static_cast<std::size_t>(level)], Content().tuning), 0);
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  FrameTotals t;
  if (!TimeFrames(state, s, t)) return;
  PlayCounters(state, s, t);
  Stored()[level].gameFrameUs = t.ms * 1000.0 / static_cast<double>(t.frames);
}

void BM_BusiestFrame(benchmark::State& state) {
  const BusiestContent& busy = BusiestContent::Get();
  if (busy.content().levels.size() <= static_cast<std::size_t>(kBusiestIndex)) {
    state.SkipWithError("the busiest level did not load");
    return;
  }
  Session s;
  const game::LevelTemplate& busiest = busy.content().levels[static_cast<std::size_t>(kBusiestIndex)];
  std::string why = s.Begin(kBusiestIndex, busy.dir(), MakePitch(busiest, busy.content().tuning), kDowned);
  if (why.empty() && !(GameLevel::GM()->_gkObject && GameLevel::GM()->_gkObject->activeInHierarchy()))
    why = "the keeper is not on the pitch";
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  FrameTotals t;
  if (!TimeFrames(state, s, t)) return;
  PlayCounters(state, s, t);
  state.counters["ragdolls"] = s.play->lying();
  state.counters["keeper_patrol_m"] = t.keeperMax - t.keeperMin;  // side-stepping, not diving
  double us = t.ms * 1000.0 / static_cast<double>(t.frames);
  state.counters["raw_frame_us"] = RawBusiestUs();  // -1 unless BM_RawBusiestFrame ran first
  state.counters["frame_ratio"] = Ratio(us, RawBusiestUs());
}

// Ball physics and input handling alone: the first level (no defenders) with the finger held
// and dribbling.
void BM_BallInputFrame(benchmark::State& state) {
  GameLevel g(0);
  if (std::string why = g.Problem(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  g.StepSeconds(1.0);  // the ball is on its marker
  game::RollTheBallController* ball = game::RollTheBallController::Instance.get();
  if (!ball || !ball->_rigidBody) {
    state.SkipWithError("the level has no ball");
    return;
  }
  const Vec2 home = TouchHome();
  const Vec3 center = ball->transform().position() + Vec3(kDribbleLoop, 0, 0);
  // Along the loop, plus back onto it when the ball has drifted off; the game turns the deflection
  // by the camera's rotation, so the wanted direction is turned back into screen axes.
  auto moveFinger = [&] {
    Vec3 r = ball->transform().position() - center;
    r.y = 0;
    float off = glm::length(r);
    Vec3 radial = off > 1e-3f ? r / off : Vec3(1, 0, 0);
    Vec3 want = Vec3(-radial.z, 0, radial.x) + kDribbleGain * (kDribbleLoop - off) * radial;
    engine::Quat cam = engine::Camera::main() ? engine::Camera::main()->transform().rotation() : engine::Quat(1, 0, 0, 0);
    Vec3 right = cam * Vec3(1, 0, 0), forward = cam * Vec3(0, 0, 1);
    right.y = forward.y = 0;
    Vec2 screen(glm::dot(want, glm::normalize(right)), glm::dot(want, glm::normalize(forward)));
    float len = glm::length(screen);
    if (len > 1e-4f) screen *= kDribbleReach / len;
    engine::Input::Inject({0, engine::PointerAction::Move, home + screen});
  };
  engine::Input::Inject({0, engine::PointerAction::Down, home});
  g.Frame();
  if (!ball->firstTouch) {
    state.SkipWithError("the press did not reach the ball");
    return;
  }
  for (int i = 0; i < kRunCheckFrames; ++i) {
    moveFinger();
    g.Frame();
  }
  if (glm::length(ball->_rigidBody->velocity()) < kRunning) {
    state.SkipWithError("the ball does not follow the finger");
    return;
  }
  double speed = 0;
  long frames = 0, steps = 0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    moveFinger();
    state.SetIterationTime(g.TimedFrameMs() / 1000.0);
    allocs += g.lastAllocs();
    ++frames;
    steps += g.engine().fixedStepsLastFrame();
    speed += glm::length(ball->_rigidBody->velocity());
    if (g.Ended()) {
      state.SkipWithError("the level ended while timing frames");
      return;
    }
  }
  state.counters["ball_speed_mps"] = speed / static_cast<double>(frames);
  state.counters["loop_error_m"] = std::fabs(Flat(ball->transform().position(), center) - kDribbleLoop);
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = AllocsPerFrame(allocs, frames);
}

// --- the bot playing ------------------------------------------------------------------------------

// Frames of the autoplay bot going through the levels: swipes, goals, panels and reloads. A
// frame in which a scene loaded, the number of components changed (spawns, destroys) or a
// component was enabled or disabled (a panel, the joystick, a ragdoll) is not steady; the others
// are, and should allocate nothing.
void BM_AutoplayFrame(benchmark::State& state) {
  testing_support::HarnessOptions o;
  o.autoplay = true;
  o.captureLog = false;
  testing_support::GameHarness h(o);
  constexpr int kWarmupFrames = 600;
  h.StepFrames(kWarmupFrames);
  double ms = 0;
  long frames = 0, steady = 0, quiet = 0;
  std::uint64_t allocs = 0, steadyAllocs = 0;
  for (auto _ : state) {
    const int loads = h.engine().sceneLoadCount();
    const std::size_t components = h.engine().components().size();
    const std::uint64_t activations = h.engine().activationChanges();
    bench_support::AllocWindow window;
    auto t0 = SteadyClock::now();
    h.app().Frame();
    double f = MsSince(t0);
    std::uint64_t a = window.count();
    state.SetIterationTime(f / 1000.0);
    ms += f;
    allocs += a;
    ++frames;
    if (h.engine().sceneLoadCount() == loads && !h.engine().IsLoadPending() &&
        h.engine().components().size() == components && h.engine().activationChanges() == activations) {
      window.Report();
      steadyAllocs += a;
      ++steady;
      quiet += a == 0;
    }
  }
  state.counters["allocs_per_frame"] = AllocsPerFrame(allocs, frames);
  state.counters["allocs_per_steady_frame"] = AllocsPerFrame(steadyAllocs, steady);
  state.counters["steady_share"] = frames ? static_cast<double>(steady) / static_cast<double>(frames) : -1;
  // Of the steady frames, the share that allocated nothing at all.
  state.counters["steady_without_allocs"] =
      bench_support::CountingAllocations() && steady ? static_cast<double>(quiet) / static_cast<double>(steady) : -1;
  state.counters["scene_loads"] = h.engine().sceneLoadCount();
}

// --- frame cost against the number of defenders --------------------------------------------------

// A long pitch with `n` small defenders standing on a grid, far from the ball; nobody touches the
// ball, so they wait on their marks with their names over their heads.
std::string CrowdLevel(int n) {
  constexpr int kColumns = 7;
  constexpr float kSpacing = 4.0f, kFirstRow = -14.0f;
  std::string markers;
  for (int i = 0; i < n; ++i) {
    float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f) * kSpacing;
    float z = kFirstRow - static_cast<float>(i / kColumns) * kSpacing;
    markers += (i ? ", [" : "[") + std::to_string(x) + ", 0, " + std::to_string(z) + "]";
  }
  return std::string(R"({
  "levelName": "Crowd", "lighting": "Evening", "ambience": "crowd",
  "flags": {"goalkeeper": false, "bigEnemy": false, "specialEnemy": false, "smallEnemies": true, "coins": false},
  "ground": [{"shape": "plane", "position": [0, 0, -30], "size": [40, 0, 72]}],
  "goal": {"position": [0, 0, 4]},
  "markers": {"ball": [0, 0.3, -56], "coins": [], "enemies": [)") +
         markers + "]}}";
}

class CrowdContent {
 public:
  explicit CrowdContent(int defenders) {
    engine::Log::SetEcho(false);
    dir_ = testing_support::CopyProjectContent(temp_);
    std::filesystem::remove_all(dir_ + "/levels");
    testing_support::WriteFile(dir_ + "/levels/000.json", CrowdLevel(defenders));
    testing_support::WriteFile(dir_ + "/levels.json", R"({"levelZonesNumber": [1]})");
  }
  const std::string& dir() const { return dir_; }

 private:
  testing_support::TempDir temp_;
  std::string dir_;
};

std::map<int, double>& CrowdFrameUs() {
  static std::map<int, double> us;
  return us;
}

void BM_DefendersFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CrowdContent content(n);
  GameLevel g(0, content.dir());
  if (std::string why = g.Problem(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  g.StepSeconds(1.0);  // everybody spawned and the ball on its marker
  int spawned = 0;
  for (auto& e : GameLevel::GM()->_enemiesSpawn) spawned += e ? 1 : 0;
  if (spawned != n) {
    state.SkipWithError("the level did not spawn every defender");
    return;
  }
  double ms = 0;
  long frames = 0;
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    double f = g.TimedFrameMs();
    state.SetIterationTime(f / 1000.0);
    ms += f;
    allocs += g.lastAllocs();
    ++frames;
    if (g.Ended()) {
      state.SkipWithError("the level ended while timing frames");
      return;
    }
  }
  state.counters["defenders"] = n;
  state.counters["allocs_per_frame"] = AllocsPerFrame(allocs, frames);
  CrowdFrameUs()[n] = ms * 1000.0 / static_cast<double>(frames);
}

// What each defender adds to a frame, at 8 and at 32 of them; linear growth keeps the two close.
void BM_DefendersGrowth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
  auto& us = CrowdFrameUs();
  auto at = [&](int n) { return us.count(n) ? us[n] : -1.0; };
  double base = at(0), at8 = at(8), at32 = at(32);
  double per8 = base >= 0 && at8 >= 0 ? (at8 - base) / 8 : -1;
  double per32 = base >= 0 && at32 >= 0 ? (at32 - base) / 32 : -1;
  state.counters["us_per_defender_at_8"] = per8;
  state.counters["us_per_defender_at_32"] = per32;
  state.counters["growth_32_over_8"] = Ratio(per32, per8);
  state.counters["frame_32_over_8"] = Ratio(at32, at8);
}

// --- the same scene on Bullet and Detour --------------------------------------------------------

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The level as plain data, read from the game's own template and tuning so both sides build the
// same scene. Making it is not timed: it stands for content already in memory.
struct RawScene {
  struct Box {
    btVector3 center, half;
    btQuaternion rotation;
    bool trigger;
  };
  // A body part as the game builds a player: a capsule on its bone, hung from an earlier part.
  struct Part {
    btVector3 bone;    // the bone's origin from the player's feet, bind pose
    btVector3 center;  // of the capsule, from the bone
    float radius, height, mass, twist, swing;
    int parent;  // index into parts; -1 for the root part
  };
  struct Player {
    btVector3 feet;
    float scale;  // the big defender is twice the size
    bool agent;   // walks on the navigation mesh (the goalkeeper side-steps on its line)
  };
  std::vector<btVector3> groundVerts;
  std::vector<Box> boxes;  // goal frame and net, the goal trigger, hole triggers, key and gift
  std::vector<Part> parts;
  std::vector<Player> players;
  std::vector<btVector3> coins;
  float coinRadius = 0;
  btVector3 ball;
  game::Tuning::Ball ballTuning;
  float agentSpeed = 0, agentAcceleration = 0, agentRadius = 0, agentHeight = 0;
  float keeperSpeed = 0, keeperHalfWidth = 0;
  Pitch pitch;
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
  s.pitch = MakePitch(t, tu);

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
  struct GoalPiece {
    Vec3 at, size;
  };
  const GoalPiece solid[] = {
      {{-g.width / 2 - g.postRadius, g.height / 2, 0}, {post, g.height, post}},
      {{g.width / 2 + g.postRadius, g.height / 2, 0}, {post, g.height, post}},
      {{0, g.height + g.postRadius, 0}, {g.width + 2 * post, post, post}},
      {{0, g.height / 2, g.depth}, {g.width + 2 * post, g.height, post / 2}},
      {{-g.width / 2 - g.postRadius, g.height / 2, g.depth / 2}, {post / 2, g.height, g.depth}},
      {{g.width / 2 + g.postRadius, g.height / 2, g.depth / 2}, {post / 2, g.height, g.depth}},
      {{0, g.height + g.postRadius, g.depth / 2}, {g.width + 2 * post, post / 2, g.depth}},
  };
  for (const GoalPiece& p : solid) {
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
  s.keeperSpeed = e.gkSideSpeed;
  s.keeperHalfWidth = e.gkPatrolHalfWidth;

  // Body parts on the bind pose of the shared skeleton, as the player template lays them out.
  const engine::Skeleton* skeleton = content.animations.skeleton().get();
  std::vector<engine::Mat4> bind;
  if (skeleton) {
    std::vector<engine::BonePose> poses;
    skeleton->BindPoses(poses);
    skeleton->ObjectMatrices(poses, bind);
  }
  for (std::size_t i = 0; i < tu.ragdoll.size(); ++i) {
    const game::Tuning::RagdollPart& p = tu.ragdoll[i];
    int bone = skeleton ? skeleton->IndexOf(p.bone) : -1;
    Vec3 at = bone >= 0 ? Vec3(bind[static_cast<std::size_t>(bone)][3]) : Vec3(0);
    int parent = -1;
    for (std::size_t j = 0; j < i; ++j)
      if (!p.parent.empty() && tu.ragdoll[j].bone == p.parent) parent = static_cast<int>(j);
    s.parts.push_back({Bt(at), Bt(p.center), p.radius, std::max(p.length, 2 * p.radius), p.mass, p.twist, p.swing, parent});
  }
  // Defenders as the start sequence places them: the big and the special one take a marker
  // each, the small ones the rest.
  std::vector<Vec3> markers = t.enemyMarkers.value_or(std::vector<Vec3>{});
  std::size_t next = 0;
  if (t.bigEnemy && next < markers.size()) s.players.push_back({Bt(markers[next++]), 2.0f, true});
  if (t.specialEnemy && next < markers.size()) s.players.push_back({Bt(markers[next++]), 1.0f, true});
  if (t.smallEnemies)
    while (next < markers.size()) s.players.push_back({Bt(markers[next++]), 1.0f, true});
  if (t.goalkeeper) s.players.push_back({Bt(t.goalPosition + e.goalkeeperOffset), 1.0f, false});

  if (t.coins && t.coinMarkers)
    for (const Vec3& c : *t.coinMarkers) s.coins.push_back(Bt(c));
  s.coinRadius = tu.pickups.coinRadius;
  engine::Quat none(1, 0, 0, 0);
  if (t.key && t.keyMarker) s.boxes.push_back({Bt(*t.keyMarker), Bt(tu.pickups.keySize * 0.5f), Bt(none), true});
  if (t.gift && t.giftMarker) s.boxes.push_back({Bt(*t.giftMarker), Bt(tu.pickups.giftSize * 0.5f), Bt(none), true});
  s.ok = !s.groundVerts.empty() && !s.players.empty() && !s.parts.empty() && !s.pitch.spots.empty();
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
// Every player is the game's capsules, kinematic and carried along with its crowd agent (or the
// keeper's side-step); the first `ragdolls` defenders instead lie as free bodies joined by
// cone-twist constraints, as the game's collapsed ones do.
class RawLevel {
 public:
  RawLevel(RawWorld& w, const RawScene& s, int ragdolls = 0) : w_(w), s_(s), ragdolls_(ragdolls) {}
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
    int down = ragdolls_;
    for (const RawScene::Player& p : s_.players) {
      Player::Kind kind = !p.agent ? Player::Keeper : down-- > 0 ? Player::Down : Player::Running;
      AddPlayer(p, kind);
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
    dtCrowdAgentParams ap{};
    ap.radius = s_.agentRadius;
    ap.height = s_.agentHeight;
    ap.maxAcceleration = s_.agentAcceleration;
    ap.maxSpeed = s_.agentSpeed;
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    for (Player& p : players_) {
      if (p.kind != Player::Running) continue;
      dtPolyRef ref = 0;
      float at[3];
      if (!Snap(p.feet, ref, at)) return false;
      p.agent = crowd_->addAgent(at, &ap);
      if (p.agent < 0) return false;
    }
    auto t2 = SteadyClock::now();
    Chase();
    Step();
    *physicsMs = std::chrono::duration<double, std::milli>(t1 - t0).count() + MsSince(t2);
    *navMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    return true;
  }

  void Unload() {
    players_.clear();
    crowd_.reset();
    query_.reset();
    nav_.reset();
    for (auto& c : joints_) w_.world.removeConstraint(c.get());
    joints_.clear();
    for (auto& b : bodies_) w_.world.removeRigidBody(b.get());
    for (auto& o : statics_) w_.world.removeCollisionObject(o.get());
    bodies_.clear();
    motions_.clear();
    statics_.clear();
    shapes_.clear();
    groundMesh_.reset();
    pairs_.clear();
    accumulator_ = 0;
    moves_ = 0;
  }

  // One frame of 1/60 s: the fixed steps it holds, every running defender sent at the ball (the
  // game's ask again every frame), the crowd, then the kinematic bodies carried along.
  void Frame() {
    accumulator_ += kFrameSeconds;
    while (accumulator_ + kStepEpsilon >= kFixedStep) {
      accumulator_ -= kFixedStep;
      Step();
    }
    Chase();
    const float dt = static_cast<float>(kFrameSeconds);
    crowd_->update(dt, nullptr);
    for (Player& p : players_) {
      if (p.kind == Player::Running) {
        const dtCrowdAgent* a = crowd_->getAgent(p.agent);
        p.feet = btVector3(a->npos[0], a->npos[1], a->npos[2]);
        if (a->vel[0] * a->vel[0] + a->vel[2] * a->vel[2] > 1e-4f) p.yaw = std::atan2(a->vel[0], a->vel[2]);
      } else if (p.kind == Player::Keeper) {
        float x = p.feet.x() + p.side * s_.keeperSpeed * dt;
        if (std::fabs(x - p.home.x()) >= s_.keeperHalfWidth) p.side = -p.side;
        p.feet.setX(x);
      } else {
        continue;
      }
      btTransform root(btQuaternion(btVector3(0, 1, 0), p.yaw), p.feet);
      for (std::size_t i = 0; i < p.parts.size(); ++i) p.parts[i]->getMotionState()->setWorldTransform(root * p.local[i]);
    }
  }

  // Between frames: the ball away from a defender that got near it, by the game side's rule.
  void Tend() {
    std::vector<Vec3> chasers, downed;
    for (const Player& p : players_)
      if (p.kind == Player::Running) chasers.push_back(Gl(p.feet));
      else if (p.kind == Player::Down) downed.push_back(Gl(p.parts[0]->getWorldTransform().getOrigin()));
    if (!AnyWithin(Gl(ball_->getWorldTransform().getOrigin()), chasers, s_.pitch.keepAway)) return;
    int s = ChooseSpot(s_.pitch, chasers, downed);
    if (s < 0) return;
    btTransform at(btQuaternion::getIdentity(), Bt(s_.pitch.spots[static_cast<std::size_t>(s)]));
    ball_->setWorldTransform(at);
    ball_->setInterpolationWorldTransform(at);
    ball_->getMotionState()->setWorldTransform(at);
    ball_->setLinearVelocity(btVector3(0, 0, 0));
    ball_->setAngularVelocity(btVector3(0, 0, 0));
    ball_->activate(true);
    ++moves_;
  }

  // Speed of every running defender, in players order.
  std::vector<float> Speeds() const {
    std::vector<float> out;
    for (const Player& p : players_)
      if (p.kind == Player::Running) {
        const float* v = crowd_->getAgent(p.agent)->vel;
        out.push_back(std::sqrt(v[0] * v[0] + v[2] * v[2]));
      }
    return out;
  }
  // Ragdolls whose hips have come down to the ground.
  int Lying() const {
    int n = 0;
    for (const Player& p : players_)
      if (p.kind == Player::Down) n += p.parts[0]->getWorldTransform().getOrigin().y() < kLyingHips;
    return n;
  }
  int agents() const { return static_cast<int>(Speeds().size()); }
  int polygons() const { return polygons_; }
  int touching() const { return static_cast<int>(pairs_.size()); }
  int bodies() const { return static_cast<int>(bodies_.size()); }
  long moves() const { return moves_; }

 private:
  struct Player {
    enum Kind { Running, Keeper, Down } kind = Running;
    std::vector<btRigidBody*> parts;
    std::vector<btTransform> local;  // each part from the feet
    btVector3 feet, home;
    float yaw = 0, side = 1;
    int agent = -1;
  };

  void AddPlayer(const RawScene::Player& sp, Player::Kind kind) {
    Player p;
    p.kind = kind;
    p.feet = p.home = sp.feet;
    // A knocked-down defender starts tipped over on its marker and falls from there.
    btTransform root(kind == Player::Down ? btQuaternion(btVector3(1, 0, 0), 0.3f) : btQuaternion::getIdentity(), sp.feet);
    const float k = sp.scale;
    for (const RawScene::Part& part : s_.parts) {
      btTransform local(btQuaternion::getIdentity(), (part.bone + part.center) * k);
      auto shape = std::make_unique<btCapsuleShape>(part.radius * k, (part.height - 2 * part.radius) * k);
      btVector3 inertia(0, 0, 0);
      float mass = kind == Player::Down ? part.mass : 0.0f;
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody* body = AddBody(std::move(shape), mass, inertia, root * local);
      if (kind == Player::Down) {
        body->setSleepingThresholds(0.1f, 0.1f);  // as the engine's
      } else {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      if (kind == Player::Down && part.parent >= 0) {
        // The joint sits on the bone, twisting about x, as the engine's character joints.
        btRigidBody* parent = p.parts[static_cast<std::size_t>(part.parent)];
        btTransform frameA(btQuaternion::getIdentity(), -part.center * k);
        btTransform frameB = parent->getWorldTransform().inverse() * (body->getWorldTransform() * frameA);
        auto joint = std::make_unique<btConeTwistConstraint>(*body, *parent, frameA, frameB);
        float swing = part.swing * std::numbers::pi_v<float> / 180.0f;
        joint->setLimit(swing, swing, part.twist * std::numbers::pi_v<float> / 180.0f);
        w_.world.addConstraint(joint.get(), true);
        joints_.push_back(std::move(joint));
      }
      p.parts.push_back(body);
      p.local.push_back(local);
    }
    players_.push_back(std::move(p));
  }

  void Chase() {
    const btVector3& b = ball_->getWorldTransform().getOrigin();
    for (const Player& p : players_) {
      if (p.kind != Player::Running) continue;
      dtPolyRef ref = 0;
      float at[3];
      if (Snap(b, ref, at)) crowd_->requestMoveTarget(p.agent, ref, at);
    }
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
  int ragdolls_;
  std::unique_ptr<btTriangleMesh> groundMesh_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btConeTwistConstraint>> joints_;
  std::vector<Player> players_;
  btRigidBody* ball_ = nullptr;
  NavMeshPtr nav_;
  QueryPtr query_;
  CrowdPtr crowd_;
  int polygons_ = 0;
  double accumulator_ = 0;
  long moves_ = 0;
  std::vector<Pair> pairs_, current_, changes_;
};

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

// Frames of a raw level at the same point of play as the game's: 1.5 s in, defenders running at
// the ball and the ragdolls on the ground. Returns µs per frame, or -1 after SkipWithError.
double RawFrames(benchmark::State& state, const RawScene& scene, int ragdolls) {
  if (!scene.ok) {
    state.SkipWithError("no such level with defenders in the content");
    return -1;
  }
  RawWorld world;
  RawLevel raw(world, scene, ragdolls);
  double p = 0, n = 0;
  if (!raw.Load(&p, &n)) {
    state.SkipWithError("the raw level did not build");
    return -1;
  }
  const int warmup = static_cast<int>((1.5 + (ragdolls > 0 ? kSettleSeconds : 0.0)) / kFrameSeconds);
  std::vector<float> fastest(static_cast<std::size_t>(raw.agents()), 0.0f);
  for (int i = 0; i < warmup; ++i) {
    raw.Tend();
    raw.Frame();
    if (i < warmup - kRunCheckFrames) continue;
    std::vector<float> v = raw.Speeds();
    for (std::size_t k = 0; k < v.size(); ++k) fastest[k] = std::max(fastest[k], v[k]);
  }
  for (float f : fastest)
    if (f < kRunning) {
      state.SkipWithError("the raw defenders do not move");
      return -1;
    }
  if (raw.Lying() != ragdolls) {
    state.SkipWithError("the raw ragdolls did not come down");
    return -1;
  }
  double total = 0;
  long frames = 0, movesBefore = raw.moves();
  for (auto _ : state) {
    raw.Tend();
    auto t0 = SteadyClock::now();
    raw.Frame();
    double ms = MsSince(t0);
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    ++frames;
  }
  state.counters["agents"] = raw.agents();
  state.counters["ragdolls"] = raw.Lying();
  state.counters["bodies"] = raw.bodies();
  state.counters["touching_pairs"] = raw.touching();
  state.counters["ball_moves_per_s"] =
      static_cast<double>(raw.moves() - movesBefore) / (static_cast<double>(frames) * kFrameSeconds);
  return total * 1000.0 / static_cast<double>(frames);
}

void BM_RawLevelFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double us = RawFrames(state, MakeRawScene(Content(), level), 0);
  if (us > 0) Stored()[level].rawFrameUs = us;
}

void BM_RawBusiestFrame(benchmark::State& state) {
  double us = RawFrames(state, MakeRawScene(BusiestContent::Get().content(), kBusiestIndex), kDowned);
  if (us > 0) RawBusiestUs() = us;
}

// The figures of the runs above side by side; a figure that was not run (filtered out) reads -1.
void BM_LevelSummary(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(level);
  const Figures& f = Stored()[level];
  state.counters["game_load_ms"] = f.gameLoadMs;
  state.counters["raw_load_ms"] = f.rawLoadMs;
  state.counters["load_ratio"] = Ratio(f.gameLoadMs, f.rawLoadMs);
  state.counters["game_frame_us"] = f.gameFrameUs;
  state.counters["raw_frame_us"] = f.rawFrameUs;
  state.counters["frame_ratio"] = Ratio(f.gameFrameUs, f.rawFrameUs);
}

void Levels(benchmark::internal::Benchmark* b) {
  for (int l : kLevels) b->Arg(l);
}
void LevelsWithAndWithoutCachedBake(benchmark::internal::Benchmark* b) {
  for (int l : kLevels)
    for (int cached : {0, 1}) b->Args({l, cached});
}

BENCHMARK(BM_LevelLoad)->Apply(LevelsWithAndWithoutCachedBake)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLevelLoad)->Apply(Levels)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)->Apply(Levels)->UseManualTime()->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLevelFrame)->Apply(Levels)->UseManualTime()->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSummary)->Apply(Levels)->Iterations(1);
// The raw side first, so the game's figure can be reported against it.
BENCHMARK(BM_RawBusiestFrame)->UseManualTime()->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrame)->UseManualTime()->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BallInputFrame)->UseManualTime()->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefendersFrame)->Arg(0)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->MinTime(kMinTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefendersGrowth)->Iterations(1);
BENCHMARK(BM_AutoplayFrame)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
