/*
 * Checks when component hooks run and when objects really go away, mostly by comparing a shared
 * journal of hook names with the exact order expected. The first tests cover plain activation,
 * frames, physics steps, destruction, searching and reparenting. The later ones change the tree
 * from inside a hook, while the engine is still walking it, and check that each hook runs once and
 * that objects end in the right state. Tests clear the journal after their setup, so that it holds
 * only the entries of the step under test.
 */
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "platform/base/Ref.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Time.h"
#include "support/Probe.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::Probe;
using testing_support::TestRuntime;

namespace {
// One list serves every Probe, with entries such as "P.OnEnable" made of the object's name and the
// hook.
std::vector<std::string>& J() { return Probe::Journal(); }

struct Lifecycle : ::testing::Test {
    TestRuntime t;
    // The journal belongs to the class and not to the runtime, so entries of an earlier test would
    // otherwise still be there.
    void SetUp() override { J().clear(); }
};
} // namespace

TEST_F(Lifecycle, HooksRunInOrderAcrossATree) {
    GameObject* parent = GameObject::Create("P");
    // Switched off before the components are added, which holds back even their creation hooks
    // until the parent goes on.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    parent->AddComponent<Probe>();
    child->AddComponent<Probe>();
    EXPECT_TRUE(J().empty()) << "inactive objects run no hooks";

    parent->SetActive(true);
    // Every creation hook of the tree comes before any enable hook.
    EXPECT_EQ(J(), (std::vector<std::string>{"P.OnCreate", "C.OnCreate", "P.OnEnable", "C.OnEnable"}));
    J().clear();

    t.Frames(1);
    EXPECT_EQ(J(), (std::vector<std::string>{"P.OnFirstFrame", "C.OnFirstFrame"}));
    J().clear();
    t.Frames(1);
    EXPECT_TRUE(J().empty()) << "first-frame hook runs once";

    parent->SetActive(false);
    EXPECT_EQ(J(), (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Switching the parent off leaves the child's own switch alone, which is why the child comes
    // back with the parent below.
    EXPECT_TRUE(child->activeSelf());
    J().clear();
    parent->SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"P.OnEnable", "C.OnEnable"})) << "creation hook runs only once";
}

TEST_F(Lifecycle, FrameHookOrderAndDisabledComponents) {
    GameObject* a = GameObject::Create("A");
    auto* p = a->AddComponent<Probe>();
    // Without this flag the probe leaves its per-frame hooks out of the journal, as the test above
    // relies on.
    p->logFrames = true;
    t.Frames(1);
    EXPECT_EQ(J(), (std::vector<std::string>{"A.OnCreate", "A.OnEnable", "A.OnFirstFrame", "A.OnFrame", "A.OnAfterFrame"}));
    J().clear();
    p->enabled(false);
    t.Frames(3);
    EXPECT_EQ(J(), (std::vector<std::string>{"A.OnDisable"}));
    // Still the one frame from before the switch; the three frames while disabled did not count.
    EXPECT_EQ(p->frames, 1);
    p->enabled(true);
    t.Frames(1);
    // Exactly one more: the missed frames are not made up for.
    EXPECT_EQ(p->frames, 2);
}

TEST_F(Lifecycle, PhysicsStepsFollowTheFixedStep) {
    auto* p = GameObject::Create("A")->AddComponent<Probe>();
    t.Frames(1, 0.02f); // first frame starts it
    // The starting frame may already have stepped physics, so the checks below use differences.
    const int before = p->physicsSteps;
    t.Frames(50, 0.02f);
    EXPECT_EQ(p->physicsSteps - before, 50);
    Time::timeScale(0.5f);
    t.Frames(50, 0.02f);
    // At half speed 50 frames of 0.02 s make 0.5 s of game time, which is 25 fixed steps, and 50 +
    // 25 = 75.
    EXPECT_EQ(p->physicsSteps - before, 75);
    Time::timeScale(0.0f);
    t.Frames(10, 0.02f);
    EXPECT_EQ(p->physicsSteps - before, 75) << "a stopped clock runs no physics";
}

TEST_F(Lifecycle, DestroyIsDeferredAndRefsGoAbsent) {
    GameObject* go = GameObject::Create("D");
    GameObject* child = GameObject::Create("E", go->transform());
    child->AddComponent<Probe>();
    Ref<GameObject> ref = go;
    Ref<Probe> probeRef = child->GetComponent<Probe>();
    // This only queues the destruction; the whole tree under the object goes when the frame ends.
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    t.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    // Only the child carries a probe, so this entry shows that destroying the parent ran the
    // child's hooks too.
    EXPECT_EQ(J().back(), "E.OnDestroy");

    // A new object in the freed slot is not reached through the old handle.
    GameObject* other = GameObject::Create("F");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), other);
}

TEST_F(Lifecycle, DestroyAfterDelayUsesScaledTime) {
    Ref<GameObject> ref = GameObject::Create("Later");
    Object::Destroy(ref.get(), 0.5f);
    // At 60 frames per second 0.5 s is 30 frames. The checks sit at 29 and 31, clear of the frame
    // where rounding could tip the result.
    t.Frames(29, 1.0f / 60.0f);
    EXPECT_TRUE(ref);
    t.Frames(2, 1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("K");
    Ref<Probe> p = go->AddComponent<Probe>();
    Object::Destroy(p.get());
    t.Frames(1);
    EXPECT_FALSE(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // OnFirstFrame is in the list because the destruction waits for the frame's end, so the
    // component still starts. An enabled component is disabled before it is destroyed.
    EXPECT_EQ(J(), (std::vector<std::string>{"K.OnCreate", "K.OnEnable", "K.OnFirstFrame", "K.OnDisable", "K.OnDestroy"}));
}

TEST_F(Lifecycle, FindingComponents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    auto* deep = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), deep);
    // The search upwards begins with the object itself, so the leaf finds its own transform and
    // not its parent's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(FindObjectOfType<Probe>(), deep);
    mid->SetActive(false);
    // The leaf's own switch is still on; being under an inactive object is enough to hide it from
    // a default search.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), deep);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), deep);
    // The path starts below the root, and it resolves although Mid is switched off at this point.
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
    leaf->tag("Gate");
    mid->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Gate"), leaf);
    EXPECT_EQ(GameObject::Find("Mid"), mid);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacementAndActiveState) {
    GameObject* a = GameObject::Create("A");
    a->transform()->position({10, 0, 0});
    a->transform()->localScale({2, 2, 2});
    GameObject* b = GameObject::Create("B");
    b->transform()->position({12, 0, 0});
    b->transform()->SetParent(a->transform());
    // World x stays 12, so the local value becomes (12 - 10) / 2 = 1 under a parent at 10 with
    // scale 2.
    EXPECT_NEAR(b->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5f);
    auto* p = b->AddComponent<Probe>();
    a->SetActive(false);
    EXPECT_FALSE(p->isActiveAndEnabled());
    b->transform()->SetParent(nullptr);
    EXPECT_TRUE(p->isActiveAndEnabled()) << "leaving an inactive parent activates";
}

TEST_F(Lifecycle, QuitHooksReachActiveComponents) {
    GameObject::Create("Q")->AddComponent<Probe>();
    t.rt().Quit();
    // The second call must not run the quit hooks again.
    t.rt().Quit();
    EXPECT_EQ(std::count(J().begin(), J().end(), "Q.OnQuit"), 1);
}

namespace {
// Runs a given action from one of its hooks, so tests can change the tree while the engine walks it.
struct HookAction : Component {
    // Empty functions are skipped. A function that captures a test's locals must be cleared, or
    // its object destroyed, before those locals go, because the runtime still runs hooks when it
    // is torn down.
    std::function<void(HookAction&)> onDisable, onEnable, onDestroy;
    int frames = 0;
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
    void OnFrame() override { ++frames; }
};
} // namespace

TEST_F(Lifecycle, ChildDetachingItselfWhileItsParentIsDestroyedGoesWithIt) {
    // The child escapes once to the scene root and once to an object that is staying, since either
    // could carry it out of the destruction.
    for (bool viaOtherParent : {false, true}) {
        GameObject* other = GameObject::Create("Other");
        GameObject* parent = GameObject::Create("P");
        GameObject* child = GameObject::Create("C", parent->transform());
        // Added before the probe, so its hook moves the child while the probe is still waiting for
        // its own disable hook.
        auto* a = child->AddComponent<HookAction>();
        child->AddComponent<Probe>();
        a->onDisable = [&](HookAction& h) { h.transform()->SetParent(viaOtherParent ? other->transform() : nullptr); };
        Ref<GameObject> ref = child;
        Ref<HookAction> aRef = a;
        t.Frames(1);
        J().clear();
        Object::Destroy(parent);
        t.Frames(1);
        EXPECT_FALSE(ref) << "the child was in the destroy set when its parent went";
        EXPECT_FALSE(aRef);
        EXPECT_EQ(J(), (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"})) << "each hook once, no enable on the way";
        // The surviving object must not keep a pointer to the child that was briefly moved under
        // it.
        EXPECT_TRUE(other->transform()->children().empty());
        Object::Destroy(other);
        t.Frames(1);
    }
}

TEST_F(Lifecycle, ObjectsAddedToADyingTreeByItsHooksAreDestroyedWithHooks) {
    GameObject* parent = GameObject::Create("P");
    GameObject* outsider = GameObject::Create("O");
    outsider->AddComponent<Probe>();
    auto* a = parent->AddComponent<HookAction>();
    Ref<GameObject> made, moved = outsider;
    // While the parent is being disabled, the hook puts two objects under it: a newly made one,
    // and one that was active elsewhere and has already had its enable hook.
    a->onDisable = [&](HookAction& h) {
        GameObject* n = GameObject::Create("N", h.transform());
        n->AddComponent<Probe>();
        made = n;
        outsider->transform()->SetParent(h.transform());
    };
    t.Frames(1);
    J().clear();
    Object::Destroy(parent);
    t.Frames(1);
    EXPECT_FALSE(made);
    EXPECT_FALSE(moved);
    // The new child never became active; the moved one is disabled and destroyed like the rest.
    EXPECT_EQ(J(), (std::vector<std::string>{"O.OnDisable", "O.OnDestroy"}));
}

TEST_F(Lifecycle, HooksThatDestroyOrRemoveWhatTheWalkReaches) {
    // A disable hook destroying its sibling at once, and an enable hook removing a later component.
    GameObject* root = GameObject::Create("R");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    b->AddComponent<Probe>();
    Ref<GameObject> bRef = b;
    auto* h = a->AddComponent<HookAction>();
    // A comes before B among the children, so B is freed while the walk that is switching them off
    // has yet to reach it.
    h->onDisable = [&](HookAction&) {
        // Going through the Ref makes a later run of this hook harmless, when B is already gone.
        if (GameObject* g = bRef.get()) Runtime::Get().DestroyNow(g);
    };
    root->SetActive(false);
    EXPECT_FALSE(bRef);
    root->SetActive(true);
    h->onDisable = nullptr; // its captures live on this stack; the runtime's teardown disables A later

    GameObject* c = GameObject::Create("C");
    // Off while the components are added, so that all their creation and enable hooks run in the
    // single SetActive call below.
    c->SetActive(false);
    Ref<Probe> first = c->AddComponent<Probe>();
    auto* second = c->AddComponent<HookAction>();
    c->AddComponent<Probe>();
    // The removed component stands before this one, so the third moves up a place during the walk.
    // A walk by bare index would step over it.
    second->onEnable = [&](HookAction&) { Runtime::Get().DestroyNow(first.get()); };
    J().clear();
    c->SetActive(true);
    EXPECT_FALSE(first);
    // Only the two probes write here: both are created, the first is enabled, then disabled and
    // destroyed by the hook in between, and the last is enabled.
    EXPECT_EQ(J(), (std::vector<std::string>{"C.OnCreate", "C.OnCreate", "C.OnEnable", "C.OnDisable", "C.OnDestroy", "C.OnEnable"}))
        << "the component after the removed one still gets its enable hook";

    // A destroy hook destroying its own component or object at once: each hook runs once.
    for (bool wholeObject : {false, true}) {
        GameObject* d = GameObject::Create("D");
        auto* self = d->AddComponent<HookAction>();
        int destroyed = 0;
        self->onDestroy = [&](HookAction& me) {
            ++destroyed;
            // The object is already being destroyed when this asks for it again, so the nested
            // call must not start the hooks a second time.
            if (wholeObject) Runtime::Get().DestroyNow(me.gameObject());
            else Runtime::Get().DestroyNow(&me);
        };
        Ref<HookAction> ref = self;
        // The cast gives both branches a common pointer type, which the conditional operator
        // needs.
        Object::Destroy(wholeObject ? static_cast<Object*>(d) : self);
        t.Frames(1);
        EXPECT_FALSE(ref);
        EXPECT_EQ(destroyed, 1) << wholeObject;
        // When only the component was destroyed its object lives on and has to be removed here.
        if (!wholeObject) Object::Destroy(d);
    }

    // A child's disable hook destroying its dying parent at once.
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>();
    auto* killer = child->AddComponent<HookAction>();
    Ref<GameObject> parentRef = parent;
    killer->onDisable = [&](HookAction&) {
        if (GameObject* p = parentRef.get()) Runtime::Get().DestroyNow(p);
    };
    J().clear();
    // The hook asks for the same parent again from within this call. The probe comes before the
    // hook's component, and its two hooks must still run once each.
    Runtime::Get().DestroyNow(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(J(), (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
}

// Each case flips a switch once, lets a hook flip it again during that call, and then compares
// three things with the expected end state: the active flag, whether frames still arrive, and the
// last switch hook in the journal.
TEST_F(Lifecycle, SwitchesMadeFromHooksLeaveHooksMatchingWhereTheObjectEnds) {
    struct Case {
        const char* what;
        bool switchParent; // the test switches the object's parent instead of the object
        // The test switches to the opposite of startActive; endActive is the state left once the
        // hooks have had their say.
        bool startActive, endActive;
        // Arms the hooks of the object's first component; `calls` keeps each to one go.
        std::function<void(HookAction&, GameObject* parent, int& calls)> arm;
    };
    const Case cases[] = {
        {"a disable hook switches its object back on", false, true, true,
         [](HookAction& a, GameObject*, int& calls) {
             a.onDisable = [&calls](HookAction& h) {
                 if (calls++ == 0) h.gameObject()->SetActive(true);
             };
         }},
        {"a disable hook switches it back on and off again", false, true, false,
         [](HookAction& a, GameObject*, int& calls) {
             a.onDisable = [&calls](HookAction& h) {
                 // Switching off inside the hook runs this same hook again, so without the counter
                 // it would call itself without end.
                 if (calls++ != 0) return;
                 h.gameObject()->SetActive(true);
                 h.gameObject()->SetActive(false);
             };
         }},
        {"a disable hook switches the parent back on", true, true, true,
         [](HookAction& a, GameObject* parent, int& calls) {
             // The parent is captured by value because the parameter is gone by the time the hook
             // runs; calls refers to the test's own variable, which is still there.
             a.onDisable = [&calls, parent](HookAction&) {
                 if (calls++ == 0) parent->SetActive(true);
             };
         }},
        {"an enable hook switches its object off", false, false, false,
         [](HookAction& a, GameObject*, int& calls) {
             a.onEnable = [&calls](HookAction& h) {
                 if (calls++ == 0) h.gameObject()->SetActive(false);
             };
         }},
        {"an enable hook switches it off and on again", false, false, true,
         [](HookAction& a, GameObject*, int& calls) {
             a.onEnable = [&calls](HookAction& h) {
                 if (calls++ != 0) return;
                 h.gameObject()->SetActive(false);
                 h.gameObject()->SetActive(true);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("P");
        GameObject* o = GameObject::Create("O", parent->transform());
        auto* a = o->AddComponent<HookAction>();
        // It comes after the hook's component, so it shows what happens to components the
        // interrupted walk had not reached yet.
        auto* b = o->AddComponent<Probe>();
        GameObject* switched = c.switchParent ? parent : o;
        if (!c.startActive) switched->SetActive(false);
        // Start-up is over before the hooks are armed, so setting up the starting state cannot use
        // up their one go.
        t.Frames(1);
        int calls = 0;
        c.arm(*a, parent, calls);
        J().clear();
        switched->SetActive(!c.startActive);
        // Counted after the switch, so only the two frames that follow can raise the numbers.
        const int aFrames = a->frames, bFrames = b->frames;
        t.Frames(2);
        EXPECT_EQ(o->activeInHierarchy(), c.endActive);
        EXPECT_EQ(a->frames > aFrames, c.endActive) << "the hook's own component";
        EXPECT_EQ(b->frames > bFrames, c.endActive) << "the component after it";
        // Searched from the back for the latest switch entry. There may be none, when an enable
        // hook turns the object off before the probe was ever enabled, and then there is nothing
        // to compare.
        auto last = std::find_if(J().rbegin(), J().rend(), [](const std::string& e) { return e == "O.OnEnable" || e == "O.OnDisable"; });
        if (last != J().rend()) {
            EXPECT_EQ(*last, c.endActive ? "O.OnEnable" : "O.OnDisable") << "its last switch hook";
        }
        // Destroying the parent disables the object once more, and the hooks must not run again
        // then.
        a->onDisable = a->onEnable = nullptr;
        Runtime::Get().DestroyNow(parent);
    }
}

namespace {
// Adds one each time it is resumed and never ends by itself, so a count that stands still means
// the routine was stopped.
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await WaitForNextFrame();
    }
}
} // namespace

TEST_F(Lifecycle, AnObjectSwitchedBackOnByItsDisableHookKeepsWhatItsEnableHookStarted) {
    GameObject* o = GameObject::Create("O");
    auto* a = o->AddComponent<HookAction>();
    int before = 0, after = 0, calls = 0;
    a->StartRoutine(CountFrames(&before));
    a->onDisable = [&](HookAction& h) {
        if (calls++ == 0) h.gameObject()->SetActive(true);
    };
    // Set after the component was first enabled, so this routine can only come from the switch
    // back on inside the disable hook.
    a->onEnable = [&](HookAction& h) { h.StartRoutine(CountFrames(&after)); };
    // The hook turns the object on again within this call, so it returns with the object active
    // although it was asked to switch it off.
    o->SetActive(false);
    ASSERT_TRUE(o->activeInHierarchy());
    // Taken after the switch, because starting a routine may already have counted once; from here
    // a running one adds exactly one per frame.
    const int beforeNow = before, afterNow = after;
    t.Frames(3);
    EXPECT_EQ(before, beforeNow) << "the object did go off: what ran before stops";
    EXPECT_EQ(after, afterNow + 3) << "what the enable hook started runs on";
    a->onDisable = a->onEnable = nullptr;
}
