#pragma once
#include <string>

#include "core/Raycaster.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// A wall sunk in the track that rises out of its slot once its sensor, looking back down the
// lane, sees the runner coming. Down it is flush with the track and cannot be hit; its volume
// goes live as it rises and moves with it, so it crashes the runner only where it is drawn.
class SensorBarrier : public eng::Component {
public:
    enum class Phase { Down, Rising, Up, Faulty };

    eng::Ref<Vantorix::Plugins::Raycaster::Raycaster> m_Sensor;
    std::string m_SensedTag = "Runner";
    eng::Ref<eng::Transform> m_Wall; // the part that rises, carrying its own volume and meshes
    eng::Ref<eng::Collider> m_WallCollider;
    float m_RiseHeight = 1.6f;
    float m_RiseTime = 0.45f;
    eng::Ref<eng::GameObject> m_Warning; // shown from the moment the sensor sees the runner
    eng::Ref<eng::FeedbackPlayer> m_RiseFeedback;

    template <class V>
    void Fields(V& v) {
        v("m_Sensor", m_Sensor);
        v("m_SensedTag", m_SensedTag);
        v("m_Wall", m_Wall);
        v("m_WallCollider", m_WallCollider);
        v("m_RiseHeight", m_RiseHeight);
        v("m_RiseTime", m_RiseTime);
        v("m_Warning", m_Warning);
        v("m_RiseFeedback", m_RiseFeedback);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;
    void OnFrame() override;

    Phase phase() const { return _phase; }

private:
    bool SeesTarget() const;
    void Rise();
    void Place(float t);
    void Fault(const std::string& what);

    Phase _phase = Phase::Down;
    float _timer = 0;
    float _downY = 0;
};
