/*
 * Runs a list of feedback steps in order, forward or backward, with delays and waits between them.
 * The player takes a list of its steps and starts them one after another until one holds it, then
 * hands the rest to a routine that waits out that step and carries on. A step delays itself with
 * its own routines and reads its direction and duration multiplier from the player that
 * initialised it. Playing initialises first if that has not happened yet. Total length and playing
 * state are worked out from delays and durations, not asked of running routines.
 */
#include "platform/feedback/Feedback.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(eng::Feedback, "Feedback");
ENG_REGISTER_TYPE(eng::FeedbackPlayer, "FeedbackPlayer");

namespace eng {

void Feedback::Initialization(GameObject* owner) {
    m_OwnerObject = owner;
    m_Initialized = true;
    CustomInitialization(owner);
}

FeedbackPlayer* Feedback::Owner() const { return m_Player.get(); }

// The position comes by value because the routine outlives the call that started it.
Routine Feedback::DoDelayedPlay(glm::vec3 position, float intensity) {
    if (Timing.TimescaleMode == TimescaleModes::Unscaled) co_await WaitForSecondsRealtime(Timing.InitialDelay);
    else co_await WaitForSeconds(Timing.InitialDelay);
    CustomPlayFeedback(position, intensity);
}

void Feedback::Play(const glm::vec3& position, float intensity) {
    if (!Active) return;
    if (!m_Initialized) Initialization(gameObject());
    ++m_PlayCount;
    // A step that is not active and enabled skips its delay and plays at once.
    if (Timing.InitialDelay > 0.0f && isActiveAndEnabled()) {
        // Overlapping plays each keep their own id so that Stop can cancel them all; ids of
        // finished waits are dropped here so the list does not grow.
        std::erase_if(m_Delayed, [](RoutineId h) { return !Runtime::Get().scheduler().IsRunning(h); });
        if (RoutineId h = StartRoutine(DoDelayedPlay(position, intensity))) m_Delayed.push_back(h);
        return;
    }
    CustomPlayFeedback(position, intensity);
}

void Feedback::Stop(const glm::vec3& position, float intensity) {
    for (RoutineId h : m_Delayed) StopRoutine(h);
    m_Delayed.clear();
    CustomStopFeedback(position, intensity);
}

void Feedback::ResetFeedback() { CustomReset(); }

float Feedback::FeedbackDeltaTime() const {
    return Timing.TimescaleMode == TimescaleModes::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
}

double Feedback::FeedbackTime() const { return Timing.TimescaleMode == TimescaleModes::Unscaled ? Time::unscaledTime() : Time::time(); }

bool Feedback::NormalPlayDirection() const {
    const FeedbackPlayer* p = Owner();
    return !p || p->NormalPlayDirection();
}

// With a duration of 2, a step multiplier of 0.5 and a player multiplier of 3 the result is 3. A
// step without a player counts as multiplier 1.
float Feedback::ApplyTimeMultiplier(float duration) const {
    const FeedbackPlayer* p = Owner();
    return duration * TimeMultiplier * (p ? p->DurationMultiplier : 1.0f);
}

// Linear and not clamped: 5 from 0..10 to 0..1 gives 0.5, and 15 gives 1.5.
float Feedback::Remap(float x, float a, float b, float c, float d) {
    if (b == a) return c; // an empty source range maps everything to its start
    return c + (x - a) / (b - a) * (d - c);
}

void FeedbackPlayer::OnCreate() {
    if (InitializationMode == InitializationModes::OnCreate) Initialization();
}

void FeedbackPlayer::OnFirstFrame() {
    if (InitializationMode == InitializationModes::FirstFrame && !m_Initialized) Initialization();
}

void FeedbackPlayer::OnEnable() {
    if (AutoPlayOnEnable) PlayFeedbacks();
}

// The fallback to the object's own components depends on the list being empty, so a list holding
// nothing but null entries yields no steps.
std::vector<Feedback*> FeedbackPlayer::feedbacks() const {
    std::vector<Feedback*> out;
    if (m_Feedbacks.empty()) {
        gameObject()->GetComponents(out);
        return out;
    }
    for (auto& f : m_Feedbacks)
        if (f) out.push_back(f.get());
    return out;
}

void FeedbackPlayer::Initialization() {
    m_Initialized = true;
    for (Feedback* f : feedbacks()) {
        // Set before the step's initialisation so that its hook can already reach the player
        // through Owner().
        f->m_Player = this;
        f->Initialization(gameObject());
    }
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform()->position(), 1.0f); }

void FeedbackPlayer::PlayFeedbacks(const glm::vec3& position, float intensity) {
    if (!m_Initialized) Initialization();
    // Cancels the steps still waiting behind a holding one; steps already started keep running.
    if (m_Sequence) StopRoutine(m_Sequence);
    m_Sequence = {};
    ++m_PlayCount;
    m_StartedAt = Time::time();
    m_StartedAtUnscaled = Time::unscaledTime();
    // The order is fixed before OnPlay is raised, so a listener that changes the list or the
    // direction does not reorder this run.
    std::vector<Ref<Feedback>> steps;
    for (Feedback* f : PlayOrder()) steps.emplace_back(f);
    OnPlay.Invoke();
    PlaySteps(std::move(steps), position, intensity);
}

void FeedbackPlayer::PlaySteps(std::vector<Ref<Feedback>> steps, const glm::vec3& position, float intensity) {
    for (size_t i = 0; i < steps.size(); ++i) {
        Feedback* f = steps[i].get();
        if (!f) continue;
        f->Play(position, intensity);
        // Holding needs a routine, so a player that is not active and enabled plays straight
        // through. A holding last step starts no wait, as nothing follows it.
        if (f->Active && f->HoldsPlayer() && i + 1 < steps.size() && isActiveAndEnabled()) {
            std::vector<Ref<Feedback>> rest(steps.begin() + static_cast<long>(i) + 1, steps.end());
            const bool unscaled = f->Timing.TimescaleMode == TimescaleModes::Unscaled;
            m_Sequence =
                StartRoutine(DoPlay(std::move(rest), position, intensity, f->Timing.InitialDelay + f->FeedbackDuration(), unscaled));
            return;
        }
    }
    m_Sequence = {};
}

// PlaySteps replaces m_Sequence with the next wait or clears it, so the id follows the run from
// one holding step to the next.
Routine FeedbackPlayer::DoPlay(std::vector<Ref<Feedback>> steps, glm::vec3 position, float intensity, float wait, bool unscaled) {
    // The holding step's own clock: an unscaled pause holds the steps after it while the game is paused too.
    if (unscaled) co_await WaitForSecondsRealtime(wait);
    else co_await WaitForSeconds(wait);
    PlaySteps(std::move(steps), position, intensity);
}

void FeedbackPlayer::StopFeedbacks() {
    if (m_Sequence) StopRoutine(m_Sequence);
    m_Sequence = {};
    // A negative start marks the player as stopped for IsPlaying.
    m_StartedAt = -1.0;
    for (Feedback* f : feedbacks()) f->Stop(transform()->position(), 1.0f);
}

void FeedbackPlayer::ResetFeedbacks() {
    for (Feedback* f : feedbacks()) f->ResetFeedback();
}

void FeedbackPlayer::Revert() { Direction = NormalPlayDirection() ? Directions::BottomToTop : Directions::TopToBottom; }

std::vector<Feedback*> FeedbackPlayer::PlayOrder() const {
    std::vector<Feedback*> steps = feedbacks();
    if (!NormalPlayDirection()) std::reverse(steps.begin(), steps.end());
    return steps;
}

float FeedbackPlayer::TotalDuration() const {
    // Holding steps push the later ones back, so the order of play matters.
    float t = 0.0f, total = 0.0f;
    // A holding step of 2 s followed by one with a 0.5 s delay and 1 s duration ends at 2 + 0.5 +
    // 1 = 3.5.
    for (Feedback* f : PlayOrder()) {
        if (!f->Active) continue;
        const float end = t + f->Timing.InitialDelay + f->FeedbackDuration();
        total = std::max(total, end);
        if (f->HoldsPlayer()) t = end;
    }
    return total;
}

bool FeedbackPlayer::IsPlaying() const {
    if (m_StartedAt < 0.0) return false;
    // Each step is measured on its own clock, so unscaled steps finish while the game is paused.
    const double scaled = Time::time() - m_StartedAt, unscaled = Time::unscaledTime() - m_StartedAtUnscaled;
    float t = 0.0f;
    for (Feedback* f : PlayOrder()) {
        if (!f->Active) continue;
        const float end = t + f->Timing.InitialDelay + f->FeedbackDuration();
        const double elapsed = f->Timing.TimescaleMode == TimescaleModes::Unscaled ? unscaled : scaled;
        // One unfinished step is enough. In a run whose last step ends at 3.5, an elapsed 3.0 on
        // that step's clock still counts as playing.
        if (elapsed < end) return true;
        if (f->HoldsPlayer()) t = end;
    }
    return false;
}

} // namespace eng
