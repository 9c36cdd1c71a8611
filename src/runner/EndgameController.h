#pragma once
#include "core/EventManager.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"

// The end-of-level moment: the level's completion (or content calling EndLineTrigger()) plays
// the finish effects once and brings in the ending camera when one is set.
class EndgameController : public eng::Component {
public:
    eng::Ref<eng::FeedbackPlayer> FinishLineFeedbacks;
    bool isTriggered = false;
    eng::Ref<eng::VirtualCamera> EndingCamera;

    template <class V>
    void Fields(V& v) {
        v("FinishLineFeedbacks", FinishLineFeedbacks);
        v("isTriggered", isTriggered);
        v("EndingCamera", EndingCamera);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    // Once per level: a second call plays nothing.
    void EndLineTrigger();

private:
    void Event_OnLevelComplete(const Vantorix::Managers::EventParams*);
};
