/*
 * Gives each test a scratch assets folder and a small live scene, with helpers to step it, raise
 * named events and add objects. SetUp fills the folder before it creates the event and stat
 * components. BuildRunner passes the stats pointer on to the runner it wires up, so a derived
 * fixture has to run this SetUp first.
 */
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/PlayerIncrementalController.h"
#include "core/EventManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "runner_kit/CameraController.h"
#include "runner_kit/FlySystem.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/JumpSystem.h"
#include "runner_kit/Runner.h"
#include "runner_kit/SpeedSystem.h"
#include "support/TestRuntime.h"

// A scratch world with the game's own combat content (templates, weapon, material and sound assets),
// an event bus, the stat owner and a tuning record with era thresholds 0, 10, 20.
struct RunnerWorld : ::testing::Test {
    testing_support::TestRuntime t{"runner"};
    PlayerIncrementalController* stats = nullptr;

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path src(GAME_ASSETS_DIR);
        // fs::copy throws when a source folder is missing, and it creates only the last folder of
        // a target path, so Resources must already exist in the scratch assets.
        for (const char* dir : {"templates", "Resources/Combat", "Resources/Audio", "audio"})
            fs::copy(src / dir, fs::path(t.assets()) / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Expected values in the tests rest on these numbers: a crash takes 15 years, so 40
        // becomes 25 and 10 stops at 0.
        t.Write("Resources/Programming/Assets/RemoteVariables.asset.json",
                R"({"type": "RemoteVariables", "fields": {"m_Parameters": {"m_RunnerSpeed": 4, "m_EvolveYearList": [0, 10, 20],
                    "m_FireRateGateMultiplier": 0.05, "m_ObstacleCrashYear": 15,
                    "m_CompletedLevelBuggyObstacleHealthMultiplier": [1, 1.5]}}})");
        eng::GameObject::Create("Events")->AddComponent<Vantorix::Managers::EventManager>();
        stats = eng::GameObject::Create("Stats")->AddComponent<PlayerIncrementalController>();
    }

    // At 0.02 s a frame, 50 frames make one second and Frames(45) is 0.9 s.
    void Frames(int n) { t.Frames(n, 0.02f); } // one physics step a frame
    void Raise(const std::string& name) { Vantorix::Managers::EventManager::TriggerEvent(name); }

    // ASSERT macros need a void function, so an unknown template is recorded as a failure and
    // returned as null; callers must check before using the result.
    template <class T>
    T* Spawn(const std::string& templ, glm::vec3 pos = {0, 0, 0}) {
        eng::GameObject* proto = eng::SceneManager::GetTemplate(templ);
        EXPECT_NE(proto, nullptr) << templ;
        if (!proto) return nullptr;
        eng::GameObject* go = eng::Instantiate(proto, pos, glm::quat(1, 0, 0, 0));
        return go->GetComponentInChildren<T>();
    }

    // A body with a trigger box of the given tag, moved by hand.
    eng::GameObject* Mover(const std::string& tag, glm::vec3 pos, glm::vec3 size = {0.6f, 1.8f, 0.6f}) {
        eng::GameObject* go = eng::GameObject::Create(tag + "Mover");
        go->tag(tag);
        go->transform()->position(pos);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->m_IsTrigger = true;
        box->size(size);
        // Half the default height of 1.8, so the default box stands on the object's origin; a
        // height of 2.0 reaches from -0.1 to 1.9.
        box->center({0, 0.9f, 0});
        auto* rb = go->AddComponent<eng::Rigidbody>();
        rb->isKinematic(true);
        rb->useGravity(false);
        return go;
    }

    // A runner on a straight track with its systems and five cameras, as a level holds it.
    Vantorix::RunnerGenerator::Runner* BuildRunner() {
        using namespace Vantorix::RunnerGenerator;
        auto* track = eng::GameObject::Create("Track")->AddComponent<eng::Spline>();
        track->m_Type = eng::Spline::Type::Linear;
        track->SetPoints({{{0, 0, 0}}, {{0, 0, 100}}});
        auto* root = eng::GameObject::Create("Runner");
        auto* follower = root->AddComponent<eng::SplineFollower>();
        follower->spline(track);
        auto* move = eng::GameObject::Create("Movement", root->transform());
        // Rotation hangs under Movement, so a sideways offset on Movement carries it along while
        // the root stays on the track.
        auto* rot = eng::GameObject::Create("Rotation", move->transform());
        auto* systems = eng::GameObject::Create("Systems", root->transform());
        auto* runner = root->AddComponent<Runner>();
        runner->m_SplineController = follower;
        runner->m_MovementContainer = move;
        runner->m_RotationContainer = rot;
        runner->m_MovementSystem = systems->AddComponent<HorizontalMovementSystem>();
        runner->m_SpeedSystem = systems->AddComponent<SpeedSystem>();
        runner->m_JumpSystem = systems->AddComponent<JumpSystem>();
        runner->m_FlySystem = systems->AddComponent<FlySystem>();
        runner->m_PlayerIncrementalController = stats;
        auto* cams = eng::GameObject::Create("Cameras")->AddComponent<CameraController>();
        for (int i = 0; i < 5; ++i) cams->_cameraList.emplace_back(eng::GameObject::Create("Cam" + std::to_string(i)));
        // The collision controller and the figure are left unset: the caller attaches what it
        // needs, then sets the state.
        return runner;
    }
};
