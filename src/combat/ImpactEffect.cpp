#include "combat/ImpactEffect.h"

#include "platform/pool/Pools.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(ImpactEffect, "ImpactEffect");

// Each spawn re-enables the effect, which starts its own timer again.
void ImpactEffect::OnEnable() { StartRoutine(DoRecycle()); }

eng::Routine ImpactEffect::DoRecycle() {
    co_await eng::WaitForSeconds(m_Lifetime);
    eng::Pools::Recycle(gameObject());
}
