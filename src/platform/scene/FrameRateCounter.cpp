/*
 * Averages the frame rate over windows of unscaled time and picks the counter to show.
 */
#include "platform/scene/FrameRateCounter.h"

#include "platform/scene/Find.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace eng {

void FrameRateCounter::OnFrame() {
    m_Accumulated += Time::unscaledDeltaTime();
    ++m_Frames;
    if (m_Accumulated >= m_SampleSeconds && m_Accumulated > 0) {
        // 30 frames in 0.5 s give 60, held until the next window is full.
        m_Fps = static_cast<float>(m_Frames) / m_Accumulated;
        m_Accumulated = 0;
        m_Frames = 0;
    }
}

FrameRateCounter* FrameRateCounter::Visible() {
    FrameRateCounter* only = nullptr;
    int candidates = 0;
    for (FrameRateCounter* c : Active())
        if (c->m_Show && ++candidates == 1) only = c;
    if (candidates <= 1) return only;
    // Several want to be seen: the search returns active objects in scene order, which settles the
    // choice.
    for (FrameRateCounter* c : FindObjectsOfType<FrameRateCounter>())
        if (c->enabled() && c->m_Show) return c;
    return nullptr;
}

} // namespace eng

ENG_REGISTER_TYPE(eng::FrameRateCounter, "FrameRateCounter");
