#pragma once
#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"

namespace Vantorix::Core::UI {

// The click handlers a layout may bind a button to, by name. A handler reports whether the
// target was of its type, so one name can serve several screens.
class UIHandlers {
public:
    struct Entry {
        std::function<bool(const eng::Component&)> accepts;
        std::function<void(eng::Component&)> call;
    };
    static bool Register(const std::string& _name, Entry _entry);
    // Calls the first handler of that name that takes the target; false when none does.
    static bool Invoke(const std::string& _name, eng::Component& _target);
    static bool Has(const std::string& _name, const eng::Component& _target);

    template <class T>
    static bool Add(const std::string& _name, void (T::*_method)()) {
        return Register(_name, Entry{[](const eng::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                                     [_method](eng::Component& c) { (static_cast<T&>(c).*_method)(); }});
    }
};

// Binds a button's click, in the layout, to a named handler of a component
// ("OnClickPlayBtn" on the tap-to-play screen). m_Deactivate, when set, is switched off after
// the handler ran (a one-shot button hides itself).
class UIButtonBinding : public eng::Component {
public:
    eng::Ref<eng::Button> m_Button;
    eng::Ref<eng::Component> m_Target;
    std::string m_Handler;
    eng::Ref<eng::GameObject> m_Deactivate;

    template <class V>
    void Fields(V& v) {
        v("m_Button", m_Button);
        v("m_Target", m_Target);
        v("m_Handler", m_Handler);
        v("m_Deactivate", m_Deactivate);
    }
    bool takesFrameHooks() const override { return false; }

    void OnEnable() override;
    void OnDisable() override;
    // Whether the target has the named handler; logs one error naming the binding and the
    // problem when not (checked when enabled, so layout mistakes show at load).
    bool Validate();
    // What a click does; public so that tools and tests can press without a pointer.
    void Click();

private:
    eng::Ref<eng::Button> _bound;
    int _listener = 0;
    std::string _reported; // the last problem logged, so each is logged once
};

} // namespace Vantorix::Core::UI
