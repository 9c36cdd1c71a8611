#pragma once

// The range the runner's fire rate keeps within. The figure's hand weapons follow the runner's
// range; this lets them read it without knowing the runner.
class IFireRateRange {
public:
    // The range of a runner that has not been tuned.
    static constexpr float kDefaultMax = 5;
    static constexpr float kDefaultMin = 0.3f;

    virtual float MinFireRate() const = 0;
    virtual float MaxFireRate() const = 0;

protected:
    ~IFireRateRange() = default;
};
