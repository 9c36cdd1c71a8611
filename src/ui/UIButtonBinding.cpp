/*
 * Connects layout buttons to C++ methods through a table of handler names. Static initialisers in
 * the screens' files fill the table; a binding listens to its button while enabled and looks its
 * handler up again at each click. One name may have several entries, and the target's type picks
 * among them.
 */
#include "ui/UIButtonBinding.h"

#include <map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::UI {

ENG_REGISTER_TYPE(UIButtonBinding, "UIButtonBinding", "Vantorix.Core.UI.UIButtonBinding");

namespace {
std::map<std::string, std::vector<UIHandlers::Entry>>& Table() {
    // Built on first use, because the initialisers that register handlers run in no fixed order
    // across source files.
    static std::map<std::string, std::vector<UIHandlers::Entry>> table;
    return table;
}
const UIHandlers::Entry* FindEntry(const std::string& name, const eng::Component& target) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    // Entries are tried in the order registered, so with a base class and a derived class under
    // one name the earlier entry wins.
    for (const auto& e : it->second)
        if (e.accepts(target)) return &e;
    return nullptr;
}
} // namespace

bool UIHandlers::Register(const std::string& _name, Entry _entry) {
    Table()[_name].push_back(std::move(_entry));
    return true;
}

bool UIHandlers::Invoke(const std::string& _name, eng::Component& _target) {
    const Entry* e = FindEntry(_name, _target);
    if (!e) return false;
    e->call(_target);
    return true;
}

bool UIHandlers::Has(const std::string& _name, const eng::Component& _target) { return FindEntry(_name, _target) != nullptr; }

bool UIButtonBinding::Validate() {
    const eng::Component* target = m_Target.get();
    if (target && UIHandlers::Has(m_Handler, *target)) {
        // Forgetting the old problem lets the same one be logged again if it returns after a good
        // spell.
        _reported.clear();
        return true;
    }
    const std::string problem = target ? "no handler \"" + m_Handler + "\" on " + target->name() : std::string("no target component");
    // Once per problem: a retargeted binding that is still wrong says so again.
    if (problem != _reported) {
        _reported = problem;
        eng::Log::Error("UIButtonBinding on \"" + name() + "\": " + problem + "; its clicks do nothing");
    }
    return false;
}

void UIButtonBinding::OnEnable() {
    eng::Button* button = m_Button.get();
    if (!button) button = GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("UIButtonBinding on \"" + name() + "\": no button to bind \"" + m_Handler + "\" to");
        return;
    }
    // The result is not needed here: the listener is added even for a bad binding, so a target set
    // later works without enabling again.
    Validate();
    _bound = button;
    _listener = button->onClick.AddListener([this] { Click(); });
}

void UIButtonBinding::OnDisable() {
    // Uses the button actually bound, since m_Button may be empty or may have changed meanwhile.
    if (eng::Button* b = _bound.get()) b->onClick.RemoveListener(_listener);
    _bound = nullptr;
    _listener = 0;
}

void UIButtonBinding::Click() {
    if (eng::Component* target = m_Target.get(); target && Validate()) UIHandlers::Invoke(m_Handler, *target);
    if (auto* go = m_Deactivate.get()) go->SetActive(false);
}

} // namespace Vantorix::Core::UI
