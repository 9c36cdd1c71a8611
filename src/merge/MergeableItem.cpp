/*
 * Carries an item from the ropes to the conveyor, into a cell of the merge grid, through drags and
 * merges, and at last to a slot on the exit figure. The ride lasts until the "SimulationEnter"
 * trigger hands the item to EnterCell, or to WaitForCell when the grid is full. TryToMerge settles
 * a drop: take the cell, merge, or go back. A cell and its item point at each other, and both
 * links have to change together. Ride, wait, entry and exit share m_CurrentRoutine, so that one
 * can be stopped before the next begins.
 */
#include "merge/MergeableItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Logger.h"
#include "merge/Cell.h"
#include "merge/IMergeArea.h"
#include "merge/ItemManager.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/base/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(MergeableItem, "MergeableItem");

using Vantorix::Core::Logger;
using Vantorix::RunnerGenerator::Runner;

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The area is held as the component it is, so a destroyed area reads as none.
eng::Ref<eng::Component> AreaRef(IMergeArea* area) { return eng::Ref<eng::Component>(dynamic_cast<eng::Component*>(area)); }
// Casts from the component back to the interface it also implements; null when the reference is
// empty.
IMergeArea* AreaOf(const eng::Ref<eng::Component>& ref) { return dynamic_cast<IMergeArea*>(ref.get()); }
} // namespace

std::string MergeableItem::FormatNumber(float value) {
    if (value == 0.0f) return "0"; // also for -0
    char buf[32];
    // Seven significant digits without trailing zeros: 12.5 gives "12.5", and 12345678 gives
    // "1.234568E+07".
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

std::string MergeableItem::WhereText() const {
    const eng::Scene* scene = gameObject()->scene();
    return (scene ? scene->name() : std::string("no scene")) + ": " + std::string(eng::EnumName(m_MergeableItemType)) + " level " +
           std::to_string(m_Level);
}

void MergeableItem::OnFirstFrame() { RefreshValueText(); }

// A fire rate of 10 reads "%10" and 2 additional bullets read "+2"; other types keep the text they
// have.
void MergeableItem::RefreshValueText() {
    eng::Text* text = m_ValueText.get();
    if (!text) return;
    switch (m_MergeableItemType) {
    case MergeableItemType::FireRate:
    case MergeableItemType::Range: text->text("%" + FormatNumber(m_Value)); break;
    case MergeableItemType::AdditionalBullet: text->text("+" + FormatNumber(m_Value)); break;
    default: break;
    }
}

glm::quat MergeableItem::GetPosingAngle() const {
    if (m_MergeableItemType == MergeableItemType::Weapon) return eng::EulerToQuat({270, 150, 0});
    return eng::EulerToQuat({90, 0, 0});
}

// Items with a body are moved through it and the rest by their transform, so the routines need not
// tell them apart.
void MergeableItem::MoveBody(const glm::vec3& p) {
    if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->MovePosition(p);
    else transform()->position(p);
}

void MergeableItem::TurnBody(const glm::quat& q) {
    if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->MoveRotation(q);
    else transform()->rotation(q);
}

void MergeableItem::StopCurrentRoutine() {
    if (m_CurrentRoutine) StopRoutine(m_CurrentRoutine);
    m_CurrentRoutine = {};
}

// Sets only the item's side of the link. The caller has to enter the item in the cell, as
// TryToMerge does just before calling this. Without a cell the item stays where it is.
void MergeableItem::Setup(Cell* emptyCell, IMergeArea* simulationAreaController) {
    if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->isKinematic(true);
    m_SimulationAreaController = AreaRef(simulationAreaController);
    m_CurrentCell = emptyCell;
    if (emptyCell) MoveBody(emptyCell->transform()->position());
    RefreshValueText();
}

void MergeableItem::StartJourney() {
    StopCurrentRoutine();
    m_CurrentRoutine = StartRoutine(GoConveyor());
}

eng::Routine MergeableItem::GoConveyor() {
    const glm::vec3 start = transform()->position();
    // The item moves sideways to the lane and to height 1, but keeps its own depth.
    const glm::vec3 end{kConveyorX, 1.0f, start.z};
    if (eng::Rigidbody* rb = m_Rigidbody.get()) {
        rb->useGravity(false);
        rb->isKinematic(true);
    }
    float t = 0;
    while (t <= 1) {
        MoveBody(glm::mix(start, end, std::clamp(t, 0.0f, 1.0f)));
        // Half a second in all. At frames of 0.2 seconds t runs 0, 0.4, 0.8, 1.2, so the last step
        // drawn in the loop is at 0.8.
        t += eng::Time::deltaTime() / 0.5f;
        co_await eng::WaitForNextFrame();
    }
    // The summed steps can pass 1 just short of the end; the ride runs on the lane itself.
    MoveBody(end);
    const glm::quat startRot = transform()->rotation();
    const glm::quat straight(1, 0, 0, 0);
    t = 0;
    while (t <= 1) {
        TurnBody(glm::slerp(startRot, straight, std::clamp(t, 0.0f, 1.0f)));
        t += eng::Time::deltaTime() / 0.3f;
        co_await eng::WaitForNextFrame();
    }
    if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->constraints(eng::RigidbodyConstraints::None);
    // The ride ends when the merge area's trigger takes the item.
    while (true) {
        // Covers twice m_Speed per second: a speed of 3 gives 6 units.
        MoveBody(transform()->position() + kForward * m_Speed * eng::Time::deltaTime() * 2.0f);
        co_await eng::WaitForNextFrame();
    }
}

void MergeableItem::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() != "SimulationEnter") return;
    // This return comes before the ride is stopped, so an item that arrives during the simulation
    // keeps riding.
    if (Runner* runner = Runner::Instance(); runner && runner->GetState() == GameState::Simulation) return;
    // An item already resting in the grid keeps its cell.
    if (Cell* own = m_CurrentCell.get(); own && own->m_MergeableItem.get() == this) return;
    IMergeArea* area = other.gameObject()->GetComponentInParent<IMergeArea>();
    // Without this the endless ride would go on pushing the item while it waits or moves to its
    // cell.
    StopCurrentRoutine();
    if (!area) {
        Logger::LogWarning("MergeableItem", "The merge area trigger has no merge area above it for " + WhereText());
        return;
    }
    if (!area->GetEmptyCell()) {
        Logger::LogWarning("MergeableItem", "No free cell in the merge grid for " + WhereText() + "; the item waits where it is");
        m_CurrentRoutine = StartRoutine(WaitForCell(area));
        return;
    }
    EnterCell(area);
}

void MergeableItem::EnterCell(IMergeArea* area) {
    // Taking the last free cell of a grid with nothing to merge would strand the player: the
    // item turns into a copy of one already there.
    if (const MergeableItem* match = area->MatchForLastCell(*this))
        if (MergeableItem* templ = ItemManager::Find(match->m_MergeableItemType, match->m_Level))
            if (MergeableItem* twin = eng::Instantiate(templ, transform()->position(), transform()->rotation())) {
                StopCurrentRoutine();
                // The twin enters the grid in place of this item, which has not been linked to the
                // free cell yet. If no template or copy can be had, the code below lets this item
                // take the cell as it is.
                twin->EnterCell(area);
                eng::Object::Destroy(gameObject());
                return;
            }
    Cell* cell = area->GetEmptyCell();
    if (!cell) return;
    m_SimulationAreaController = AreaRef(area);
    m_CurrentCell = cell;
    // Both links are set before the move starts, so the cell already counts as taken while the
    // item is still on its way.
    cell->m_MergeableItem = this;
    area->CountArrival(*this);
    m_CurrentRoutine = StartRoutine(MoveToMergeArea());
}

eng::Routine MergeableItem::WaitForCell(IMergeArea* area) {
    const eng::Ref<eng::Component> ref = AreaRef(area);
    // A merge in the phase frees a cell; the item then takes it. The end of the phase leaves it.
    while (IMergeArea* a = AreaOf(ref)) {
        // Done, or dragged into a cell by the player meanwhile.
        if (a->simulationFinished() || m_CurrentCell.get()) co_return;
        if (a->GetEmptyCell()) {
            // This routine is the one in the handle. EnterCell may call StopCurrentRoutine, which
            // would then stop the very routine that is running it.
            m_CurrentRoutine = {};
            EnterCell(a);
            co_return;
        }
        co_await eng::WaitForNextFrame();
    }
}

eng::Routine MergeableItem::MoveToMergeArea() {
    Cell* cell = m_CurrentCell.get();
    if (!cell) co_return;
    const glm::vec3 start = transform()->position();
    const glm::vec3 target = cell->transform()->position() + kUp * kCellLift;
    const glm::quat startRot = transform()->rotation();
    const glm::quat targetRot = GetPosingAngle();
    float t = 0;
    // Position and rotation share one factor, so the item arrives and finishes turning together,
    // after about one second.
    while (t <= 1) {
        const float k = std::clamp(t, 0.0f, 1.0f);
        MoveBody(glm::mix(start, target, k));
        TurnBody(glm::slerp(startRot, targetRot, k));
        t += eng::Time::deltaTime() / 1.0f;
        co_await eng::WaitForNextFrame();
    }
}

void MergeableItem::Selected() { m_IsDragging = true; }

void MergeableItem::Drag(glm::vec3 touchPos) {
    m_IsDragging = true;
    // One NaN or infinite coordinate would spread through the mix into the item's position and
    // stay there.
    if (!Finite(touchPos)) return;
    // The share of the remaining way covered this frame: at speed 6 and 0.02 seconds it is 0.12.
    // The clamp keeps a long frame from overshooting the finger.
    const float k = std::clamp(eng::Time::deltaTime() * ItemManager::m_DragSpeed(), 0.0f, 1.0f);
    // The height is fixed, and upward movement of the touch point is turned into depth on the
    // grid.
    const glm::vec3 target{touchPos.x, 0.5f, touchPos.y + touchPos.z};
    MoveBody(glm::mix(transform()->position(), target, k));
    transform()->localScale(glm::mix(transform()->localScale(), glm::vec3(1.3f), k));
}

void MergeableItem::TryToMerge() {
    eng::RaycastHit hit;
    // The drag has just moved objects; the ray would otherwise test against positions physics has
    // not caught up with.
    eng::Physics::SyncTransforms();
    Cell* target = nullptr;
    if (eng::Physics::Raycast(transform()->position(), -kUp, hit, 10.0f, static_cast<uint32_t>(m_SlotLayer)))
        if (eng::GameObject* go = hit.gameObject()) target = go->GetComponentInParent<Cell>();
    // Dropped beside the grid, the item goes back to its cell.
    if (!target) {
        StartRoutine(ReturnCell());
        return;
    }
    Cell* own = m_CurrentCell.get();
    if (target->IsEmpty()) {
        // Cleared only if the old cell still names this item, so that another item's claim is not
        // wiped out.
        if (own && own->m_MergeableItem.get() == this) own->m_MergeableItem = nullptr;
        target->m_MergeableItem = this;
        // For an item that was waiting for a cell this also ends the wait, since WaitForCell stops
        // once a current cell is set.
        m_CurrentCell = target;
        MoveBody(target->transform()->position() + kUp * kCellLift);
        transform()->localScale(glm::vec3(1.0f));
        return;
    }
    // The item's own cell is not empty, because it holds the item itself; without this test the
    // item could be taken for its own partner.
    if (target == own) {
        StartRoutine(ReturnCell());
        return;
    }
    MergeableItem* partner = target->item();
    if (!partner || partner == this) {
        StartRoutine(ReturnCell());
        return;
    }
    // Only equal type and equal level merge, below the maximum: two weapons of level 2 make one of
    // level 3, while levels 2 and 3 are refused.
    if (partner->m_MergeableItemType != m_MergeableItemType || partner->m_Level != m_Level || m_Level >= ItemManager::MaximumItemLevel()) {
        Refuse();
        return;
    }
    MergeableItem* templ = ItemManager::Find(m_MergeableItemType, m_Level + 1);
    if (!templ) { // reported by the catalogue; both items stay
        Refuse();
        return;
    }
    // Only the place of creation; Setup then moves the new item to the target cell.
    const glm::vec3 at = own ? own->transform()->position() : transform()->position();
    MergeableItem* merged = eng::Instantiate(templ, at, glm::quat(1, 0, 0, 0));
    if (!merged) {
        StartRoutine(ReturnCell());
        return;
    }
    IMergeArea* area = AreaOf(m_SimulationAreaController);
    // The new item replaces the partner in the cell before the partner is destroyed, so the cell
    // is not seen as empty in between.
    target->m_MergeableItem = merged;
    merged->Setup(target, area);
    if (own && own->m_MergeableItem.get() == this) own->m_MergeableItem = nullptr;
    merged->transform()->rotation(merged->GetPosingAngle());
    merged->MoveBody(merged->transform()->position() + kUp * kCellLift);
    if (eng::FeedbackPlayer* fb = merged->m_MergeFB.get()) fb->PlayFeedbacks();
    if (area) {
        // Called with the grid's links already final: the target holds the new item and the old
        // cell is free.
        area->CountMerge(*merged);
        area->CalculateDPS();
    }
    merged->RefreshValueText();
    // The two sources go last, since their cells, type and level are needed up to here.
    eng::Object::Destroy(partner->gameObject());
    eng::Object::Destroy(gameObject());
}

void MergeableItem::Refuse() {
    ++_refusals;
    if (eng::FeedbackPlayer* fb = m_RefuseFB.get()) fb->PlayFeedbacks();
    StartRoutine(ReturnCell());
}

eng::Routine MergeableItem::ReturnCell() {
    Cell* cell = m_CurrentCell.get();
    const glm::vec3 start = transform()->position();
    // An item without a cell has its start as target, so it stays in place and only gets its
    // normal scale back at the end.
    const glm::vec3 target = cell ? cell->transform()->position() + kUp * kCellLift : start;
    float t = 0;
    while (t <= 1) {
        transform()->position(glm::mix(start, target, std::clamp(t, 0.0f, 1.0f)));
        t += eng::Time::deltaTime() / 0.3f;
        co_await eng::WaitForNextFrame();
    }
    transform()->localScale(glm::vec3(1.0f));
}

void MergeableItem::MoveToSimulationExitPlayer() {
    StopCurrentRoutine();
    m_CurrentRoutine = StartRoutine(MoveToSimulationExitPlayerRoutine());
}

eng::Routine MergeableItem::MoveToSimulationExitPlayerRoutine() {
    // With the collider off, the flight to the figure sets off no more triggers.
    if (eng::Collider* col = gameObject()->GetComponent<eng::Collider>()) col->enabled(false);
    if (eng::Rigidbody* rb = m_Rigidbody.get()) rb->constraints(eng::RigidbodyConstraints::None);
    co_await eng::WaitForSeconds(0.3f);
    const glm::vec3 start = transform()->position();
    SimulationExitPlayer* figure = SimulationExitPlayer::Instance();
    // The slot is asked for after the pause, so it is chosen from those free at that moment.
    m_BuffSlotList = figure ? figure->GetFreeSkillSlot() : nullptr;
    if (!m_BuffSlotList.get()) {
        Logger::LogWarning("MergeableItem", "No free buff slot on the exit figure for " + WhereText() + "; the item stays where it is");
        co_return;
    }
    const glm::quat startRot = transform()->rotation();
    const glm::quat targetRot = eng::EulerToQuat({35, 0, 0});
    float t = 0;
    while (t <= 1) {
        // Read again each frame: the slot may move with the figure, and the item aims at where it
        // is now.
        eng::Transform* slot = m_BuffSlotList.get();
        if (!slot) co_return; // the figure went away with its level
        const float k = std::clamp(t, 0.0f, 1.0f);
        MoveBody(glm::mix(start, slot->position(), k));
        TurnBody(glm::slerp(startRot, targetRot, k));
        transform()->localScale(glm::vec3(glm::mix(1.0f, 0.5f, k)));
        t += eng::Time::deltaTime() / 0.4f;
        co_await eng::WaitForNextFrame();
    }
    eng::Transform* slot = m_BuffSlotList.get();
    if (!slot) co_return;
    transform()->localScale(glm::vec3(0.5f));
    // Sets the final place outright, because the last step of the loop can fall short of 1. Only
    // then is the item attached, so that it follows the slot from there on.
    transform()->position(slot->position());
    transform()->SetParent(slot, true);
    if (eng::FeedbackPlayer* fb = m_SimExitFB.get()) fb->PlayFeedbacks();
}
