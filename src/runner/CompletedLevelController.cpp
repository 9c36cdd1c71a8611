#include "runner/CompletedLevelController.h"

#include <algorithm>

#include "data/PlayerData.h"
#include "flow/GameManager.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/spline/Spline.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(CompletedLevelController, "CompletedLevelController");

using Vantorix::RunnerGenerator::Runner;

namespace {
int* CompletedCount() {
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    return pd && pd->m_Data ? &pd->m_Data->m_CompletedLevelCount : nullptr;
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

// The runner reaching the trigger reports the win itself (its collision handler); the level's
// completed-level count rises with the win, once, wherever it was reported.
void CompletedLevelController::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() == "HandWeapon") LevelFinish();
}

// The completed screen fills its popup with the count as it shows.
void CompletedLevelController::LevelFinish() {
    if (Runner* r = Runner::Instance()) {
        if (auto* player = Runner::Get<RunnerPlayer>(r->m_RunnerPlayer)) player->StopFiring();
        if (auto* figure = SimulationExitPlayer::OfRunner()) figure->StopFiring();
    }
    if (auto* gm = Vantorix::Managers::GameManager::Instance()) gm->CompleteLevel();
    if (auto* c = gameObject()->GetComponent<eng::Collider>()) c->enabled(false);
}
