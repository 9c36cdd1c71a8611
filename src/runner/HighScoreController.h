#pragma once
#include "core/SingletonComponent.h"
#include "platform/base/Ref.h"
#include "platform/scene/Transform.h"

// The score of the ending: how far the runner gets past the finish line. One marker stands at the
// best distance of earlier runs, a second follows the runner while this run beats it, and the
// distance is saved when the run ends on a bonus block and beats the best.
class HighScoreController : public Vantorix::Core::Utilities::SingletonComponent<HighScoreController> {
public:
    eng::Ref<eng::Transform> m_FinishVisual;
    bool m_Check = false;
    float m_OldHighScore = 0;
    float m_NewScore = 0;
    eng::Ref<eng::Transform> m_FinishLine;
    float m_yHeight = 0;
    eng::Ref<eng::Transform> m_Runner;
    eng::Ref<eng::Transform> m_HighScore;

    template <class V>
    void Fields(V& v) {
        SingletonComponent::Fields(v);
        v("m_FinishVisual", m_FinishVisual);
        v("m_Check", m_Check);
        v("m_OldHighScore", m_OldHighScore);
        v("m_NewScore", m_NewScore);
        v("m_FinishLine", m_FinishLine);
        v("m_yHeight", m_yHeight);
        v("m_Runner", m_Runner);
        v("m_HighScore", m_HighScore);
    }

    void OnFirstFrame() override;
    void OnFrame() override;

    // Starts the measurement for this runner (the finish line calls it).
    void StartMeasuring(eng::Transform* _runner);
    // Stores this run's distance when it beats the saved best, and saves.
    void SetHighScore();

private:
    float FinishZ() const;
};
