#include <gtest/gtest.h>

#include "combat/Projectile.h"
#include "data/RemoteVariables.h"
#include "platform/assets/Resources.h"
#include "platform/pool/Pools.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/Layers.h"
#include "runner/DynamicGateBase.h"
#include "runner/GateMeterBar.h"
#include "runner/GateTypeLabel.h"
#include "runner/PassedGates.h"
#include "runner/RunnerCollisionController.h"
#include "runner/RunnerWorld.h"

using namespace eng;

namespace {
struct Gates : RunnerWorld {
    // A collider of the given tag to hand to a gate's contact step.
    Collider* Touch(const std::string& tag) {
        GameObject* go = GameObject::Create(tag + "Touch");
        go->tag(tag);
        auto* c = go->AddComponent<SphereCollider>();
        c->m_IsTrigger = true;
        return c;
    }
    DynamicGateBase* Gate(EGateType type, float start, float step, glm::vec3 pos = {0, 0, 10}) {
        auto* g = Spawn<DynamicGateBase>(type == EGateType::AdditionalBullet ? "Gates/BulletGate" : "Gates/WeaponGate", pos);
        g->_gateType = type;
        g->_startValue = start;
        g->_addValue = step;
        Frames(1); // first frame: value, labels, colours
        return g;
    }
    // A real projectile flying from z = 0 along +z at 25 units a second.
    Projectile* Shoot(float x = 0) {
        auto* proto = SceneManager::GetTemplate("Projectiles/Stone");
        GameObject* go = eng::Pools::Spawn(proto, {x, 1.5f, 4}, glm::quat(1, 0, 0, 0));
        auto* p = go->GetComponent<Projectile>();
        p->_speed = 25;
        p->_maxRange = 30;
        return p;
    }
    static std::string ValueText(DynamicGateBase* g) { return g->_valueText->text(); }
};
} // namespace

TEST_F(Gates, ProjectilesStepTheValueOnceEachAndThePassHandsItOver) {
    auto* gate = Gate(EGateType::Range, 1, 1);
    EXPECT_EQ(ValueText(gate), "1");
    EXPECT_EQ(gate->_addValueText->text(), "+1");
    EXPECT_EQ(GateTypeLabel::LabelOf(gate->GetGateType()), "RANGE");
    for (int i = 0; i < 4; ++i) {
        Projectile* p = Shoot();
        Frames(30); // the shot reaches the gate at z 10 and ends there
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "shot " << i << " ends at the gate";
    }
    EXPECT_FLOAT_EQ(gate->GetValue(), 5);
    EXPECT_EQ(ValueText(gate), "5");
    EXPECT_EQ(t.errors, std::vector<std::string>{});

    // The character walks through: its handler hands the value over once, the gate closes.
    GameObject* body = Mover("Runner", {0, 0, 6});
    body->AddComponent<RunnerCollisionController>();
    for (int i = 0; i < 20; ++i) {
        body->transform()->position(body->transform()->position() + glm::vec3(0, 0, 0.5f));
        Frames(1);
    }
    EXPECT_FLOAT_EQ(stats->_collectedRange, 5);
    ASSERT_EQ(PassedGates::List().size(), 1u);
    EXPECT_EQ(PassedGates::List()[0].type, "Range");
    EXPECT_TRUE(gate->_isTriggered);
    EXPECT_FALSE(gate->m_Colliders[0]->enabled());
}

TEST_F(Gates, ColoursFollowTheSignAndChangeOncePerSignChange) {
    auto* gate = Gate(EGateType::FireRate, -2, 1);
    Material* red = Resources::Load<Material>("Combat/Materials/GateNegative");
    Material* green = Resources::Load<Material>("Combat/Materials/GatePositive");
    Material* grey = Resources::Load<Material>("Combat/Materials/GateNeutral");
    Collider* shot = Touch("Projectile");
    struct Step {
        float value;
        Material* panel;
        Color particle;
    };
    const std::vector<Step> steps = {
        {-1, red, Color(1, 0, 0, 1)}, {0, grey, Color(0.5f, 0.5f, 0.5f, 1)}, {1, green, Color(0, 1, 0, 1)}, {2, green, Color(0, 1, 0, 1)}};
    EXPECT_EQ(gate->_gateRenderer->sharedMaterial(), red);
    for (const auto& s : steps) {
        // Paint the panel by hand: a change applied again would overwrite it.
        gate->_gateRenderer->sharedMaterial(nullptr);
        const Material* before = nullptr;
        gate->OnInteraction(*shot);
        EXPECT_FLOAT_EQ(gate->GetValue(), s.value);
        const bool signChanged = s.value == 0 || s.value == 1;
        EXPECT_EQ(gate->_gateRenderer->sharedMaterial(), signChanged ? s.panel : before) << "value " << s.value;
        if (signChanged) {
            EXPECT_EQ(gate->_particle->startColor(), s.particle) << "value " << s.value;
        }
    }
}

TEST_F(Gates, StepLabelsAndNumberFormat) {
    struct Case {
        float v;
        const char* step;
        const char* plain;
    };
    for (const Case& c : std::vector<Case>{{1.5f, "+1.5", "1.5"},
                                           {-2, "-2", "-2"},
                                           {0, "0", "0"},
                                           {-0.0f, "0", "0"},
                                           {0.1f, "+0.1", "0.1"},
                                           {1234567, "+1234567", "1234567"},
                                           {20, "+20", "20"}}) {
        EXPECT_EQ(DynamicGateBase::StepLabel(c.v), c.step);
        EXPECT_EQ(DynamicGateBase::FormatG(c.v), c.plain);
    }
    auto* zero = Gate(EGateType::Year, 5, 0);
    EXPECT_EQ(zero->_addValueText->text(), "0");
    EXPECT_EQ(zero->_addValueMesh->sharedMaterial(), Resources::Load<Material>("Combat/Materials/FrameNeutral"));
}

TEST_F(Gates, PassingOneGateOfARowClosesTheOther) {
    GameObject* row = Instantiate(SceneManager::GetTemplate("Gates/GateRow"), glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
    auto* left = row->transform()->Find("Left")->gameObject()->GetComponent<DynamicGateBase>();
    auto* right = row->transform()->Find("Right")->gameObject()->GetComponent<DynamicGateBase>();
    // Both gates are set up before their first frame, with different start values, so the
    // collected total tells which of them was passed.
    left->_gateType = EGateType::Year;
    left->_startValue = 8;
    right->_gateType = EGateType::Year;
    right->_startValue = 3;
    Frames(1);
    GameObject* body = Mover("Runner", {-1.5f, 0, 7});
    body->AddComponent<RunnerCollisionController>();
    auto walk = [&](float x) {
        // Each walk starts again at z 7 and makes twelve moves of 0.5 to z 13, crossing the row at
        // z 10 in the lane given by x.
        body->transform()->position({x, 0, 7});
        for (int i = 0; i < 12; ++i) {
            body->transform()->position(body->transform()->position() + glm::vec3(0, 0, 0.5f));
            Frames(1);
        }
    };
    walk(-1.5f);
    EXPECT_EQ(stats->_collectedYear, 8);
    // The right gate was never touched, so its collider can only have been closed by the pass
    // through its neighbour.
    EXPECT_FALSE(right->m_Colliders[0]->enabled());
    EXPECT_FALSE(left->m_Colliders[0]->enabled());
    walk(1.5f);
    // A second pass that counted would make this 8 + 3 = 11.
    EXPECT_EQ(stats->_collectedYear, 8) << "the row counts once";
    // A gate closed by its neighbour must not look passed, so its flag stays false although its
    // collider is off.
    EXPECT_FALSE(right->_isTriggered);
}

TEST_F(Gates, ARowReachedAtTwoGatesInOneStepCountsOnce) {
    // Builds a row at the given z with 8 on the left and 3 on the right. The two rows stand 20
    // units apart, so the first walk, which ends at z 13, cannot touch the second one.
    auto row = [&](float z) {
        GameObject* r = Instantiate(SceneManager::GetTemplate("Gates/GateRow"), glm::vec3(0, 0, z), glm::quat(1, 0, 0, 0));
        auto* left = r->transform()->Find("Left")->gameObject()->GetComponent<DynamicGateBase>();
        auto* right = r->transform()->Find("Right")->gameObject()->GetComponent<DynamicGateBase>();
        left->_gateType = right->_gateType = EGateType::Year;
        left->_startValue = 8;
        right->_startValue = 3;
        return std::pair{left, right};
    };
    auto [charLeft, charRight] = row(10);
    auto [handLeft, handRight] = row(30);
    Frames(1);
    auto walk = [&](std::vector<GameObject*> bodies, float fromZ) {
        for (GameObject* b : bodies) b->transform()->position({b->transform()->position().x, 0, fromZ});
        for (int i = 0; i < 12; ++i) {
            // All bodies move before the frame runs, so contacts with both gates fall into the
            // same step. A frame after each single body would test two separate passes instead.
            for (GameObject* b : bodies) b->transform()->position(b->transform()->position() + glm::vec3(0, 0, 0.5f));
            Frames(1);
        }
    };
    // The character right between the two gates touches both in the same step.
    GameObject* body = Mover("Runner", {0, 0, 7});
    body->AddComponent<RunnerCollisionController>();
    walk({body}, 7);
    const int afterCharacter = stats->_collectedYear;
    // The order of two contacts within one step is not fixed, so either value is accepted. The sum
    // of 11 would mean that both gates paid out.
    EXPECT_TRUE(afterCharacter == 8 || afterCharacter == 3) << afterCharacter;
    // Two bools that differ mean exactly one gate is marked as passed, whichever it was.
    EXPECT_NE(charLeft->_isTriggered, charRight->_isTriggered) << "one gate of the row is passed";

    // Two hand weapons side by side reach both gates of the next row in one step.
    walk({Mover("HandWeapon", {-1.5f, 0, 27}), Mover("HandWeapon", {1.5f, 0, 27})}, 27);
    // The stat keeps adding up over the test, so the character's share is taken off before the
    // second row is judged.
    const int gained = stats->_collectedYear - afterCharacter;
    EXPECT_TRUE(gained == 8 || gained == 3) << gained;
    EXPECT_NE(handLeft->_isTriggered, handRight->_isTriggered);
}

TEST_F(Gates, BulletMeterFillsAddsBulletsAndStopsAtThree) {
    auto* gate = Gate(EGateType::AdditionalBullet, 0, 1);
    Collider* shot = Touch("Projectile");
    Collider* runnerBody = Touch("Runner");
    EXPECT_FLOAT_EQ(gate->m_AddBulletImage->fillAmount(), 0);

    // An empty bullet gate lets the character through and stays open.
    gate->OnInteraction(*runnerBody);
    EXPECT_FALSE(gate->_isTriggered);
    EXPECT_TRUE(gate->m_Colliders[0]->enabled());

    auto hit = [&](int n) {
        for (int i = 0; i < n; ++i) {
            gate->OnInteraction(*shot);
            Frames(2);
        }
        Frames(30); // the last fill animation ends
    };
    hit(9);
    EXPECT_EQ(gate->GetBulletCount(), 0);
    EXPECT_NEAR(gate->m_AddBulletImage->fillAmount(), 0.9f, 1e-4);
    // The world bar shows what the meter holds.
    auto* bar = gate->transform()->Find("Visual/MeterPivot")->gameObject()->GetComponent<GateMeterBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->transform()->localScale().x, 0.9f, 1e-4);
    EXPECT_TRUE(bar->m_Bar->enabled());
    hit(1);
    EXPECT_EQ(gate->GetBulletCount(), 1);
    EXPECT_FLOAT_EQ(gate->m_AddBulletImage->fillAmount(), 0) << "the meter empties to fill again";
    EXPECT_FALSE(bar->m_Bar->enabled());
    EXPECT_TRUE(gate->m_BulletImages[0]->activeSelf());
    EXPECT_FALSE(gate->m_BulletImages[1]->activeSelf());
    hit(20);
    EXPECT_EQ(gate->GetBulletCount(), 3);
    EXPECT_TRUE(gate->m_BulletImages[1]->activeSelf());
    EXPECT_FLOAT_EQ(gate->m_AddBulletImage->fillAmount(), 1) << "a full gate keeps its meter full";
    hit(5);
    EXPECT_EQ(gate->GetBulletCount(), 3);
    EXPECT_FLOAT_EQ(gate->m_AddBulletImage->fillAmount(), 1);

    // Now the character collects the three bullets through its handler.
    GameObject* body = Mover("Runner", {0, 0, 6});
    body->AddComponent<RunnerCollisionController>();
    for (int i = 0; i < 20; ++i) {
        body->transform()->position(body->transform()->position() + glm::vec3(0, 0, 0.5f));
        Frames(1);
    }
    EXPECT_EQ(stats->_collectedBullet, 3);
    EXPECT_TRUE(gate->_isTriggered);
}

TEST_F(Gates, MovableGateWaitsForPlayTheDelayAndAHit) {
    auto* gate = Gate(EGateType::FireRate, 1, 1, {0, 0, 10});
    // The movement settings are written after the gate's first frame, so the gate has to read them
    // later than its value and labels.
    gate->_canMovable = true;
    gate->_initialDelay = 0.5f;
    gate->_horizontalMovementSpeed = 2;
    // With no forward speed x is the only coordinate expected to change, and it alone shows
    // whether the gate has started.
    gate->_forwardMovementSpeed = 0;
    Frames(30);
    EXPECT_FLOAT_EQ(gate->transform()->position().x, 0) << "no play yet";
    Raise("PlayStart");
    Frames(30);
    EXPECT_FLOAT_EQ(gate->transform()->position().x, 0) << "waits for the first hit";
    gate->OnInteraction(*Touch("Projectile"));
    Frames(10);
    EXPECT_LT(gate->transform()->position().x, -0.3f) << "moves left first";

    // Turns at the edges: at x 2.8 it heads left, at -2.8 right.
    gate->transform()->position({2.8f, 0, 10});
    Frames(1);
    EXPECT_LT(gate->transform()->position().x, 2.8f);
    EXPECT_FALSE(gate->_isDirectionRight);
    gate->transform()->position({-2.8f, 0, 10});
    // The gate arrives here heading left, so one frame at this edge has to flip the direction as
    // well as move it inwards.
    Frames(1);
    EXPECT_GT(gate->transform()->position().x, -2.8f);
    EXPECT_TRUE(gate->_isDirectionRight);
}

TEST_F(Gates, ShieldedGateIgnoresContacts) {
    auto* gate = Gate(EGateType::Range, 1, 1);
    GameObject* barrier = GameObject::Create("Barrier", gate->transform());
    auto* barrierCollider = barrier->AddComponent<BoxCollider>();
    gate->_gateObstacle = barrier->transform();
    gate->m_GateObstacleCollider = barrierCollider;
    gate->OnInteraction(*Touch("Projectile"));
    gate->OnInteraction(*Touch("Runner"));
    EXPECT_FLOAT_EQ(gate->GetValue(), 1);
    EXPECT_FALSE(gate->_isTriggered);
    barrierCollider->enabled(false); // broken
    gate->OnInteraction(*Touch("Projectile"));
    EXPECT_FLOAT_EQ(gate->GetValue(), 2);
}

namespace {
size_t PlayStartListeners() {
    auto& d = *Vantorix::Managers::EventManager::Instance()->EventDictionary;
    // Looks the event up with find, since operator[] would insert an empty entry and so change the
    // dictionary being measured. An event nobody has registered counts as zero listeners.
    auto it = d.find("PlayStart");
    return it == d.end() ? size_t(0) : it->second.size();
}
} // namespace

TEST_F(Gates, AnUnloadedGateLeavesNoPlayStartListener) {
    auto listeners = PlayStartListeners;
    Scene* level = SceneManager::CreateScene("Level");
    Scene* main = SceneManager::GetActiveScene();
    SceneManager::SetActiveScene(level);
    Gate(EGateType::Range, 1, 1);
    Gate(EGateType::Year, 1, 1, {2, 0, 10});
    SceneManager::SetActiveScene(main);
    EXPECT_EQ(listeners(), 2u);
    SceneManager::UnloadSceneAsync("Level");
    Frames(3);
    EXPECT_EQ(listeners(), 0u);
    Raise("PlayStart"); // reaches no freed gate
    Frames(1);
}

// The first level itself: every gate in it listens for "PlayStart" once it has run a frame, and
// none is left listening once the level is unloaded, whether it was passed, moving, switched off
// or never touched. A listener left behind would call into a freed gate (caught by the sanitizer
// build) on the next raise.
TEST_F(Gates, TheFirstLevelUnloadsWithoutLeavingGateListeners) {
    namespace fs = std::filesystem;
    const fs::path src(GAME_ASSETS_DIR);
    for (const char* dir : {"Resources/Level", "Resources/Merge", "Resources/Track", "Resources/Effectors"})
        fs::copy(src / dir, fs::path(t.assets()) / dir, fs::copy_options::recursive);
    fs::copy_file(src / "scenes/Level01.scene.json", fs::path(t.assets()) / "scenes/Level01.scene.json");
    eng::Resources::Rescan();
    std::string layersError;
    ASSERT_TRUE(eng::Layers::LoadSettings((src / "ProjectSettings.json").string(), &layersError)) << layersError;
    const size_t before = PlayStartListeners();
    for (int round = 0; round < 2; ++round) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene("Level01", LoadSceneMode::Additive, &error)) << error;
        Frames(2);
        std::vector<DynamicGateBase*> gates = FindObjectsOfType<DynamicGateBase>();
        ASSERT_GE(gates.size(), 8u) << "round " << round;
        for (auto* g : gates) EXPECT_TRUE(g->isListening()) << g->gameObject()->name();
        EXPECT_GE(PlayStartListeners(), before + gates.size());

        Raise("PlayStart");
        gates[0]->OnInteraction(*Touch("Runner")); // passed
        gates[1]->gameObject()->SetActive(false); // switched off before the level goes
        Frames(30);

        SceneManager::UnloadSceneAsync("Level01");
        Frames(3);
        EXPECT_EQ(SceneManager::GetSceneByName("Level01"), nullptr);
        EXPECT_EQ(FindObjectsOfType<DynamicGateBase>(true).size(), 0u);
        EXPECT_EQ(PlayStartListeners(), before) << "round " << round;
        Raise("PlayStart"); // reaches no freed gate
        Frames(1);
    }
    EXPECT_EQ(t.errors, std::vector<std::string>{});
    EXPECT_EQ(t.exceptions, std::vector<std::string>{});
}

// One projectile flown step by step into a gate: the value moves once, on the step the shot
// ends there, however many steps the two volumes would overlap.
TEST_F(Gates, AProjectileStepsTheGateOnceFrameByFrame) {
    auto* gate = Gate(EGateType::FireRate, -1, 1);
    Projectile* p = Shoot();
    p->_speed = 5; // 0.1 units a step: the shot would sit inside the 0.6-deep gate for several steps
    std::vector<int> changes;
    float last = gate->GetValue();
    bool endedWithTheChange = false;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        if (gate->GetValue() != last) {
            changes.push_back(frame);
            last = gate->GetValue();
            endedWithTheChange = !p->gameObject()->activeSelf();
        }
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(endedWithTheChange) << "the shot goes back to the pool on the step it hits";
    EXPECT_FLOAT_EQ(gate->GetValue(), 0);
    EXPECT_EQ(ValueText(gate), "0");
    EXPECT_EQ(gate->_gateRenderer->sharedMaterial(), Resources::Load<Material>("Combat/Materials/GateNeutral"));

    // A passed gate takes no more hits.
    gate->OnInteraction(*Touch("Runner"));
    Shoot();
    Frames(40);
    EXPECT_FLOAT_EQ(gate->GetValue(), 0);
}

// A gate shot up to its type's cap stays there: the step that would pass it is cut to the cap,
// later shots change nothing, the label reads MAX in its own colour, and passing hands over the
// cap. Types without a cap keep climbing; a falling gate is not held.
TEST_F(Gates, AGateStopsAtItsTypesCapAndShowsIt) {
    using Vantorix::Data::Remote::GateValueCap;
    auto& caps = Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters.m_GateValueCaps;
    caps = {GateValueCap{EGateType::Year, 10}, GateValueCap{EGateType::Range, 3}};
    Collider* shot = Touch("Projectile");

    auto* year = Gate(EGateType::Year, 1, 4, {-3, 0, 10});
    const Color normal = year->_valueText->color();
    for (int i = 0; i < 2; ++i) year->OnInteraction(*shot);
    EXPECT_FLOAT_EQ(year->GetValue(), 9);
    EXPECT_EQ(ValueText(year), "9");
    for (int i = 0; i < 5; ++i) year->OnInteraction(*shot);
    EXPECT_FLOAT_EQ(year->GetValue(), 10);
    EXPECT_EQ(ValueText(year), "MAX");
    EXPECT_EQ(year->_valueText->color(), year->m_CappedValueColor);
    EXPECT_NE(year->m_CappedValueColor, normal);
    year->OnInteraction(*Touch("HandWeapon"));
    EXPECT_EQ(stats->_collectedYear, 10);

    // Starting above the cap is the cap; a falling step takes it down and the label back.
    auto* falling = Gate(EGateType::Range, 5, -1, {3, 0, 10});
    EXPECT_FLOAT_EQ(falling->GetValue(), 3);
    EXPECT_EQ(ValueText(falling), "MAX");
    falling->OnInteraction(*shot);
    EXPECT_FLOAT_EQ(falling->GetValue(), 2);
    EXPECT_EQ(ValueText(falling), "2");
    EXPECT_EQ(falling->_valueText->color(), normal);

    auto* free = Gate(EGateType::FireRate, 0, 5, {0, 0, 30});
    for (int i = 0; i < 40; ++i) free->OnInteraction(*shot);
    EXPECT_FLOAT_EQ(free->GetValue(), 200);
}
