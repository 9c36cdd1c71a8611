/*
 * Tests the watcher that looks for trouble during random play, and the random player itself.
 * CrashLoopWatch is fed bare crash times. MonkeyChecker runs as a runtime module, first in a small
 * runtime where the test makes the faults by hand, then in the booted game. Its findings are read
 * from its violation list and from the temporary file it prints to; both grow during a test, so
 * later expectations include earlier findings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bot/MonkeyChecker.h"
#include "platform/base/Log.h"
#include "platform/input/InputModule.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestRuntime.h"

using Vantorix::Debug::CrashLoopWatch;
using Vantorix::Debug::MonkeyChecker;

TEST(CrashLoopWatch, ToldOnceWhenCrashesKeepClosingTriplesPastTheLimit) {
    struct Case {
        const char* name;
        std::vector<double> crashes;
        int toldAt; // index of the crash that is told, -1: none
    };
    // Times are in seconds. Three crashes within 4.8 s still count as close together, three spread
    // over 6 s do not. At one a second the loop is told at 6 s but not yet at 5; in the last case
    // the count starts again at 20, so 24 is too early and 25.5 is told.
    const Case cases[] = {
        {"three quick crashes are no loop yet", {0, 1, 2}, -1},
        {"a steady crash every 2.4 s", {0, 2.4, 4.8, 7.2, 9.6}, 3},
        {"a crash every 1 s", {0, 1, 2, 3, 4, 5, 6, 7}, 6},
        {"crashes too far apart to loop", {0, 3, 6, 9, 12, 15}, -1},
        {"a gap ends the loop and the next one starts afresh", {0, 1, 2, 3, 4, 20, 21, 22, 23, 24, 25.5}, 10},
    };
    for (const Case& c : cases) {
        CrashLoopWatch w;
        int told = -1, times = 0;
        for (size_t i = 0; i < c.crashes.size(); ++i)
            if (w.Crash(c.crashes[i])) {
                if (told < 0) told = static_cast<int>(i);
                ++times;
            }
        EXPECT_EQ(told, c.toldAt) << c.name;
        EXPECT_LE(times, 1) << c.name;
    }
}

namespace {
struct Checked : ::testing::Test {
    testing_support::TestRuntime t{"monkey"};
    std::FILE* out = std::tmpfile();
    MonkeyChecker* checker = nullptr;
    void SetUp() override {
        eng::InputModule::Get();
        checker = static_cast<MonkeyChecker*>(t.rt().AddModule(std::make_unique<MonkeyChecker>(MonkeyChecker::Limits{}, out)));
    }
    void TearDown() override { std::fclose(out); }
    // In the order they were found, so a comparison checks order and count together.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (const auto& v : checker->violations()) k.push_back(v.kind);
        return k;
    }
    // Gives back everything printed so far, not just what is new. Reading to the end of the file
    // leaves the position there, so what the checker prints next is appended.
    std::string Printed() {
        std::fflush(out);
        std::rewind(out);
        std::string s;
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) s += buf;
        return s;
    }
    // Counts 60 frames to the second and drops a part frame.
    void Seconds(double s) { t.Frames(static_cast<int>(s * 60)); }
};
} // namespace

TEST_F(Checked, DeadEndClockRunsFromTheFirstTouchAndGoingRoundIsNoProgress) {
    Seconds(60); // nobody touched the screen: not stuck
    EXPECT_TRUE(checker->violations().empty());
    auto* input = eng::InputModule::Get();
    input->PushFingerDown(0, {10, 10});
    t.Frames(2);
    input->PushFingerUp(0, {10, 10});
    // 44 s and then 2 s more close in on the limit from both sides: silent at 44, told by 46.
    Seconds(44);
    EXPECT_TRUE(checker->violations().empty());
    Seconds(2);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"dead-end"});
    Seconds(60); // the same dead end is told once
    EXPECT_EQ(checker->violations().size(), 1u);

    // A first pause is progress; pausing and resuming over and over after that goes round
    // the same screens and is a dead end of its own.
    eng::Time::timeScale(0);
    t.Frames(1);
    input->PushFingerDown(0, {20, 20});
    for (int i = 0; i < 4; ++i) {
        Seconds(10);
        // Resumes after 10 s, pauses after 20, resumes after 30 and pauses after 40, so the game
        // is left paused when the dead end is told.
        eng::Time::timeScale(i % 2 ? 0.0f : 1.0f);
    }
    // Counted from the first pause, 40 + 4 s is still under the limit and 2 s more is over it.
    // Paused stretches count too, so the clock does not follow the time scale.
    Seconds(4);
    EXPECT_EQ(checker->violations().size(), 1u);
    Seconds(2);
    input->PushFingerUp(0, {20, 20});
    t.Frames(1);
    eng::Time::timeScale(1);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"dead-end", "dead-end"}));
    EXPECT_NE(checker->violations()[1].what.find("paused, and not resumed"), std::string::npos);
    EXPECT_NE(checker->violations()[1].what.find("went round"), std::string::npos);
    EXPECT_NE(checker->violations()[1].where.find("paused"), std::string::npos);
    EXPECT_NE(Printed().find("monkey: violation dead-end at frame "), std::string::npos);
}

TEST_F(Checked, NonFinitePlacementsAndLoggedErrorsAreViolations) {
    auto* ok = eng::GameObject::Create("Fine");
    ok->transform()->position({1, 2, 3});
    t.Frames(2);
    // Finish gives 0 while there are no violations and 3 once there are some.
    EXPECT_EQ(checker->Finish(), 0);
    EXPECT_NE(Printed().find("monkey: clean:"), std::string::npos);

    // A finite child under a parent scaled to infinity is not finite in the world either.
    auto* parent = eng::GameObject::Create("Huge");
    auto* child = eng::GameObject::Create("Child", parent->transform());
    // Local x 1 times an infinite scale is infinite in the world. Parent and child together with
    // Lost still give two entries, not three.
    child->transform()->localPosition({1, 0, 0});
    parent->transform()->localScale({std::numeric_limits<float>::infinity(), 1, 1});
    auto* nan = eng::GameObject::Create("Lost");
    nan->transform()->localPosition({std::nanf(""), 0, 0});
    t.Frames(3);
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"non-finite", "non-finite"})); // once per object
    // Joined because the order in which the two objects are found is not part of the test.
    const std::string both = checker->violations()[0].what + checker->violations()[1].what;
    EXPECT_NE(both.find("\"Huge\""), std::string::npos);
    EXPECT_NE(both.find("\"Lost\""), std::string::npos);

    // The warning leaves no entry; the error and the exception both get the kind "error".
    eng::Log::Warning("only a warning");
    eng::Log::Error("[Test] something broke");
    eng::Log::Exception("thrown", "at Frame()\nat main()");
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"non-finite", "non-finite", "error", "error"}));
    EXPECT_NE(checker->violations()[2].what.find("something broke"), std::string::npos);
    EXPECT_EQ(checker->Finish(), 3);
    EXPECT_NE(Printed().find("4 violation(s)"), std::string::npos);
}

#include "bot/MonkeyInput.h"
#include "flow/GameFixture.h"
#include "platform/input/Touch.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/ShopScreen.h"

namespace {
struct CheckedGame : GameFixture {
    std::FILE* out = std::tmpfile();
    MonkeyChecker* checker = nullptr;
    void Start() {
        checker = static_cast<MonkeyChecker*>(rt->AddModule(std::make_unique<MonkeyChecker>(MonkeyChecker::Limits{}, out)));
        Boot();
        ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    }
    void TearDown() override {
        GameFixture::TearDown();
        std::fclose(out);
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (const auto& v : checker->violations()) k.push_back(v.kind);
        return k;
    }
};
} // namespace

TEST_F(CheckedGame, EverySaveIsReadBackAndANegativeWalletIsTold) {
    Start();
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    Vantorix::Data::Local::PlayerData::SaveData();
    Frames(1);
    EXPECT_TRUE(checker->violations().empty()) << checker->violations()[0].what;

    // A save whose file does not hold what the wallet holds (written behind its back).
    auto told = pd->m_Saved;
    ASSERT_TRUE(told);
    // Wraps the callback that runs on a save: the file is overwritten first and the earlier
    // callback is called after that, so the read-back meets 12345 coins.
    pd->m_Saved = [told, file = dataDir / "data.json"](const std::string& path) {
        std::ofstream(file) << R"({"m_Currencies": {"m_Coin": {"m_Value": 12345}}})";
        told(path);
    };
    Vantorix::Data::Local::PlayerData::SaveData();
    // No frame has run since the save, so the finding comes from the callback itself.
    ASSERT_EQ(Kinds(), std::vector<std::string>{"save"});
    EXPECT_NE(checker->violations()[0].what.find("holds 12345 coins, the wallet "), std::string::npos);

    D().m_Currencies.m_Coin.m_Value = -5;
    Frames(3);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"save", "wallet"})); // once while it lasts
}

TEST_F(CheckedGame, MonkeyTapsOnlyButtonsAFingerCanReachAndIsTheSameForASeed) {
    // Starts the game over with a new monkey. The old runtime goes first and the event list is
    // emptied, so no old event is left for the next run. The monkey is added before Start, so it
    // is there from the boot on.
    auto fresh = [this](uint64_t seed) {
        rt = nullptr;
        events.clear();
        SetUp();
        eng::InputModule::Get();
        rt->AddModule(std::make_unique<Vantorix::Debug::MonkeyInput>(seed));
        Start();
    };
    auto played = [&](uint64_t seed) {
        fresh(seed);
        eng::InputModule::Get()->StartRecording();
        Frames(600);
        return eng::InputModule::Get()->recorded().ToJson();
    };
    const std::string a = played(5), b = played(5), c = played(6);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // With the shop held open over the wait screen the buttons under it cannot be pressed;
    // the monkey's taps go to the shop's own.
    fresh(7);
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 3000));
    auto* shop = Vantorix::UI::ShopScreen::Instance();
    ASSERT_NE(shop, nullptr);
    Frames(30);
    std::vector<std::pair<std::string, std::array<glm::vec3, 4>>> hidden, open;
    auto collect = [&](bool shopOpen) {
        for (auto* button : eng::FindObjectsOfType<eng::Button>()) {
            const std::string& name = button->gameObject()->name();
            auto* rt = dynamic_cast<eng::RectTransform*>(button->transform());
            if (!rt || !button->interactable()) continue;
            if (!shopOpen && (name == "ShopButton" || name.rfind("Upgrade ", 0) == 0)) hidden.push_back({name, rt->GetWorldCorners()});
            if (shopOpen && (name == "SkinsTabButton" || name == "TrailsTabButton")) open.push_back({name, rt->GetWorldCorners()});
        }
    };
    collect(false); // where the wait screen's buttons are, before the shop covers them
    shop->Show();
    Frames(30);
    collect(true);
    ASSERT_FALSE(hidden.empty());
    ASSERT_EQ(open.size(), 2u);
    int onHidden = 0, onOpen = 0;
    // Corners 0 and 2 are taken as opposite; min and max make the test work whichever of them is
    // the lower one.
    auto inside = [](const std::array<glm::vec3, 4>& c, glm::vec2 p) {
        return p.x >= std::min(c[0].x, c[2].x) && p.x <= std::max(c[0].x, c[2].x) && p.y >= std::min(c[0].y, c[2].y) &&
               p.y <= std::max(c[0].y, c[2].y);
    };
    for (int i = 0; i < 3600; ++i) {
        // If the shop has been closed it is opened again, so that the buttons underneath stay
        // covered.
        if (shop->state() != Vantorix::Core::UI::ScreenState::Shown) shop->Show();
        Frames(1);
        if (!eng::Touch::pointerPressedThisFrame()) continue;
        const glm::vec2 p = eng::Touch::pointerPosition();
        for (const auto& [name, c] : hidden) onHidden += inside(c, p);
        for (const auto& [name, c] : open) onOpen += inside(c, p);
    }
    EXPECT_GE(onOpen, 5);
    // Taps are judged by place alone, not by which button took them, so some may fall inside a
    // covered button's outline: 20 on the tabs allow 5 there.
    EXPECT_LE(onHidden * 4, onOpen) << onHidden << " taps on hidden buttons, " << onOpen << " on the shop's tabs";
}
