#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown while the level waits for the player's act; its button releases the wait. The shop's
// button on it shows only while the tuning offers the shop.
class WaitPlayerActScreen : public Vantorix::Core::UI::Screen<WaitPlayerActScreen> {
public:
    eng::Ref<eng::GameObject> m_ShopButton;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_ShopButton", m_ShopButton);
    }

    WaitPlayerActScreen();
    void Show() override;
    using Screen::Show;
    void OnClickPlayBtn();
};

} // namespace Vantorix::UI
