/*
 * Records the input of a running engine to a text file, loads the file, feeds it to a second
 * engine and checks that both read the same input frame by frame. The recorder is either hooked
 * into Input, where it gets events as frames apply them, or called by hand with frame numbers to
 * pin down the exact text of a line. On replay, Feed has to come before the Step of the frame it
 * names. The other tests cover header settings, files without an end line, refused recorder calls
 * and a table of broken files.
 */
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "tests/engine/input/InputTestUtil.h"

using namespace engine;
using namespace inputtest;

namespace {

// Flattens what one frame can read into a string, so that two runs compare with a plain ==. The
// phase goes in as its enum number. Floats print with the stream's default six digits, so smaller
// differences do not show here; the round trip test compares the loaded events themselves for
// that.
std::string Touches() {
  std::ostringstream s;
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    s << t.fingerId << ':' << static_cast<int>(t.phase) << '@' << t.position.x << ',' << t.position.y << ' ';
  }
  s << "H" << Input::GetAxis("Horizontal");
  return s.str();
}

// Binary mode keeps "\r\n" and "\n" exactly as the test spells them. Opening truncates, so a test
// can reuse one path for a second file, and the stream closes on return, before Load opens the
// path.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Opens the file on its own, so while a recorder is still running this sees only what has already
// left the recorder's buffer.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Plays like the autoplay bot: injects from Update, so its events land in the next frame.
class ScriptedFinger : public Component {
 public:
  // An event injected here misses the input phase of its own frame: the Down of frame 3 is applied
  // in frame 4, the Move in 5 and the Up in 7. Values such as 1/3 and 1e-7 have no short exact
  // decimal form, which makes them a real test of the number format.
  void Update() override {
    const auto f = Time::frameCount();
    if (f == 3) Input::Inject({7, PointerAction::Down, {100.1f, 200.2f}});
    if (f == 4) Input::Inject({7, PointerAction::Move, {1.0f / 3.0f, 1e-7f}});
    if (f == 6) Input::Inject({7, PointerAction::Up, {999.99f, 1999.5f}});
  }
};

// Tests keep their recorder as a local, so it is destroyed, and unhooked, while the fixture's
// engine is still alive.
class Recording : public InputFixture {
 protected:
  // A short run: events before frames, from Update, two per frame, a key; returns what each frame read.
  std::vector<std::string> LiveRun() {
    // Only the recorded run has this component. The replaying engine has no bot, so finger 7 can
    // reach it from the file alone; a second bot would inject the same events twice.
    GameObject::Create("Bot")->AddComponent<ScriptedFinger>();
    std::vector<std::string> seen;
    // Counting from 1 makes i the number of the frame that Step is about to run, so the key
    // injected at i == 2 is recorded in frame 2.
    for (int i = 1; i <= 10; ++i) {
      if (i == 2) Input::InjectKey(Key::Right, true);
      if (i == 8) {
        // Both events belong to frame 8 in the recording, although a reader sees the touch begin
        // in frame 8 and end in frame 9. The run goes on to frame 10 so that this late end is
        // compared too.
        Input::Inject(Down(1, 0.1f, 0.2f));
        Input::Inject(Up(1, 0.3f, 0.4f));
        Input::InjectKey(Key::Right, false);
      }
      engine.Step(kDt);
      seen.push_back(Touches());
    }
    return seen;
  }
  TempFolder temp;
};

TEST_F(Recording, RoundTripGivesTheSameEventsPerFrameAndReplaysExactly) {
  const std::string path = temp.File("run.input");
  std::vector<std::string> live;
  {
    // The block ends the recorder's life before the replay starts; otherwise the check below that
    // it unhooks itself could not be made.
    InputRecorder recorder;
    // The seed is larger than 32 bits can hold, so a seed cut to 32 bits anywhere on the way would
    // show.
    ASSERT_TRUE(recorder.Start(path, 1234567890123ull, 1.0 / 60.0));
    Input::SetRecorder(&recorder);
    live = LiveRun();
    recorder.Close();
    // Three events of finger 7, the Down and Up of finger 1, and the press and release of the
    // Right key.
    EXPECT_EQ(recorder.eventCount(), 7u);
  }
  EXPECT_EQ(Input::recorder(), nullptr) << "a destroyed recorder unhooks itself";

  std::optional<InputReplay> replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->seed(), 1234567890123ull);
  // An exact comparison of doubles: the header must carry enough digits to read back the very same
  // step.
  EXPECT_EQ(replay->step(), 1.0 / 60.0);
  // Only frames with input have an entry: 2, 4, 5, 7 and 8. The run itself lasted ten frames.
  EXPECT_EQ(replay->frames().size(), 5u);
  EXPECT_EQ(replay->lastFrame(), 8);
  // Events from Update of frame N are applied, and recorded, in frame N + 1.
  EXPECT_EQ(replay->EventsForFrame(4), (std::vector<PointerEvent>{{7, PointerAction::Down, {100.1f, 200.2f}}}));
  // Six digits would not do here: 0.333333 reads back as a different float than 1/3.
  EXPECT_EQ(replay->EventsForFrame(5), (std::vector<PointerEvent>{{7, PointerAction::Move, {1.0f / 3.0f, 1e-7f}}}));
  EXPECT_EQ(replay->EventsForFrame(7), (std::vector<PointerEvent>{{7, PointerAction::Up, {999.99f, 1999.5f}}}));
  EXPECT_EQ(replay->EventsForFrame(8), (std::vector<PointerEvent>{Down(1, 0.1f, 0.2f), Up(1, 0.3f, 0.4f)}));
  EXPECT_EQ(replay->KeysForFrame(2), (std::vector<KeyEvent>{{Key::Right, true}}));
  EXPECT_EQ(replay->KeysForFrame(8), (std::vector<KeyEvent>{{Key::Right, false}}));
  EXPECT_TRUE(replay->EventsForFrame(3).empty());

  // A fresh engine fed before each frame reads exactly what the live run read.
  ManualClock clock2;
  // Creating this engine makes it the current one, so the static Input calls below reach it and
  // not the fixture's engine, which still exists.
  Engine again(&clock2);
  Input::SetScreenSize(kW, kH);  // a new engine has its own screen: the replay runs on the recorded one
  std::vector<std::string> replayed;
  for (int i = 1; i <= 10; ++i) {
    // frameCount() is the number of frames already run, so the frame about to run is one more.
    // Feeding after Step would make every event arrive a frame late.
    replay->Feed(again.frameCount() + 1);
    again.Step(kDt);
    replayed.push_back(Touches());
  }
  EXPECT_EQ(replayed, live);
}

// Reads the file between frames while the recorder is still open, so the expected text has to be
// on disk without any Close or Flush.
TEST_F(Recording, EachFramesLineIsWrittenInThatFrame) {
  const std::string path = temp.File("live.input");
  InputRecorder recorder;
  ASSERT_TRUE(recorder.Start(path, 1, 0.02));
  Input::SetRecorder(&recorder);
  // The frame runs at kDt while the header says 0.02, yet the expected line has no dt field:
  // stepping the engine does not record its step, which takes a RecordStep call.
  Frame({Down(0, 1.5f, 2.5f)});
  // Still recording: a killed process keeps every finished frame.
  EXPECT_EQ(ReadFile(path), "kickabout-input 2\nseed 1\nstep 0.02\n1 0 Down 1.5 2.5\n");
  // A frame without input leaves no line, so the file goes from frame 1 straight to frame 3.
  Frame();
  Frame({Move(0, 3, 4), Up(0, 3, 4)});
  // Events of one frame share a line in the order they were injected, each as id, action, x and y.
  EXPECT_EQ(ReadFile(path), "kickabout-input 2\nseed 1\nstep 0.02\n1 0 Down 1.5 2.5\n3 0 Move 3 4 0 Up 3 4\n");
}

// Calls the recorder directly, without hooking it into Input, so the frame numbers and steps are
// the test's own and no engine frame runs.
TEST_F(Recording, StepsScreenFocusAndTheEndFrameRoundTrip) {
  const std::string path = temp.File("window.input");
  InputRecorder recorder;
  ASSERT_TRUE(recorder.Start(path, 3, 1.0 / 60.0));
  recorder.RecordStep(1, 1.0 / 60.0);  // the usual step is not written
  recorder.RecordScreen(1, 1280, 720);
  // Differs from the header's step, so it is written as a dt field on the line of frame 2 and
  // holds for that frame alone.
  recorder.RecordStep(2, 0.0171234567891);
  recorder.RecordScreen(2, 1280, 720);  // unchanged: not written again
  recorder.Record(2, Down(0, 5, 6));
  // True means the focus was lost. This call comes before the size of frame 4, but the expected
  // line has the size first: fields follow a fixed order, not the order of the calls.
  recorder.RecordFocus(4, true);
  recorder.RecordScreen(4, 1920, 1080);
  recorder.RecordFocus(6, false);
  // The last input is in frame 6. The number given here becomes the end line and tells a replay
  // that the run went on to frame 40.
  recorder.Close(40);
  EXPECT_EQ(recorder.eventCount(), 1u) << "only pointer and key events count as events";
  // Doubles appear in the shortest text that reads back unchanged: 1/60 needs
  // 0.016666666666666666, while 0.02 stays 0.02.
  EXPECT_EQ(ReadFile(path),
            "kickabout-input 2\nseed 3\nstep 0.016666666666666666\n1 size 1280 720\n2 dt 0.0171234567891 0 Down 5 6\n"
            "4 size 1920 1080 focus lost\n6 focus gained\nend 40\n");

  auto replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->version(), 2);
  EXPECT_EQ(replay->endFrame(), 40);
  // Frame 1 has a line but no dt, and frame 39 has no line at all; both fall back to the header's
  // step.
  EXPECT_EQ(replay->StepForFrame(1), 1.0 / 60.0);
  EXPECT_EQ(replay->StepForFrame(2), 0.0171234567891);
  EXPECT_EQ(replay->StepForFrame(39), 1.0 / 60.0);
  // An assertion, since the next lines dereference the pointer.
  ASSERT_NE(replay->FrameAt(4), nullptr);
  EXPECT_EQ(replay->FrameAt(4)->screen, std::make_pair(1920, 1080));
  EXPECT_EQ(replay->FrameAt(4)->focusLost, true);
  EXPECT_EQ(replay->FrameAt(6)->focusLost, false);
  // Frame 5 lies between two recorded frames and still gives null: a lookup does not fall back to
  // the nearest earlier line.
  EXPECT_EQ(replay->FrameAt(5), nullptr);
}

TEST_F(Recording, RunSettingsTravelInTheHeader) {
  const std::string path = temp.File("settings.input");
  InputRecorder recorder;
  ASSERT_TRUE(recorder.Start(path, 3, 0.02, {{"ads", "nofill"}, {"level", "4"}}));
  // No events were recorded, so the file is just the header, with one set line per setting in the
  // given order, and the end line.
  recorder.Close(2);
  EXPECT_EQ(ReadFile(path), "kickabout-input 2\nseed 3\nstep 0.02\nset ads nofill\nset level 4\nend 2\n");
  auto replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->settings(), (std::vector<std::pair<std::string, std::string>>{{"ads", "nofill"}, {"level", "4"}}));
  // Capturing starts only here, so the count below covers the refused Start and nothing before it.
  Log::Capture log;
  // Fields are separated by spaces, so "battery 15" would read back as two fields instead of one
  // value.
  EXPECT_FALSE(recorder.Start(path, 3, 0.02, {{"device", "battery 15"}})) << "a value must be one word";
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Recording, OlderAndCutOffRecordingsEndAtTheirLastFrame) {
  const std::string path = temp.File("old.input");
  WriteFile(path, "kickabout-input 1\nseed 7\nstep 0.02\n3 0 Down 1 2\n12 0 Up 1 2\n");
  auto replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  // With no end line, the last frame that has input counts as the end, here 12.
  EXPECT_EQ(replay->endFrame(), 12);
  EXPECT_EQ(replay->StepForFrame(5), 0.02);
  // A recording whose run was killed has no end line.
  WriteFile(path, "kickabout-input 2\nseed 7\nstep 0.02\n3 dt 0.03 0 Down 1 2\n");
  replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->endFrame(), 3);
  // The dt on the line of frame 3 wins over the header's 0.02.
  EXPECT_EQ(replay->StepForFrame(3), 0.03);
}

// Each failing call is captured separately, so every count starts at zero. The same recorder is
// used throughout: a refused Start must leave it able to start again.
TEST_F(Recording, RecorderErrors) {
  InputRecorder recorder;
  {
    Log::Capture log;
    // The parent folders do not exist, and Start reports that rather than creating them.
    EXPECT_FALSE(recorder.Start(temp.File("no/such/folder/run.input"), 1, 0.02));
    // Stops the test if nothing was logged, because the next lines index the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("cannot write"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("no/such/folder/run.input"), std::string::npos);
  }
  {
    Log::Capture log;
    // A step of zero is refused before a recording begins, just as Load refuses one in a header.
    EXPECT_FALSE(recorder.Start(temp.File("run.input"), 1, 0.0));
    EXPECT_EQ(log.lines().size(), 1u);
  }
  ASSERT_TRUE(recorder.Start(temp.File("run.input"), 1, 0.02));
  recorder.Record(5, Down(0, 1, 1));
  // Puts the line of frame 5 into the file, so that the next call really comes too late.
  recorder.Flush();
  Log::Capture log;
  recorder.Record(4, Up(0, 1, 1));  // before a frame already written
  EXPECT_EQ(log.lines().size(), 1u);
  recorder.Close();
  auto replay = InputReplay::Load(temp.File("run.input"));
  ASSERT_TRUE(replay);
  // The late event was dropped, not written. A line for frame 4 after frame 5 would make Load
  // refuse the whole file, as the FramesGoBack row below shows.
  EXPECT_EQ(replay->frames().size(), 1u);
}

// One broken recording and the error expected for it. The name serves as both the test's name and
// the file's, so it must be unique and made of letters and digits.
struct BadFile {
  const char* name;
  const char* text;    // null: no file at all
  int line;            // 0: the error names no line
  const char* reason;  // part of the error line
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadFile. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadRecordings : public InputFixture, public ::testing::WithParamInterface<BadFile> {
 protected:
  TempFolder temp;
};

TEST_P(BadRecordings, OneErrorLineAndNoReplay) {
  const BadFile& c = GetParam();
  const std::string path = temp.File(std::string(c.name) + ".input");
  // A null text skips the write, which leaves no file at the path.
  if (c.text) WriteFile(path, c.text);
  Log::Capture log;
  EXPECT_FALSE(InputReplay::Load(path));
  // Exactly one line: loading must stop at the first problem and not report what follows from it.
  ASSERT_EQ(log.lines().size(), 1u);
  const LogLine& l = log.lines()[0];
  EXPECT_EQ(l.level, LogLevel::Error);
  const std::string where = c.line ? path + ":" + std::to_string(c.line) + ": " : path + ": ";
  EXPECT_NE(l.text.find(where), std::string::npos) << l.text;
  EXPECT_NE(l.text.find(c.reason), std::string::npos) << l.text;
}

// A macro and not a constant, so that it joins the string literal after it at compile time. It
// fills three lines, which is why the first line after it is number 4 in the table.
#define HEADER "kickabout-input 1\nseed 7\nstep 0.0166\n"
// The same header as version 2, used by the rows on dt, size, focus, set, stick and end lines.
#define HEADER2 "kickabout-input 2\nseed 7\nstep 0.0166\n"

INSTANTIATE_TEST_SUITE_P(
    Input, BadRecordings,
    ::testing::Values(
        BadFile{"Missing", nullptr, 0, "no such file"},
        BadFile{"Empty", "", 1, "empty file"},
        BadFile{"WrongMagic", "kickabout-save 1\nseed 7\nstep 0.0166\n", 1, "not an input recording"},
        BadFile{"Binary", "\x7f" "ELF\x02\x01\n", 1, "not an input recording"},
        BadFile{"NewerVersion", "kickabout-input 3\nseed 7\nstep 0.0166\n", 1, "unsupported version 3"},
        BadFile{"VersionZero", "kickabout-input 0\nseed 7\nstep 0.0166\n", 1, "unsupported version 0"},
        BadFile{"ZeroFrameStep", HEADER2 "4 dt 0 0 Down 10 20\n", 4, "'dt'"},
        BadFile{"FrameStepNotANumber", HEADER2 "4 dt soon\n", 4, "'dt'"},
        BadFile{"ScreenCutShort", HEADER2 "1 size 1280\n", 4, "'size'"},
        BadFile{"ScreenOfNothing", HEADER2 "1 size 0 720\n", 4, "'size'"},
        BadFile{"BadFocus", HEADER2 "5 focus away\n", 4, "'focus'"},
        BadFile{"EndBeforeLastFrame", HEADER2 "9 0 Down 10 20\nend 8\n", 5, "'end <frame>'"},
        BadFile{"EndNotANumber", HEADER2 "end later\n", 4, "'end <frame>'"},
        // A run never reaches these, so their replay would never end.
        BadFile{"EndPastTheLastFrame", HEADER2 "end 9223372036854775807\n", 4, "at most 2^53"},
        BadFile{"FramePastTheLastFrame", HEADER2 "9007199254740993 0 Down 1 2\n", 4, "past 2^53"},
        BadFile{"SettingWithoutValue", HEADER2 "set ads\n", 4, "'set <name> <value>'"},
        BadFile{"LinesAfterEnd", HEADER2 "end 9\n10 0 Down 1 2\n", 5, "nothing may follow"},
        BadFile{"VersionNotANumber", "kickabout-input one\n", 1, "not a whole number"},
        BadFile{"HeaderOnly", "kickabout-input 1\n", 2, "seed"},
        BadFile{"NegativeSeed", "kickabout-input 1\nseed -7\nstep 0.0166\n", 2, "seed"},
        BadFile{"ZeroStep", "kickabout-input 1\nseed 7\nstep 0\n", 3, "step"},
        BadFile{"NaNStep", "kickabout-input 1\nseed 7\nstep nan\n", 3, "step"},
        BadFile{"CutOffMidLine", HEADER "4 0 Down 10 20\n5 0 Move 1", 5, "truncated"},
        BadFile{"EventCutShort", HEADER "4 0 Down 10\n", 4, "cut short"},
        BadFile{"KeyCutShort", HEADER "4 key Left\n", 4, "cut short"},
        BadFile{"BadAction", HEADER "4 0 Press 10 20\n", 4, "unknown pointer action 'Press'"},
        BadFile{"BadKey", HEADER "4 key Tilde down\n", 4, "unknown key 'Tilde'"},
        BadFile{"StickCutShort", HEADER2 "4 stick 0.5\n", 4, "'stick'"},
        BadFile{"StickOutOfRange", HEADER2 "4 stick 1.5 0\n", 4, "'stick'"},
        BadFile{"StickNaN", HEADER2 "4 stick nan 0\n", 4, "'stick'"},
        BadFile{"BadKeyState", HEADER "4 key Left pressed\n", 4, "'pressed'"},
        BadFile{"BadNumber", HEADER "4 0 Down 10 2x\n", 4, "y '2x'"},
        BadFile{"NaNCoordinate", HEADER "4 0 Down nan 20\n", 4, "x 'nan'"},
        BadFile{"BadId", HEADER "4 finger Down 10 20\n", 4, "pointer id 'finger'"},
        BadFile{"FrameZero", HEADER "0 0 Down 10 20\n", 4, "frame number '0'"},
        BadFile{"FrameNotANumber", HEADER "four 0 Down 10 20\n", 4, "frame number 'four'"},
        BadFile{"BlankLine", HEADER "4 0 Down 10 20\n\n5 0 Up 10 20\n", 5, "empty line"},
        BadFile{"FramesGoBack", HEADER "9 0 Down 10 20\n3 0 Up 10 20\n", 5, "frame 3 does not come after frame 9"},
        BadFile{"TextOddHex", HEADER "4 text 4\n", 4, "text event"},
        BadFile{"TextNotHex", HEADER "4 text zz\n", 4, "text event"},
        BadFile{"TextCutShort", HEADER "4 text\n", 4, "text event"},
        BadFile{"FrameRepeated", HEADER "9 0 Down 10 20\n9 0 Up 10 20\n", 5, "frame 9 does not come after frame 9"},
        // A hostile field is shown cut short and escaped, so the error stays one short line.
        BadFile{"ControlCharactersInAField", HEADER "4 key \x1b[2J\r down\n", 4, "unknown key '\\x1b[2J\\x0d'"},
        BadFile{"HugeField", HEADER "4 key AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA down\n", 4,
                "unknown key 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text is stored as hex digits, so spaces, line feeds and backspaces in it cannot be mistaken for
// the file's own separators.
TEST_F(Recording, TypedTextIsRecordedAndReplayedByteForByte) {
  const std::string path = temp.File("typed.input");
  const std::string name = "Jos\xc3\xa9 \xe2\x9a\xbd";  // José and a football
  std::vector<std::string> live;
  {
    InputRecorder recorder;
    // Close is not called in this test: leaving the block destroys the recorder, and the file it
    // leaves behind must still load.
    ASSERT_TRUE(recorder.Start(path, 3, kDt));
    Input::SetRecorder(&recorder);
    for (int i = 1; i <= 4; ++i) {
      if (i == 2) Input::InjectText(name);
      if (i == 3) {
        // Two injections in one frame are joined in order, so the frame reads "\ba b\n". The
        // backspace is passed on as a character and deletes nothing here.
        Input::InjectText("\b");
        Input::InjectText("a b\n");
      }
      engine.Step(kDt);
      live.push_back(Input::inputString());
    }
  }
  // Typed text can be read for one frame only: frame 4 is empty again although nothing cleared it.
  EXPECT_EQ(live, (std::vector<std::string>{"", name, "\ba b\n", ""}));
  // Two hex digits per UTF-8 byte: 4a6f73 is "Jos", c3a9 the é, 20 the space and e29abd the
  // football.
  EXPECT_NE(ReadFile(path).find("2 text 4a6f73c3a920e29abd\n"), std::string::npos) << ReadFile(path);
  std::optional<InputReplay> replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  ManualClock clock2;
  Engine again(&clock2);
  Input::SetScreenSize(kW, kH);  // a new engine has its own screen: the replay runs on the recorded one
  std::vector<std::string> replayed;
  for (int i = 1; i <= 4; ++i) {
    replay->Feed(again.frameCount() + 1);
    again.Step(kDt);
    replayed.push_back(Input::inputString());
  }
  EXPECT_EQ(replayed, live);
}

TEST_F(Recording, GamepadButtonsAndTheStickAreRecordedAndReplayed) {
  const std::string path = temp.File("pad.input");
  // Works for both runs, as Input answers for the current engine. PadA is read as held and
  // PadStart as just pressed, so the string covers both kinds of key state. to_string gives six
  // decimals, so a stick at 1/3 reads 0.333333.
  auto read = [] {
    return std::to_string(Input::GetAxis("Horizontal")) + "," + std::to_string(Input::GetAxis("Vertical")) +
           (Input::GetKey(Key::PadA) ? " A" : "") + (Input::GetKeyDown(Key::PadStart) ? " Start" : "");
  };
  std::vector<std::string> live;
  {
    InputRecorder recorder;
    ASSERT_TRUE(recorder.Start(path, 3, kDt));
    Input::SetRecorder(&recorder);
    for (int i = 1; i <= 5; ++i) {
      if (i == 2) {
        Input::InjectStick({0.2f, 0.9f});
        Input::InjectStick({1.0f / 3.0f, -0.7f});  // the last report of a frame holds
        Input::InjectKey(Key::PadA, true);
      }
      if (i == 4) {
        Input::InjectKey(Key::PadA, false);
        Input::InjectKey(Key::PadStart, true);
        // Centring the stick needs a report of its own; without one the old position would stay.
        Input::InjectStick({0, 0});
      }
      engine.Step(kDt);
      live.push_back(read());
    }
  }
  EXPECT_NE(ReadFile(path).find("key PadA down"), std::string::npos) << ReadFile(path);
  std::optional<InputReplay> replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  ManualClock clock2;
  Engine again(&clock2);
  Input::SetScreenSize(kW, kH);
  std::vector<std::string> replayed;
  for (int i = 1; i <= 5; ++i) {
    replay->Feed(again.frameCount() + 1);
    again.Step(kDt);
    replayed.push_back(read());
  }
  EXPECT_EQ(replayed, live);
  // The first eight characters are "0.333333", the horizontal value of frame 2. This also shows
  // that the earlier report of 0.2 in that frame was replaced.
  EXPECT_EQ(live[1].substr(0, 8), std::to_string(1.0f / 3.0f).substr(0, 8));
  EXPECT_EQ(live[2], live[1]);  // the stick holds until its next report
}

TEST_F(Recording, DirectoryIsNotARecording) {
  Log::Capture log;
  EXPECT_FALSE(InputReplay::Load(temp.File("")));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Recording, HeaderOnlyAndWindowsLineEndsLoad) {
  const std::string path = temp.File("crlf.input");
  // Every line ends in "\r\n", the header's too. A carriage return left on a field would turn the
  // last y into "2\r", which is not a number.
  WriteFile(path, "kickabout-input 1\r\nseed 7\r\nstep 0.5\r\n2 0 Down 1 2\r\n");
  auto replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->step(), 0.5);
  EXPECT_EQ(replay->EventsForFrame(2).size(), 1u);

  WriteFile(path, "kickabout-input 1\nseed 0\nstep 0.02\n");
  replay = InputReplay::Load(path);
  ASSERT_TRUE(replay);
  // Frames count from 1, so 0 stands for a recording without any input.
  EXPECT_EQ(replay->lastFrame(), 0);
}

}  // namespace
