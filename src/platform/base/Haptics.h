#pragma once
#include <optional>
#include <vector>

namespace eng {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

const char* HapticTypeName(HapticType type);

struct HapticRequest {
    std::optional<HapticType> type; // empty for a custom pulse
    float intensity = 0.0f; // 0..1
    float sharpness = 0.0f; // 0..1
    float duration = 0.0f; // seconds
    bool played = false; // whether a device would have played it
};

// Vibration feedback. Headless there is no device, so every request is only recorded; the
// record lets tests check what the game asked for.
class Haptics {
public:
    static bool Enabled();
    static void SetEnabled(bool enabled);
    static bool Supported();
    static void SetSupported(bool supported);

    static void Pulse(HapticType type);
    // intensity and sharpness in [0, 1], duration in seconds from 0 to 60. Out-of-range
    // values are refused with an error and not recorded.
    static void Custom(float intensity, float sharpness, float duration);

    // The latest requests, oldest first (at most about twice kRequestsKept).
    static constexpr size_t kRequestsKept = 1024;
    static const std::vector<HapticRequest>& Requests();
    static void Clear();
};

} // namespace eng
