/*
 * Checks how raw input becomes touches that change once a frame. Events come in as injected
 * touches, SDL events or lines of a replay file; a frame step folds what is waiting into phases,
 * and tests compare a text snapshot of each frame with the expected one. The tests also cover the
 * back key, touches claimed by the interface, recording a session and playing it back, and the
 * command line options for both. Events must be sent before the frame that is meant to show them.
 */
#include "platform/input/Input.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A directory that lives as long as the object, for the recording and replay files of one test.
class ScratchDir {
public:
    ScratchDir() {
        // Counts up so that several directories made by one process get different names.
        static int counter = 0;
        path =
            fs::temp_directory_path() / ("paring-input-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~ScratchDir() {
        // With an error code the removal does not throw on a file system error, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path File(const std::string& name) const { return path / name; }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary and closes at the end of this statement, so the text is in the
        // file before its path is returned.
        std::ofstream(File(name)) << text;
        return File(name);
    }

private:
    fs::path path;
};

class InputTest : public EngineFixture {};

// No separate call to fold the input is needed, as the engine step does that itself.
void Frame() {
    Engine::Step(1.0f / 60.0f);
}

// One line per frame: "phase x y" for every touch, or "-" when there is none.
std::string Snapshot() {
    std::ostringstream s;
    if (Input::TouchCount() == 0) return "-";
    for (const Touch& t : Input::Touches()) {
        // Whole coordinates print without decimals, so a touch at 10, 20 reads "began 10 20;",
        // with " ui" before the semicolon if the interface has claimed it.
        s << TouchPhaseName(t.phase) << ' ' << t.position.x << ' ' << t.position.y << (t.overUi ? " ui" : "") << ';';
    }
    return s.str();
}

// Coordinates are window pixels. The last argument names the source: SDL sets it to
// SDL_TOUCH_MOUSEID on mouse events that it makes up from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Coordinates run from 0 to 1 across the window, unlike those of the mouse. The fixed device and
// finger make the events of a test belong to one contact.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID device = 7, SDL_FingerID finger = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST_F(InputTest, InjectedTouchGoesThroughItsPhasesFrameByFrame) {
    Input::InjectTouch(TouchPhase::BEGAN, 10, 20);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::BEGAN);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::STATIONARY);

    Input::InjectTouch(TouchPhase::MOVED, 12, 25);
    // Both moves fall into one frame, so only the last position is seen. The delta is measured
    // from the previous frame, (15, 30) - (10, 20) = (5, 10), and not from the move before.
    Input::InjectTouch(TouchPhase::MOVED, 15, 30);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::MOVED);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(15, 30));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 10));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::STATIONARY);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Input::InjectTouch(TouchPhase::ENDED, 16, 31);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::ENDED);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(16, 31));

    // An ended touch is shown for exactly one frame and is gone in the next.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, EdgesBetweenTwoFramesEachGetAFrameOfTheirOwn) {
    // Down, moves, up and a new down all before one frame: nobody may miss the touch-down, the
    // lift or the second touch. Moves and the lift after a touch-down frame fold into one ENDED
    // at the last position.
    Input::InjectTouch(TouchPhase::BEGAN, 1, 1);
    Input::InjectTouch(TouchPhase::MOVED, 2, 2);
    Input::InjectTouch(TouchPhase::MOVED, 3, 4);
    Input::InjectTouch(TouchPhase::ENDED, 3, 4);
    // This second touch-down has to wait for the third frame, because the first two are taken by
    // the first touch's start and its end.
    Input::InjectTouch(TouchPhase::BEGAN, 9, 9);
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        Frame();
        frames.push_back(Snapshot());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"began 1 1;", "ended 3 4;", "began 9 9;", "stationary 9 9;",
                                                "stationary 9 9;"}));
}

TEST_F(InputTest, SingleTouchIgnoresASecondFingerUntilItLifts) {
    Input::SetMultiTouchEnabled(false);
    Input::InjectTouch(TouchPhase::BEGAN, 10, 10, 0);
    Frame();
    // The second finger is not kept for later: its start, move and lift all pass without a trace,
    // and its lift does not end the first touch.
    Input::InjectTouch(TouchPhase::BEGAN, 50, 50, 1);
    Input::InjectTouch(TouchPhase::MOVED, 60, 60, 1);
    Frame();
    EXPECT_EQ(Snapshot(), "stationary 10 10;");
    Input::InjectTouch(TouchPhase::ENDED, 60, 60, 1);
    Input::InjectTouch(TouchPhase::MOVED, 11, 12, 0);
    Frame();
    EXPECT_EQ(Snapshot(), "moved 11 12;");
    Input::InjectTouch(TouchPhase::ENDED, 11, 12, 0);
    Frame();
    EXPECT_EQ(Snapshot(), "ended 11 12;");
    Frame();
    EXPECT_EQ(Snapshot(), "-");

    // With multi-touch on, both fingers count, with the lowest free ids.
    Input::SetMultiTouchEnabled(true);
    // The ids given here are 5 and 6, but the touches are numbered 0 and 1.
    Input::InjectTouch(TouchPhase::BEGAN, 1, 1, 5);
    Input::InjectTouch(TouchPhase::BEGAN, 2, 2, 6);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
}

TEST_F(InputTest, MouseAndFingerStreamsNeverDoubleOneContact) {
    Input::SetMultiTouchEnabled(true);
    // Finger positions are scaled by this size, so it has to be known before they can be turned
    // into pixels.
    Input::SetScreenSize(200, 100);
    // SDL's copies of the other stream are dropped.
    EXPECT_FALSE(Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    Frame();
    EXPECT_EQ(Snapshot(), "-");

    EXPECT_TRUE(Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 40)));
    Frame();
    EXPECT_EQ(Snapshot(), "began 30 40;");
    Input::HandleSdlEvent(MouseMotion(35, 45));
    // The motion and the release share a frame, which then shows one ended touch at the place of
    // the release.
    Input::HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 36, 46));
    Frame();
    EXPECT_EQ(Snapshot(), "ended 36 46;");
    // Lets the ended mouse touch disappear, so the finger below starts with no touch left over.
    Frame();

    // A real finger: normalised coordinates become window pixels.
    EXPECT_TRUE(Input::HandleSdlEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.25f)));
    Frame();
    EXPECT_EQ(Snapshot(), "began 100 25;");
    // Only y is flipped: 100 - 25 = 75.
    EXPECT_EQ(Input::ToBottomLeft(Input::GetTouch(0).position), glm::vec2(100, 75));
    Input::HandleSdlEvent(Finger(SDL_FINGERMOTION, 0.25f, 0.5f));
    Frame();
    EXPECT_EQ(Snapshot(), "moved 50 50;");

    // Losing focus cancels what is held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The event carries no position, so the cancelled touch keeps the last one it had.
    Input::HandleSdlEvent(focus);
    Frame();
    EXPECT_EQ(Snapshot(), "canceled 50 50;");
}

TEST_F(InputTest, BottomLeftFlipsInTheWindowThePointerIsIn) {
    // A machine without a video driver cannot open a window, so the test is skipped there and does
    // not fail.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 40);
    // No screen size has been set, so the window's id is what leads to the height of 240. The flip
    // then gives 240 - 40 = 200.
    down.button.windowID = SDL_GetWindowID(window);
    Input::HandleSdlEvent(down);
    Frame();
    EXPECT_EQ(Input::ScreenSize(), glm::ivec2(320, 240));
    EXPECT_EQ(Input::ToBottomLeft(Input::GetTouch(0).position), glm::vec2(10, 200));
    // A size given by the shell wins.
    Input::SetScreenSize(640, 480);
    // Now 480 is used although the window is still 240 high: 480 - 40 = 440.
    EXPECT_EQ(Input::ToBottomLeft({10, 40}), glm::vec2(10, 440));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(InputTest, BackKeyIsReportedOnceAPress) {
    // The result tells whether the event was taken. A key that repeats while held down is refused,
    // as is one that does not mean back.
    EXPECT_TRUE(Input::HandleSdlEvent(Key(SDLK_ESCAPE)));
    EXPECT_FALSE(Input::HandleSdlEvent(Key(SDLK_ESCAPE, true)));
    EXPECT_TRUE(Input::HandleSdlEvent(Key(SDLK_AC_BACK)));
    EXPECT_FALSE(Input::HandleSdlEvent(Key(SDLK_a)));
    std::vector<bool> pressed;
    for (int i = 0; i < 3; ++i) {
        Frame();
        pressed.push_back(Input::BackPressed());
    }
    // Two presses arrived before the first frame. They are handed out one a frame, so neither is
    // lost, and the third frame has none.
    EXPECT_EQ(pressed, (std::vector<bool>{true, true, false}));
}

TEST_F(InputTest, TouchThatBeginsOverTheInterfaceStaysClaimedByIt) {
    // The upper 50 pixels count as interface here, as y grows downwards.
    Input::SetUiHitTest([](glm::vec2 p) { return p.y < 50; });
    Input::InjectTouch(TouchPhase::BEGAN, 10, 10);
    Frame();
    EXPECT_TRUE(Input::GetTouch(0).overUi);
    Input::InjectTouch(TouchPhase::MOVED, 10, 80);
    Frame();
    // The claim is settled when the touch begins. At y = 80 the position itself is no longer over
    // the interface, yet the flag stays set until the touch ends.
    EXPECT_TRUE(Input::GetTouch(0).overUi);
    EXPECT_FALSE(Input::IsOverUi(Input::GetTouch(0).position));
    Input::InjectTouch(TouchPhase::ENDED, 10, 80);
    Frame();
    // The first frame shows the lift and the second removes the touch, so the next one is judged
    // afresh.
    Frame();
    Input::InjectTouch(TouchPhase::BEGAN, 10, 80);
    Frame();
    EXPECT_FALSE(Input::GetTouch(0).overUi);
}

TEST_F(InputTest, AShellThatFoldsFramesItselfIsNotFoldedTwice) {
    Input::InjectTouch(TouchPhase::BEGAN, 4, 4);
    // Folds the input by hand before the step. If the step folded once more, the touch would
    // already be stationary in the snapshot and its start would be missed.
    Input::BeginFrame();
    Frame();
    EXPECT_EQ(Snapshot(), "began 4 4;");
    Input::BeginFrame();
    Frame();
    EXPECT_EQ(Snapshot(), "stationary 4 4;");
}

TEST_F(InputTest, RecordedSessionReplaysTheSamePhasesAtTheSameFrames) {
    ScratchDir dir;
    // With one touch allowed, the second finger in the script is ignored both live and in the
    // recording.
    Input::SetMultiTouchEnabled(false);
    ASSERT_TRUE(Input::StartRecording(dir.File("touches.jsonl")));
    // A drag with pauses, a quick tap, and a second finger that must not be recorded.
    struct Step {
        int frame;
        TouchPhase phase;
        float x, y;
        int finger;
    };
    std::vector<Step> script{
        {1, TouchPhase::BEGAN, 100, 200, 0}, {3, TouchPhase::MOVED, 100, 230.5f, 0},
        {4, TouchPhase::MOVED, 101, 260, 0}, {4, TouchPhase::BEGAN, 10, 10, 1},
        {8, TouchPhase::ENDED, 101, 261, 0}, {12, TouchPhase::BEGAN, 5, 6, 0},
        {12, TouchPhase::ENDED, 5, 6, 0},
    };
    std::vector<std::string> live;
    for (int f = 0; f < 16; ++f) {
        for (auto& s : script) {
            // Events go in before the frame is stepped, so the script's frame numbers match the
            // indices of the snapshots. The tap at frame 12 has its start and its lift in the same
            // frame, and the lift shows one frame later.
            if (s.frame == f) Input::InjectTouch(s.phase, s.x, s.y, s.finger);
        }
        Frame();
        live.push_back(Snapshot());
    }
    Input::StopRecording();

    // The replay begins from a reset engine, just as the live run began from a fresh one.
    Engine::Reset();
    ASSERT_TRUE(Input::StartReplay(dir.File("touches.jsonl")));
    std::vector<std::string> replayed;
    for (int f = 0; f < 16; ++f) {
        Frame();
        replayed.push_back(Snapshot());
    }
    // All 16 frames are compared, including those where the touch rests or is absent, so a phase
    // that came one frame late would be noticed.
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(live[1], "began 100 200;");
    EXPECT_FALSE(Input::IsReplaying());

    std::ifstream in(dir.File("touches.jsonl"));
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"frame":1,"x":100.0,"y":200.0,"phase":"began"})");
}

TEST_F(InputTest, ReplayIgnoresLiveTouchesUntilItRunsOut) {
    ScratchDir dir;
    auto file = dir.Write("r.jsonl", R"({"frame":0,"x":1,"y":2,"phase":"began"}
{"frame":2,"x":1,"y":2,"phase":"ended"}
)");
    ASSERT_TRUE(Input::StartReplay(file));
    // This touch is dropped and not held back: once the replay is over, the fourth frame shows no
    // touch at all.
    Input::InjectTouch(TouchPhase::BEGAN, 50, 50, 3);
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        Frame();
        frames.push_back(Snapshot());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"began 1 2;", "stationary 1 2;", "ended 1 2;", "-"}));
    Input::InjectTouch(TouchPhase::BEGAN, 50, 50);
    Frame();
    EXPECT_EQ(Snapshot(), "began 50 50;");
    Input::InjectTouch(TouchPhase::ENDED, 50, 50);
    Frame();
    Frame();

    // A file that stops with the finger down: the touch is cancelled once the file runs out,
    // and a single-touch game can be touched again.
    Input::SetMultiTouchEnabled(false);
    // Frame numbers count from the start of the replay. Several frames have been stepped by now,
    // yet the line for frame 0 takes effect in the very next one.
    auto cut = dir.Write("cut.jsonl", R"({"frame":0,"x":3,"y":4,"phase":"began"}
{"frame":1,"x":3,"y":9,"phase":"moved"}
)");
    ASSERT_TRUE(Input::StartReplay(cut));
    frames.clear();
    for (int i = 0; i < 4; ++i) {
        Frame();
        frames.push_back(Snapshot());
    }
    // The file's last line is for frame 1. The cancel follows in frame 2 at the last known
    // position, and in frame 3 the touch is gone.
    EXPECT_EQ(frames, (std::vector<std::string>{"began 3 4;", "moved 3 9;", "canceled 3 9;", "-"}));
    Input::InjectTouch(TouchPhase::BEGAN, 7, 7);
    Frame();
    EXPECT_EQ(Snapshot(), "began 7 7;");
}

TEST_F(InputTest, MalformedReplayLinesAreReportedByLineAndSkipped) {
    ScratchDir dir;
    // A broken line and a part of the warning it must cause.
    struct Bad {
        std::string line;
        std::string reason;
    };
    std::vector<Bad> bad{
        {"{\"frame\":1,\"x\":1,", "not valid JSON"},
        {"[1,2,3]", "not a JSON object"},
        {R"({"x":1,"y":1,"phase":"moved"})", "\"frame\" is missing"},
        {R"({"frame":-3,"x":1,"y":1,"phase":"moved"})", "negative"},
        {R"({"frame":1.5,"x":1,"y":1,"phase":"moved"})", "not an integer"},
        {R"({"frame":1,"x":"a","y":1,"phase":"moved"})", "\"x\" is missing or not a number"},
        {R"({"frame":1,"x":1,"y":1e300,"phase":"moved"})", "\"y\" is out of range"},
        {R"({"frame":1,"x":1,"y":1,"phase":"wiggle"})", "unknown phase 'wiggle'"},
        {R"({"frame":1,"x":1,"y":1,"phase":"moved","finger":99})", "\"finger\""},
        {R"({"frame":0,"x":1,"y":1,"phase":"moved"})", "comes after frame 1"},
    };
    std::string text = R"({"frame":0,"x":10,"y":10,"phase":"began"})"
                       "\n"
                       R"({"frame":1,"x":10,"y":20,"phase":"moved"})"
                       "\n\n";
    for (auto& b : bad) text += b.line + "\n";
    // Still played although it follows ten broken lines, which shows that reading goes on after an
    // error.
    text += R"({"frame":3,"x":10,"y":20,"phase":"ended"})"
            "\n";
    auto file = dir.Write("bad.jsonl", text);

    LogCapture log;
    // Broken lines do not make the start fail; they are only reported.
    ASSERT_TRUE(Input::StartReplay(file));
    for (size_t i = 0; i < bad.size(); ++i) {
        std::string where = file.string() + ":" + std::to_string(4 + i) + ": ";
        bool found = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const LogCapture::Line& l) {
            return l.level == LogLevel::WARNING && l.text.find(where) != std::string::npos &&
                   l.text.find(bad[i].reason) != std::string::npos && l.text.find("skipped") != std::string::npos;
        });
        EXPECT_TRUE(found) << "line " << 4 + i << ": " << bad[i].line;
    }
    // An exact count, so neither the good lines nor the empty one may warn, and no broken line may
    // warn twice.
    EXPECT_EQ(log.Warnings(), static_cast<int>(bad.size()));

    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        Frame();
        frames.push_back(Snapshot());
    }
    // The skipped lines leave nothing behind: frame 2 has no event of its own and is stationary,
    // and the lift comes at frame 3 as written.
    EXPECT_EQ(frames,
              (std::vector<std::string>{"began 10 10;", "moved 10 20;", "stationary 10 20;", "ended 10 20;", "-"}));
}

TEST_F(InputTest, CommandLineOptionsAreTakenOutAndStarted) {
    ScratchDir dir;
    auto replay = dir.Write("in.jsonl", R"({"frame":0,"x":1,"y":1,"phase":"began"})"
                                        "\n");
    std::vector<std::string> args{"paring",   "--scene",      "play", "--record", dir.File("out.jsonl").string(),
                                  "--replay", replay.string()};
    EXPECT_TRUE(Input::ApplyCommandLine(args));
    // The list is changed in place. Both options go together with their values, and the other
    // arguments keep their order.
    EXPECT_EQ(args, (std::vector<std::string>{"paring", "--scene", "play"}));
    EXPECT_TRUE(Input::IsRecording());
    EXPECT_TRUE(Input::IsReplaying());
    Frame();
    Input::StopRecording();
    std::ifstream out(dir.File("out.jsonl"));
    std::string line;
    std::getline(out, line);
    // The only touch came from the replay, so replayed touches are recorded like live ones.
    EXPECT_EQ(line, R"({"frame":0,"x":1.0,"y":1.0,"phase":"began"})");

    LogCapture log;
    // The option lacks its value. It is still taken out of the list, but the result is false.
    std::vector<std::string> missing{"paring", "--replay"};
    EXPECT_FALSE(Input::ApplyCommandLine(missing));
    EXPECT_EQ(missing, (std::vector<std::string>{"paring"}));
    // A replay file that does not exist also gives false, with a warning that names the file.
    std::vector<std::string> absent{"--replay", dir.File("nope.jsonl").string()};
    EXPECT_FALSE(Input::ApplyCommandLine(absent));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "nope.jsonl"));
}

}  // namespace
