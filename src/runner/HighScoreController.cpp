#include "runner/HighScoreController.h"

#include <cmath>

#include "data/PlayerData.h"
#include "data/SaveService.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(HighScoreController, "HighScoreController");

using Vantorix::Data::Local::PlayerData;

float HighScoreController::FinishZ() const {
    const eng::Transform* f = m_FinishLine.get();
    return f ? f->position().z : 0.0f;
}

void HighScoreController::OnFirstFrame() {
    const PlayerData* pd = PlayerData::Instance();
    float best = pd ? pd->m_Data->m_HighScore : 0.0f;
    // Missing, non-positive or broken: the marker stands at least one unit past the line.
    if (!(best >= 1.0f) || !std::isfinite(best)) best = 1.0f;
    m_OldHighScore = best;
    m_NewScore = 0;
    if (eng::Transform* v = m_FinishVisual.get()) v->position({0, m_yHeight, best + FinishZ()});
}

void HighScoreController::OnFrame() {
    if (!m_Check) return;
    const eng::Transform* runner = m_Runner.get();
    if (!runner) return;
    m_NewScore = runner->position().z - FinishZ();
    if (m_NewScore > m_OldHighScore)
        if (eng::Transform* h = m_HighScore.get()) h->position({0, m_yHeight, m_NewScore + FinishZ()});
}

void HighScoreController::StartMeasuring(eng::Transform* _runner) {
    m_Runner = _runner;
    m_Check = true;
}

// The best distance is what the marker of the next run shows: a shorter run must not lower it.
// A new best is written to the save file at once, so a quit on the reward screen keeps it.
void HighScoreController::SetHighScore() {
    PlayerData* pd = PlayerData::Instance();
    if (!pd || !std::isfinite(m_NewScore)) return;
    const float stored = pd->m_Data->m_HighScore;
    if (std::isfinite(stored) && m_NewScore <= stored) return;
    pd->m_Data->m_HighScore = m_NewScore;
    Vantorix::Data::SaveService::Save(Vantorix::Data::SaveService::Point::HighScore);
}
