/*
 * Turns haptic requests into entries of a bounded record. Pulse looks up fixed values for a type
 * and Custom checks the caller's own, and both end in Record; a refused request is logged as an
 * error and leaves no entry. The enabled and supported flags do not stop a request from being
 * recorded, they only decide the last value of its entry.
 */
#include "platform/base/Haptics.h"

#include "platform/base/BoundedRecord.h"

#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"

#include <string>

namespace eng {

namespace {

// Supported starts false, so entries carry false until SetSupported(true) is called, even though
// enabled starts true.
struct HapticsState {
    bool enabled = true;
    bool supported = false;
    std::vector<HapticRequest> requests;
};

HapticsState& State() {
    static auto* state = new HapticsState; // never destroyed, see ObjectTable
    return *state;
}

// Intensity and sharpness lie in 0 to 1 and duration is in seconds, the same ranges Custom
// enforces.
struct Preset {
    float intensity, sharpness, duration;
};

// Short taps for UI, stronger and longer ones for outcomes and hits.
bool PresetFor(HapticType type, Preset& out) {
    // There is no default case, so a number cast to HapticType that matches no enumerator falls
    // out of the switch and returns false, with out unchanged.
    switch (type) {
    case HapticType::Selection: out = {0.35f, 0.9f, 0.010f}; return true;
    case HapticType::Success: out = {0.7f, 0.6f, 0.080f}; return true;
    case HapticType::Warning: out = {0.8f, 0.5f, 0.120f}; return true;
    case HapticType::Failure: out = {1.0f, 0.4f, 0.180f}; return true;
    case HapticType::LightImpact: out = {0.4f, 0.5f, 0.020f}; return true;
    case HapticType::MediumImpact: out = {0.65f, 0.5f, 0.030f}; return true;
    case HapticType::HeavyImpact: out = {1.0f, 0.5f, 0.040f}; return true;
    case HapticType::RigidImpact: out = {0.8f, 1.0f, 0.020f}; return true;
    case HapticType::SoftImpact: out = {0.6f, 0.1f, 0.050f}; return true;
    }
    return false;
}

bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

// An empty type marks a request made through Custom.
void Record(std::optional<HapticType> type, float intensity, float sharpness, float duration) {
    HapticsState& state = State();
    // The flags are read at the moment of the request, so switching haptics off later does not
    // alter earlier entries.
    PushBounded(state.requests, HapticRequest{type, intensity, sharpness, duration, state.enabled && state.supported},
                Haptics::kRequestsKept);
}

} // namespace

const char* HapticTypeName(HapticType type) {
    switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
    case HapticType::RigidImpact: return "RigidImpact";
    case HapticType::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

bool Haptics::Enabled() { return State().enabled; }
void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Haptics::Supported() { return State().supported; }
void Haptics::SetSupported(bool supported) { State().supported = supported; }

void Haptics::Pulse(HapticType type) {
    Preset preset{};
    if (!PresetFor(type, preset)) {
        Log::Error("Haptics::Pulse: unknown haptic type " + std::to_string(static_cast<int>(type)));
        return;
    }
    Record(type, preset.intensity, preset.sharpness, preset.duration);
}

void Haptics::Custom(float intensity, float sharpness, float duration) {
    // NaN fails every comparison, so it is refused along with the out-of-range values.
    const char* bad = !InUnitRange(intensity)                    ? "intensity must be in [0, 1]"
                      : !InUnitRange(sharpness)                  ? "sharpness must be in [0, 1]"
                      : !(duration >= 0.0f && duration <= 60.0f) ? "duration must be between 0 and 60 seconds"
                                                                 : nullptr;
    // Only the first failing check is named, but all three values are printed: intensity 1.5 with
    // duration 90 reports the intensity rule.
    if (bad) {
        Log::Error(std::string("Haptics::Custom: ") + bad + " (intensity " + std::to_string(intensity) + ", sharpness " +
                   std::to_string(sharpness) + ", duration " + std::to_string(duration) + ")");
        return;
    }
    Record(std::nullopt, intensity, sharpness, duration);
}

// This is the live record, so a later request may move or drop entries; do not keep references to
// its elements.
const std::vector<HapticRequest>& Haptics::Requests() { return State().requests; }
void Haptics::Clear() { State().requests.clear(); }

namespace {
// The reset replaces the whole state, so supported also returns to false and must be set again
// afterwards.
[[maybe_unused]] const bool kReset = ProcessState::Register("haptics", [] { State() = HapticsState{}; });
} // namespace

} // namespace eng
