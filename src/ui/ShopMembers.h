#pragma once
#include <string>
#include <vector>

#include "core/Logger.h"
#include "platform/base/Ref.h"

namespace Vantorix::UI {

// The rule shared by the shop's groups and a group's tabs: one member open at a time, and the
// one opened last is opened again.
template <class T>
struct ShopMembers {
    // Closes every member, then opens the remembered one or the first. The first, opened so,
    // is remembered too: opening another later must close it. A list that is empty is a layout
    // fault: told, and nothing opens.
    static void ShowRemembered(const std::vector<eng::Ref<T>>& members, eng::Ref<T>& last, const std::string& owner) {
        for (const eng::Ref<T>& m : members)
            if (T* member = m.get()) member->Hide();
        if (T* remembered = last.get()) {
            remembered->Show();
        } else if (!members.empty() && members.front()) {
            members.front()->Show();
            last = members.front();
        } else {
            Vantorix::Core::Logger::LogError("Shop", owner + " has nothing to open: its list is empty");
        }
    }
    static void Open(T& member, eng::Ref<T>& last) {
        if (T* previous = last.get()) previous->Hide();
        member.Show();
        last = &member;
    }
    static T* FirstOpen(const std::vector<eng::Ref<T>>& members) {
        for (const eng::Ref<T>& m : members)
            if (T* member = m.get(); member && member->m_IsActive()) return member;
        return nullptr;
    }
};

} // namespace Vantorix::UI
