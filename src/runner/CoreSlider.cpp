/*
 * Draws a progress bar between two eras: an index picks the icons and years at its ends, and the
 * fill between them is set at once or moved over several frames. The two halves are independent,
 * so changing the era leaves the fill alone. SetValueLerp remembers its running routine so that
 * the next call can replace it. Other code reaches a bar through a finder function kept in a
 * static table, not through the component itself.
 */
#include "runner/CoreSlider.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Logger.h"
#include "data/RemoteVariables.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(CoreSlider, "CoreSlider");

namespace {
void SetSprite(const eng::Ref<eng::Image>& image, const eng::Ref<eng::Sprite>& sprite) {
    if (eng::Image* i = image.get()) i->sprite(sprite.get());
}
void SetText(const eng::Ref<eng::Text>& text, std::string value) {
    if (eng::Text* t = text.get()) t->text(std::move(value));
}
} // namespace

void CoreSlider::SetImages(int index) {
    auto* remote = Vantorix::Data::Remote::RemoteVariables::Instance();
    if (!remote) {
        Vantorix::Core::Logger::LogError("CoreSlider", "No tuning variables; the era icons stay as they are");
        return;
    }
    const auto& p = remote->m_Parameters;
    const int last = p.m_MaximumItemLevel - 1;
    // With a maximum level of 8, last is 7 and both lists need 8 entries.
    const int needed = std::max(last, 0) + 1;
    // Short lists or a bad weapon count would read past the end; refuse with one message.
    if (last < 0 || static_cast<int>(m_SpriteList.size()) < needed || static_cast<int>(p.m_EvolveYearList.size()) < needed) {
        Vantorix::Core::Logger::LogError("CoreSlider", "The era list needs " + std::to_string(needed) + " icons and years (has " +
                                                           std::to_string(m_SpriteList.size()) + " icons, " +
                                                           std::to_string(p.m_EvolveYearList.size()) + " years, weapon count " +
                                                           std::to_string(p.m_MaximumItemLevel) + ")");
        return;
    }
    index = std::max(index, 0);
    if (index < last) {
        SetSprite(m_LeftImage, m_SpriteList[static_cast<size_t>(index)]);
        SetSprite(m_RightImage, m_SpriteList[static_cast<size_t>(index + 1)]);
        SetText(m_LeftYearText, std::to_string(p.m_EvolveYearList[static_cast<size_t>(index)]));
        SetText(m_RightYearText, std::to_string(p.m_EvolveYearList[static_cast<size_t>(index + 1)]));
        // A later level may start below the last era again; its next year must show.
        if (eng::Text* t = m_RightYearText.get()) t->enabled(true);
    } else {
        // From the last era on, both ends share one icon and an open-ended year: with 8 eras,
        // index 7 and index 12 both show entry 7.
        SetSprite(m_LeftImage, m_SpriteList[static_cast<size_t>(last)]);
        SetSprite(m_RightImage, m_SpriteList[static_cast<size_t>(last)]);
        SetText(m_LeftYearText, std::to_string(p.m_EvolveYearList[static_cast<size_t>(last)]) + "+");
        if (eng::Text* t = m_RightYearText.get()) t->enabled(false);
    }
}

float CoreSlider::fillAmount() const { return m_Fill.get() ? m_Fill.get()->fillAmount() : 0.0f; }

void CoreSlider::SetValue(float _amount) {
    if (eng::Image* f = m_Fill.get()) f->fillAmount(_amount);
}

void CoreSlider::SetValueLerp(float _amount, float _duration) {
    // Two routines would both write the fill each frame, so the old one stops first, even when the
    // new value is set at once below.
    if (_fillRoutine) StopRoutine(_fillRoutine);
    _fillRoutine = {};
    // A bar out of view cannot animate; it shows the target once it is back.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        SetValue(_amount);
        return;
    }
    _fillRoutine = StartRoutine(IESetValueLerp(_amount, _duration));
}

eng::Routine CoreSlider::IESetValueLerp(float _targetCount, float _duration) {
    float t = 0.0f;
    while (t < _duration) {
        const float f = fillAmount();
        // Each step covers a share of what is still left, so the move is not linear: over 1 second
        // at 0.25 per frame, 0 to 1 goes 0, 0.25, 0.625, 0.906.
        SetValue(f + std::clamp(t / _duration, 0.0f, 1.0f) * (_targetCount - f));
        t += eng::Time::deltaTime();
        co_await eng::WaitForNextFrame();
    }
    // Lands exactly on the target; a duration of zero or less skips the loop and comes straight
    // here.
    SetValue(_targetCount);
}

namespace {
std::function<CoreSlider*()>& Placed(CoreSlider::Where where) {
    static std::function<CoreSlider*()> placed[2];
    return placed[where == CoreSlider::Where::TapToPlay ? 0 : 1];
}
} // namespace

CoreSlider* CoreSlider::On(Where where) {
    const std::function<CoreSlider*()>& find = Placed(where);
    return find ? find() : nullptr;
}

// The finder stays in static storage until replaced, so what it captures must last as long; an
// empty function clears the place.
void CoreSlider::Place(Where where, std::function<CoreSlider*()> find) { Placed(where) = std::move(find); }
