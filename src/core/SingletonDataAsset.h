#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/base/Ref.h"

namespace Vantorix::Core::Utilities {

// Base of data assets of which one exists. The first access loads every asset of the game's
// asset folder once; holding them in m_Scriptables keeps them alive.
template <class T>
class SingletonDataAsset : public eng::Asset {
public:
    static constexpr const char* AssetFolder = "Programming/Assets";

    static T* Instance() {
        if (!_instance.get()) {
            if (!AnyScriptableAlive()) {
                m_Scriptables.clear();
                for (eng::Asset* a : eng::Resources::LoadAll(AssetFolder)) m_Scriptables.emplace_back(a);
            }
            _instance = eng::Ref<T>(eng::Resources::FindObjectOfTypeAll<T>());
        }
        return _instance.get();
    }
    [[noreturn]] static void Instance(T*) { throw std::logic_error("SingletonDataAsset: the instance cannot be set"); }

    template <class V>
    void Fields(V&) {}

protected:
    static bool AnyScriptableAlive() {
        // A new runtime (as in tests) frees the old assets; the handles then read absent.
        for (const auto& r : m_Scriptables)
            if (r.get()) return true;
        return false;
    }
    static inline eng::Ref<T> _instance;
    static inline std::vector<eng::Ref<eng::Asset>> m_Scriptables;
};

} // namespace Vantorix::Core::Utilities
