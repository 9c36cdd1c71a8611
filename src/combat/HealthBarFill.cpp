/*
 * Copies a material's fill into this object's x scale each frame, reading a full bar when there is
 * no material.
 */
#include "combat/HealthBarFill.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(HealthBarFill, "HealthBarFill");

void HealthBarFill::OnAfterFrame() {
    eng::MeshRenderer* source = m_Source.get();
    eng::Material* m = source ? source->material() : nullptr;
    const float percent = m ? m->GetFloat("_Percent") : 1.5f;
    // A value of 0 gives 1.5 / 3, half a bar; a non-finite one counts as empty.
    float fill = std::isfinite(percent) ? std::clamp((percent + 1.5f) / 3.0f, 0.0f, 1.0f) : 0.0f;
    if (eng::MeshRenderer* bar = m_Bar.get()) bar->enabled(fill > 0.001f);
    glm::vec3 s = transform()->localScale();
    s.x = std::max(fill, 0.001f);
    transform()->localScale(s);
}
