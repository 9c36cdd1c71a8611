/*
 * Steers the object's world x on each physics step from the x of the runner's movement container,
 * bent around a rest offset. That offset is read from the local x on the first frame, and the
 * SoloLevelStart event later replaces its size but keeps its side.
 */
#include "combat/WeaponPointPositioner.h"

#include "data/RemoteVariables.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::Game::WeaponPointPositioner, "WeaponPointPositioner", "Vantorix.Game.WeaponPointPositioner");

namespace Vantorix::Game {

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;

float WeaponPointPositioner::Map(float x, float offset) {
    // Two straight pieces meet at the offset. With offset 2, x of -10, -5, 0, 5 and 10 gives -10,
    // -4, 2, 6 and 10. Nothing is clamped, so x beyond 10 either way runs on along its piece.
    if (x < 0) return ((x + 10) / 10) * (offset + 10) - 10;
    if (x > 0) return offset + (x / 10) * (10 - offset);
    return offset;
}

void WeaponPointPositioner::OnEnable() {
    EventManager::StartListening("SoloLevelStart", EventListener::Of(this, &WeaponPointPositioner::Event_OnSoloLevelStart));
}

void WeaponPointPositioner::OnDisable() {
    EventManager::StopListening("SoloLevelStart", EventListener::Of(this, &WeaponPointPositioner::Event_OnSoloLevelStart));
}

void WeaponPointPositioner::OnFirstFrame() { m_Offset = transform()->localPosition().x; }

void WeaponPointPositioner::OnPhysicsStep() {
    using Vantorix::RunnerGenerator::Runner;
    Runner* runner = Runner::Instance();
    eng::GameObject* container = runner ? runner->m_MovementContainer.get() : nullptr;
    if (!container) return;
    glm::vec3 p = transform()->position();
    p.x = Map(container->transform()->position().x, m_Offset);
    transform()->position(p);
}

void WeaponPointPositioner::Event_OnSoloLevelStart(const Vantorix::Managers::EventParams*) {
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    const float finish = rv ? rv->m_Parameters.m_FinishWeaponPointOffset : 1.0f;
    // An offset of exactly zero has no side and stays centred.
    if (m_Offset > 0) m_Offset = finish;
    else if (m_Offset < 0) m_Offset = -finish;
}

} // namespace Vantorix::Game
