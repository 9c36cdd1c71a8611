#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace eng {

// Measures the frame rate over the last half second of real time; the window shows it in a
// corner while the component is enabled and `m_Show` is set.
class FrameRateCounter : public Component, public LiveList<FrameRateCounter> {
public:
    bool m_Show = true;
    float m_SampleSeconds = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("m_Show", m_Show);
        v("m_SampleSeconds", m_SampleSeconds);
    }

    void OnFrame() override;
    float framesPerSecond() const { return m_Fps; }
    bool show() const { return m_Show; }
    void show(bool s) { m_Show = s; }
    // The first enabled counter of the loaded scenes that wants to be seen, or null. The window
    // asks every frame, so the scenes are searched only when several could answer.
    static FrameRateCounter* Visible();

private:
    float m_Fps = 0;
    float m_Accumulated = 0;
    int m_Frames = 0;
};

} // namespace eng
