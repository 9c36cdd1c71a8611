#include "bot/MonkeyInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/Application.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIInput.h"

namespace Vantorix::Debug {

namespace {
constexpr int kFinger = 0;
const char* const kKeys[] = {"Escape", "Escape", "Escape", "BackQuote", "F12", "Space", "Return"};
} // namespace

MonkeyInput::MonkeyInput(uint64_t seed) : m_Rng(seed ^ 0x6D6F6E6B6579ull) { eng::InputModule::Get(); }

double MonkeyInput::Chance() {
    // splitmix64, as the bot's: any seed gives a well-mixed sequence.
    uint64_t z = (m_Rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

glm::vec2 MonkeyInput::RandomPoint() {
    return {static_cast<float>(Chance() * eng::Application::screenWidth()),
            static_cast<float>(Chance() * eng::Application::screenHeight())};
}

glm::vec2 MonkeyInput::ButtonOrRandomPoint() {
    struct Shown {
        std::string button;
        glm::vec2 at;
        double pressed; // last time a tap was aimed at it
    };
    std::vector<Shown> shown;
    for (eng::Button* b : eng::FindObjectsOfType<eng::Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable()) continue;
        auto* rt = dynamic_cast<eng::RectTransform*>(b->gameObject()->transform());
        if (!rt) continue;
        const auto c = rt->GetWorldCorners();
        // Somewhere on the button, not always its middle.
        const glm::vec2 half(std::abs(c[2].x - c[0].x) * 0.35f, std::abs(c[2].y - c[0].y) * 0.35f);
        const glm::vec2 at = glm::vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f) +
                             half * glm::vec2(static_cast<float>(Between(-1, 1)), static_cast<float>(Between(-1, 1)));
        // Only what a finger there would press: not a button under a popup.
        eng::Transform* hit = nullptr;
        if (eng::GameObject* top = eng::UIInput::Raycast(at)) hit = top->transform();
        while (hit && hit->gameObject()->GetComponent<eng::Selectable>() == nullptr) hit = hit->parent();
        if (!hit || hit->gameObject() != b->gameObject()) continue;
        const glm::ivec2 middle((c[0] + c[2]) * 0.5f);
        std::string key = b->gameObject()->name() + "@" + std::to_string(middle.x) + "," + std::to_string(middle.y);
        const auto it = m_Pressed.find(key);
        const double pressed = it == m_Pressed.end() ? -1e9 : it->second;
        shown.push_back({std::move(key), at, pressed});
    }
    if (shown.empty()) return RandomPoint();
    // A person tries what they have not pressed for a while before the same thing again.
    size_t pick = std::min(shown.size() - 1, static_cast<size_t>(Chance() * static_cast<double>(shown.size())));
    if (Chance() < 0.75)
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].pressed < shown[pick].pressed) pick = i;
    // Nothing on screen that was not just pressed: most of the time a person looks elsewhere
    // rather than opening the panel they just closed once more.
    const double now = eng::Time::unscaledTime();
    if (shown[pick].pressed > now - 4.0 && Chance() < 0.6) return RandomPoint();
    m_Pressed[shown[pick].button] = now;
    return shown[pick].at;
}

void MonkeyInput::PlanTap(double at, glm::vec2 p) {
    m_Plan.push_back({at, {eng::InputEvent::Kind::FingerDown, kFinger, p, {}}});
    m_Plan.push_back({at + Between(0.05, 0.15), {eng::InputEvent::Kind::FingerUp, kFinger, p, {}}});
}

void MonkeyInput::PlanNext(double now) {
    ++m_Actions;
    const double roll = Chance();
    double end = now;
    if (roll < 0.45) { // a tap on something that looks pressable
        PlanTap(now, ButtonOrRandomPoint());
    } else if (roll < 0.60) { // a tap anywhere
        PlanTap(now, RandomPoint());
    } else if (roll < 0.68) { // a double tap
        const glm::vec2 p = Chance() < 0.5 ? ButtonOrRandomPoint() : RandomPoint();
        PlanTap(now, p);
        PlanTap(now + Between(0.18, 0.3), p + glm::vec2(static_cast<float>(Between(-8, 8)), static_cast<float>(Between(-8, 8))));
    } else if (roll < 0.85) { // a drag, mostly sideways as when steering
        const glm::vec2 from = RandomPoint();
        glm::vec2 to = RandomPoint();
        if (Chance() < 0.6) to.y = from.y + static_cast<float>(Between(-60, 60));
        const double length = Between(0.3, 2.5);
        m_Plan.push_back({now, {eng::InputEvent::Kind::FingerDown, kFinger, from, {}}});
        const int steps = std::max(2, static_cast<int>(length * 30));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            m_Plan.push_back({now + length * t, {eng::InputEvent::Kind::FingerMove, kFinger, from + (to - from) * t, {}}});
        }
        m_Plan.push_back({now + length + 0.02, {eng::InputEvent::Kind::FingerUp, kFinger, to, {}}});
    } else if (roll < 0.92) { // a long hold, a little unsteady
        const glm::vec2 p = Chance() < 0.5 ? ButtonOrRandomPoint() : RandomPoint();
        const double length = Between(1.0, 5.0);
        m_Plan.push_back({now, {eng::InputEvent::Kind::FingerDown, kFinger, p, {}}});
        for (double t = 0.5; t < length; t += 0.5)
            m_Plan.push_back({now + t,
                              {eng::InputEvent::Kind::FingerMove,
                               kFinger,
                               p + glm::vec2(static_cast<float>(Between(-4, 4)), static_cast<float>(Between(-4, 4))),
                               {}}});
        m_Plan.push_back({now + length, {eng::InputEvent::Kind::FingerUp, kFinger, p, {}}});
    } else { // a key: the pause key most often, then the panel's, the picture's and letters
        std::string key;
        if (Chance() < 0.55) key = kKeys[std::min<size_t>(std::size(kKeys) - 1, static_cast<size_t>(Chance() * std::size(kKeys)))];
        else key = std::string(1, static_cast<char>('A' + std::min(25, static_cast<int>(Chance() * 26))));
        m_Plan.push_back({now, {eng::InputEvent::Kind::KeyDown, 0, {}, key}});
        m_Plan.push_back({now + Between(0.05, 0.2), {eng::InputEvent::Kind::KeyUp, 0, {}, key}});
    }
    for (const Planned& p : m_Plan) end = std::max(end, p.at);
    // People pause between things: mostly short, now and then a few seconds.
    m_NextAction = end + (Chance() < 0.9 ? Between(0.15, 1.0) : Between(1.5, 3.0));
}

void MonkeyInput::AfterFrame() {
    eng::InputModule* input = eng::InputModule::Get();
    if (!input) return;
    // Unscaled time: a paused game still gets its player's input.
    const double now = eng::Time::unscaledTime();
    if (m_Plan.empty() && now >= m_NextAction) PlanNext(now);
    while (!m_Plan.empty() && m_Plan.front().at <= now) {
        input->Push(m_Plan.front().event);
        m_Plan.pop_front();
    }
}

} // namespace Vantorix::Debug
