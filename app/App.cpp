#include "app/App.h"
#include "app/DataDirLock.h"
#include "app/OptionChecks.h"
#include "app/WindowPlacement.h"

#include "game/menus/MainMenuHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "engine/core/BuildId.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/json/JsonWriter.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "game/ui/PopUpsHandler.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/RemoteConfig.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/InGameAdPlacementService.h"
#include "game/hud/PauseOverlay.h"
#include "game/level/GameplayManager.h"
#include "game/player/GenericVariables.h"
#include "game/player/StoredStateCheck.h"
#include "game/rewards/ChestRoomPopUpHandler.h"
#include "game/rewards/ClaimGiftPopUpHandler.h"
#include "game/scenes/GameplayScene.h"

namespace app {

using engine::Log;

namespace {
volatile std::sig_atomic_t g_quitSignal = 0;
// A stop signal ends the run within a second whatever a frame is doing: the loop sees the flag
// between frames and shuts down cleanly; a frame (or a shutdown) that has not finished when this
// timer fires is cut short, and the store keeps its last commit.
timer_t g_stopTimer{};
bool g_stopTimerMade = false;
constexpr long kStopGraceNs = 900'000'000;
void OnStopTimer(int) { _exit(128 + SIGTERM); }
void OnSignal(int sig) {
  if (g_quitSignal) _exit(128 + sig);  // asked twice: at once
  g_quitSignal = 1;
  if (g_stopTimerMade) {
    itimerspec t{};
    t.it_value.tv_nsec = kStopGraceNs;
    timer_settime(g_stopTimer, 0, &t, nullptr);
  }
}
void ArmStopSignals() {
  if (!g_stopTimerMade) {
    std::signal(SIGALRM, OnStopTimer);
    sigevent ev{};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = SIGALRM;
    g_stopTimerMade = timer_create(CLOCK_MONOTONIC, &ev, &g_stopTimer) == 0;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

std::string DataDirOf(const Options& o) { return o.dataDir.empty() ? engine::Store::DefaultDataDir() : o.dataDir; }

// The full log of a run goes to this file in the data folder; past this size it starts again,
// keeping the previous part beside it.
constexpr const char* kRunLogName = "kickabout.log";
constexpr std::uintmax_t kRunLogMaxBytes = 4u << 20;
// A device's default vibration is short; a gamepad's rumble is given the same.
constexpr int kRumbleMilliseconds = 250;
// The window's place belongs to this machine, not to the game's progress: it is kept in a file
// of its own in the data folder, so a replay's store equals its run's.
constexpr const char* kWindowPlaceName = "window_place.txt";

// Quiet console for one run: errors on stderr, the whole log in the data folder's run log.
struct ConsoleManners {
  explicit ConsoleManners(const Options& o) {
    if (!o.verbose) Log::SetEchoErrorsOnly(true);
    std::string dir = DataDirOf(o);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!Log::SetRunLog(dir + "/" + kRunLogName, kRunLogMaxBytes))
      Log::Error("The log file " + dir + "/" + kRunLogName + " cannot be written; the log goes to stderr only");
  }
  ~ConsoleManners() {
    Log::SetRunLog("", 0);
    Log::SetEchoErrorsOnly(false);
  }
};
}  // namespace

App::App(Options options) : options_(std::move(options)) {
  // The log's header: which build, on which SDL, with which folders.
  Log::Info(std::string("Kickabout ") + KA_VERSION + " (build " + (engine::BuildId::Hex().empty() ? "unknown" : engine::BuildId::Hex()) +
            ")");
  Log::Info("SDL " + engine::Window::SdlVersion());
  Log::Info("Data folder: " + DataDirOf(options_));
  if (!options_.replayFile.empty()) {
    replay_ = engine::InputReplay::Load(options_.replayFile);
    if (replay_) {
      // A replay runs on its recording's seed and settings, whatever this command line says.
      options_.seed = replay_->seed();
      ApplyRecordedSettings();
    }
  }
  engine::Random::InitState(options_.seed);
  // The engine comes first: the store, analytics, ads, remote config, input, screen and the
  // game's run-wide values live in its slots, so they start clean with it and go with it, after
  // every object.
  engine_ = std::make_unique<engine::Engine>(&clock_);
  store_ = &engine::Store::Install(*engine_, engine::Store::Open(DataDirOf(options_)));
  engine::Analytics::Open(DataDirOf(options_));
  if (!options_.analyticsEndpoint.empty()) engine::Analytics::SetEndpoint(options_.analyticsEndpoint);
  engine::AdService::SetPolicy(options_.adsPolicy);
  // Nobody is there to press close on a headless run that only watches.
  engine::AdService::AutoClose(options_.headless && !options_.autoplay && options_.replayFile.empty());
  content_ = game::GameContent::Load(game::GameContent::ResolveDir(options_.contentDir));
  game::Strings::Install(&content_.strings);
  if (!options_.headless) ChooseFirstLanguage();
  game::StoredStateCheck::Repair(game::StoredStateLimits{
      static_cast<int>(content_.levels.size()),
      content_.levelZonesNumber.empty() ? 0 : *std::max_element(content_.levelZonesNumber.begin(), content_.levelZonesNumber.end())});
  // Coins of a flight the last run did not see land (it was killed) are paid before anything reads the balance.
  game::GenericVariables::SettleCoinsInFlight();
  engine::RemoteConfig::Configure(options_.remoteConfig, DataDirOf(options_), content_.ads.remoteConfig);
  engine::CrashReporter::Configure(DataDirOf(options_), KA_VERSION, engine::BuildId::Hex());
  if (options_.level) game::GenericVariables::setLevelNumber(*options_.level);
  // The game's dates run on from --now with the game's own clock, so a headless run repeats.
  // A recording keeps the date it started on, so its replay pays the same daily rewards.
  if (!options_.recordFile.empty() && !options_.now) options_.now = engine::DateTime::Now();
  if (options_.now) engine::DateTime::SetNowFrom(*options_.now, &clock_);
  engine::PhysicsWorld::Install(*engine_);
  engine::TweenRunner::Install(*engine_);
  SetScreenSize(HeadlessWidth(), HeadlessHeight());
  // The store commits once per frame when something changed.
  engine_->AddHook(engine::Phase::FrameEnd, [this] {
    store_->CommitIfDirty();
    engine::Analytics::Poll();
    engine::RemoteConfig::Poll();
  });
  game::RegisterGameScenes(*engine_, content_);
  startup_.Mark("content");
}

App::~App() {
  Shutdown();
  if (game::Strings::installed() == &content_.strings) game::Strings::Install(nullptr);
  if (options_.now) engine::DateTime::SetNowForTesting(std::nullopt);  // the clock it ran on goes now
}

// Until the player chooses, a window run speaks the desktop's language when the game has its
// texts (a headless run, like the tests, stays in English).
void App::ChooseFirstLanguage() {
  if (!game::GenericVariables::getLanguage().empty()) return;
  const char* lang = std::getenv("LANGUAGE");
  if (!lang || !*lang) lang = std::getenv("LC_ALL");
  if (!lang || !*lang) lang = std::getenv("LANG");
  std::string code = lang ? std::string(lang).substr(0, 2) : "";
  if (content_.strings.Find(code)) game::GenericVariables::setLanguage(code);
}

std::vector<std::pair<std::string, std::string>> App::RecordedSettings() const {
  std::vector<std::pair<std::string, std::string>> out{{"ads", options_.adsPolicy}};
  if (!options_.device.empty()) out.emplace_back("device", options_.device);
  if (options_.level) out.emplace_back("level", std::to_string(*options_.level));
  if (options_.now) out.emplace_back("now", options_.now->ToRoundTrip());
  return out;
}

void App::ApplyRecordedSettings() {
  for (const auto& [name, value] : replay_->settings()) {
    if (name == "ads") {
      options_.adsPolicy = value;
    } else if (name == "now") {
      options_.now = engine::DateTime::ParseIso8601(value);
      if (!options_.now) Log::Error(options_.replayFile + ": start time '" + value + "' is not a date; replaying on today's");
    } else if (name == "device") {
      options_.device = value;
      std::string error;
      if (!engine::Device::ApplyList(value, &error))
        Log::Error(options_.replayFile + ": device: " + error + "; replaying on this machine's");
    } else if (name == "level") {
      int level = 0;
      auto r = std::from_chars(value.data(), value.data() + value.size(), level);
      if (r.ec == std::errc() && r.ptr == value.data() + value.size() && level >= 0)
        options_.level = level;
      else
        Log::Error(options_.replayFile + ": level '" + value + "' is not a level index; ignored");
    } else {
      Log::Info(options_.replayFile + ": setting '" + name + "' is not known to this build; ignored");
    }
  }
}

void App::SetScreenSize(int w, int h) {
  // One screen size for layout, the camera and pointer input, or presses miss what is drawn.
  engine::Canvas::SetScreenSize(w, h);
  engine::Camera::SetScreenSize(w, h);
  // The bottom banner's strip is kept clear: the 3D view and the game's panels lay out above it,
  // so the banner never covers the ball or a button.
  int strip = engine::AdService::BannerStripPixels(w, h);
  engine::Canvas::SetReservedBottom(strip);
  engine::Camera::SetReservedBottom(strip);
  engine::Input::SetScreenSize(w, h);
  engine::Device::SetScreen(w, h, engine::Device::Dpi());
}

bool App::OpenWindow() {
  window_ = engine::Window::Open("Kickabout", kHeadlessWidth, kHeadlessHeight, true);
  startup_.Mark("window");
  if (!window_) return false;
  PlaceWindow();
  renderer_ = std::make_unique<engine::Renderer>();
  const bool drawing = renderer_->Init(window_->drawableWidth(), window_->drawableHeight());
  startup_.Mark("renderer");
  if (!drawing) {
    Log::Error("The window opened but drawing failed to start; running headless");
    renderer_.reset();
    window_.reset();
    return false;
  }
  Log::Info("GL: " + engine::Renderer::DriverInfo());
  window_->SetVSync(true);
  pacer_.SetVSync(window_->vsyncHolds(), window_->displayRefreshRate());
  if (!pacer_.vsyncTrusted())
    Log::Info("Window: the swap does not wait for the display; frames are paced to the target frame rate");
  SetScreenSize(window_->drawableWidth(), window_->drawableHeight());
  renderer_->options().timePasses = options_.passTimes;
  ApplyQuality(*renderer_);
  ui_ = std::make_unique<engine::UIRenderer>();
  ui_->options().timeDraw = options_.passTimes;
  uiDraws_ = ui_->Init();
  if (uiDraws_) ui_->Resize(window_->drawableWidth(), window_->drawableHeight());
  SetDrawing(true);
  startup_.Mark("ui");
  window_->onExposed = [this] { redrawWanted_ = true; };
  window_->onResize = [this](int w, int h) {
    if (!window_->fullscreen()) windowed_ = window_->placement();
    if (renderer_) renderer_->Resize(w, h);
    if (ui_) ui_->Resize(w, h);
    if (!replay_) SetScreenSize(w, h);  // a replay keeps the recorded screen, or its presses land elsewhere
  };
  window_->onPointer = [](const engine::WindowPointerEvent& e) {
    using P = engine::WindowPointerEvent::Phase;
    engine::PointerAction a = e.phase == P::Down   ? engine::PointerAction::Down
                              : e.phase == P::Move ? engine::PointerAction::Move
                              : e.phase == P::Up   ? engine::PointerAction::Up
                                                   : engine::PointerAction::Cancel;
    engine::Input::Inject({e.id, a, e.position});
  };
  window_->onKey = [](int key, bool down) {
    using engine::Key;
    std::optional<Key> k;
    if (key == engine::WindowKey::Left || key == 'a') k = Key::Left;
    if (key == engine::WindowKey::Right || key == 'd') k = Key::Right;
    if (key == engine::WindowKey::Up || key == 'w') k = Key::Up;
    if (key == engine::WindowKey::Down || key == 's') k = Key::Down;
    if (key == engine::WindowKey::Escape) k = Key::Escape;
    if (key == engine::WindowKey::Space) k = Key::Space;
    if (key == engine::WindowKey::Return) k = Key::Return;
    if (k) engine::Input::InjectKey(*k, down);
    // Editing keys reach text fields through the typed text.
    if (down && key == engine::WindowKey::Backspace) engine::Input::InjectText("\b");
    if (down && key == engine::WindowKey::Return) engine::Input::InjectText("\n");
  };
  window_->onText = [](const std::string& utf8) { engine::Input::InjectText(utf8); };
  window_->onPadButton = [](engine::PadButton b, bool down) {
    using engine::Key;
    using engine::PadButton;
    static constexpr std::pair<PadButton, Key> kPad[] = {
        {PadButton::A, Key::PadA},       {PadButton::B, Key::PadB},         {PadButton::X, Key::PadX},
        {PadButton::Y, Key::PadY},       {PadButton::Back, Key::PadBack},   {PadButton::Start, Key::PadStart},
        {PadButton::Up, Key::PadUp},     {PadButton::Down, Key::PadDown},   {PadButton::Left, Key::PadLeft},
        {PadButton::Right, Key::PadRight}};
    for (const auto& [pad, key] : kPad)
      if (pad == b) engine::Input::InjectKey(key, down);
  };
  window_->onPadStick = [](float x, float y) { engine::Input::InjectStick({x, y}); };
  // The game's vibrations (already filtered by the player's switch) shake the gamepad.
  engine::Device::SetVibrator([this] {
    if (window_) window_->Rumble(kRumbleMilliseconds);
  });
  // A window in the background pauses the game and its sound; a replay pauses where the recording did.
  window_->onFocusLost = [this] {
    if (!replay_) SetFocus(false);
  };
  window_->onFocusGained = [this] {
    if (!replay_) SetFocus(true);
  };
  return true;
}

void App::SetFocus(bool focused) {
  if (recorder_) recorder_->RecordFocus(engine_->frameCount() + 1, !focused);
  focusPaused_ = !focused;
  if (!focused) {
    pausedTimeScale_ = engine_->timeScale();
    engine_->SetTimeScale(0);
  } else {
    engine_->SetTimeScale(pausedTimeScale_);
  }
  if (audio_) audio_->SetPaused(!focused);
  engine_->SetApplicationPaused(!focused);
  game::PauseOverlay::SetPaused(!focused);
}

bool App::Start() {
  Log::Info(std::string("Device: ") + engine::Device::Summary());
  if (!options_.replayFile.empty() && !replay_) return false;
  engine::Input::SetScreenSize(engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  if (!options_.recordFile.empty()) {
    recorder_ = std::make_unique<engine::InputRecorder>();
    if (!recorder_->Start(options_.recordFile, options_.seed, kHeadlessFrameSeconds, RecordedSettings())) return false;
    engine::Input::SetRecorder(recorder_.get());
  }
  if (options_.autoplay && !replay_) bot_ = std::make_unique<AutoplayBot>(options_.explore);
  if (!options_.headless && !OpenWindow()) {
    Log::Info("No display could be opened; running headless");
    options_.headless = true;
  }
  if (options_.headless) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::Info("GL: none (headless; screenshots draw offscreen)");
  }
  engine::SoundBank bank;
  std::vector<engine::AudioClip> clips;
  for (const auto& [name, clip] : content_.sounds.clips) clips.push_back(clip);
  bank.GenerateInBackground(clips);  // the first frames run while the music is made
  audio_ = engine::AudioDevice::Open(*engine_, std::move(bank));
  startup_.Mark("audio");
  engine::AdService::SetAudioPauseHook([this](bool paused) {
    if (audio_) audio_->SetPaused(paused);
  });
  game::MainMenuHandler::showAtRunStart = options_.mainMenuAtStart;
  engine_->LoadScene(game::kLoadingSceneName);
  startup_.Mark("scene");
  return true;
}

void App::ApplyQuality(engine::Renderer& renderer) const {
  if (options_.quality != "low") return;
  // Most of a software driver's time goes on shading pixels: seven tenths of the size in each
  // direction is half the pixels; the interface is drawn over it at full size.
  renderer.options().resolutionScale = kLowQualityScale;
  renderer.options().shadowMapSize = kLowQualityShadowMap;
}

void App::SetDrawing(bool on) {
  if (!renderer_ || on == drawing_) return;
  drawing_ = on;
  if (on) {
    renderer_->Attach(*engine_);
    // The interface is drawn over the frame: its hook goes after the renderer's.
    if (uiDraws_) ui_->Attach(*engine_);
  } else {
    renderer_->Detach();
    if (uiDraws_) ui_->Detach();
  }
}

bool App::WindowIdle() const { return window_ && !replay_ && (focusPaused_ || window_->minimised()); }

void App::WaitForWindowFrame() {
  const double now = realClock_.Now();
  if (WindowIdle()) {
    // An event (focus back, a press, an expose) ends the wait at once.
    window_->WaitEvents(std::max(0.0, pacer_.IdleWake(lastRealTime_) - now));
  } else {
    if (nextFrameAt_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameAt_ - now));
    window_->PumpEvents();
  }
}

void App::Frame() {
  double dt = kHeadlessFrameSeconds;
  if (window_) {
    WaitForWindowFrame();
    if (window_->shouldClose()) quit_ = true;
    // A window runs on real time (capped, so a stall does not fast-forward the game).
    double now = realClock_.Now();
    if (lastRealTime_ > 0) dt = std::min(now - lastRealTime_, kLongestWindowStep);
    lastRealTime_ = now;
    // An idle window draws only what changed: the frame it went idle, one shown again, and a
    // picture that panels opening or closing changed; a minimised one draws nothing.
    const bool idle = WindowIdle();
    const bool changed = engine_->activationChanges() != drawnActivations_;
    SetDrawing(!idle || (!window_->minimised() && (redrawWanted_ || changed)));
    redrawWanted_ = !idle;
  }
  FrameOf(dt);
  if (window_) {
    if (drawing_) drawnActivations_ = engine_->activationChanges();
    nextFrameAt_ = pacer_.FrameDone(lastRealTime_, realClock_.Now(), engine_->targetFrameRate());
  }
}

void App::FrameOf(double dt) {
  const std::int64_t next = engine_->frameCount() + 1;
  if (replay_) {
    // A replay runs on the recording's time line and screen, in a window or not.
    dt = replay_->StepForFrame(next);
    if (const engine::InputFrame* f = replay_->FrameAt(next)) {
      if (f->screen) SetScreenSize(f->screen->first, f->screen->second);
      if (f->focusLost) SetFocus(!*f->focusLost);
    }
  }
  if (recorder_) {
    recorder_->RecordStep(next, dt);
    recorder_->RecordScreen(next, engine::Camera::pixelWidth(), engine::Camera::pixelHeight());
  }
  clock_.Advance(dt);
  const int loadsBefore = engine_->sceneLoadCount();
  auto started = std::chrono::steady_clock::now();
  // Input for the coming frame: a replay, or the bot, through the same injection path.
  if (replay_) replay_->Feed(next);
  if (bot_ && !shotActed_) bot_->Tick(dt);
  engine_->Frame();
  WatchLevelOutcome();
  WatchForHang(dt);
  CaptureScreenshots();
  TakeReviewShot(dt);
  if (window_ && drawing_) window_->SwapBuffers();
  if (engine_->frameCount() == 1) startup_.Mark("first_frame");
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (engine_->sceneLoadCount() != loadsBefore || engine_->activeScene().name() != game::kGameplaySceneName)
    loadingFrameMs_.Add(ms);
  else if (!WindowIdle()) {
    frameMs_.Add(ms);
    if (options_.passTimes && drawing_) RecordPassTimes();
  }
}

void App::RecordPassTimes() {
  constexpr int kPasses = static_cast<int>(engine::RenderPass::Count);
  passMs_.resize(kPasses + 2);
  for (int i = 0; i < kPasses; ++i) passMs_[i].Add(renderer_->stats().passMs[i]);
  lastRender_ = renderer_->stats();
  if (uiDraws_) {
    passMs_[kPasses].Add(ui_->stats().buildMs);
    passMs_[kPasses + 1].Add(ui_->stats().submitMs);
    lastUiDrawCommands_ = ui_->stats().drawCommands;
  }
}

namespace {
double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}
}  // namespace

std::string App::StatsJson() const {
  auto times = [](const engine::FrameTimeHistogram& h) {
    engine::JsonWriter ms = engine::JsonWriter::Object();
    ms.Set("min", h.min());
    ms.Set("median", h.Quantile(0.5));
    ms.Set("p99", h.Quantile(0.99));
    return ms;
  };
  engine::JsonWriter out = engine::JsonWriter::Object();
  out.Set("frames", engine_->frameCount());
  out.Set("frame_ms", times(frameMs_));
  out.Set("play_frames", static_cast<std::int64_t>(frameMs_.count()));
  out.Set("loading_frame_ms", times(loadingFrameMs_));
  out.Set("loading_frames", static_cast<std::int64_t>(loadingFrameMs_.count()));
  if (!passMs_.empty()) {
    engine::JsonWriter passes = engine::JsonWriter::Object();
    constexpr int kPasses = static_cast<int>(engine::RenderPass::Count);
    for (int i = 0; i < kPasses; ++i) passes.Set(engine::kRenderPassNames[i], times(passMs_[i]));
    passes.Set("ui_build", times(passMs_[kPasses]));
    passes.Set("ui", times(passMs_[kPasses + 1]));
    out.Set("pass_ms", passes);
    // What the last play frame drew.
    out.Set("render", engine::JsonWriter::Object()
                          .Set("draw_calls", lastRender_.drawCalls)
                          .Set("triangles", lastRender_.triangles)
                          .Set("objects", lastRender_.objects)
                          .Set("culled", lastRender_.culled)
                          .Set("ui_draw_commands", lastUiDrawCommands_));
  }
  out.Set("level_load_ms", game::GameplayManager::lastLevelLoadMs.get());
  out.Set("levels_played", game::GameplayManager::levelsStarted.get());
  out.Set("levels_passed", game::GameplayManager::levelsPassed.get());
  out.Set("peak_rss_mb", PeakRssMb());
  out.Set("sound_kb", static_cast<double>(soundBytesAtEnd_) / 1024.0);
  out.Set("startup_ms", startup_.Json());
  return out.Dump();
}

namespace {
// True when both descriptors lead to the same terminal, pipe or file.
bool SameStream(int a, int b) {
  struct stat sa {}, sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
}  // namespace

void App::WatchLevelOutcome() {
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  if (gm != watchedLevel_.get()) {
    watchedLevel_ = gm;
    outcomeReported_ = false;
    levelStartedAt_ = engine_->time();
    levelFirstFrame_ = engine_->frameCount();
    levelStartShot_ = false;
    panelsShown_.clear();
  }
  if (!gm || outcomeReported_ || !(gm->_levelPassedCheck || gm->_levelFailCheck)) return;
  outcomeReported_ = true;
  ++levelsEnded_;
  sinceLevelEnded_ = 0;
  if (gm->_levelPassedCheck) Screenshot("goal");
  char line[256];
  std::snprintf(line, sizeof line, "level %d (%s): %s after %.1f s", gm->levelNum, gm->getLevelName().c_str(),
                gm->_levelPassedCheck ? "passed" : "failed", engine_->time() - levelStartedAt_);
  std::puts(line);
  std::fflush(stdout);
  Log::Info(line);
  // The console shows one line per level: on stderr too, unless both streams end in the same
  // place (one terminal, one pipe, one file), where it would show twice.
  if (!SameStream(STDOUT_FILENO, STDERR_FILENO) && !options_.verbose) std::fprintf(stderr, "%s\n", line);
}

std::vector<std::string> App::OpenPanels() const {
  std::vector<std::string> open;
  if (game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get())
    for (const std::string& name : game::PopUpsHandler::FieldNames()) {
      // The header's counters are always on screen; they are part of the header, not panels.
      if (name == "_headerCoinsObject" || name == "_headerKeysObject") continue;
      engine::Ref<engine::GameObject>* panel = reg->FieldByName(name);
      if (panel && *panel && (*panel)->activeInHierarchy()) open.push_back(name);
    }
  if (engine::AdService::IsShowing()) open.push_back("advertisement");
  return open;
}

void App::WatchForHang(double dt) {
  // Time scale 0 (a panel that pauses play) must not hide a hang, so this counts unscaled time;
  // only a window in the background, where nobody plays, stops the count.
  if (!focusPaused_) sinceLevelEnded_ += dt;
  if (!bot_ || exitCode_ || sinceLevelEnded_ < kWatchdogSeconds) return;
  std::string names;
  for (const std::string& name : OpenPanels()) names += (names.empty() ? "" : ", ") + name;
  char line[128];
  std::snprintf(line, sizeof line, "Autoplay watchdog: no level ended for %.0f s of game time; open panels: ",
                kWatchdogSeconds);
  Log::Error(line + (names.empty() ? std::string("none") : names));
  exitCode_ = kWatchdogExitCode;
}

void App::Screenshot(const std::string& cause) {
  if (options_.screenshotDir.empty() || screenshotsFailed_) return;
  if (window_) {
    // The window's own frame is what the player sees.
  } else if (!renderer_) {
    offscreen_ = engine::OffscreenContext::Create(HeadlessWidth(), HeadlessHeight());
    renderer_ = std::make_unique<engine::Renderer>();
    ApplyQuality(*renderer_);
    if (!offscreen_ || !renderer_->Init(HeadlessWidth(), HeadlessHeight())) {
      Log::Error("Screenshots need an offscreen GPU context, which could not be made; none are written");
      renderer_.reset();
      offscreen_.reset();
      screenshotsFailed_ = true;
      return;
    }
    ui_ = std::make_unique<engine::UIRenderer>();
    if (!ui_->Init()) ui_.reset();
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotDir, ec);
  char name[128];
  std::snprintf(name, sizeof name, "/frame%06lld-%s.png", static_cast<long long>(engine_->frameCount()), cause.c_str());
  int w = window_ ? window_->drawableWidth() : HeadlessWidth(), h = window_ ? window_->drawableHeight() : HeadlessHeight();
  if (!window_) {
    renderer_->Render();
    if (ui_) ui_->Draw(w, h);
  }
  if (!engine::Screenshot::WritePng(options_.screenshotDir + name, w, h)) {
    Log::Info("Screenshots cannot be written to " + options_.screenshotDir + "; no more are tried");
    screenshotsFailed_ = true;
  }
}

void App::CaptureScreenshots() {
  if (options_.screenshotDir.empty() || screenshotsFailed_) return;
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  if (gm && engine_->frameCount() == levelFirstFrame_ + kLevelStartShotFrames && !levelStartShot_) {
    levelStartShot_ = true;
    Screenshot("level" + std::to_string(gm->levelNum) + "-start");
  }
  // What the ad layer puts up: its dialogues by kind, full-screen ads by format.
  std::string ad;
  if (engine::AdService::IsPromptShowing()) {
    ad = "ad-" + engine::AdService::PromptKind();
  } else if (engine::AdService::IsShowing()) {
    switch (engine::AdService::ShowingFormat()) {
      case engine::AdFormat::Rewarded: ad = "ad-rewarded"; break;
      case engine::AdFormat::AppOpen: ad = "ad-app-open"; break;
      default: ad = "ad-interstitial"; break;
    }
  }
  if (!ad.empty() && ad != adShown_) Screenshot(ad);
  adShown_ = ad;
  game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
  if (!reg) return;
  CaptureChangesInPanels(*reg);
  const auto& names = game::PopUpsHandler::FieldNames();
  panelsShown_.resize(names.size(), false);
  for (std::size_t i = 0; i < names.size(); ++i) {
    engine::Ref<engine::GameObject>* panel = reg->FieldByName(names[i]);
    bool shown = panel && *panel && (*panel)->activeInHierarchy();
    if (shown && !panelsShown_[i] && engine_->frameCount() > levelFirstFrame_ + 1)
      Screenshot("panel" + names[i]);
    panelsShown_[i] = shown;
  }
}

void App::CaptureChangesInPanels(game::PopUpsHandler& reg) {
  int open = 0;
  if (reg._chestRoomPopUp && reg._chestRoomPopUp->activeInHierarchy())
    if (auto* room = reg._chestRoomPopUp->GetComponent<game::ChestRoomPopUpHandler>())
      for (const game::ChestBoxDetails& d : room->_chestBoxDetails) open += d.RewardBase && d.RewardBase->activeInHierarchy();
  const double now = engine_->realtimeSinceStartup();
  if (open > chestsOpenShown_) chestShotDue_ = now + kChestShotSettleSeconds;
  chestsOpenShown_ = open;
  if (chestShotDue_ >= 0 && now >= chestShotDue_) {
    chestShotDue_ = -1;
    if (open > 0) Screenshot("panel_chestRoomPopUp-open" + std::to_string(open));
  }
  bool decline = false;
  if (reg._claimGiftPopUp && reg._claimGiftPopUp->activeInHierarchy())
    if (auto* gift = reg._claimGiftPopUp->GetComponent<game::ClaimGiftPopUpHandler>())
      decline = gift->nothanksbtn && gift->nothanksbtn->activeInHierarchy();
  if (decline && !giftDeclineShown_) Screenshot("panel_claimGiftPopUp-decline");
  giftDeclineShown_ = decline;
}

void App::TakeReviewShot(double dt) {
  const std::string& what = options_.shot;
  game::GameplayManager* gm = game::GameplayManager::Instance.get();
  if (what.empty() || shotTaken_ || screenshotsFailed_ || !gm) return;
  const bool levelStarted = engine_->frameCount() >= levelFirstFrame_ + kLevelStartShotFrames;
  const double sinceKickOff = engine_->time() - levelStartedAt_;
  bool appeared = false;
  if (what == "start") {
    // Kick-off as the player sees it: once the menu and any advertisement over it are gone.
    game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
    appeared = levelStarted && !(reg && reg->AnyCoveringPanelShown()) && !engine::AdService::IsShowing();
    shotSettle_ = appeared ? kShotSettleSeconds : -1;
  } else if (what == "goal") {
    appeared = gm->_levelPassedCheck;
  } else if (levelStarted && sinceKickOff >= kShotActSeconds && !shotActed_) {
    // The bot stops here, so nothing closes what is to be pictured.
    shotActed_ = true;
    if (bot_) bot_->Release();
    if (what == "fail") {
      gm->LevelFailed();
    } else if (game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get()) {
      if (auto* panel = reg->FieldByName(what); panel && *panel) (*panel)->SetActive(true);
    }
  }
  if (shotActed_) {
    game::PopUpsHandler* reg = game::PopUpsHandler::Instance.get();
    auto* panel = reg ? reg->FieldByName(what == "fail" ? "_levelFailedPopUp" : what) : nullptr;
    appeared = panel && *panel && (*panel)->activeInHierarchy();
  }
  if (appeared && shotSettle_ < 0) shotSettle_ = 0;
  else if (shotSettle_ >= 0) shotSettle_ += dt;
  if (shotSettle_ < kShotSettleSeconds) return;
  shotTaken_ = true;
  Screenshot("shot");
}

bool App::StopConditionReached() const {
  if (!options_.shot.empty() && shotTaken_) return true;
  if (quit_ || g_quitSignal || exitCode_ || engine_->quitRequested()) return true;
  // A review shot of a goal waits for the goal to settle on screen.
  if (options_.levels && levelsEnded_ >= *options_.levels && (options_.shot.empty() || shotTaken_)) return true;
  if (replay_ && engine_->frameCount() >= replay_->endFrame()) return true;
  if (options_.frames && engine_->frameCount() >= *options_.frames) return true;
  if (options_.seconds && engine_->realtimeSinceStartup() + 1e-9 >= *options_.seconds) return true;
  return false;
}

int App::Run() {
  if (!Start()) return 2;
  while (!StopConditionReached()) Frame();
  Log::Info("Run ended after " + std::to_string(engine_->frameCount()) + " frames");
  Shutdown();
  if (options_.stats) std::puts(StatsJson().c_str());
  return exitCode_ ? *exitCode_ : 0;
}

// Where the player left the window, if it still fits the screen, else fitted to that screen.
void App::PlaceWindow() {
  const std::string path = DataDirOf(options_) + "/" + kWindowPlaceName;
  bool fullscreen = false;
  std::optional<engine::Window::Placement> remembered = WindowPlacement::Read(path, &fullscreen);
  windowed_ = WindowPlacement::Choose(remembered, window_->usableArea(), kHeadlessWidth, kHeadlessHeight);
  window_->Place(windowed_);
  if (fullscreen) window_->SetFullscreen(true);
}

void App::RememberWindow() {
  if (!window_ || replay_) return;
  const bool full = window_->fullscreen();
  if (!full) windowed_ = window_->placement();
  WindowPlacement::Write(DataDirOf(options_) + "/" + kWindowPlaceName, windowed_, full);
}

void App::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  RememberWindow();
  engine::Device::SetVibrator(nullptr);
  if (recorder_) {
    recorder_->Close(engine_ ? std::optional<std::int64_t>(engine_->frameCount()) : std::nullopt);
    engine::Input::SetRecorder(nullptr);
  }
  engine::RemoteConfig::Shutdown();
  if (engine_) engine_->Shutdown();
  if (store_) store_->Save();
  engine::Analytics::Close();
  if (audio_) soundBytesAtEnd_ = audio_->bank().residentBytes();
  audio_.reset();
  ui_.reset();        // while the GL context still exists
  renderer_.reset();
  offscreen_.reset();
  window_.reset();
}

int PrintStore(const std::string& dataDir) {
  // Printing only reads: it never creates, repairs or moves a file, whatever state it is in.
  std::string error;
  auto store = engine::Store::OpenReadOnly(dataDir, &error);
  if (!store) {
    std::fprintf(stderr, "kickabout: %s\n", error.c_str());
    return 1;
  }
  engine::JsonWriter out = engine::JsonWriter::Object();
  for (const engine::StoreEntry& e : store->Entries()) {
    if (const int* i = std::get_if<int>(&e.value))
      out.Set(e.key, *i);
    else if (const float* f = std::get_if<float>(&e.value))
      out.Set(e.key, *f);
    else
      out.Set(e.key, std::get<std::string>(e.value));
  }
  std::puts(out.Dump().c_str());
  return 0;
}

int Main(int argc, const char* const* argv) {
  // First of all: a SIGTERM or SIGINT at any moment of start-up ends the run cleanly, with the
  // store committed, instead of killing it half-way.
  ArmStopSignals();
  Options options;
  if (auto exit = ParseOptions(argc, argv, options)) return *exit;
  if (!options.logFile.empty() && !Log::SetFile(options.logFile)) {
    std::fprintf(stderr, "kickabout: cannot write the log file %s\n", OptionChecks::OneLine(options.logFile).c_str());
    return 2;
  }
  std::string deviceError;
  if (!options.device.empty() && !engine::Device::ApplyList(options.device, &deviceError)) {
    std::fprintf(stderr, "kickabout: --device: %s (see --help)\n", OptionChecks::OneLine(deviceError).c_str());
    return 2;
  }
  if (options.printStore) {
    Log::SetEcho(false);
    return PrintStore(DataDirOf(options));
  }
  if (options.printOutbox) {
    Log::SetEcho(false);
    std::vector<std::string> lines;
    std::string error;
    if (!engine::Analytics::ReadOutboxLines(DataDirOf(options), &lines, &error)) {
      std::fprintf(stderr, "kickabout: %s\n", error.c_str());
      return 1;
    }
    for (const std::string& line : lines) std::puts(line.c_str());
    return 0;
  }
  // One copy per data folder, before anything touches its store, outbox or run log. Printing
  // (above) only reads, so it may look while the game runs.
  std::unique_ptr<DataDirLock> lock;
  {
    long holder = 0;
    auto taken = DataDirLock::Take(DataDirOf(options), &holder);
    if (!taken) {
      std::string who = holder > 0 ? " (pid " + std::to_string(holder) + ")" : "";
      std::fprintf(stderr, "kickabout: the data folder %s is in use by another copy of the game%s\n",
                   OptionChecks::OneLine(DataDirOf(options)).c_str(), who.c_str());
      return DataDirLock::kInUseExitCode;
    }
    lock = std::move(taken);
  }
  ConsoleManners console(options);
  App app(std::move(options));
  return app.Run();
}

}  // namespace app
