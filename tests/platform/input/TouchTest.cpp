/*
 * Feeds touch, key and focus input from JSON scripts and from direct pushes, then checks what
 * handlers and state queries report frame by frame. Pushed and scripted events wait for the next
 * poll, which applies focus changes first, then tells finger downs, lifts and gestures. Script
 * parsing is tested for its exact error texts and its numeric limits. Recording turns what took
 * effect back into a script, which is written, parsed again and compared. Finger rays are checked
 * against a camera.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "platform/input/Touch.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// The tests share this log and append to it from handlers, so its order shows the order of
// notifications across different kinds of event.
struct Input : ::testing::Test {
    TestRuntime t;
    std::vector<std::string> log;
    void SetUp() override {
        // Screen size is application-wide state, and scripts given in screen fractions depend on
        // it: 0.5, 0.5 becomes 540, 960.
        Application::SetScreenWidth(1080);
        Application::SetScreenHeight(1920);
    }
    // Parses the text and installs it as the running script. A parse failure is fatal only inside
    // this helper, so the calling test goes on without the script.
    void Play(const std::string& text) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(text, "test.json", s, &error)) << error;
        InputModule::Get()->SetScript(s);
    }
};

} // namespace

TEST_F(Input, ScriptDrivesDownGestureAndUpWithPixelDeltas) {
    Touch::AddFingerDown([&](Finger& f) { log.push_back("down" + std::to_string(f.index)); });
    Touch::AddFingerUp([&](Finger& f) { log.push_back("up" + std::to_string(f.index)); });
    Touch::AddGesture([&](const std::vector<Finger*>& fs) {
        // Reads fs[0] unchecked, which relies on gestures being reported only while at least one
        // finger is on the screen.
        log.push_back("gesture" + std::to_string(fs.size()) + " dx" + std::to_string(static_cast<int>(fs[0]->screenDelta().x)));
    });
    // Positions may be pixels (x, y) or fractions of the screen (u, v), and an event without a
    // finger number means finger 0. A lift needs no position. The times are picked to fall into
    // frames one, two and three at 1/60 s.
    Play(R"({"events": [
        {"time": 0.01, "type": "down", "x": 500, "y": 300},
        {"time": 0.03, "type": "move", "x": 600, "y": 300},
        {"time": 0.03, "type": "down", "finger": 1, "u": 0.5, "v": 0.5},
        {"time": 0.05, "type": "up"},
        {"time": 0.05, "type": "up", "finger": 1, "x": 10, "y": 10}]})");
    t.Frames(1); // t = 1/60: finger 0 down
    // The down is told before the gesture of the same frame, and a finger that has only just
    // landed has a delta of 0.
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "gesture1 dx0"}));
    EXPECT_TRUE(Touch::pointerPressedThisFrame());
    log.clear();
    t.Frames(1); // t = 2/60: move and second finger
    // The delta is the move since the last frame: 600 - 500 = 100. The second finger's arrival
    // does not disturb it, since finger 0 stays first in the list.
    EXPECT_EQ(log, (std::vector<std::string>{"down1", "gesture2 dx100"}));
    EXPECT_EQ(Touch::FindFinger(1)->screenPosition, glm::vec2(540, 960));
    // The pointer follows finger 0 even with a second finger down.
    EXPECT_EQ(Touch::pointerPosition(), glm::vec2(600, 300));
    log.clear();
    t.Frames(1); // t = 3/60: the finger holds still; both lift
    EXPECT_EQ(log, (std::vector<std::string>{"up0", "up1"})) << "no gesture once no finger is on screen";
    EXPECT_EQ(Touch::fingerCount(), 0);
    EXPECT_TRUE(Touch::pointerReleasedThisFrame());
    log.clear();
    // Further frames must bring no repeated lifts, and the script reports itself finished once its
    // events are used up.
    t.Frames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(InputModule::Get()->scriptFinished());
}

// A tap whose press and release reach one poll (a touchpad tap, a fast finger) is seen held
// for one frame, then lifted; a second finger's events of that poll are not held back.
TEST_F(Input, AQuickTapBetweenTwoFramesIsHeldForOneFrame) {
    Touch::AddFingerDown([&](Finger& f) { log.push_back("down" + std::to_string(f.index)); });
    Touch::AddFingerUp([&](Finger& f) { log.push_back("up" + std::to_string(f.index)); });
    Play(R"({"events": [
        {"time": 0.01, "type": "down", "x": 500, "y": 300},
        {"time": 0.011, "type": "move", "x": 520, "y": 300},
        {"time": 0.012, "type": "up"},
        {"time": 0.013, "type": "down", "finger": 1, "x": 100, "y": 100}
    ]})");
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        // At 1/30 s, about 0.033, all four events fall into the first poll.
        t.Frames(1, 1.0f / 30.0f);
        // Sums a frame up as the finger count, whether the pointer is held, and the press or
        // release edges seen in it.
        std::string f = std::to_string(Touch::fingerCount()) + (Touch::pointerHeld() ? " held" : " free");
        if (Touch::pointerPressedThisFrame()) f += " pressed";
        if (Touch::pointerReleasedThisFrame()) f += " released";
        frames.push_back(f);
    }
    // In the second frame finger 0 lifts, but the pointer is not reported as released, because
    // finger 1 is still down and keeps it held.
    EXPECT_EQ(frames, (std::vector<std::string>{"2 held pressed", "1 held", "1 held"}));
    // The lift of finger 0 comes last although the script has it before the second finger's down:
    // it was put off to the next poll while the other finger went ahead.
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "down1", "up0"}));
    ASSERT_NE(Touch::FindFinger(1), nullptr);
    EXPECT_EQ(Touch::FindFinger(0), nullptr);
}

TEST_F(Input, KeysPressHoldAndRelease) {
    // Space has no action, so it is a full press: down now, up one frame later. A is held from its
    // own down until its own up, and 0.04 s is first reached in the third frame of 1/60 s.
    Play(R"({"events": [
        {"time": 0, "type": "key", "key": "Space"},
        {"time": 0, "type": "key", "key": "A", "action": "down"},
        {"time": 0.04, "type": "key", "key": "A", "action": "up"}]})");
    t.Frames(1);
    EXPECT_TRUE(Keyboard::GetKeyDown("Space"));
    EXPECT_TRUE(Keyboard::GetKey("A"));
    t.Frames(1);
    EXPECT_TRUE(Keyboard::GetKeyUp("Space")) << "a press lets go a frame later";
    // The down edge lasts a single frame, while GetKey stays true for as long as the key is held.
    EXPECT_FALSE(Keyboard::GetKeyDown("A"));
    EXPECT_TRUE(Keyboard::GetKey("A"));
    t.Frames(1);
    EXPECT_TRUE(Keyboard::GetKeyUp("A"));
    EXPECT_FALSE(Keyboard::GetKey("A"));
}

TEST_F(Input, HandlerRemovedInsideANotificationIsNotCalledAgain) {
    int calls = 0, other = 0;
    // Captured by reference, since the handler needs the id that AddFingerDown returns only after
    // the lambda is made.
    int id = 0;
    id = Touch::AddFingerDown([&](Finger&) {
        ++calls;
        Touch::Remove(id);
    });
    Touch::AddFingerDown([&](Finger&) { ++other; });
    auto* in = InputModule::Get();
    in->PushFingerDown(0, {1, 1});
    t.Frames(1);
    in->PushFingerUp(0, {1, 1});
    // A second finger, so this is a fresh down notification: it reaches the remaining handler,
    // bringing other to 2, while the removed one stays at 1.
    in->PushFingerDown(1, {1, 1});
    t.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 2);
}

TEST_F(Input, BadScriptsNameTheFaultAndWhere) {
    // Two recorded frames, spliced into the case where an event names frame 2: frames count from
    // 0, so 1 is the last valid number.
    const std::string frames = R"("frames": [{"dt": 0.02, "count": 2, "width": 10, "height": 10}])";
    struct Case {
        std::string text;
        const char* message;
    };
    // An error reads as source name, then the JSON path of the faulty value, then the reason. A
    // fault in one member names that member, as in /events/0/y, while a fault of the whole event
    // stops at /events/0. Member checks include type, range and spelling, so a mistyped key is
    // refused rather than ignored.
    const Case cases[] = {
        {"{", "test.json: not valid JSON (line 1, column 2)"},
        {R"({"events": [{"time": 1e400, "type": "key", "key": "Space"}]})", "test.json: /events/0/time: number 1e400 is out of range"},
        {R"({"events": [{"time": 0, "type": "down", "x": 1, "y": -1e39}]})", "test.json: /events/0/y: out of range for a position"},
        {R"({"events": [], "speed": 2})", "test.json: /speed: unknown key 'speed'"},
        {R"({"events": [{"time": 0, "type": "down", "x": 1, "y": 1, "preasure": 1}]})",
         "test.json: /events/0/preasure: unknown key 'preasure'"},
        {R"({"events": [{"time": 0, "type": "key", "key": "Spacebar"}]})", "test.json: /events/0/key: unknown key name 'Spacebar'"},
        {R"({"events": [{"time": 0, "type": "tap", "x": 1, "y": 1}]})",
         "test.json: /events/0/type: unknown event type 'tap' (down, move, up, key or focus)"},
        {R"({"events": [{"time": 0, "type": "up"}]})", "test.json: /events/0: finger 0 is not down"},
        {R"({"events": [{"time": 0, "type": "focus"}]})", "test.json: /events/0/state: missing"},
        {R"({"events": [{"time": 0, "type": "focus", "state": "away"}]})",
         "test.json: /events/0/state: unknown focus state 'away' (lost, gained, minimized or restored)"},
        {R"({"events": [{"time": 0, "type": "focus", "state": "lost", "x": 1, "y": 1}]})",
         "test.json: /events/0: a focus event takes only a state"},
        {R"({"events": [{"time": 0, "type": "key", "key": "A", "state": "lost"}]})",
         "test.json: /events/0/state: only a focus event has a state"},
        {R"({"events": [{"time": 1, "type": "down", "x": 1, "y": 1}, {"time": 0.5, "type": "up"}]})",
         "test.json: /events/1/time: earlier than the event before it"},
        {R"({"events": [{"time": "0", "type": "down", "x": 1, "y": 1}]})", "test.json: /events/0/time: expected number, got string"},
        {R"({"events": [{"time": 0, "type": "down", "x": 1}]})", "test.json: /events/0/y: missing"},
        // Finite as a double, infinite as the float a position is.
        {R"({"events": [{"time": 0, "type": "down", "x": 1e300, "y": 1}]})", "test.json: /events/0/x: out of range for a position"},
        {R"({"events": [{"time": 0, "type": "down", "u": 0.5, "v": -4e38}]})", "test.json: /events/0/v: out of range for a position"},
        // What a recording adds.
        {R"({"events": [], "launch": "--level"})", "test.json: /launch: expected array, got string"},
        {R"({"events": [], "launch": ["--level", 2]})", "test.json: /launch/1: expected string, got number"},
        {R"({"events": [], "build": 3})", "test.json: /build: expected string, got number"},
        {R"({"events": [], "build": ""})", "test.json: /build: empty"},
        {R"({"events": [], "seed": 1.5})", "test.json: /seed: expected a whole number 0..18446744073709551615"},
        {R"({"events": [], "seed": -1})", "test.json: /seed: expected a whole number 0..18446744073709551615"},
        {R"({"events": [], "seed": 18446744073709551616})", "test.json: /seed: expected a whole number 0..18446744073709551615"},
        {R"({"events": [], "frames": {}})", "test.json: /frames: expected array, got object"},
        {R"({"events": [], "frames": [7]})", "test.json: /frames/0: expected object, got number"},
        {R"({"events": [], "frames": [{"dt": 0.02, "count": 1, "width": 1, "height": 1, "vsync": 1}]})",
         "test.json: /frames/0/vsync: unknown key 'vsync'"},
        {R"({"events": [], "frames": [{"dt": 0.02, "count": 1, "width": 1}]})", "test.json: /frames/0/height: missing"},
        {R"({"events": [], "frames": [{"dt": -0.02, "count": 1, "width": 1, "height": 1}]})",
         "test.json: /frames/0/dt: expected a frame time of 0 seconds or more"},
        {R"({"events": [], "frames": [{"dt": 0.02, "count": 0, "width": 1, "height": 1}]})",
         "test.json: /frames/0/count: expected at least one frame"},
        {R"({"events": [], "frames": [{"dt": 0.02, "count": 2.5, "width": 1, "height": 1}]})",
         "test.json: /frames/0/count: expected a whole number >= 0"},
        {R"({"events": [], "frames": [{"dt": 0.02, "count": 1, "width": 0, "height": 1}]})",
         "test.json: /frames/0/width: expected a screen size from 1 to 65536 pixels"},
        {"{" + frames + R"(, "events": [{"frame": 2, "time": 0, "type": "key", "key": "A"}]})",
         "test.json: /events/0/frame: frame 2 is past the 2 recorded frames"},
        {R"({"events": [{"frame": 1, "time": 0, "type": "key", "key": "A"}, {"frame": 0, "time": 0, "type": "key", "key": "A"}]})",
         "test.json: /events/1/frame: earlier than the event before it"},
        {R"({"events": [{"frame": -1, "time": 0, "type": "key", "key": "A"}]})",
         "test.json: /events/0/frame: expected a whole number >= 0"},
        {R"({"events": [{"frame": 0, "time": 0, "type": "key", "key": "A", "pressure": 1}]})",
         "test.json: /events/0/pressure: unknown key 'pressure'"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "test.json", s, &error)) << c.text;
        // The whole text is compared, so rewording a parser message means changing it here too.
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    // The next checks cover reading rather than parsing: a path that does not exist and a path
    // that is a folder each get a reason of their own.
    EXPECT_FALSE(InputModule::LoadScript(t.assets() + "/missing.json", &error));
    EXPECT_NE(error.find("missing.json: can't read the input script (No such file or directory)"), std::string::npos) << error;
    EXPECT_FALSE(InputModule::LoadScript(t.assets(), &error));
    EXPECT_NE(error.find(": can't read the input script (is a folder, not a file)"), std::string::npos) << error;
    t.Write("ok.json", R"({"events": [{"time": 0, "type": "down", "x": 1, "y": 1}]})");
    EXPECT_TRUE(InputModule::LoadScript(t.assets() + "/ok.json", &error)) << error;
    // Shows that a successful load also installs the script: its down at time 0 takes effect on
    // the next frame.
    t.Frames(1);
    EXPECT_EQ(Touch::fingerCount(), 1);
}

// Frame counts and times are bounded where they are read, so that nothing past them overflows:
// runs that add up past the bound, frame times not a number of seconds a frame can take, and a
// frame number past what any script may hold are refused with the place named.
TEST_F(Input, FrameRunsAndFrameNumbersStayInRange) {
    // 9007199254740992 is 2^53, the point up to which a double holds whole numbers exactly. 1024
    // such runs already make 2^63, one more than a signed 64-bit count can hold, hence the 1025
    // below.
    const std::string huge = R"({"dt": 0, "count": 9007199254740992, "width": 1, "height": 1})";
    std::string manyRuns = R"({"frames": [)";
    for (int i = 0; i < 1025; ++i) manyRuns += (i ? "," : "") + huge;
    manyRuns += R"(], "events": [{"frame": 2, "time": 0, "type": "key", "key": "A"}]})";
    // One such run fits the bound of 1000000000, but two make 1200000000, so the error has to name
    // the second run.
    const std::string run = R"({"dt": 0.02, "count": 600000000, "width": 1, "height": 1})";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        // 1025 runs of 2^53 frames wrap a 64-bit count round to a negative one.
        {manyRuns, "test.json: /frames/0/count: the frame runs add up to more than 1000000000 frames"},
        {R"({"frames": [)" + run + "," + run + R"(], "events": []})",
         "test.json: /frames/1/count: the frame runs add up to more than 1000000000 frames"},
        {R"({"frames": [{"dt": 1e400, "count": 1, "width": 1, "height": 1}], "events": []})",
         "test.json: /frames/0/dt: number 1e400 is out of range"},
        {R"({"frames": [{"dt": 1e300, "count": 1, "width": 1, "height": 1}], "events": []})",
         "test.json: /frames/0/dt: a frame time of more than 10 seconds"},
        {R"({"frames": [{"dt": 0.02, "count": -5, "width": 1, "height": 1}], "events": []})",
         "test.json: /frames/0/count: expected a whole number >= 0"},
        {R"({"events": [{"frame": 1e15, "time": 0, "type": "key", "key": "A"}]})",
         "test.json: /events/0/frame: frame 1000000000000000 is past the 1000000000 frames a script may hold"},
        {R"({"events": [{"frame": 1e400, "time": 0, "type": "key", "key": "A"}]})",
         "test.json: /events/0/frame: number 1e400 is out of range"},
        {R"({"events": [{"time": -1e300, "type": "key", "key": "A"}]})", "test.json: /events/0/time: negative time -"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "test.json", s, &error)) << c.text.substr(0, 200);
        // Only the start is compared, because one message goes on to print the offending number,
        // whose digits are not worth pinning down.
        EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message);
    }

    // At the bound itself, and a frame time of 0, are fine.
    const std::string half = R"({"dt": 0, "count": 500000000, "width": 1, "height": 1})";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(R"({"frames": [)" + half + "," + half +
                                       R"(], "events": [{"frame": 999999999, "time": 0, "type": "key", "key": "A"}]})",
                                   "test.json", s, &error))
        << error;
    EXPECT_EQ(s.frameCount(), InputScript::kMaxFrames);

    // Built in code, a count cannot wrap either; a frame longer than a script may hold is kept
    // as the longest it may.
    InputScript built;
    // These frames skip the parser and its limits. The sum would pass the largest 64-bit value by
    // 5, so frameCount stops at that maximum instead of wrapping to a negative number.
    built.frames = {{0.0, std::numeric_limits<long long>::max(), 1, 1}, {0.0, 5, 1, 1}};
    EXPECT_EQ(built.frameCount(), std::numeric_limits<long long>::max());
    InputScript slow;
    // The time is cut down to the limit when the frame is added, so that the script's own JSON
    // passes the parser's check on frame times.
    slow.AddFrame(1e300, 10, 10);
    EXPECT_EQ(slow.frames[0].dt, InputScript::kMaxFrameTime);
    EXPECT_TRUE(InputScript::Parse(slow.ToJson(), "slow.json", s, &error)) << error;
}

TEST_F(Input, FingerRayAndWorldPointFromACamera) {
    CameraView cam;
    // At height 10 and 10 behind the origin, tilted 45 degrees down, the middle of the view looks
    // straight at the origin, which is 10√2 away. That is the distance used below, so y and z
    // should both come out as 0.
    cam.position = {0, 10, -10};
    cam.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)); // looking down and forward
    Finger f;
    f.screenPosition = {540, 960}; // the centre of the screen
    const Ray r = f.GetRay(cam);
    EXPECT_NEAR(glm::dot(r.direction, cam.rotation * glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    const glm::vec3 w = f.GetWorldPosition(10 * std::sqrt(2.0f), cam);
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    // Round trip through the screen for an off-centre finger.
    f.screenPosition = {100, 1500};
    // Projecting back must give the same pixel whatever the distance, so 7 has no special meaning.
    const glm::vec3 p = f.GetWorldPosition(7, cam);
    const glm::vec3 s = WorldToScreenPoint(cam, p);
    EXPECT_NEAR(s.x, 100, 1e-2f);
    EXPECT_NEAR(s.y, 1500, 1e-2f);
    // The right half of the screen points right.
    f.screenPosition = {1000, 960};
    // The camera is not turned sideways, so its right is the world's +x.
    EXPECT_GT(f.GetRay(cam).direction.x, 0.1f);
}

TEST_F(Input, FingerRayUsesTheMainCameraWhenNoViewIsGiven) {
    GameObject* go = GameObject::Create("Main Camera");
    // GetRay without a view finds the camera through this tag.
    go->tag("MainCamera");
    go->transform()->position({0, 6, -8});
    go->transform()->eulerAngles({30, 10, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->m_FieldOfView = 50;
    Finger f;
    f.screenPosition = {200, 1300};
    // Both rays start from the same pixel, so unit directions with a dot product of 1 show that
    // the finger uses this camera's position, tilt and field of view in the same way.
    const Ray mine = f.GetRay();
    const CameraRay theirs = cam->ScreenPointToRay(f.screenPosition);
    EXPECT_NEAR(glm::dot(mine.direction, theirs.direction), 1.0f, 1e-5f);
    const glm::vec3 p = f.GetWorldPosition(12);
    // The finger is off centre, so this tells distance along the ray from depth along the view
    // axis: only the former gives exactly 12 here.
    EXPECT_NEAR(glm::distance(p, go->transform()->position()), 12.0f, 1e-3f);
}

// What a session's input was, taken as it reached the fingers and keys, and read back.
TEST_F(Input, RecordingKeepsWhatTookEffectAndReadsBack) {
    auto* in = InputModule::Get();
    in->StartRecording();
    in->PushFingerDown(0, {100.25f, 200.5f});
    in->PushFingerUp(0, {100.25f, 200.5f}); // a tap within one frame: the lift waits a frame
    in->PushFingerMove(3, {1, 1}); // no such finger: changes nothing, not kept
    in->PushFingerDown(1, {NAN, 5}); // nowhere: ignored, not kept
    in->PushKeyDown("Space");
    // Frame 0 takes the down and the key, frame 1 the postponed lift. Both last 1/60 s at the same
    // screen size, so they later appear as one run with a count of 2.
    t.Frames(2);
    EXPECT_EQ(Touch::fingerCount(), 0);
    in->PushKeyUp("Space");
    t.Frames(1, 0.02f);
    // A new screen size ends the run although the frame time stays at 0.02, which gives the third
    // run.
    Application::SetScreenWidth(540);
    t.Frames(1, 0.02f);

    InputScript rec = in->recorded();
    rec.build = "b1";
    // The largest 64-bit value. It cannot pass through a double unchanged, so it must be written
    // and read as an integer.
    rec.seed = 18446744073709551615ull;
    // The embedded quotes check that arguments are escaped when written and restored when read.
    rec.launch = {"--level", "L \"2\""};
    // Four steps: down, key down, lift and key up. The move of an absent finger and the down at
    // NAN left nothing.
    ASSERT_EQ(rec.steps.size(), 4u);
    EXPECT_EQ(rec.steps[0].frame, 0);
    EXPECT_EQ(rec.steps[1].frame, 0); // the key, in the order it came
    EXPECT_EQ(rec.steps[2].frame, 1); // the deferred lift
    EXPECT_EQ(rec.steps[2].type, InputScript::Step::Type::Up);
    EXPECT_EQ(rec.steps[3].type, InputScript::Step::Type::KeyUp);
    EXPECT_EQ(rec.steps[3].frame, 2);
    ASSERT_EQ(rec.frames.size(), 3u);
    EXPECT_EQ(rec.frames[0].count, 2);
    // The runtime's frame time is a float, so the expected value is the float widened to double,
    // not the double 1.0 / 60.0.
    EXPECT_EQ(rec.frames[0].dt, static_cast<double>(1.0f / 60.0f));
    EXPECT_EQ(rec.frames[1].count, 1);
    EXPECT_EQ(rec.frames[2].width, 540);
    EXPECT_EQ(rec.frameCount(), 4);

    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(rec.ToJson(), "rec.json", back, &error)) << error << "\n" << rec.ToJson();
    // Writing the parsed script again must give the same text, which compares all written fields
    // at once.
    EXPECT_EQ(back.ToJson(), rec.ToJson());
    EXPECT_EQ(back.build, "b1");
    EXPECT_EQ(*back.seed, 18446744073709551615ull);
    EXPECT_EQ(back.launch, rec.launch);
    // 100.25 and 200.5 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(back.steps[0].position, glm::vec2(100.25f, 200.5f));
    EXPECT_EQ(back.frames[0].dt, rec.frames[0].dt);

    // Frames a broken clock or screen would make unreadable are kept readable.
    InputScript odd;
    odd.AddFrame(NAN, 0, 1 << 20);
    // The time becomes 0 and the size is brought into the range the parser accepts. After that
    // both frames are equal, so they merge into one run of two.
    odd.AddFrame(INFINITY, 0, 1 << 20);
    ASSERT_EQ(odd.frames.size(), 1u);
    EXPECT_EQ(odd.frames[0].dt, 0.0);
    EXPECT_EQ(odd.frames[0].count, 2);
    EXPECT_TRUE(InputScript::Parse(odd.ToJson(), "odd.json", back, &error)) << error;

    // A second call starts over.
    in->StartRecording();
    t.Frames(1);
    // Neither the steps nor the frames of the first recording remain.
    EXPECT_TRUE(in->recorded().steps.empty());
    EXPECT_EQ(in->recorded().frameCount(), 1);
}

// Played by frame, a step comes at the start of its frame whatever the clock says.
TEST_F(Input, ReplayByFramePushesAtTheRecordedFrame) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(R"({"frames": [{"dt": 0.5, "count": 4, "width": 10, "height": 10}],
        "events": [{"frame": 2, "time": 0, "type": "down", "x": 1, "y": 1}]})",
                                   "r.json", s, &error))
        << error;
    // The second argument selects playing by frame number. The event's time is 0, so played by
    // time it would come in the very first frame.
    InputModule::Get()->SetScript(s, true);
    InputModule::Get()->PushFingerDown(1, {5, 5}); // a live source: not part of the replay
    // Runs frames 0 and 1, with nothing down yet: the step is due in frame 2, and the live finger
    // is ignored. The next call runs that frame.
    t.Frames(2);
    EXPECT_EQ(Touch::fingerCount(), 0);
    t.Frames(1);
    ASSERT_EQ(Touch::fingerCount(), 1);
    // Index 0 is the scripted finger; the live push used index 1.
    EXPECT_EQ(Touch::GetFingers()[0]->index, 0);
}

// Focus and minimise changes come with the input, in their place among the taps: a focus
// listener hears them at the poll, before that poll's finger notifications, only changes count,
// and a recording keeps them so that a replay meets them at the same frame.
TEST_F(Input, FocusEventsReachTheApplicationInTheirPlaceAndAreRecorded) {
    Application::AddFocusListener([&](bool focused, bool minimized) {
        log.push_back(std::string(focused ? "focused" : "unfocused") + (minimized ? " minimized" : ""));
    });
    Touch::AddFingerDown([&](Finger&) { log.push_back("down"); });
    auto* in = InputModule::Get();
    // Started before the script, so that frame 0 of the recording is the first frame in which the
    // script plays.
    in->StartRecording();
    Play(R"({"events": [
        {"time": 0.01, "type": "down", "x": 5, "y": 5},
        {"time": 0.01, "type": "focus", "state": "lost"},
        {"time": 0.02, "type": "focus", "state": "lost"},
        {"time": 0.02, "type": "focus", "state": "minimized"},
        {"time": 0.04, "type": "focus", "state": "restored"},
        {"time": 0.04, "type": "focus", "state": "gained"}]})");
    t.Frames(1);
    // The script lists the down first, yet the focus change is told first: focus is handled ahead
    // of the poll's finger notifications.
    EXPECT_EQ(log, (std::vector<std::string>{"unfocused", "down"}));
    EXPECT_FALSE(Application::hasFocus());
    // Losing focus alone is enough to leave the foreground; the window is not minimised yet.
    EXPECT_FALSE(Application::inForeground());
    t.Frames(1);
    EXPECT_TRUE(Application::isMinimized());
    t.Frames(1);
    EXPECT_TRUE(Application::inForeground());
    // Minimised and focused are separate flags. Restoring clears only the first, so the listener
    // hears "unfocused" before "focused" arrives as a change of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"unfocused", "down", "unfocused minimized", "unfocused", "focused"}))
        << "the second \"lost\" changed nothing";

    const InputScript rec = in->recorded();
    std::vector<std::string> focus;
    for (const auto& st : rec.steps)
        if (st.type == InputScript::Step::Type::Focus) focus.push_back(std::to_string(st.frame) + " " + st.key);
    // A focus step stores its state name in key. Frames count from 0, and the repeated "lost" is
    // absent because only changes are recorded.
    EXPECT_EQ(focus, (std::vector<std::string>{"0 lost", "1 minimized", "2 restored", "2 gained"}));
    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(rec.ToJson(), "rec.json", back, &error)) << error << "\n" << rec.ToJson();
    EXPECT_EQ(back.ToJson(), rec.ToJson());

    // The window's own source: live events the same way.
    in->PushWindowEvent(InputEvent::Window::FocusLost);
    EXPECT_TRUE(Application::hasFocus()) << "not before the next poll";
    t.Frames(1);
    EXPECT_FALSE(Application::hasFocus());
}

// A finger lifted and put down again between two frames (a quick second tap) is told lifted
// first: told the other way round, the old press would take the new press's lift.
TEST_F(Input, AFingerLiftedAndPutDownAgainInOnePollIsToldInThatOrder) {
    Touch::AddFingerDown([&](Finger& f) { log.push_back("down " + std::to_string(static_cast<int>(f.screenPosition.x))); });
    Touch::AddFingerUp([&](Finger& f) { log.push_back("up " + std::to_string(static_cast<int>(f.screenPosition.x))); });
    auto* in = InputModule::Get();
    in->PushFingerDown(0, {10, 10});
    t.Frames(1);
    in->PushFingerUp(0, {10, 10});
    in->PushFingerDown(0, {20, 10});
    // This lift shares a poll with the down at 20, so it waits one frame like any quick tap. The
    // first lift belongs to a press from an earlier frame and is told straight away.
    in->PushFingerUp(0, {20, 10});
    t.Frames(3);
    // The x positions tell the two presses apart, so the log proves that each lift was matched
    // with its own down.
    EXPECT_EQ(log, (std::vector<std::string>{"down 10", "up 10", "down 20", "up 20"}));
    EXPECT_EQ(Touch::fingerCount(), 0);
}

// A paused game holds the touch notifications: only registrations kept for that (the widgets)
// hear the fingers, which are still there to ask for.
TEST_F(Input, WhileHeldOnlyKeptHandlersAreTold) {
    Touch::AddFingerDown([&](Finger&) { log.push_back("game down"); });
    Touch::AddGesture([&](const std::vector<Finger*>&) { log.push_back("game gesture"); });
    const int ui = Touch::AddFingerDown([&](Finger&) { log.push_back("ui down"); });
    // Marks only this registration as one to be told during a hold. It is made last, after the two
    // game handlers, which stay silent.
    Touch::KeepWhileHeld(ui);
    auto* in = InputModule::Get();
    Touch::SetHeld(true);
    in->PushFingerDown(0, {1, 1});
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ui down"}));
    // Holding stops notifications, not tracking: the finger is still counted.
    EXPECT_EQ(Touch::fingerCount(), 1);
    Touch::SetHeld(false);
    t.Frames(1);
    // Once released, the finger still on the screen produces gestures again, but the down missed
    // during the hold is not told afterwards. Game code can therefore meet a gesture for a finger
    // whose down it did not hear.
    EXPECT_EQ(log, (std::vector<std::string>{"ui down", "game gesture"}));
}
