/*
 * Stores just a Handle and looks the target up in ObjectTable at each use, so a Ref neither owns
 * its target nor keeps it alive. Dereferencing, conversion and comparison all go through get(),
 * where a target no longer registered becomes null.
 */
#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/base/Object.h"

namespace eng {

// A generation-checked handle to an engine object. It reads as absent once the target is
// destroyed, so it is safe to keep across frames where a raw pointer is not.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) m_Handle = AsObject(object)->handle();
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : m_Handle(other.handle()) {}

    // The handle's type is not checked here. For a T derived from Object, get() casts statically,
    // so h must name a T.
    static Ref FromHandle(Handle h) {
        Ref r;
        r.m_Handle = h;
        return r;
    }

    T* get() const {
        Object* o = ObjectTable::Lookup(m_Handle);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            // T is not an Object, for example an interface, so this casts across at run time and
            // gives null when the object is no T.
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return get(); }
    // Needs a live target; test the Ref first.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    Handle handle() const { return m_Handle; }
    void reset() { m_Handle = {}; }

    // Compares targets, not handles: two Refs whose different targets are both gone compare equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    Handle m_Handle;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

} // namespace eng
