#include "runner/GateMeterBar.h"

#include <algorithm>

#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(GateMeterBar, "GateMeterBar");

void GateMeterBar::Refresh() {
    const eng::Image* image = m_Image.get();
    const float fill = image ? std::clamp(image->fillAmount(), 0.0f, 1.0f) : 0.0f;
    // A zero scale would leave the bar without a usable normal; an empty meter hides it instead.
    if (eng::MeshRenderer* bar = m_Bar.get()) bar->enabled(fill > 0.001f);
    glm::vec3 s = transform()->localScale();
    s.x = std::max(fill, 0.001f);
    transform()->localScale(s);
}
