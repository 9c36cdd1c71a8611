/*
 * Exercises the static event interface of EventManager against a bus component created for the
 * test, then the instance lookup behind it and behind TutorialManager. Listeners are registered
 * under an event name, a raise calls them with optional parameters, and counters or recorded
 * strings show who ran. A bus has to exist on an active object before listeners are added, so the
 * fixture creates one first, while the lookup tests build theirs by hand to control its state.
 * Errors and warnings gathered by the test runtime serve as evidence too.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "flow/TutorialManager.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace Vantorix::Managers;
using testing_support::TestRuntime;

namespace {
struct Receiver {
    std::vector<std::string> calls;
    std::string name;
    // The fallback of -1 marks a raise that carried no levelindex, so a recorded "a:-1" means the
    // call arrived without the parameter.
    void OnEvent(const EventParams* p) { calls.push_back(name + ":" + std::to_string(EventManager::Get<int>(p, "levelindex", -1))); }
    void Other(const EventParams*) { calls.push_back(name + ":other"); }
};

struct EventBus : ::testing::Test {
    // Declared before the bus pointer and built before SetUp runs, because the bus object is
    // created inside this runtime.
    TestRuntime t{"bus"};
    EventManager* bus = nullptr;
    void SetUp() override { bus = eng::GameObject::Create("Bus")->AddComponent<EventManager>(); }
};
} // namespace

TEST_F(EventBus, MulticastInRegistrationOrderAndRemovalOfOneCopy) {
    Receiver a{{}, "a"}, b{{}, "b"};
    EventManager::StartListening("PlayStart", EventListener::Of(&a, &Receiver::OnEvent));
    EventManager::StartListening("PlayStart", EventListener::Of(&b, &Receiver::OnEvent));
    EventManager::StartListening("PlayStart", EventListener::Of(&a, &Receiver::OnEvent));
    EventManager::TriggerEvent("PlayStart", EventParams{{"levelindex", 4}});
    // Registering the same receiver and operation twice is not merged: one raise with levelindex 4
    // records "a:4" twice.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"a:4", "a:4"}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{"b:4"}));

    // A listener made afresh from the same receiver and operation finds the registration.
    a.calls.clear();
    EventManager::StopListening("PlayStart", EventListener::Of(&a, &Receiver::OnEvent));
    EventManager::StopListening("PlayStart", EventListener::Of(&a, &Receiver::Other)); // never registered
    EventManager::StopListening("NoSuchEvent", EventListener::Of(&a, &Receiver::OnEvent));
    EventManager::TriggerEvent("PlayStart");
    EXPECT_EQ(a.calls, (std::vector<std::string>{"a:-1"})) << "one removal leaves one registration";
    // Removing from an unknown name must not add an entry for it as a side effect.
    EXPECT_FALSE(bus->EventDictionary->count("NoSuchEvent"));
}

TEST_F(EventBus, EmptiedNameStaysAndWorksAgain) {
    Receiver a{{}, "a"};
    EventManager::StartListening("X", EventListener::Of(&a, &Receiver::OnEvent));
    EventManager::StopListening("X", EventListener::Of(&a, &Receiver::OnEvent));
    // Asserted rather than expected, since at() on the next line would throw if the name were
    // missing.
    ASSERT_TRUE(bus->EventDictionary->count("X"));
    EXPECT_TRUE(bus->EventDictionary->at("X").empty());
    EventManager::TriggerEvent("X");
    EventManager::TriggerEvent("NeverRegistered");
    EXPECT_TRUE(a.calls.empty());
    EventManager::StartListening("X", EventListener::Of(&a, &Receiver::OnEvent));
    EventManager::TriggerEvent("X");
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(EventBus, ChangesDuringARaiseAffectOnlyLaterRaises) {
    int late = 0, first = 0;
    // Both callbacks capture locals by reference, so the counters and lateL must outlive each
    // raise in this test.
    EventListener lateL(&late, "late", [&](const EventParams*) { ++late; });
    EventListener firstL(&first, "first", [&](const EventParams*) {
        ++first;
        EventManager::StartListening("E", lateL);
        // The callback is left empty on purpose: removal matches on the receiver and operation
        // name, here &first and "first".
        EventManager::StopListening("E", EventListener(&first, "first", {}));
    });
    EventManager::StartListening("E", firstL);
    EventManager::TriggerEvent("E");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);
    // The first raise swapped the registrations, so this one runs only the late listener. As the
    // first listener is gone, it cannot add another copy, and both counters end at 1.
    EventManager::TriggerEvent("E");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(EventBus, ListenerErrorStopsTheRestAndReachesTheRaiser) {
    int after = 0;
    // A null receiver is accepted for a listener that belongs to no object. It is registered first
    // so that its exception comes before the counting listener has its turn.
    EventManager::StartListening("E", EventListener(nullptr, "throws", [](const EventParams*) { throw std::runtime_error("boom"); }));
    EventManager::StartListening("E", EventListener(&after, "after", [&](const EventParams*) { ++after; }));
    EXPECT_THROW(EventManager::TriggerEvent("E"), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventBusLookup, FoundBeforeItsCreationHookAndSilentWhenGone) {
    TestRuntime t{"bus2"};
    eng::GameObject* go = eng::GameObject::Create("Bus");
    // Deactivated before the component is added, so the bus is attached but not active when the
    // registration below looks for one.
    go->SetActive(false);
    go->AddComponent<EventManager>();
    int calls = 0;
    EventManager::StartListening("E", EventListener(&calls, "c", [&](const EventParams*) { ++calls; }));
    EXPECT_EQ(t.errors.size(), 1u) << "no active bus: one error, no crash";

    go->SetActive(true);
    // A bus whose dictionary does not exist yet is found and made ready on the spot.
    EventManager::Instance()->EventDictionary.reset();
    EventManager::StartListening("E", EventListener(&calls, "c", [&](const EventParams*) { ++calls; }));
    EventManager::TriggerEvent("E");
    // Only the registration made after the reset is in the new dictionary, so one raise gives one
    // call.
    EXPECT_EQ(calls, 1);

    eng::Object::Destroy(go);
    t.Frames(1);
    EventManager::StopListening("E", EventListener(&calls, "c", {}));
    // The count still includes the error from the first registration; an unchanged total of 1
    // shows that the removal added none.
    EXPECT_EQ(t.errors.size(), 1u) << "removal during teardown is silent";
}

TEST(Singletons, FirstCreatedStaysAndTheSecondOnlyWarns) {
    TestRuntime t{"single"};
    // The tutorial calls further down raise their events through this bus, so it must exist before
    // them.
    eng::GameObject::Create("Bus")->AddComponent<EventManager>();
    auto* first = eng::GameObject::Create("TutorialA")->AddComponent<TutorialManager>();
    auto* second = eng::GameObject::Create("TutorialB")->AddComponent<TutorialManager>();
    EXPECT_EQ(TutorialManager::Instance(), first);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_EQ(t.warnings[0], "[SingletonComponent] Instance already set for type Vantorix.Managers.TutorialManager");
    EXPECT_TRUE(second->gameObject()->activeInHierarchy());

    // Destroyed counts as absent: the next lookup searches again.
    eng::Object::Destroy(first->gameObject());
    t.Frames(1);
    EXPECT_FALSE(TutorialManager::Exists());
    // The second manager was refused as the instance but stayed alive and active, which is why a
    // new search can find it.
    EXPECT_EQ(TutorialManager::Instance(), second);

    std::vector<std::string> seen;
    EventManager::StartListening("OnTutorialShow", EventListener(&seen, "s", [&](const EventParams* p) {
                                     seen.push_back("show " + EventManager::Get<std::string>(p, "id"));
                                 }));
    EventManager::StartListening("OnTutorialHide", EventListener(&seen, "h", [&](const EventParams* p) {
                                     seen.push_back("hide " + EventManager::Get<std::string>(p, "id"));
                                 }));
    second->ShowTutorial("merge");
    second->HideTutorial("merge");
    EXPECT_EQ(seen, (std::vector<std::string>{"show merge", "hide merge"}));
}

TEST(EventParamsJson, TraceTextOfEachValueType) {
    EventParams p{{"i", 3}, {"s", std::string("x")}, {"b", true}, {"f", 0.5f}, {"l", 7LL}};
    // Keys come out in alphabetical order whatever the order of insertion, and 0.5 is exact in
    // binary, so the text can be compared whole.
    EXPECT_EQ(EventManager::ParamsToJson(&p).dump(), R"({"b":true,"f":0.5,"i":3,"l":7,"s":"x"})");
    EXPECT_TRUE(EventManager::ParamsToJson(nullptr).is_null());
}
