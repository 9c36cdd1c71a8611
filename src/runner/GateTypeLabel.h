#pragma once
#include <string>

#include "data/EGateType.h"
#include "platform/scene/Component.h"

// Writes the kind of the gate above it into the text on its own object, so a row reads at a
// glance and a level only sets the gate's type.
class GateTypeLabel : public eng::Component {
public:
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;
    static std::string LabelOf(EGateType type);
};
