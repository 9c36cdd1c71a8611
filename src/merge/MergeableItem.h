#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "merge/IDraggable.h"
#include "merge/MergeableItemType.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

class Cell;
class IMergeArea;

// A weapon or power-up that hangs on ropes, rides the conveyor into the merge grid, is dragged
// onto its equal to merge, and at the end of the merge phase leaves for the exit figure.
class MergeableItem : public eng::Component, public IDraggable {
public:
    bool m_IsDragging = false;
    MergeableItemType m_MergeableItemType = MergeableItemType::Weapon;
    int m_Level = 1;
    eng::Ref<eng::Rigidbody> m_Rigidbody;
    float m_Speed = 5;
    eng::RoutineId m_CurrentRoutine;
    // The merge area the item is in (an IMergeArea).
    eng::Ref<eng::Component> m_SimulationAreaController;
    eng::Ref<Cell> m_CurrentCell;
    int32_t m_SlotLayer = 0;
    float m_Value = 5;
    float m_FakeValue = 10;
    eng::Ref<eng::Text> m_ValueText;
    eng::Ref<eng::Transform> m_BuffSlotList;
    eng::Ref<eng::FeedbackPlayer> m_SimExitFB;
    eng::Ref<eng::FeedbackPlayer> m_DragStartFB;
    eng::Ref<eng::FeedbackPlayer> m_MergeFB;
    eng::Ref<eng::FeedbackPlayer> m_RefuseFB; // dropped on an item it cannot merge with

    template <class V>
    void Fields(V& v) {
        v("m_IsDragging", m_IsDragging);
        v("m_MergeableItemType", m_MergeableItemType);
        v("m_Level", m_Level);
        v("m_Rigidbody", m_Rigidbody);
        v("m_Speed", m_Speed);
        v("m_SimulationAreaController", m_SimulationAreaController);
        v("m_CurrentCell", m_CurrentCell);
        v("m_SlotLayer", m_SlotLayer);
        v("m_Value", m_Value);
        v("m_FakeValue", m_FakeValue);
        v("m_ValueText", m_ValueText);
        v("m_BuffSlotList", m_BuffSlotList);
        v("m_SimExitFB", m_SimExitFB);
        v("m_DragStartFB", m_DragStartFB);
        v("m_MergeFB", m_MergeFB);
        v("m_RefuseFB", m_RefuseFB);
    }

    void OnFirstFrame() override;
    void OnTriggerEntered(eng::Collider& other) override;

    void Setup(Cell* emptyCell, IMergeArea* simulationAreaController);
    void Drag(glm::vec3 touchPos) override;
    virtual void TryToMerge();
    virtual void Selected();
    void StartJourney();
    void MoveToSimulationExitPlayer();
    glm::quat GetPosingAngle() const;
    MergeableItemType GetItemType() const { return m_MergeableItemType; }
    float GetValue() const { return m_Value; }
    float GetFakeValue() const { return m_FakeValue; }
    bool IsPowerUp() const { return m_MergeableItemType != MergeableItemType::Weapon; }

    // "%20" for fire rate and range, "+1" for bullets; weapons keep their label.
    void RefreshValueText();
    static std::string FormatNumber(float value);

    eng::Routine GoConveyor();
    eng::Routine MoveToMergeArea();
    eng::Routine ReturnCell();
    eng::Routine WaitForCell(IMergeArea* area);
    // Drops on an item this one cannot merge with: the item shakes, sounds and goes back.
    int refusals() const { return _refusals; }
    eng::Routine MoveToSimulationExitPlayerRoutine();

    static constexpr float kCellLift = 0.6f;
    static constexpr float kConveyorX = -6.5f;

private:
    // Takes the first free cell of the area (or hands it to a twin, see MatchForLastCell).
    void EnterCell(IMergeArea* area);
    void Refuse();
    int _refusals = 0;
    void MoveBody(const glm::vec3& p);
    void TurnBody(const glm::quat& q);
    void StopCurrentRoutine();
    // Names the level in warnings about a full grid or a full exit figure.
    std::string WhereText() const;
};
