#include "debug/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "debug/GateChooser.h"
#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "runner/DynamicGateBase.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/Runner.h"
#include "ui/Screen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/UIButtonBinding.h"
#include "ui/WaitPlayerActScreen.h"

namespace Vantorix::Debug {

using Vantorix::RunnerGenerator::Runner;

namespace {
template <class S>
bool IsShownScreen(eng::Component* c) {
    auto* s = dynamic_cast<S*>(c);
    return s && s->isActiveAndEnabled() && s->state() == Vantorix::Core::UI::ScreenState::Shown;
}

glm::vec2 ScreenCentre(eng::GameObject* go) {
    if (auto* rt = dynamic_cast<eng::RectTransform*>(go->transform())) {
        const auto corners = rt->GetWorldCorners();
        return glm::vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }
    return glm::vec2(eng::Application::screenWidth() * 0.5f, eng::Application::screenHeight() * 0.5f);
}
} // namespace

AutoPlayer::AutoPlayer() { eng::InputModule::Get(); }

void AutoPlayer::AfterFrame() {
    eng::InputModule* input = eng::InputModule::Get();
    if (!input) return;
    if (m_TapUpFrames > 0 && --m_TapUpFrames == 0) {
        input->PushFingerUp(kFinger, m_FingerPos);
        m_FingerDown = false;
        return;
    }
    if (m_TapUpFrames > 0) return;
    Runner* runner = Runner::Instance();
    if (runner && runner->GetState() == GameState::Runner) {
        Steer();
        return;
    }
    if (m_FingerDown) LiftFinger();
    TapPlayButtons();
}

void AutoPlayer::LiftFinger() {
    if (!m_FingerDown) return;
    eng::InputModule::Get()->PushFingerUp(kFinger, m_FingerPos);
    m_FingerDown = false;
}

void AutoPlayer::TapPlayButtons() {
    if (eng::Time::unscaledTime() < m_NextTapTime) return;
    for (auto* binding : eng::FindObjectsOfType<Vantorix::Core::UI::UIButtonBinding>()) {
        if (binding->m_Handler != "OnClickPlayBtn") continue;
        eng::Component* target = binding->m_Target.get();
        if (!IsShownScreen<Vantorix::UI::TapToPlayScreen>(target) && !IsShownScreen<Vantorix::UI::WaitPlayerActScreen>(target)) continue;
        eng::Button* button = binding->m_Button.get();
        if (!button || !button->isActiveAndEnabled() || !button->interactable()) continue;
        // Press where the button is drawn and lift a frame later, as a tap.
        m_FingerPos = ScreenCentre(button->gameObject());
        eng::InputModule::Get()->PushFingerDown(kFinger, m_FingerPos);
        m_FingerDown = true;
        m_TapUpFrames = 2;
        m_NextTapTime = eng::Time::unscaledTime() + 0.5;
        ++m_Taps;
        return;
    }
}

void AutoPlayer::Steer() {
    Runner* runner = Runner::Instance();
    auto* hms = runner->m_MovementSystem.get();
    if (!hms) return;
    const glm::vec3 origin = runner->transform()->position();
    const glm::quat rot = runner->transform()->rotation();
    const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
    const glm::vec3 right = rot * glm::vec3(1, 0, 0);

    // What the player sees of the gates ahead.
    std::vector<GateView> views;
    std::vector<DynamicGateBase*> gates;
    std::vector<DynamicGateBase*> rowHeads;
    for (auto* g : eng::FindObjectsOfType<DynamicGateBase>()) {
        if (g->_isTriggered || !g->gameObject()->activeInHierarchy()) continue;
        GateView v;
        v.type = eng::EnumName(g->GetGateType());
        v.value = g->GetGateType() == EGateType::AdditionalBullet ? static_cast<float>(g->GetBulletCount()) : g->GetValue();
        v.step = g->GetGateType() == EGateType::AdditionalBullet ? 0.0f : g->_addValue;
        const glm::vec3 d = g->transform()->position() - origin;
        v.ahead = glm::dot(d, forward);
        v.lateral = glm::dot(d, right);
        // A row is a gate and its related gates; name it by its first member seen.
        int row = -1;
        for (size_t i = 0; i < rowHeads.size() && row < 0; ++i) {
            if (rowHeads[i] == g) row = static_cast<int>(i);
            for (auto& r : rowHeads[i]->m_RelatedGates)
                if (r.get() == g) row = static_cast<int>(i);
        }
        if (row < 0) {
            row = static_cast<int>(rowHeads.size());
            rowHeads.push_back(g);
        }
        v.row = row;
        views.push_back(v);
        gates.push_back(g);
    }
    float shots = 1.5f;
    if (auto* rp = Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer))
        if (rp->m_FireRate > 0) shots = rp->m_FireRate;
    int current = -1;
    for (size_t i = 0; i < gates.size(); ++i)
        if (gates[i] == m_Target.get()) current = static_cast<int>(i);
    const float speed = hms->m_MoveSpeed();
    const int pick = GateChooser::Choose(views, speed, shots, current);
    float targetX = 0.0f;
    if (pick >= 0) {
        m_Target = eng::Ref<eng::Component>(gates[static_cast<size_t>(pick)]);
        targetX = views[static_cast<size_t>(pick)].lateral;
    } else {
        m_Target.reset();
    }
    targetX = std::clamp(targetX, hms->m_HorizontalLimits.x, hms->m_HorizontalLimits.y);

    eng::InputModule* input = eng::InputModule::Get();
    const float w = static_cast<float>(eng::Application::screenWidth());
    const float h = static_cast<float>(eng::Application::screenHeight());
    if (!m_FingerDown) {
        m_FingerPos = glm::vec2(w * 0.5f, h * 0.25f);
        input->PushFingerDown(kFinger, m_FingerPos);
        m_FingerDown = true;
        return;
    }
    const float perPixel = hms->m_HorizontalMoveSpeed() * 0.01f;
    if (perPixel <= 0.0f) return;
    const float error = targetX - hms->HorizontalPos;
    if (std::abs(error) < 0.02f) return;
    const float px = std::clamp(error / perPixel, -40.0f, 40.0f);
    const float nx = m_FingerPos.x + px;
    if (nx < 20.0f || nx > w - 20.0f) {
        // Out of room at the screen's edge: lift and grab again in the middle.
        LiftFinger();
        return;
    }
    m_FingerPos.x = nx;
    input->PushFingerMove(kFinger, m_FingerPos);
}

} // namespace Vantorix::Debug
