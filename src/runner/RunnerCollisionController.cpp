#include "runner/RunnerCollisionController.h"

#include <vector>

#include "combat/PlayerIncrementalController.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner/DynamicGateBase.h"
#include "runner/RunnerPlayer.h"
#include "ui/GameScreen.h"

ENG_REGISTER_TYPE(RunnerCollisionController, "RunnerCollisionController");

using Vantorix::RunnerGenerator::Runner;

namespace {
std::vector<RunnerCollisionController::PassedGate>& Passed() {
    static std::vector<RunnerCollisionController::PassedGate> list;
    return list;
}
// Two gates of a row entered in one physics step: the one passed first has closed its row, so
// the other counts for nothing.
bool RowAlreadyPassed(const DynamicGateBase& gate) {
    for (auto& g : gate.m_RelatedGates)
        if (auto* other = dynamic_cast<DynamicGateBase*>(g.get()); other && other->_isTriggered) return true;
    return false;
}
} // namespace

const std::vector<RunnerCollisionController::PassedGate>& RunnerCollisionController::passedGates() { return Passed(); }
void RunnerCollisionController::ClearPassedGates() { Passed().clear(); }

Runner* RunnerCollisionController::runner() const {
    if (Runner* r = _runner.get()) return r;
    return Runner::Instance();
}

void RunnerCollisionController::OnTriggerEntered(eng::Collider& other) {
    const std::string& tag = other.tag();
    Runner* r = runner();
    RunnerPlayer* player = r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
    if (tag == "Gate") {
        DynamicGateBase* gate = other.gameObject()->GetComponent<DynamicGateBase>();
        if (gate && !RowAlreadyPassed(*gate)) {
            const EGateType type = gate->GetGateType();
            float value = gate->GetValue();
            bool handOver = true;
            if (type == EGateType::AdditionalBullet) {
                handOver = gate->GetBulletCount() >= 1;
                value = static_cast<float>(gate->GetBulletCount());
            }
            if (handOver) {
                if (auto* stats = PlayerIncrementalController::Instance()) stats->GateInteracted(type, value);
                if (player && player->gameObject()->activeInHierarchy()) player->GateInteracted(type);
                Passed().push_back({eng::EnumName(type), value});
            }
        }
    }
    if (tag == "SimulationEnter") {
        if (r) {
            r->SetState(GameState::Simulation);
            r->StopMove();
        }
        if (player) player->StopFiring();
        if (auto* stats = PlayerIncrementalController::Instance()) stats->_collectedBullet = 0;
        if (player) player->gameObject()->SetActive(false);
        if (auto* screen = Vantorix::UI::GameScreen::Instance()) screen->ShowTutorial();
    }
}
