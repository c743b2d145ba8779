#pragma once
// The game as a program: store, content, scenes and the run loop. Tests build it in-process.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Options.h"
#include "app/StartupTimes.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/uidraw/UIRenderer.h"
#include "engine/window/FramePacer.h"
#include "engine/window/Key.h"
#include "engine/window/Window.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimeHistogram.h"
#include "engine/store/Store.h"
#include "game/content/GameContent.h"
#include "game/level/GameplayManager.h"
#include "game/ui/PopUpsHandler.h"

namespace app {

class App {
 public:
  // Headless frames are this long, so a run with the same seed and input is exact.
  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
  static constexpr int kHeadlessWidth = 1280, kHeadlessHeight = 720;
  static constexpr int kLevelStartShotFrames = 45;  // the level is built and lit by then
  static constexpr double kChestShotSettleSeconds = 0.25;  // an opened chest's reward is up (the bot taps every third of a second)
  // An autoplay run in which no level ends for this long has hung; it stops with this status.
  static constexpr double kWatchdogSeconds = 120;
  static constexpr int kWatchdogExitCode = 3;
  static constexpr double kShotSettleSeconds = 0.9;  // a review shot waits for pop-ins to settle
  static constexpr double kShotActSeconds = 1.5;     // after kick-off, a review shot fails the level or opens its panel
  static constexpr double kLongestWindowStep = 0.25;  // seconds; a stall does not fast-forward play
  // --quality low: the share of the frame's width and height the 3D view is drawn at, and the
  // shadow map's size.
  static constexpr float kLowQualityScale = 0.7f;
  static constexpr int kLowQualityShadowMap = 1024;

  explicit App(Options options);
  ~App();

  // Levels that ended (passed or failed) in this run.
  int levelsEnded() const { return levelsEnded_; }
  // Set when the run must stop with a failure status (the autoplay watchdog).
  std::optional<int> exitCode() const { return exitCode_; }
  // Registry panels shown now, in registry order (the header's counters aside), and
  // "advertisement" while an ad is up.
  std::vector<std::string> OpenPanels() const;
  // Loads the first scene; false when start-up failed badly enough that nothing can run.
  bool Start();
  // Runs frames until a stop condition (frames, seconds, a quit request); returns the exit code.
  int Run();
  // One frame: on real time in a window, else on the fixed headless step.
  void Frame();
  // One frame of the given length, as a window's real-time frame would be (a replay runs on
  // its recording's steps instead).
  void FrameOf(double seconds);
  // The screen changed size (a window resized or went fullscreen): layout, camera and input follow.
  void Resize(int width, int height) { SetScreenSize(width, height); }
  // A stop condition holds: frames, seconds, levels, the end of a replay, the watchdog, a quit.
  bool Finished() const { return StopConditionReached(); }
  // The run's figures as one JSON object (frames, frame times, level load, levels played).
  std::string StatsJson() const;
  void RequestQuit() { quit_ = true; }
  // Commits the store; called at quit and by the signal path.
  void Shutdown();

  engine::Engine& engine() { return *engine_; }
  engine::Store& store() { return *store_; }
  engine::AudioDevice* audio() { return audio_.get(); }
  const game::GameContent& content() const { return content_; }
  const Options& options() const { return options_; }

 private:
  bool StopConditionReached() const;
  // What a recording keeps of the command line, and a replay takes back from it.
  std::vector<std::pair<std::string, std::string>> RecordedSettings() const;
  void ApplyRecordedSettings();
  void WatchLevelOutcome();
  void WatchForHang(double dt);
  bool OpenWindow();
  void PlaceWindow();
  void ChooseFirstLanguage();
  void RememberWindow();
  void CaptureScreenshots();
  void CaptureChangesInPanels(game::PopUpsHandler& reg);
  void Screenshot(const std::string& cause);
  // The one settled picture of --shot, then the end of the run.
  void TakeReviewShot(double dt);
  void SetScreenSize(int w, int h);
  int HeadlessWidth() const { return options_.size ? options_.size->first : kHeadlessWidth; }
  int HeadlessHeight() const { return options_.size ? options_.size->second : kHeadlessHeight; }
  // Pauses (time scale 0, sound off) or resumes, as the window's focus goes and comes back.
  void SetFocus(bool focused);
  // A window nobody watches play in: paused, in the background or minimised (not a replay,
  // which keeps its recording's pace).
  bool WindowIdle() const;
  // Waits for the next window frame: to the pacer's deadline, or while idle for an event or the
  // next of a few wake-ups a second.
  void WaitForWindowFrame();
  // Whether the renderer and the interface draw in the coming frame's render phase.
  void SetDrawing(bool on);
  void RecordPassTimes();
  void ApplyQuality(engine::Renderer& renderer) const;

  StartupTimes startup_;  // first: its clock starts as the App is made
  Options options_;
  engine::ManualClock clock_;
  engine::SteadyClock realClock_;
  engine::Store* store_ = nullptr;  // owned by the engine
  game::GameContent content_;
  std::unique_ptr<engine::Engine> engine_;
  // Fixed size, however long the run: frames of a level in play, and frames of the loading scene
  // or of a scene being loaded (an idle window's frames are in neither).
  engine::FrameTimeHistogram frameMs_, loadingFrameMs_;
  // With --pass-times: each render pass of the play frames, then the interface's build and draw.
  std::vector<engine::FrameTimeHistogram> passMs_;
  engine::RenderStats lastRender_;  // kept: the renderer is gone when the figures are printed
  int lastUiDrawCommands_ = 0;
  std::unique_ptr<engine::Window> window_;
  engine::Window::Placement windowed_;  // the window's place when last not fullscreen
  std::unique_ptr<engine::OffscreenContext> offscreen_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::UIRenderer> ui_;
  std::unique_ptr<engine::AudioDevice> audio_;
  std::size_t soundBytesAtEnd_ = 0;  // the sound samples in memory when the run ended
  std::vector<bool> panelsShown_;
  std::string adShown_;  // what the ad layer showed at the last screenshot check
  // Changes a panel shows in place: chests opened in the chest room (pictured once the reward
  // has settled) and the gift's decline coming up.
  int chestsOpenShown_ = 0;
  double chestShotDue_ = -1;  // real time of the next chest picture; -1 for none
  bool giftDeclineShown_ = false;
  std::int64_t levelFirstFrame_ = 0;
  bool levelStartShot_ = false;
  bool screenshotsFailed_ = false;
  bool shotActed_ = false;       // --shot failed the level or opened its panel
  double shotSettle_ = -1;       // seconds since what --shot pictures appeared; below 0 not yet
  bool shotTaken_ = false;
  float pausedTimeScale_ = 1.0f;
  double lastRealTime_ = 0;
  engine::FramePacer pacer_;
  double nextFrameAt_ = 0;       // real time the next window frame may begin
  bool drawing_ = false;         // the render hooks are attached
  bool uiDraws_ = false;         // the interface renderer started
  bool redrawWanted_ = true;     // an idle window draws its next frame (exposed, or the picture changed)
  std::uint64_t drawnActivations_ = 0;  // the engine's activation count after the last drawn frame
  std::unique_ptr<AutoplayBot> bot_;
  std::unique_ptr<engine::InputRecorder> recorder_;
  std::optional<engine::InputReplay> replay_;
  engine::Ref<game::GameplayManager> watchedLevel_;  // a handle: a new level may reuse the old address
  bool outcomeReported_ = false;
  double levelStartedAt_ = 0;
  int levelsEnded_ = 0;
  double sinceLevelEnded_ = 0;  // unscaled seconds while the game could be played
  bool focusPaused_ = false;
  std::optional<int> exitCode_;
  bool quit_ = false;
  bool shutDown_ = false;
};

// Prints the store of the data folder as one JSON object (key -> value).
int PrintStore(const std::string& dataDir);
// The whole program behind main().
int Main(int argc, const char* const* argv);

}  // namespace app
