/*
 * Turns touch callbacks into picking, dragging and dropping one merge item. Finger down casts a
 * ray and stores the hit item as the selection, gestures move that item, and finger up clears the
 * selection and lets the item settle its own drop. Callbacks live from enable to disable, and the
 * SimulationFinished event disables the component.
 */
#include "merge/DragAndDropSystem.h"

#include <glm/glm.hpp>

#include "merge/MergeableItem.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(DragAndDropSystem, "DragAndDropSystem");

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;
using Vantorix::Managers::EventParams;

void DragAndDropSystem::OnEnable() {
    _touchIds.push_back(eng::Touch::AddFingerDown([this](eng::Finger& f) { OnFingerDown(f); }));
    _touchIds.push_back(eng::Touch::AddFingerUp([this](eng::Finger& f) { OnFingerUp(f); }));
    _touchIds.push_back(eng::Touch::AddGesture([this](const std::vector<eng::Finger*>& f) { OnGesture(f); }));
    if (EventManager::Instance()) {
        EventManager::StartListening("SimulationFinished", EventListener::Of(this, &DragAndDropSystem::OnSimulationFinished));
        // Remembers that the subscription was made, so OnDisable undoes it only in that case.
        _listening = true;
    }
}

void DragAndDropSystem::OnDisable() {
    for (int id : _touchIds) eng::Touch::Remove(id);
    _touchIds.clear();
    if (_listening && EventManager::Instance())
        EventManager::StopListening("SimulationFinished", EventListener::Of(this, &DragAndDropSystem::OnSimulationFinished));
    _listening = false;
}

void DragAndDropSystem::OnFingerDown(eng::Finger& finger) {
    // While an item is held, further fingers can't pick another.
    if (m_SelectedItem.get()) return;
    eng::RaycastHit hit;
    // Items may have been moved through their transforms since the last physics step, so the
    // colliders are brought up to date before the ray is cast.
    eng::Physics::SyncTransforms();
    if (!eng::Physics::Raycast(finger.GetRay(), hit, 100.0f, static_cast<uint32_t>(m_ItemLayer))) return;
    eng::GameObject* go = hit.gameObject();
    MergeableItem* item = go ? go->GetComponentInParent<MergeableItem>() : nullptr;
    if (!item || item->gameObject()->isDestroyPending()) return;
    m_SelectedItem = item;
    // The held item stays on this layer until OnFingerUp puts it on "Mergeable". A negative index
    // means the layer name is unknown, and the layer is then left alone.
    const int ignore = eng::Layers::NameToLayer("Ignore Raycast");
    if (ignore >= 0) item->gameObject()->layer(ignore);
    item->Selected();
    if (eng::FeedbackPlayer* fb = item->m_DragStartFB.get()) fb->PlayFeedbacks();
}

void DragAndDropSystem::OnGesture(const std::vector<eng::Finger*>& fingers) {
    MergeableItem* item = m_SelectedItem.get();
    if (!item || fingers.empty() || !fingers.front()) return;
    const eng::CameraView view = eng::Touch::MainCameraView();
    // The item's present distance from the camera serves as the depth at which the finger's screen
    // point is turned into a world point.
    const float d = glm::distance(view.position, item->transform()->position());
    item->Drag(fingers.front()->GetWorldPosition(d, view) + m_Offset);
}

void DragAndDropSystem::OnFingerUp(eng::Finger&) {
    MergeableItem* item = m_SelectedItem.get();
    if (!item) {
        m_SelectedItem = nullptr;
        return;
    }
    const int mergeable = eng::Layers::NameToLayer("Mergeable");
    if (mergeable >= 0) item->gameObject()->layer(mergeable);
    // Cleared before the drop is settled, because TryToMerge may destroy this item.
    m_SelectedItem = nullptr;
    item->TryToMerge();
}

void DragAndDropSystem::OnSimulationFinished(const EventParams*) { enabled(false); }
