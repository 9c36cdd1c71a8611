/*
 * Gives UI tests a fresh root canvas, short ways to put widgets on it and a finger to press them
 * with. The helpers build on each other: MakeButton uses Panel, which uses Widget, and Screen
 * turns the canvas points used for placing into the display pixels that Tap expects. Display
 * settings and pointer state are global, so they are reset both before and after each test.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/base/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIInput.h"
#include "support/TestRuntime.h"

// A screen-space canvas at the reference resolution with helpers to add widgets.
struct UiFixture : ::testing::Test {
    testing_support::TestRuntime t{"ui"};
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::CanvasScaler* scaler = nullptr;

    void SetUp() override {
        eng::Application::ResetForTests();
        eng::UIInput::Reset();
        canvasObject = eng::GameObject::Create("Canvas");
        canvasObject->AddComponent<eng::RectTransform>();
        canvas = canvasObject->AddComponent<eng::Canvas>();
        scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    }
    void TearDown() override {
        eng::UIInput::Reset();
        eng::Application::ResetForTests();
    }

    // Null while the object still has a plain transform; objects made by Widget have a
    // RectTransform.
    static eng::RectTransform* Rect(eng::GameObject* go) { return dynamic_cast<eng::RectTransform*>(go->transform()); }

    eng::GameObject* Widget(const std::string& name, eng::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        eng::GameObject* go = eng::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<eng::RectTransform>();
        // The size delta is the real size only while the anchors coincide; a test that stretches
        // them must set it again.
        rt->sizeDelta(size);
        rt->anchoredPosition(pos);
        return go;
    }
    eng::Image* Panel(const std::string& name, eng::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
        return Widget(name, parent, pos, size)->AddComponent<eng::Image>();
    }
    eng::Button* MakeButton(const std::string& name, eng::GameObject* parent, glm::vec2 pos, glm::vec2 size, int* clicks) {
        eng::Image* img = Panel(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<eng::Button>();
        b->targetGraphic(img);
        // The listener keeps the bare pointer, so the counter must outlive the last click. Null
        // means nothing is counted.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Display pixels of a canvas point (the canvas centre is the display centre).
    glm::vec2 Screen(glm::vec2 canvasPoint) const {
        // Read on every call, so the result follows a changed display: at a factor of 0.5 on 540 x
        // 960, (90, 0) becomes (315, 480).
        const float s = canvas->scaleFactor();
        return glm::vec2(eng::Application::screenWidth(), eng::Application::screenHeight()) * 0.5f + canvasPoint * s;
    }
    void Tap(glm::vec2 screen, int id = 0) {
        // Both events share one point and no frame runs between them, so a tap cannot turn into a
        // drag.
        eng::UIInput::PointerDown(id, screen);
        eng::UIInput::PointerUp(id, screen);
    }
};
