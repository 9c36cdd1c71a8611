#pragma once
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"

// The end-line camera switch: content calls EndLineTrigger() to play the finish-line effects
// and bring in the ending camera.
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
    void EndLineTrigger();
};
