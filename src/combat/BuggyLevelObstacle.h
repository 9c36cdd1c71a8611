/*
 * Holds a block's payout and kind as plain serialized data and takes no frame hooks. The block's
 * health component reads the payout when the block is destroyed, and the health fixer reads the
 * kind to choose a health series.
 */
#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"

// A block of the bonus stretch: what it pays and what kind it is.
class BuggyLevelObstacle : public eng::Component {
public:
    enum class ObstacleType : int32_t { BasicObstacle = 0, Locker = 1 };

    float _moneyValue = 10;
    ObstacleType _obstacleType = ObstacleType::BasicObstacle;

    template <class V>
    void Fields(V& v) {
        v("_moneyValue", _moneyValue);
        v("_obstacleType", _obstacleType);
    }
    bool takesFrameHooks() const override { return false; }
    float GetMoneyValue() const { return _moneyValue; }
    ObstacleType GetObstacleType() const { return _obstacleType; }
};

ENG_ENUM_NAMES(BuggyLevelObstacle::ObstacleType, BasicObstacle, Locker)
