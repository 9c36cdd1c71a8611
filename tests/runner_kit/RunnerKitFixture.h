/*
 * Gives the runner tests a ready scene built in code, so that each test can start with one call to
 * Build. Build writes the tuning, makes the event bus and the track, hangs the movement and
 * rotation containers and the systems under the runner, links them, and adds the cameras. It ends
 * by stepping one frame, after which the members can be used. The members are plain pointers into
 * the scene and stay null until then.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/input/InputModule.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "runner_kit/CameraController.h"
#include "runner_kit/FlySystem.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/JumpSystem.h"
#include "runner_kit/Runner.h"
#include "runner_kit/SpeedSystem.h"
#include "support/TestRuntime.h"

// A runner on a straight 100-unit track with its containers, systems, an event bus and a
// camera list of five, built in code. Tuning comes from a scratch asset.
struct RunnerKitFixture : ::testing::Test {
    // The runtime owns the scratch folder and the frame stepping, so it is made before anything a
    // test builds on it.
    testing_support::TestRuntime t{"runner_kit"};
    Vantorix::RunnerGenerator::Runner* runner = nullptr;
    eng::SplineFollower* follower = nullptr;
    eng::GameObject* move = nullptr;
    eng::GameObject* rot = nullptr;
    Vantorix::RunnerGenerator::HorizontalMovementSystem* hms = nullptr;
    Vantorix::RunnerGenerator::SpeedSystem* speed = nullptr;
    Vantorix::RunnerGenerator::JumpSystem* jump = nullptr;
    Vantorix::RunnerGenerator::FlySystem* fly = nullptr;
    CameraController* cams = nullptr;
    std::vector<eng::GameObject*> camObjects;
    eng::CameraBrain* brain = nullptr;

    // Writes the tuning as a JSON asset. The run speed of 4 and the steering speed of 1 are the
    // figures the tests count with, so a change here changes their expected values.
    void WriteTuning(bool jumpWhenBumped) {
        t.Write("Resources/Programming/Assets/RemoteVariables.asset.json",
                std::string(R"({"type": "RemoteVariables", "fields": {"m_Parameters": {"m_RunnerSpeed": 4,
                   "m_HorizontalRunnerSpeed": 1, "m_JumpWhenBumpedEnemy": )") +
                    (jumpWhenBumped ? "true" : "false") + "}}}");
    }

    // Call this once per test, before the pointers are used. A second call would append five more
    // cameras to camObjects and add a second event bus.
    void Build(bool jumpWhenBumped = false) {
        using namespace Vantorix::RunnerGenerator;
        // The tuning is on disk before any component is created, so no component can read it too
        // early.
        WriteTuning(jumpWhenBumped);
        eng::GameObject::Create("Events")->AddComponent<Vantorix::Managers::EventManager>();
        auto* track = eng::GameObject::Create("Track")->AddComponent<eng::Spline>();
        track->m_Type = eng::Spline::Type::Linear;
        track->SetPoints({{{0, 0, 0}}, {{0, 0, 100}}});

        auto* root = eng::GameObject::Create("Runner");
        follower = root->AddComponent<eng::SplineFollower>();
        follower->spline(track);
        // Rotation hangs under Movement, which hangs under the runner. The follower moves the
        // root, while steering, jumping and the turn work on local values below it and do not
        // disturb the place on the track.
        move = eng::GameObject::Create("Movement", root->transform());
        rot = eng::GameObject::Create("Rotation", move->transform());
        auto* systems = eng::GameObject::Create("Systems", root->transform());
        hms = systems->AddComponent<HorizontalMovementSystem>();
        speed = systems->AddComponent<SpeedSystem>();
        jump = systems->AddComponent<JumpSystem>();
        fly = systems->AddComponent<FlySystem>();
        runner = root->AddComponent<Runner>();
        // The links are set before the first frame is stepped, so the components find them
        // complete when they start.
        runner->m_SplineController = follower;
        runner->m_MovementContainer = move;
        runner->m_RotationContainer = rot;
        runner->m_MovementSystem = hms;
        runner->m_SpeedSystem = speed;
        runner->m_JumpSystem = jump;
        runner->m_FlySystem = fly;

        // One virtual camera per phase, each at its own spot, and the real camera following the
        // live one.
        cams = eng::GameObject::Create("Cameras")->AddComponent<CameraController>();
        // The place in the list is the phase's number, and camera i stands at x 10 * i, so camera
        // 2 is at x 20. The distinct positions let a test tell from the real camera which one it
        // follows.
        for (int i = 0; i < 5; ++i) {
            camObjects.push_back(eng::GameObject::Create("Cam" + std::to_string(i)));
            camObjects.back()->transform()->position({10.0f * static_cast<float>(i), 5, -5});
            camObjects.back()->AddComponent<eng::VirtualCamera>();
            cams->_cameraList.emplace_back(camObjects.back());
        }
        brain = eng::GameObject::Create("Main Camera")->AddComponent<eng::CameraBrain>();
        t.Frames(1); // first frames: systems find the runner, cameras reset
    }

    // A phase with a camera should give 1. The result is 0 when the chosen index has no camera in
    // the list.
    int ActiveCameras() const {
        int n = 0;
        for (auto* c : camObjects) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    eng::InputModule& input() { return *eng::InputModule::Get(); }
};
