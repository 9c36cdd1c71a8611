#pragma once
#include "platform/feedback/Feedback.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Feedbacks {

// Asks the device for one kind of vibration pulse, unless the player switched haptics off.
class VantorixFeedbackHaptics : public eng::Feedback {
public:
    enum class HapticTypes { Warning, Success, Fail, Light, Medium, Heavy, Selection };
    HapticTypes HapticType = HapticTypes::Light;

    template <class V>
    void Fields(V& v) {
        eng::Feedback::Fields(v);
        v("HapticType", HapticType);
    }

    static bool HapticsOn();

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;

private:
    void PlayHapticSound();
};

ENG_ENUM_NAMES(VantorixFeedbackHaptics::HapticTypes, Warning, Success, Fail, Light, Medium, Heavy, Selection)

} // namespace Vantorix::Feedbacks
