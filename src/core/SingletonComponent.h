#pragma once
#include <string>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Find.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::Utilities {

// Base of scene components meant to exist once. Instance() finds the component in the loaded
// scenes when nothing has registered yet, so a singleton can be reached before its own
// creation hook has run.
template <class T>
class SingletonComponent : public eng::Component {
public:
    static T* Instance() {
        if (!instance.get()) instance = eng::Ref<T>(eng::FindObjectOfType<T>());
        return instance.get();
    }
    // Never searches: only a registered, living instance counts.
    static bool Exists() { return instance.get() != nullptr; }

    bool SetInstance() {
        T* mine = GetComponent<T>();
        T* current = instance.get();
        if (current && current != mine) {
            eng::Log::Warning("[SingletonComponent] Instance already set for type " + FullTypeName());
            return false;
        }
        instance = eng::Ref<T>(mine);
        return true;
    }

    void OnCreate() override { SetInstance(); }

    template <class V>
    void Fields(V&) {}

protected:
    static std::string FullTypeName() {
        if (const eng::TypeInfo* info = eng::TypeRegistry::Of<T>()) return info->fullName;
        return typeid(T).name();
    }
    static inline eng::Ref<T> instance;
};

} // namespace Vantorix::Core::Utilities
