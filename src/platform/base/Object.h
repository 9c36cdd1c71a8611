#pragma once
#include <string>
#include <typeinfo>

#include "platform/base/Handle.h"
#include "platform/base/ObjectTable.h"

namespace eng {

struct TypeInfo;

// What a reference field of a type picks when it is pointed at a game object: the object itself,
// one of its components, or neither (data assets). Each type says so in its kRefKind.
enum class RefKind : uint8_t { Object, GameObject, Component };

// Base of everything a handle can name: game objects, components and data assets.
class Object {
public:
    static constexpr RefKind kRefKind = RefKind::Object;

    Object() : m_Handle(ObjectTable::Register(this)) {}
    virtual ~Object() { ObjectTable::Unregister(m_Handle); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return m_Handle; }
    uint64_t GetInstanceID() const { return m_Handle.Packed(); }

    virtual const std::string& name() const { return m_Name; }
    virtual void name(std::string value) { m_Name = std::move(value); }

    // The registered type of this object, or null when its type was never registered.
    // (Defined with the type registry.)
    const TypeInfo* typeInfo() const;
    // Registered type name ("Runner"), or the compiler's name when unregistered.
    std::string typeName() const;

    // Destroy at the end of the frame, or after a delay in scaled seconds. (Defined with the
    // frame loop, which does the destroying.)
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Marked for destruction (still alive until the end of the frame).
    bool isDestroyPending() const { return m_DestroyPending; }

protected:
    std::string m_Name;

private:
    friend class Runtime;
    Handle m_Handle;
    bool m_DestroyPending = false;
    bool m_FreeHeld = false; // destroyed, its memory kept while the runtime holds frees
};

// The compiler's readable name of a type ("eng::Transform").
std::string DemangledName(const std::type_info& type);

} // namespace eng
