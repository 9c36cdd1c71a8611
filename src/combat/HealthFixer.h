#pragma once
#include <vector>

#include "combat/Health.h"
#include "core/EventManager.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

// On the parent of a group of bonus blocks (its direct children, in row order): gives every
// block its health when the level is set up, growing row by row.
class HealthFixer : public eng::Component {
public:
    std::vector<eng::Ref<Health>> healths;
    int _basicObstacleColumnCount = 3;
    bool _isObstacleHealthFixed = false;
    float _basicObstacleHealthStartValue = 0;
    float _basicObstacleHealthAdditionValue = 0;
    float _obstacleFixedHealth = 0;
    bool _isLockerHealthFixed = false;
    float _lockerObstacleHealthStartValue = 0;
    float _lockerObstacleHealthAdditionValue = 0;
    float _lockerFixedHealth = 0;

    template <class V>
    void Fields(V& v) {
        v("healths", healths);
        v("_basicObstacleColumnCount", _basicObstacleColumnCount);
        v("_isObstacleHealthFixed", _isObstacleHealthFixed);
        v("_basicObstacleHealthStartValue", _basicObstacleHealthStartValue);
        v("_basicObstacleHealthAdditionValue", _basicObstacleHealthAdditionValue);
        v("_obstacleFixedHealth", _obstacleFixedHealth);
        v("_isLockerHealthFixed", _isLockerHealthFixed);
        v("_lockerObstacleHealthStartValue", _lockerObstacleHealthStartValue);
        v("_lockerObstacleHealthAdditionValue", _lockerObstacleHealthAdditionValue);
        v("_lockerFixedHealth", _lockerFixedHealth);
    }
    bool takesFrameHooks() const override { return false; }
    void OnCreate() override;
    void OnDestroy() override;

    // Refills `healths` from the children, in child order.
    void GetHealth();
    // Gives each block its health (what the level set-up announcement does).
    void FixHealths();
    // The growth on top of the level multiplier for levels played past the first pass of the level list.
    static float PastListGrowth();

private:
    void Event_OnLevelSetupEnd(const Vantorix::Managers::EventParams*) { FixHealths(); }
    bool _listening = false;
};
