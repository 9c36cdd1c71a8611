/*
 * Covers the logger and the general helpers around it: number shortening, list and vector
 * functions, delayed calls, collision callbacks, and material and camera utilities. The logger
 * tests share a fixture in which tagged lines go to the platform log and from there to an
 * on-screen text, so both ends can be compared. The remaining tests call the helpers directly and
 * create a runtime of their own where scene objects are needed. Tests that depend on random draws
 * reseed the generator before each sequence they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CollisionEmitter.h"
#include "core/Logger.h"
#include "core/PrettyValue.h"
#include "core/Utilities.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/TestRuntime.h"

using testing_support::TestRuntime;
using Vantorix::Core::Logger;
using Vantorix::Core::Data::PrettyValue;
using Vantorix::Core::Utilities::Utilities;

namespace {
// The text sits on a child of the logger's object and is assigned by hand after the component is
// added, so each test starts with an empty mirror and colour at its default.
struct LoggerFixture : ::testing::Test {
    TestRuntime t{"logger"};
    Logger* logger = nullptr;
    eng::Text* text = nullptr;
    void SetUp() override {
        eng::GameObject* go = eng::GameObject::Create("Logger");
        text = eng::GameObject::Create("Text", go->transform())->AddComponent<eng::Text>();
        logger = go->AddComponent<Logger>();
        logger->logText = text;
    }
};
} // namespace

TEST_F(LoggerFixture, LineFormatAndOnScreenMirror) {
    Logger::Log("PlayerData", " Player Data Can't Load. New Data Created");
    ASSERT_FALSE(t.infos.empty());
    // The two spaces are intended: one follows the closing bracket and the other begins the
    // message, which is passed through untrimmed.
    EXPECT_EQ(t.infos.back(), "[PlayerData]  Player Data Can't Load. New Data Created");
    EXPECT_EQ(text->text(), "\n[PlayerData]  Player Data Can't Load. New Data Created");
}

TEST_F(LoggerFixture, ColourTagsOnlyOnScreenAndOnlyWhenEnabled) {
    logger->errorColor = eng::Color(1, 0, 0, 1);
    logger->warningColor = eng::Color(1, 0.5f, 0, 1);
    Logger::LogError("T", "bad");
    EXPECT_EQ(text->text(), "\n[T] bad") << "colour off: the same line as the platform log";
    text->text("");
    logger->enableTextColor = true;
    Logger::LogError("T", "bad");
    Logger::LogWarning("T", "careful");
    // Each colour channel is scaled to 0..255 and written as two hex digits: 0.5 gives 127.5,
    // rounded to 128, which is 80. The tag wraps the whole line but not the break before it.
    EXPECT_EQ(text->text(), "\n<color=#FF0000FF>[T] bad</color>\n<color=#FF8000FF>[T] careful</color>");
    EXPECT_EQ(t.errors.back(), "[T] bad");
    EXPECT_EQ(t.warnings.back(), "[T] careful");
}

TEST_F(LoggerFixture, ExceptionsAreMirroredWithoutTheTrailingBreakOthersIgnored) {
    eng::Log::Exception("boom", "at A\nat B\n");
    eng::Log::Error("plain platform error");
    // An exception appears as a break, the message, another break and the stack, less the stack's
    // final break. The untagged platform error adds nothing.
    EXPECT_EQ(text->text(), "\nboom\nat A\nat B");
}

// The mirror listens to the platform log: a tagged line written by another listener while a
// line is being delivered is mirrored too, and platform lines that are not tagged lines stay off.
TEST_F(LoggerFixture, TaggedLinesReachTheTextThroughThePlatformLog) {
    const int id = eng::Log::Subscribe([](const std::string& line, const std::string&, eng::LogKind) {
        // Comparing the whole line keeps this listener from answering its own "[B] second"
        // warning, which would otherwise come back through the same subscription.
        if (line == "[A] first") Logger::LogWarning("B", "second");
    });
    Logger::Log("A", "first");
    // Looking like a tagged line is not enough: this text has the right shape but did not come
    // from the logger, so it must not show.
    eng::Log::Info("[A] not through the logger");
    eng::Log::Unsubscribe(id);
    EXPECT_EQ(text->text(), "\n[A] first\n[B] second");
}

TEST_F(LoggerFixture, OnScreenTextKeepsTheLatestLines) {
    // Passes the limit several times and stops between multiples of it, so trimming is checked
    // away from a round count. With a limit of 100 this would write 307 lines and keep 208 to 307.
    const size_t total = 3 * Logger::kTextLinesKept + 7;
    for (size_t i = 1; i <= total; ++i) Logger::Log("T", "line " + std::to_string(i));
    const std::string& shown = text->text();
    EXPECT_EQ(static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n')), Logger::kTextLinesKept);
    const std::string first = "\n[T] line " + std::to_string(total - Logger::kTextLinesKept + 1) + "\n";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(shown.rfind(first, 0), 0u) << "the oldest lines go, whole: " << shown.substr(0, 40);
    const std::string last = "\n[T] line " + std::to_string(total);
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
}

TEST_F(LoggerFixture, SecondLoggerWarnsAndIsIgnored) {
    eng::GameObject::Create("Other")->AddComponent<Logger>();
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_EQ(t.warnings[0], "[Logger] There is more than one Logger in the scene.");
    eng::Log::Exception("once", "");
    // With an empty stack the break after the message stays, unlike the trailing break of a stack.
    // A second mirroring logger would have doubled the text.
    EXPECT_EQ(text->text(), "\nonce\n") << "only the registered logger mirrors";
}

TEST(PrettyValueText, ShortNumberTable) {
    // Amounts below a thousand and negative ones stay plain. From a thousand up there is one
    // decimal at most, dropped when it is zero: 1500 gives "1.5K", while 9950 rounds to 10.0 and
    // reads "10K".
    const std::vector<std::pair<int64_t, std::string>> longs = {{0, "0"},
                                                                {999, "999"},
                                                                {1000, "1K"},
                                                                {1500, "1.5K"},
                                                                {1234567, "1.2M"},
                                                                {2000000000, "2B"},
                                                                {-1500, "-1500"},
                                                                // The decimal amount rounds half up, not its nearest binary float.
                                                                {1050, "1.1K"},
                                                                {1550, "1.6K"},
                                                                {9950, "10K"},
                                                                {99950, "100K"},
                                                                {1049, "1K"},
                                                                {3000000000, "3B"}};
    for (const auto& [n, s] : longs) EXPECT_EQ(Utilities::GetPrettyValue(n), s) << n;
    // Float zero gives an empty text, whereas integer zero above gives "0". Fractions below a
    // thousand round to whole numbers, so 12.4 reads "12" and 0.6 reads "1".
    const std::vector<std::pair<float, std::string>> floats = {{0.0f, ""},        {12.4f, "12"},    {0.6f, "1"},       {1500.0f, "1.5K"},
                                                               {1050.0f, "1.1K"}, {9950.0f, "10K"}, {99950.0f, "100K"}};
    for (const auto& [n, s] : floats) EXPECT_EQ(Utilities::GetPrettyValue(n), s) << n;
    EXPECT_THROW(Utilities::GetPrettyValue(int64_t{1000000000000000000}), std::out_of_range);

    EXPECT_FLOAT_EQ(PrettyValue(999).m_Value(), 999);
    EXPECT_EQ(PrettyValue(999).m_Prefix(), "");
    EXPECT_FLOAT_EQ(PrettyValue(2500).m_Value(), 2.5f);
    EXPECT_EQ(PrettyValue(2500).m_Prefix(), "K");
}

TEST(UtilitiesLists, NeighboursShuffleAndPicks) {
    const std::vector<int> v{1, 2, 3};
    EXPECT_EQ(Utilities::GetNext(v, 2), 3);
    // The list does not wrap: stepping past either end gives int's default of 0, and so does a
    // value that is not in the list. A list that contains 0 could not tell these cases apart.
    EXPECT_EQ(Utilities::GetNext(v, 3), 0);
    EXPECT_EQ(Utilities::GetNext(v, 9), 0);
    EXPECT_EQ(Utilities::GetPrevious(v, 1), 0);
    EXPECT_EQ(Utilities::GetPrevious(v, 2), 1);

    // A one-element list draws nothing; a two-element list draws once from (0, 2).
    eng::Random::Seed(5);
    std::vector<int> one{7};
    Utilities::Shuffle(one);
    // Remembers the draw that follows the shuffle. Reseeding and drawing without a shuffle must
    // give the same number, which shows that the generator did not advance.
    const int afterNone = eng::Random::Range(0, 1000000);
    eng::Random::Seed(5);
    EXPECT_EQ(eng::Random::Range(0, 1000000), afterNone);
    eng::Random::Seed(5);
    const int expected = eng::Random::Range(0, 2);
    eng::Random::Seed(5);
    std::vector<int> two{10, 20};
    Utilities::Shuffle(two);
    // The single draw picks which element comes first: 0 keeps the order and 1 swaps the pair.
    EXPECT_EQ(two, expected == 0 ? (std::vector<int>{10, 20}) : (std::vector<int>{20, 10}));
    const int afterShuffle = eng::Random::Range(0, 1000000);
    eng::Random::Seed(5);
    // Uses up one draw from the same range, so the next value lines up with the one taken after
    // the shuffle.
    eng::Random::Range(0, 2);
    EXPECT_EQ(eng::Random::Range(0, 1000000), afterShuffle) << "exactly one draw";

    // Repeated because a single pick could miss the excluded item by luck. Excluding 1 and 3
    // leaves 2 as the only possible result.
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(Utilities::GetRandomItemFromList(v, 2), 2);
        EXPECT_EQ(Utilities::GetRandomItemFromList(v, std::vector<int>{1, 3}), 2);
    }
    std::vector<int> list{1};
    Utilities::AddIfNotExists(list, 1);
    Utilities::AddIfNotExists(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

TEST(UtilitiesVectors, AxisAndClamps) {
    EXPECT_EQ(Utilities::EditAxis({1, 2, 3}, Utilities::Axis::y, 9), glm::vec3(1, 9, 3));
    // An axis value outside the enum leaves the vector unchanged.
    EXPECT_EQ(Utilities::EditAxis({1, 2, 3}, static_cast<Utilities::Axis>(7), 9), glm::vec3(1, 2, 3));
    const glm::vec3 lo(-20), hi(30);
    EXPECT_FLOAT_EQ(Utilities::EulerAngleClamp({350, 0, 0}, lo, hi).x, 350);
    // Angles are compared as signed values and returned in 0..360: 350 counts as -10 and lies
    // within -20..30, while 330 counts as -30, is raised to -20 and comes back as 340.
    EXPECT_FLOAT_EQ(Utilities::EulerAngleClamp({330, 0, 0}, lo, hi).x, 340);
    EXPECT_FLOAT_EQ(Utilities::EulerAngleClamp({40, 0, 0}, lo, hi).x, 30);
    EXPECT_EQ(Utilities::Vector3Clamp({-5, 5, 50}, lo, hi), glm::vec3(-5, 5, 30));
    EXPECT_FLOAT_EQ(Utilities::GetPercent(1, 4), 25.0f);
}

TEST(DelayedCalls, RunNextFrameAtZeroAndDieWithTheirScene) {
    TestRuntime t{"delayed"};
    int ran = 0;
    Utilities::DelayedCall(0, [&] { ++ran; });
    EXPECT_NE(eng::GameObject::Find("Delayed Call_routine"), nullptr);
    // A zero delay still does not run inside the call itself, so callers cannot rely on the effect
    // straight away.
    EXPECT_EQ(ran, 0);
    t.Frames(1);
    EXPECT_EQ(ran, 1);
    t.Frames(1);
    EXPECT_EQ(eng::GameObject::Find("Delayed Call_routine"), nullptr) << "the host goes when the call has run";

    t.Write("scenes/Level.scene.json", R"({"objects": [{"id": 1, "name": "Root"}]})");
    ASSERT_TRUE(eng::SceneManager::LoadScene("Level"));
    // The call's host object is created in the active scene, so Level must be active before the
    // call is scheduled for its unloading to take the host along.
    eng::SceneManager::SetActiveScene(eng::SceneManager::GetSceneByName("Level"));
    Utilities::DelayedCall(0.5f, [&] { ++ran; });
    auto op = eng::SceneManager::UnloadSceneAsync("Level");
    for (int i = 0; i < 60; ++i) t.Frames(1);
    EXPECT_TRUE(op->isDone());
    // The 1 is left over from the zero-delay call; a surviving second call would have made it 2.
    EXPECT_EQ(ran, 1) << "unloading the host scene cancels the call";
}

TEST(CollisionEmitterTest, IgnoresNotificationsWithoutCallbacks) {
    TestRuntime t{"emitter"};
    auto* e = eng::GameObject::Create("E")->AddComponent<Vantorix::Core::CollisionEmitter>();
    // No callbacks assigned: each hook is a no-op (the physics types are not needed to call them).
    e->OnTriggerEntered2D(*reinterpret_cast<eng::Collider2D*>(e));
    e->OnTriggerEntered(*reinterpret_cast<eng::Collider*>(e));
    int calls = 0;
    // Counts a call only if the emitter passes its own game object as the second argument.
    e->onTriggerEnter = [&](eng::Collider&, eng::GameObject* self) { calls += self == e->gameObject(); };
    e->OnTriggerEntered(*reinterpret_cast<eng::Collider*>(e));
    EXPECT_EQ(calls, 1);
}

TEST(UtilitiesRender, MaterialSwapAndCameraMeasures) {
    TestRuntime t{"render"};
    auto* r = eng::GameObject::Create("R")->AddComponent<eng::MeshRenderer>();
    auto* a = eng::Resources::CreateInstance<eng::Material>("A");
    auto* b = eng::Resources::CreateInstance<eng::Material>("B");
    // Two slots hold the same material, so the checks can tell that only the requested index
    // changes. Index 2 is one past the end and throws.
    r->m_Materials = {a, a};
    EXPECT_EQ(Utilities::ChangeMaterial(r, b, 1), r);
    EXPECT_EQ(r->m_Materials[0].get(), a);
    EXPECT_EQ(r->m_Materials[1].get(), b);
    EXPECT_THROW(Utilities::ChangeMaterial(r, b, 2), std::out_of_range);

    EXPECT_EQ(Utilities::WorldHeight(), 0.0f) << "no main camera";
    eng::GameObject* camObj = eng::GameObject::Create("Cam");
    // The tag is what lets the measures find this camera as the main one.
    camObj->tag("MainCamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->m_OrthographicSize = 8;
    // The orthographic size is half the visible height, so 8 gives 16; the width is that height
    // times the aspect ratio.
    EXPECT_FLOAT_EQ(Utilities::WorldHeight(), 16.0f);
    EXPECT_FLOAT_EQ(Utilities::WorldWidth(), 16.0f * cam->aspect());
}
