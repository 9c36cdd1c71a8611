#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// Names of an enumeration's values, so content files can name them.
struct EnumTable {
    std::vector<std::pair<std::string, long long>> entries;

    // `names` is the stringified list "A, B, C"; `values` the matching enumerators.
    template <class E>
    static EnumTable Make(const char* names, std::initializer_list<E> values) {
        EnumTable t;
        auto split = SplitNames(names);
        size_t i = 0;
        for (E v : values) t.entries.emplace_back(split.at(i++), static_cast<long long>(v));
        return t;
    }
    std::optional<long long> ValueOf(std::string_view name) const;
    const std::string* NameOf(long long value) const;
    std::string NameList() const;

private:
    static std::vector<std::string> SplitNames(const char* names);
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { EnumInfo(e) } -> std::same_as<const EnumTable&>;
};

template <class E>
    requires std::is_enum_v<E>
std::string EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        if (const std::string* n = EnumInfo(static_cast<E*>(nullptr)).NameOf(static_cast<long long>(value))) return *n;
    }
    return std::to_string(static_cast<long long>(value));
}

} // namespace eng

// Declares the value names of enum E; place it in E's namespace, after E.
#define ENG_ENUM_NAMES(E, ...)                                                                                                             \
    inline const ::eng::EnumTable& EnumInfo(E*) {                                                                                          \
        using enum E;                                                                                                                      \
        static const ::eng::EnumTable table = ::eng::EnumTable::Make<E>(#__VA_ARGS__, {__VA_ARGS__});                                      \
        return table;                                                                                                                      \
    }
