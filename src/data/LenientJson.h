#pragma once
#include <string>
#include <vector>

#include "platform/serialize/FieldIO.h"

namespace Vantorix::Data {

// Reads stored records (the save file, tuning texts) forgivingly: keys the record lacks are
// ignored, keys it has but does not find keep their fresh values, and a value of the wrong
// JSON type is noted in `problems` and leaves that field at its fresh value.
class LenientReader {
public:
    LenientReader(const eng::json& obj, std::string path, eng::ReadContext& ctx, std::vector<std::string>& problems)
        : m_Obj(obj), m_Path(std::move(path)), m_Ctx(ctx), m_Problems(problems) {}

    template <class F>
    void operator()(const char* name, F& field) {
        auto it = m_Obj.find(name);
        if (it != m_Obj.end()) Read(*it, field, m_Path + "/" + name, m_Ctx, m_Problems);
    }

    template <class F>
    static void Read(const eng::json& j, F& field, const std::string& path, eng::ReadContext& ctx, std::vector<std::string>& problems) {
        if constexpr (eng::HasFields<F> && !eng::IsRef<F>::value) {
            if (!j.is_object()) {
                problems.push_back(eng::ContentError::Format(ctx.file(), path, "expected object, got " + eng::JsonTypeName(j)));
                return;
            }
            LenientReader reader(j, path, ctx, problems);
            field.Fields(reader);
        } else if constexpr (eng::IsVector<F>::value) {
            using E = typename F::value_type;
            if constexpr (eng::HasFields<E> && !eng::IsRef<E>::value) {
                if (!j.is_array()) {
                    problems.push_back(eng::ContentError::Format(ctx.file(), path, "expected array, got " + eng::JsonTypeName(j)));
                    return;
                }
                F out;
                for (size_t i = 0; i < j.size(); ++i) {
                    const std::string at = path + "/" + std::to_string(i);
                    if (!j[i].is_object()) {
                        problems.push_back(eng::ContentError::Format(ctx.file(), at, "expected object, got " + eng::JsonTypeName(j[i])));
                        continue;
                    }
                    E e{};
                    Read(j[i], e, at, ctx, problems);
                    out.push_back(std::move(e));
                }
                field = std::move(out);
            } else {
                ReadPlain(j, field, path, ctx, problems);
            }
        } else {
            ReadPlain(j, field, path, ctx, problems);
        }
    }

private:
    template <class F>
    static void ReadPlain(const eng::json& j, F& field, const std::string& path, eng::ReadContext& ctx,
                          std::vector<std::string>& problems) {
        F value = field;
        try {
            eng::ReadValue(j, value, ctx, path);
            field = std::move(value);
        } catch (const eng::ContentError& e) {
            problems.push_back(e.what());
        }
    }

    const eng::json& m_Obj;
    std::string m_Path;
    eng::ReadContext& m_Ctx;
    std::vector<std::string>& m_Problems;
};

// Fills `record` from a JSON object; returns the problems found (empty when all was fine).
template <class T>
std::vector<std::string> ReadLenient(const eng::json& obj, T& record, const std::string& fileForMessages) {
    std::vector<std::string> problems;
    eng::ReadContext ctx(fileForMessages);
    LenientReader::Read(obj, record, "", ctx, problems);
    return problems;
}

} // namespace Vantorix::Data
