/*
 * Moves values between JSON and C++ through one field list per type: Fields hands each field's
 * name and reference to a visitor, which reads, writes, collects, copies or remaps it. ReadValue,
 * WriteValue and RemapRefs pick a branch by type at compile time and recurse through containers;
 * for a record they run its field list again with the matching visitor. Reading extends the path
 * by one segment per level, so a failure names the exact value. Failures throw from
 * ReadContext::Fail, which can leave the target partly filled.
 */
#pragma once
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/base/Color.h"
#include "platform/base/MathUtil.h"
#include "platform/base/Ref.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/serialize/ReadContext.h"

namespace eng {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// Does nothing with a field; it exists so that HasFields has a visitor to test the Fields call
// with.
struct NullVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};

// A type with one field list: template <class V> void Fields(V& v) { v("name", field); ... }
template <class T>
concept HasFields = requires(T& t, NullVisitor& v) { t.Fields(v); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
// Matches maps with the default comparator and allocator. A map declared with std::less<> is a
// different type and would end at the static_assert in ReadValue.
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

template <class T>
struct IsGlmVec : std::false_type {};
template <int N, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<N, T, Q>> : std::true_type {};

// Old handle -> new handle, used when copies must point at copies.
struct RemapTable {
    std::unordered_map<Handle, Handle> map;
    // A handle without an entry comes back unchanged, so a copy's references to objects outside
    // the copied set still point at the originals.
    Handle Map(Handle h) const {
        auto it = map.find(h);
        return it == map.end() ? h : it->second;
    }
};

std::string JsonTypeName(const json& j);
// How a reference is written back out (asset path, template name, or null).
ordered_json RefToJson(const Object* target);

template <class T>
void ReadValue(const json& j, T& out, ReadContext& ctx, const std::string& path);
template <class T>
ordered_json WriteValue(const T& v);
template <class T>
void RemapRefs(T& v, const RemapTable& table);

// --- field-list visitors -------------------------------------------------------------------

class JsonFieldReader {
public:
    JsonFieldReader(const json& obj, ReadContext& ctx, const std::string& path) : m_Obj(obj), m_Ctx(ctx), m_Path(path) {}
    template <class F>
    void operator()(const char* name, F& field) {
        // Recorded before the lookup, so m_Seen lists the fields the type has, not those the file
        // gave. The pointer itself is kept, so the name must outlive the reader, as a string
        // literal does.
        m_Seen.push_back(name);
        auto it = m_Obj.find(name);
        // An absent key leaves the field as it was, which is how defaults set before reading
        // survive.
        if (it != m_Obj.end()) ReadValue(*it, field, m_Ctx, m_Path + "/" + name);
    }
    // Every key of the object must name a field ("$"-keys are comments).
    void CheckUnknownKeys() const;

private:
    const json& m_Obj;
    ReadContext& m_Ctx;
    // A reference, not a copy: the path string passed in must live as long as the reader.
    const std::string& m_Path;
    std::vector<const char*> m_Seen;
};

class JsonFieldWriter {
public:
    explicit JsonFieldWriter(ordered_json& out) : m_Out(out) {}
    template <class F>
    void operator()(const char* name, F& field) {
        // ordered_json keeps insertion order, so the output follows the order of the field list.
        m_Out[name] = WriteValue(field);
    }

private:
    ordered_json& m_Out;
};

// Gathers field addresses without their types. FieldCopier gets the types back purely by position,
// so the two passes have to visit the same fields in the same order.
struct FieldPointerCollector {
    std::vector<const void*>& out;
    template <class F>
    void operator()(const char*, F& field) {
        out.push_back(&field);
    }
};

struct FieldCopier {
    const std::vector<const void*>& src;
    const RemapTable& remap;
    size_t index = 0;
    template <class F>
    void operator()(const char*, F& field) {
        // The cast is right only if src[index] came from the same field of the same type. A Fields
        // method that skips entries depending on the object's content would break that pairing.
        field = *static_cast<const F*>(src[index++]);
        // Remapping follows the assignment because it works on the handles just copied into the
        // destination.
        RemapRefs(field, remap);
    }
};

struct RefRemapper {
    const RemapTable& remap;
    template <class F>
    void operator()(const char*, F& field) {
        RemapRefs(field, remap);
    }
};

template <HasFields T>
void ReadFields(T& record, const json& j, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) ctx.Fail(path, "expected object, got " + JsonTypeName(j));
    JsonFieldReader reader(j, ctx, path);
    // Fields must run before CheckUnknownKeys, since it fills the list of known names that the
    // check compares against.
    record.Fields(reader);
    reader.CheckUnknownKeys();
}

template <HasFields T>
ordered_json WriteFields(const T& record) {
    ordered_json out = ordered_json::object();
    JsonFieldWriter writer(out);
    // Fields is not const because readers use it too; the writer does not change the fields it is
    // given.
    const_cast<T&>(record).Fields(writer);
    return out;
}

// Copies every listed field of src into dst (same type), remapping references.
template <HasFields T>
void CopyFields(const T& src, T& dst, const RemapTable& remap) {
    // Scratch space kept per thread and per T to save allocations. Addresses are appended from
    // `start`, moved to `mine`, and the vector is cut back before copying begins, so a CopyFields
    // call nested in a field's assignment cannot disturb this one. With three fields and start 0,
    // `mine` gets three pointers and ptrs returns to size 0.
    thread_local std::vector<const void*> ptrs;
    const size_t start = ptrs.size();
    FieldPointerCollector collect{ptrs};
    const_cast<T&>(src).Fields(collect);
    std::vector<const void*> mine(ptrs.begin() + static_cast<long>(start), ptrs.end());
    ptrs.resize(start);
    FieldCopier copier{mine, remap};
    dst.Fields(copier);
}

// --- values --------------------------------------------------------------------------------

namespace detail {
// Being noreturn, it lets callers go on to use the value without a return or else after the check.
[[noreturn]] void Expected(ReadContext& ctx, const std::string& path, const char* what, const json& j);
Object* ResolveRefJson(const json& j, const RefTarget& target, ReadContext& ctx, const std::string& path);

template <class T>
constexpr RefKind RefKindOf() {
    if constexpr (std::is_base_of_v<Object, T>) return T::kRefKind;
    // Interfaces that are not engine objects are looked for among components.
    else return RefKind::Component;
}

template <class T>
const RefTarget& RefTargetOf() {
    // One static per T, so the reference stays valid after the call. The dynamic_cast accepts
    // derived classes as well as T itself, and also works when T is an interface outside the
    // Object hierarchy.
    static const RefTarget target{
        &typeid(T),
        [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; },
        RefKindOf<T>(),
    };
    return target;
}
} // namespace detail

template <class T>
void ReadValue(const json& j, T& out, ReadContext& ctx, const std::string& path) {
    // Branch order matters: bool is also an integral type, so it has to be caught before the
    // integer branch, which would take 0 and 1 and refuse true.
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) detail::Expected(ctx, path, "boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_number_integer()) {
            // An unsigned number too big for long long is held at the maximum. Converting
            // 18446744073709551615 directly would give -1, which might match a named value.
            const long long n = j.is_number_unsigned() &&
                                        j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                    ? std::numeric_limits<long long>::max()
                                    : j.get<long long>();
            if constexpr (NamedEnum<T>) {
                // A number must be one of the named values; code switching on the enum has no
                // branch for any other.
                const EnumTable& table = EnumInfo(static_cast<T*>(nullptr));
                if (!table.NameOf(n)) ctx.Fail(path, "unknown value " + j.dump() + " (expected one of " + table.NameList() + ")");
            }
            out = static_cast<T>(n);
        } else if (j.is_string()) {
            if constexpr (NamedEnum<T>) {
                const EnumTable& table = EnumInfo(static_cast<T*>(nullptr));
                auto v = table.ValueOf(j.get<std::string>());
                if (!v) ctx.Fail(path, "unknown value \"" + j.get<std::string>() + "\" (expected one of " + table.NameList() + ")");
                out = static_cast<T>(*v);
            } else {
                ctx.Fail(path, "this enumeration takes numbers only");
            }
        } else {
            detail::Expected(ctx, path, "enumeration name or number", j);
        }
    } else if constexpr (std::is_integral_v<T>) {
        // A common wide type lets signed, unsigned and whole floating-point input share one range
        // check: 3.0 is accepted as 3, while 3.5 is refused.
        long double v;
        if (j.is_number_integer())
            v = j.is_number_unsigned() ? static_cast<long double>(j.get<unsigned long long>())
                                       : static_cast<long double>(j.get<long long>());
        else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) v = j.get<double>();
        else detail::Expected(ctx, path, "integer", j);
        // Checked before the cast, which would otherwise alter the number silently. An 8-bit
        // unsigned field takes 0 to 255, so 256 and -1 both fail here.
        if (v < static_cast<long double>(std::numeric_limits<T>::lowest()) || v > static_cast<long double>(std::numeric_limits<T>::max()))
            ctx.Fail(path, "integer out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) detail::Expected(ctx, path, "number", j);
        // Taken as a double first so the limit can be tested before narrowing: 1e39 is a valid
        // double but too large for a float field.
        const double v = j.get<double>();
        // Past the field's range the conversion is undefined, and an infinity would be written
        // back as null, which the next read refuses.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) ctx.Fail(path, "number out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) detail::Expected(ctx, path, "string", j);
        out = j.get<std::string>();
    } else if constexpr (IsGlmVec<T>::value) {
        constexpr int N = T::length();
        if (!j.is_array() || j.size() != N) detail::Expected(ctx, path, ("array of " + std::to_string(N) + " numbers").c_str(), j);
        // Components go through ReadValue, so a bad third one is reported at path "/2".
        for (int i = 0; i < N; ++i) ReadValue(j[i], out[i], ctx, path + "/" + std::to_string(i));
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // [x, y, z] are Euler degrees; [x, y, z, w] a quaternion.
        if (j.is_array() && j.size() == 3) {
            glm::vec3 e;
            ReadValue(j, e, ctx, path);
            out = EulerToQuat(e);
        } else if (j.is_array() && j.size() == 4) {
            glm::vec4 q;
            ReadValue(j, q, ctx, path);
            // glm's constructor takes w first, while the file puts it last: [0, 0, 0, 1] becomes
            // quat(1, 0, 0, 0), no rotation. Normalising lets hand-written values be slightly off
            // unit length.
            out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
        } else {
            detail::Expected(ctx, path, "Euler angles [x, y, z] or quaternion [x, y, z, w]", j);
        }
    } else if constexpr (std::is_same_v<T, Color>) {
        if (j.is_string()) {
            auto c = Color::ParseHtml(j.get<std::string>());
            if (!c) ctx.Fail(path, "colour \"" + j.get<std::string>() + "\" does not parse (use #RGB, #RGBA, #RRGGBB or #RRGGBBAA)");
            out = *c;
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // The fourth channel starts at 1, so [1, 0.5, 0] gives an opaque colour.
            float ch[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i) ReadValue(j[i], ch[i], ctx, path + "/" + std::to_string(i));
            out = Color(ch[0], ch[1], ch[2], ch[3]);
        } else {
            detail::Expected(ctx, path, "colour (\"#RRGGBB\" or [r, g, b, a])", j);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) detail::Expected(ctx, path, "array", j);
        // Clearing first makes resize create fresh elements, so a record that omits a field gets
        // the type's default and not what the old element at that index held.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Needs a real reference to the element, so std::vector<bool>, which hands out
            // proxies, does not compile here.
            typename T::value_type& element = out[i];
            ReadValue(j[i], element, ctx, path + "/" + std::to_string(i));
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) detail::Expected(ctx, path, "object", j);
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) ReadValue(it.value(), out[it.key()], ctx, path + "/" + it.key());
    } else if constexpr (IsRef<T>::value) {
        using Target = typename T::element_type;
        Object* o = detail::ResolveRefJson(j, detail::RefTargetOf<Target>(), ctx, path);
        // The field stores a handle, not the pointer. JSON null resolves to no object and gives an
        // empty reference.
        out = o ? T::FromHandle(o->handle()) : T();
    } else if constexpr (HasFields<T>) {
        ReadFields(out, j, ctx, path);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from content");
    }
}

// The shapes written here have to stay ones that ReadValue accepts for the same type; a new type
// needs a branch in both.
template <class T>
ordered_json WriteValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return ordered_json(v);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) return ordered_json(EnumName(v));
        else return ordered_json(static_cast<long long>(v));
    } else if constexpr (IsGlmVec<T>::value) {
        ordered_json a = ordered_json::array();
        for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
        return a;
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        // Same x, y, z, w order as the four-element form in ReadValue. A rotation given as Euler
        // angles is therefore saved as a quaternion.
        return ordered_json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (std::is_same_v<T, Color>) {
        return ordered_json::array({v.r, v.g, v.b, v.a});
    } else if constexpr (IsVector<T>::value) {
        ordered_json a = ordered_json::array();
        for (const auto& e : v) a.push_back(WriteValue(e));
        return a;
    } else if constexpr (IsStringMap<T>::value) {
        ordered_json o = ordered_json::object();
        for (const auto& [k, e] : v) o[k] = WriteValue(e);
        return o;
    } else if constexpr (IsRef<T>::value) {
        // The reference may be typed as an interface, hence the cast to Object. A null result is
        // written as JSON null.
        return RefToJson(dynamic_cast<const Object*>(v.get()));
    } else if constexpr (HasFields<T>) {
        return WriteFields(v);
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be written");
    }
}

// Types without a branch are left alone, since plain values hold no references; unlike reading and
// writing, this is not a compile error.
template <class T>
void RemapRefs(T& v, const RemapTable& table) {
    if constexpr (IsRef<T>::value) {
        // An empty table means a plain copy, so the reference is not rebuilt. With a table of 5 to
        // 9, handle 5 becomes 9 and handle 7 stays 7.
        if (!table.map.empty()) v = T::FromHandle(table.Map(v.handle()));
    } else if constexpr (IsVector<T>::value) {
        // Decided at compile time, so a vector of plain values such as floats is not looped over
        // for nothing.
        if constexpr (IsRef<typename T::value_type>::value || IsVector<typename T::value_type>::value ||
                      HasFields<typename T::value_type> || IsStringMap<typename T::value_type>::value)
            for (auto& e : v) RemapRefs(e, table);
    } else if constexpr (IsStringMap<T>::value) {
        for (auto& [k, e] : v) RemapRefs(e, table);
    } else if constexpr (HasFields<T>) {
        RefRemapper r{table};
        v.Fields(r);
    }
}

} // namespace eng
