// Input scripts: reading every action, reporting malformed lines by number, and playing gestures frame by frame.
#include "InputTestSupport.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptParser.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using engine::Input;
using engine::ScriptAction;
using engine::ScriptedInput;
using engine::ScriptParser;
using engine::TouchPhase;
using engine::World;
using input_test::kFrame;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Turns an action into one line that a test can compare, such as "Hold@9 for 1.5 (360,900)". The
// names are picked by the numeric value of the kind, so they must stay in the enum's order, and an
// action of a kind past Quit must not be passed in.
std::string Describe(const ScriptAction& a) {
    static const char* const kinds[] = {"Tap", "Hold", "Stroke", "Pinch", "Key", "Button", "Screenshot", "Quit"};
    std::string out = fmt::format("{}@{}", kinds[static_cast<int>(a.kind)], a.at);
    // Kinds that take no time leave this part out, so a duration set by mistake would show up in
    // the comparison.
    if (a.duration > 0.0) out += fmt::format(" for {}", a.duration);
    for (glm::vec2 p : a.points)
        out += fmt::format(" ({},{})", p.x, p.y);
    if (a.kind == ScriptAction::Kind::Pinch) out += fmt::format(" {}->{}", a.from, a.to);
    // Keys appear as their enum number, which is why Escape reads key0 and F9 key1 in the expected
    // text.
    if (a.kind == ScriptAction::Kind::Key) out += fmt::format(" key{}", static_cast<int>(a.key));
    if (!a.text.empty()) out += " " + a.text;
    return out;
}

// Besides the actions, the script covers a blank line, a Windows line end and a line whose fields
// stand in another order. Both "sweep" and "drag" become a Stroke, and "press" becomes a Button.
TEST(ScriptParserTest, ReadsEveryAction) {
    const auto parsed = ScriptParser::Parse(R"({"at": 7.0, "press": "Heart"}
{"at": 8.0, "tap": [360, 900]}
{"at": 9.0, "hold": [360, 900], "for": 1.5}
{"at": 11.0, "sweep": [[200, 900], [520, 900], [520, 1000]], "for": 0.5}

{"at": 12.0, "drag": [[360, 700], [460, 700]], "for": 0.3}
{"at": 13.0, "pinch": [360, 700], "from": 220, "to": 120, "for": 0.4}
{"at": 14.0, "key": "Escape"}
{"at": 14.5, "key": "F9"}
{"at": 15.0, "screenshot": "colouring.png"})"
                                            "\r\n"
                                            R"({"for": 2, "at": 16, "quit": true})");
    EXPECT_TRUE(parsed.problems.empty());
    std::vector<std::string> described;
    for (const ScriptAction& a : parsed.actions)
        described.push_back(Describe(a));
    EXPECT_THAT(described, ElementsAre("Button@7 Heart", "Tap@8 (360,900)", "Hold@9 for 1.5 (360,900)",
                                       "Stroke@11 for 0.5 (200,900) (520,900) (520,1000)",
                                       "Stroke@12 for 0.3 (360,700) (460,700)", "Pinch@13 for 0.4 (360,700) 220->120",
                                       "Key@14 key0", "Key@14.5 key1", "Screenshot@15 colouring.png", "Quit@16"));
    ASSERT_EQ(parsed.actions.size(), 10u);
    EXPECT_EQ(parsed.actions[4].line, 6); // the blank line counts
}

// Each entry pairs a line with a part of the message it must cause; an empty message means that
// the line is fine or blank. The very deep nesting has to end in a message about the limit, not in
// a crash.
TEST(ScriptParserTest, MalformedLinesAreReportedWithTheirNumbersAndLeftOut) {
    const std::vector<std::pair<std::string, std::string>> lines = {
        {R"({"at": 1, "tap": [1, 2]})", ""},
        {R"({"at": 1, "tap": [1]})", "\"tap\" needs a point"},
        {"", ""},
        {"not json", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {R"({"at": 1})", "no action"},
        {R"({"at": 1, "tap": [1, 2], "hold": [1, 2]})", "two actions"},
        {R"({"tap": [1, 2]})", "needs \"at\""},
        {R"({"at": -1, "tap": [1, 2]})", "\"at\" must be"},
        {R"({"at": "soon", "tap": [1, 2]})", "\"at\" must be"},
        {R"({"at": 1, "tap": [1, 2], "fro": 3})", "unknown field \"fro\""},
        {R"({"at": 1, "hold": [1, 2]})", "needs \"for\""},
        {R"({"at": 1, "hold": [1, 2], "for": 0})", "\"for\" must be a number above 0"},
        {R"({"at": 1, "sweep": [[1, 2]], "for": 1})", "two or more points"},
        {R"({"at": 1, "drag": [[1, 2], [3]], "for": 1})", "point 2 of the path"},
        {R"({"at": 1, "pinch": [1, 2], "from": 10, "for": 1})", "needs \"to\""},
        {R"({"at": 1, "key": "Ctrl"})", "unknown key \"Ctrl\""},
        {R"({"at": 1, "key": "Shift+Ctrl"})", "unknown key \"Shift+Ctrl\""},
        {R"({"at": 1, "key": "Space", "for": 0})", "\"for\" must be a number above 0"},
        {R"({"at": 1, "pad": "Z"})", "unknown controller button"},
        {R"({"at": 1, "axis": "LeftX"})", "needs a \"value\" from -1 to 1"},
        {R"({"at": 1, "axis": "LeftX", "value": 2})", "needs a \"value\" from -1 to 1"},
        {R"({"at": 1, "axis": "Wheel", "value": 1})", "unknown controller axis"},
        {R"({"at": 1, "key": 27})", "unknown key 27"},
        {R"({"at": 1, "press": ""})", "non-empty name"},
        {R"({"at": 1, "quit": false})", "\"quit\" must be true"},
        {R"({"at": 1, "tap": [1, null]})", "\"tap\" needs a point"},
        {R"({"at": 1e309, "tap": [1, 2]})", "number overflow"},
        {R"({"at": 1, "key": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
        {R"({"at": 1, "key": [[[1]]]})", "unknown key an array of 1 entries"},
        {R"({"at": 2, "key": "F9"})", ""},
    };
    std::string text;
    // Every entry becomes exactly one line, so entry i is line i + 1 of the script.
    for (const auto& [line, problem] : lines)
        text += line + "\n";
    const auto parsed = ScriptParser::Parse(text);

    std::vector<std::pair<int, std::string>> expected;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].second.empty()) expected.emplace_back(static_cast<int>(i) + 1, lines[i].second);
    // Stops the test on a mismatch, since the loop below indexes both lists together.
    ASSERT_EQ(parsed.problems.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Goes back from the line number to the entry, so a failure shows the script line that
        // caused it.
        SCOPED_TRACE(lines[static_cast<std::size_t>(expected[i].first) - 1].first);
        EXPECT_EQ(parsed.problems[i].line, expected[i].first);
        EXPECT_THAT(parsed.problems[i].message, HasSubstr(expected[i].second));
    }
    // Only the first and the last action line are valid. Finding both shows that the malformed
    // lines between them don't stop the reading.
    ASSERT_EQ(parsed.actions.size(), 2u);
    EXPECT_EQ(parsed.actions[0].line, 1);
    EXPECT_EQ(parsed.actions[1].line, static_cast<int>(lines.size()));
}

// One string per frame: each touch as phase letter and screen position.
std::string Snapshot() {
    // One letter for each touch phase, in the enum's order: began, moved, stationary, ended,
    // canceled.
    static const char phases[] = {'B', 'M', 'S', 'E', 'C'};
    std::string out;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const engine::Touch t = Input::GetTouch(i);
        if (!out.empty()) out += ' ';
        // Positions along a stroke are computed in floating point and may fall just beside a whole
        // pixel; rounding keeps the expected text exact.
        out += fmt::format("{}{},{}", phases[static_cast<int>(t.phase)], std::lround(t.position.x),
                           std::lround(t.position.y));
    }
    return out;
}

// Plays a schedule in a world of its own and returns one snapshot for each frame. The schedule is
// filled in before the first step, so time 0 of the script is the start of the world.
std::vector<std::string> Play(const std::function<void(ScriptedInput&)>& schedule, int frames) {
    World world;
    world.GetSystem<engine::InputSystem>().SetScreenSize(720, 1280);
    ScriptedInput script(world);
    schedule(script);
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrame);
        seen.push_back(Snapshot());
    }
    // The script must have nothing left to do, so a case has to list enough frames for its gesture
    // to end.
    EXPECT_TRUE(script.Finished());
    return seen;
}

struct TimelineCase {
    const char* what;
    std::function<void(ScriptedInput&)> schedule;
    std::vector<std::string> frames; // from the first frame on; times are frames of 1/60 s, 0.05 s is frame 3
};

// The tap at 0.05 s goes down on frame 3 and comes up 0.05 s later, on frame 6. The empty last
// frame of each case shows that the touch is really gone.
TEST(ScriptedInputTest, GesturesPlayFrameByFrame) {
    const std::vector<TimelineCase> cases = {
        {"tap: down, up 0.05 s later",
         [](ScriptedInput& s) { s.LoadText(R"({"at": 0.05, "tap": [360, 900]})"); },
         {"", "", "B360,380", "S360,380", "S360,380", "E360,380", ""}},
        {"hold for 0.1 s",
         [](ScriptedInput& s) {
             // 0.1 s is 6 frames: down on frame 3, up on frame 9.
             s.Hold({360, 900}, 0.05, 0.1);
         },
         {"", "", "B360,380", "S360,380", "S360,380", "S360,380", "S360,380", "S360,380", "E360,380", ""}},
        {"sweep round a corner at constant speed",
         [](ScriptedInput& s) {
             // The path is 30 + 30 = 60 px long and takes 6 frames, so the finger moves 10 px a
             // frame and reaches the corner after three. Window y falls from 500 to 470, which is
             // 780 to 810 on the screen. The release already carries the end point.
             s.LoadText(R"({"at": 0.05, "sweep": [[100, 500], [130, 500], [130, 470]], "for": 0.1})");
         },
         {"", "", "B100,780", "M110,780", "M120,780", "M130,780", "M130,790", "M130,800", "E130,810", ""}},
        {"pinch: two fingers closing symmetrically",
         [](ScriptedInput& s) {
             // The distance shrinks from 240 to 120 px, so each finger travels 60 px, 10 a frame:
             // from 360 - 120 = 240 to 300 on the left, from 480 to 420 on the right.
             s.Pinch({360, 640}, 240.0f, 120.0f, 0.05, 0.1);
         },
         {"", "", "B240,640 B480,640", "M250,640 M470,640", "M260,640 M460,640", "M270,640 M450,640",
          "M280,640 M440,640", "M290,640 M430,640", "E300,640 E420,640", ""}},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of expected frames also sets how long the case is played.
        EXPECT_EQ(Play(c.schedule, static_cast<int>(c.frames.size())), c.frames);
    }
}

// The drag covers 60 px in 6 frames. Its first step of 10 px is just enough to start it, so
// BeginDrag comes with the first of six Drag events. The sixth comes on the release frame, before
// Up.
TEST(ScriptedInputTest, ScriptedTapClicksAndSweepDragsThroughTheEventSystem) {
    World world;
    std::vector<std::string> log;
    auto* probe = engine::GameObject::Create("surface")->AddComponent<input_test::PointerProbe>(log, "surface");
    // The hit test ignores the point, so the screen size, which isn't set here, makes no
    // difference.
    engine::ScopedConnection raycaster = world.GetSystem<engine::EventSystem>().AddRaycaster(
        [probe](glm::vec2) { return probe; }, engine::EventSystem::kBackOrder);
    ScriptedInput script(world);
    script.LoadText(R"({"at": 0.1, "tap": [360, 900]}
{"at": 0.3, "drag": [[360, 900], [420, 900]], "for": 0.1})");
    // Thirty frames are 0.5 s, past the end of the drag at 0.4 s.
    for (int i = 0; i < 30; ++i)
        world.Step(kFrame);
    EXPECT_THAT(log, ElementsAre("surface.Down", "surface.Up", "surface.Click", "surface.Down", "surface.BeginDrag",
                                 "surface.Drag", "surface.Drag", "surface.Drag", "surface.Drag", "surface.Drag",
                                 "surface.Drag", "surface.Up", "surface.EndDrag"));
}

// Times become frames: 0.05 s is frame 3, 0.1 s frame 6 and 0.15 s frame 9. The quit stands first
// in the script but runs last, while commands with the same time keep their order in the text.
TEST(ScriptedInputTest, CommandsAndKeysRunOnTheFrameTheyAreDueInTimeOrder) {
    World world;
    ScriptedInput script(world);
    std::vector<std::string> log;
    int frame = 0;
    script.SetPressButton([&](const std::string& name) {
        log.push_back(fmt::format("{}:press {}", frame, name));
        return name == "Heart";
    });
    script.SetScreenshot([&](const std::string& file) { log.push_back(fmt::format("{}:shot {}", frame, file)); });
    script.SetQuit([&] { log.push_back(fmt::format("{}:quit", frame)); });
    input_test::LogCapture captured;
    EXPECT_TRUE(script.LoadText(R"({"at": 0.15, "quit": true}
{"at": 0.05, "press": "Heart"}
{"at": 0.05, "key": "Escape"}
{"at": 0.05, "press": "Nope"}
{"at": 0.1, "screenshot": "a.png"})"));
    // The loop counts in the outer variable because the callbacks run inside Step and read it to
    // note their frame.
    for (frame = 1; frame <= 10; ++frame) {
        world.Step(kFrame);
        // This is read after the step, so the escape entry follows both presses of frame 3 even
        // though its line stands between theirs.
        if (Input::GetKeyDown(engine::Key::Escape)) log.push_back(fmt::format("{}:escape", frame));
    }
    EXPECT_THAT(log, ElementsAre("3:press Heart", "3:press Nope", "3:escape", "6:shot a.png", "9:quit"));
    EXPECT_THAT(captured.Text(), HasSubstr("script line 4: there is no button \"Nope\" to press"));
    EXPECT_FALSE(world.QuitRequested()); // the callback took it
}

// Each frame: the keys and controller inputs held, a "+" where they went down on that frame.
TEST(ScriptedInputTest, ChordsHoldsAndControllerInputsHoldForTheirTime) {
    // A chord without "for" is held for one frame only. With "for" at 0.05 s, the key, the pad
    // button and the stick are held on frames 3 to 5 and let go on frame 6. An axis without "for"
    // keeps its value, so the trigger still reads 0.25 at the end.
    World world;
    ScriptedInput script(world);
    EXPECT_TRUE(script.LoadText(R"({"at": 0.05, "key": "Shift+Tab"}
{"at": 0.05, "key": "Space", "for": 0.05}
{"at": 0.05, "pad": "A", "for": 0.05}
{"at": 0.05, "axis": "RightX", "value": -0.5, "for": 0.05}
{"at": 0.05, "axis": "LeftTrigger", "value": 0.25})",
                                true));
    using engine::Key;
    using engine::PadAxis;
    using engine::PadButton;
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 7; ++frame) {
        world.Step(kFrame);
        std::string held;
        // Adds the name of a held key, with the plus sign only on the frame it went down; a key
        // that isn't held adds nothing.
        const auto key = [&](Key k, const char* name) {
            if (Input::GetKey(k)) held += fmt::format("{}{} ", name, Input::GetKeyDown(k) ? "+" : "");
        };
        key(Key::Shift, "Shift");
        key(Key::Tab, "Tab");
        key(Key::Space, "Space");
        if (Input::GetPadButton(PadButton::A)) held += Input::GetPadButtonDown(PadButton::A) ? "A+ " : "A ";
        held += fmt::format("x{} t{}", Input::GetPadAxis(PadAxis::RightX), Input::GetPadAxis(PadAxis::LeftTrigger));
        frames.push_back(held);
    }
    EXPECT_THAT(frames, ElementsAre("x0 t0", "x0 t0", "Shift+ Tab+ Space+ A+ x-0.5 t0.25", "Space A x-0.5 t0.25",
                                    "Space A x-0.5 t0.25", "x0 t0.25", "x0 t0.25"));
}

// The counterpart to the test above with a callback: with none set, the request goes to the world
// itself.
TEST(ScriptedInputTest, QuitWithoutACallbackAsksTheWorldToQuit) {
    World world;
    ScriptedInput script(world);
    script.Quit(0.0);
    world.Step(kFrame);
    EXPECT_TRUE(world.QuitRequested());
}

// The first line is valid and the second isn't. A lenient load reports the bad line and plays the
// good one; a strict load reports it as well but schedules nothing, not even the good line.
TEST(ScriptedInputTest, StrictLoadRefusesAScriptWithAMalformedLine) {
    const std::string text = "{\"at\": 0.0, \"tap\": [10, 10]}\n{\"at\": 0.05, \"tap\": 7}\n";
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        World world;
        ScriptedInput script(world);
        input_test::LogCapture captured;
        EXPECT_EQ(script.LoadText(text, strict, "test.jsonl"), !strict);
        ASSERT_EQ(script.Problems().size(), 1u);
        EXPECT_EQ(script.Problems()[0].line, 2);
        // The name given to LoadText stands before the line number in the message.
        EXPECT_THAT(captured.Text(), HasSubstr("test.jsonl:2: \"tap\" needs a point"));
        world.Step(kFrame);
        // The tap is due at 0.0, so it shows on the very first frame if it was scheduled at all.
        EXPECT_EQ(Input::TouchCount(), strict ? 0 : 1);
    }
}

TEST(ScriptedInputTest, LoadsFromAFileAndReportsAMissingOne) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "input_script_test.jsonl";
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before it is loaded.
    std::ofstream(file) << "{\"at\": 0.0, \"hold\": [10, 10], \"for\": 1}\n";
    World world;
    ScriptedInput script(world);
    EXPECT_TRUE(script.Load(file));
    world.Step(kFrame);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(script.Load(file.string() + ".missing"));
    EXPECT_FALSE(script.Problems().empty());
    std::filesystem::remove(file);
    EXPECT_FALSE(script.Load(testing::TempDir())) << "a folder is no script";
    // Exactly one problem, although the load before this one failed too: each load starts its list
    // anew.
    ASSERT_EQ(script.Problems().size(), 1u);
    EXPECT_EQ(script.Problems()[0].message, "is not a regular file");
}

// The file begins with a valid tap and is then grown to one byte past the limit. If any of it were
// read and played, the tap would show as a touch on the first frame.
TEST(ScriptedInputTest, AScriptPastItsSizeLimitIsRefusedBeforeItIsRead) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "input_script_oversized.jsonl";
    std::ofstream(file) << "{\"at\": 0.0, \"tap\": [10, 10]}\n";
    std::filesystem::resize_file(file, ScriptedInput::kMaxScriptBytes + 1); // sparse: costs no disk
    World world;
    ScriptedInput script(world);
    EXPECT_FALSE(script.Load(file));
    ASSERT_EQ(script.Problems().size(), 1u);
    EXPECT_THAT(script.Problems()[0].message, HasSubstr("is larger than the limit of"));
    world.Step(kFrame);
    EXPECT_EQ(Input::TouchCount(), 0);
    std::filesystem::remove(file);
}

// Loading adds to the actions already waiting instead of replacing them. The merged list is sorted
// by time, and equal times keep the order in which they were scheduled, so "also early" follows
// "early" although it stands last in the text.
TEST(ScriptedInputTest, ALoadedScriptJoinsWhatIsPendingInTimeThenSchedulingOrder) {
    World world;
    ScriptedInput script(world);
    std::vector<std::string> pressed;
    script.SetPressButton([&](const std::string& name) {
        pressed.push_back(name);
        return true;
    });
    script.PressButton("early", 0.0);
    script.PressButton("first at 0.05", 0.05);
    EXPECT_TRUE(script.LoadText(R"({"at": 0.1, "press": "late"}
{"at": 0.05, "press": "second at 0.05"}
{"at": 0.0, "press": "also early"})"));
    // Ten frames are about 0.17 s, enough to pass the last action at 0.1 s.
    for (int frame = 0; frame < 10; ++frame)
        world.Step(kFrame);
    EXPECT_THAT(pressed, ElementsAre("early", "also early", "first at 0.05", "second at 0.05", "late"));
}

} // namespace
