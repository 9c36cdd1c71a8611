#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/UIEvent.h"

namespace eng {

class FeedbackPlayer;
class GameObject;

enum class TimescaleModes { Scaled, Unscaled };
ENG_ENUM_NAMES(TimescaleModes, Scaled, Unscaled)

struct FeedbackTiming {
    TimescaleModes TimescaleMode = TimescaleModes::Scaled;
    float InitialDelay = 0.0f; // seconds between the play call and the step's start
    bool ConstantIntensity = false; // plays ignore the intensity passed in

    template <class V>
    void Fields(V& v) {
        v("TimescaleMode", TimescaleMode);
        v("InitialDelay", InitialDelay);
        v("ConstantIntensity", ConstantIntensity);
    }
};

// One step of a feedback player. A step overrides the Custom... hooks; its routines run on
// its own component, so it sits on an active object (usually the player's).
class Feedback : public Component {
public:
    bool Active = true;
    std::string Label = "Feedback";
    FeedbackTiming Timing;
    float TimeMultiplier = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("Active", Active);
        v("Label", Label);
        v("Timing", Timing);
        v("TimeMultiplier", TimeMultiplier);
    }
    bool takesFrameHooks() const override { return false; }

    void Initialization(GameObject* owner);
    // Starts the step after its initial delay. Does nothing when the step is not active.
    void Play(const glm::vec3& position, float intensity = 1.0f);
    void Stop(const glm::vec3& position, float intensity = 1.0f);
    void ResetFeedback();

    // The player this step belongs to (set by the player's initialisation), or null.
    FeedbackPlayer* Owner() const;
    GameObject* ownerObject() const { return m_OwnerObject.get(); }
    bool isInitialized() const { return m_Initialized; }
    int playCount() const { return m_PlayCount; }

    // Frame time as the timing record says.
    float FeedbackDeltaTime() const;
    double FeedbackTime() const;
    // False while the host player runs backward.
    bool NormalPlayDirection() const;
    // Where a step ends: 1 forward, 0 backward.
    float FinalNormalizedTime() const { return NormalPlayDirection() ? 1.0f : 0.0f; }
    // A duration scaled by this step's and the player's multipliers.
    float ApplyTimeMultiplier(float duration) const;
    static float Remap(float x, float a, float b, float c, float d);

    virtual float FeedbackDuration() const { return 0.0f; }
    virtual void FeedbackDuration(float) {}
    // A step that makes the player wait for its duration before the steps after it.
    virtual bool HoldsPlayer() const { return false; }

protected:
    virtual void CustomInitialization(GameObject* /*owner*/) {}
    virtual void CustomPlayFeedback(const glm::vec3& /*position*/, float /*intensity*/) {}
    virtual void CustomStopFeedback(const glm::vec3& /*position*/, float /*intensity*/) {}
    virtual void CustomReset() {}

private:
    friend class FeedbackPlayer;
    Routine DoDelayedPlay(glm::vec3 position, float intensity);
    Ref<GameObject> m_OwnerObject;
    Ref<FeedbackPlayer> m_Player;
    std::vector<RoutineId> m_Delayed; // every play still waiting out its delay
    bool m_Initialized = false;
    int m_PlayCount = 0;
};

// Plays an ordered list of steps. With no list given it uses the feedback components of its
// own object in their order. Playing backward runs the list from the end and tells each
// step to play its reverse.
class FeedbackPlayer : public Component {
public:
    enum class Directions { TopToBottom, BottomToTop };
    enum class InitializationModes { Script, OnCreate, FirstFrame };

    std::vector<Ref<Feedback>> m_Feedbacks;
    Directions Direction = Directions::TopToBottom;
    InitializationModes InitializationMode = InitializationModes::OnCreate;
    bool AutoPlayOnEnable = false;
    float DurationMultiplier = 1.0f;

    Event<> OnPlay;

    template <class V>
    void Fields(V& v) {
        v("m_Feedbacks", m_Feedbacks);
        v("Direction", Direction);
        v("InitializationMode", InitializationMode);
        v("AutoPlayOnEnable", AutoPlayOnEnable);
        v("DurationMultiplier", DurationMultiplier);
    }
    bool takesFrameHooks() const override { return false; }
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnEnable() override;

    void Initialization();
    void PlayFeedbacks();
    void PlayFeedbacks(const glm::vec3& position, float intensity = 1.0f);
    void StopFeedbacks();
    void ResetFeedbacks();
    // Flips the direction.
    void Revert();

    bool isInitialized() const { return m_Initialized; }
    bool NormalPlayDirection() const { return Direction == Directions::TopToBottom; }
    // While any step may still be running, by the steps' delays and durations.
    bool IsPlaying() const;
    // From the play call to the end of the last step, in the current direction.
    float TotalDuration() const;
    std::vector<Feedback*> feedbacks() const;
    int playCount() const { return m_PlayCount; }

private:
    Routine DoPlay(std::vector<Ref<Feedback>> steps, glm::vec3 position, float intensity, float wait, bool unscaled);
    void PlaySteps(std::vector<Ref<Feedback>> steps, const glm::vec3& position, float intensity);
    std::vector<Feedback*> PlayOrder() const;
    RoutineId m_Sequence;
    bool m_Initialized = false;
    int m_PlayCount = 0;
    double m_StartedAt = -1.0;
    double m_StartedAtUnscaled = -1.0;
};
ENG_ENUM_NAMES(FeedbackPlayer::Directions, TopToBottom, BottomToTop)
ENG_ENUM_NAMES(FeedbackPlayer::InitializationModes, Script, OnCreate, FirstFrame)

} // namespace eng
