/*
 * Turns a gate's type into display text and writes it once, on the first frame, so a type changed
 * later does not alter the label.
 */
#include "runner/GateTypeLabel.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "runner/DynamicGateBase.h"

ENG_REGISTER_TYPE(GateTypeLabel, "GateTypeLabel");

std::string GateTypeLabel::LabelOf(EGateType type) {
    switch (type) {
    case EGateType::FireRate: return "FIRE RATE";
    case EGateType::Range: return "RANGE";
    case EGateType::Money: return "MONEY";
    case EGateType::Damage: return "DAMAGE";
    case EGateType::Year: return "YEAR";
    case EGateType::AdditionalBullet: return "BULLET";
    }
    // Reached only by a value outside the cases above, which leaves the label blank.
    return "";
}

void GateTypeLabel::OnFirstFrame() {
    auto* gate = GetComponentInParent<DynamicGateBase>(true);
    auto* text = GetComponent<eng::Text>();
    if (gate && text) text->text(LabelOf(gate->GetGateType()));
}
