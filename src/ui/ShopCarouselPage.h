#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace Vantorix::UI {

// One page of the shop's carousel.
class ShopCarouselPage : public eng::Component {
public:
    eng::Ref<eng::RectTransform> m_Rect; // its own rect, taken when it is made

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
    }
    bool takesFrameHooks() const override { return false; }
    void OnCreate() override;
};

} // namespace Vantorix::UI
