/*
 * Ends the level when the player reaches the trigger and keeps the completed-level count in the
 * player data. On the first frame it picks the hand material from that count and moves itself to
 * the end of the track. Later, a contact tagged "HandWeapon" runs LevelFinish, which shows the
 * result, stops the firing and tells the game manager.
 */
#include "runner/CompletedLevelController.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "flow/GameManager.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/spline/Spline.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/Runner.h"
#include "ui/CompletedScreen.h"

ENG_REGISTER_TYPE(CompletedLevelController, "CompletedLevelController");

using Vantorix::RunnerGenerator::Runner;

namespace {
// Points into the live player data, so writing through it changes the stored count. It is null
// while there is no data.
int* CompletedCount() {
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    return pd && pd->m_Data ? &pd->m_Data->m_CompletedLevelCount : nullptr;
}
// One more completed level, held within 0 .. the highest item level.
int CountOneMore() {
    int* count = CompletedCount();
    if (!count) return 0;
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    // Without remote values the limit is 5, and a negative limit counts as 0. With 5, a count of 4
    // becomes 5 and 5 stays 5.
    const int max = std::max(rv ? rv->m_Parameters.m_MaximumItemLevel : 5, 0);
    // Compared first, so a count saved at the int limit does not overflow.
    *count = *count >= max ? max : std::clamp(*count + 1, 0, max);
    return *count;
}
} // namespace

void CompletedLevelController::OnFirstFrame() {
    if (auto* hand = m_Hand.get(); hand && !m_MaterialList.empty()) {
        const int* count = CompletedCount();
        // The count can exceed the list: with 3 materials a count of 7 picks index 2, the last
        // one.
        const int c = std::clamp(count ? *count : 0, 0, static_cast<int>(m_MaterialList.size()) - 1);
        if (auto* m = m_MaterialList[static_cast<size_t>(c)].get()) hand->sharedMaterial(m);
    }
    // It sits at the end of the track, however long the level's track is.
    Runner* r = Runner::Instance();
    eng::Spline* track = r && r->m_SplineController ? r->m_SplineController->spline() : nullptr;
    // The length is added to the placed z, so this must run only once per object.
    if (track) transform()->position(transform()->position() + glm::vec3(0, 0, static_cast<float>(track->CalculateLength())));
}

void CompletedLevelController::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() == "Runner") CountOneMore();
    if (other.tag() == "HandWeapon") LevelFinish();
}

void CompletedLevelController::LevelFinish() {
    const int completed = CountOneMore();
    if (auto* screen = Vantorix::UI::CompletedScreen::Instance()) screen->SetPopupScreen(completed);
    if (Runner* r = Runner::Instance()) {
        if (auto* player = Runner::Get<RunnerPlayer>(r->m_RunnerPlayer)) player->StopFiring();
        if (auto* figure = SimulationExitPlayer::OfRunner()) figure->StopFiring();
    }
    if (auto* gm = Vantorix::Managers::GameManager::Instance()) gm->CompleteLevel();
    // With the collider off, a later contact does not finish the level again.
    if (auto* c = gameObject()->GetComponent<eng::Collider>()) c->enabled(false);
}
