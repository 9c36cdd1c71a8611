#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/EventManager.h"
#include "platform/base/Ref.h"
#include "platform/input/Touch.h"
#include "platform/scene/Component.h"

class MergeableItem;

// One finger picks an item in the merge grid, drags it and drops it; one item at a time.
// Switched on by the runner for the merge phase, off by itself when the phase ends.
class DragAndDropSystem : public eng::Component {
public:
    eng::Ref<MergeableItem> m_SelectedItem;
    int32_t m_ItemLayer = 0;
    glm::vec3 m_Offset{0.0f};

    template <class V>
    void Fields(V& v) {
        v("m_SelectedItem", m_SelectedItem);
        v("m_ItemLayer", m_ItemLayer);
        v("m_Offset", m_Offset);
    }
    bool takesFrameHooks() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;

    void OnFingerDown(eng::Finger& finger);
    void OnFingerUp(eng::Finger& finger);
    void OnGesture(const std::vector<eng::Finger*>& fingers);

private:
    void OnSimulationFinished(const Vantorix::Managers::EventParams*);
    std::vector<int> _touchIds;
    bool _listening = false;
};
