/*
 * Splits the text of an enumerator list into names and looks up names and values by linear search.
 * SplitNames serves the building of a table, where names and values are paired by position.
 */
#include "platform/serialize/EnumInfo.h"

#include <cctype>

namespace eng {

std::vector<std::string> EnumTable::SplitNames(const char* names) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = names;; ++p) {
        if (*p == ',' || *p == '\0') {
            size_t b = 0, e = cur.size();
            while (b < e && std::isspace(static_cast<unsigned char>(cur[b]))) ++b;
            while (e > b && std::isspace(static_cast<unsigned char>(cur[e - 1]))) --e;
            out.push_back(cur.substr(b, e - b));
            cur.clear();
            if (*p == '\0') break;
        } else {
            cur += *p;
        }
    }
    return out;
}

std::optional<long long> EnumTable::ValueOf(std::string_view name) const {
    for (auto& [n, v] : entries)
        if (n == name) return v;
    return std::nullopt;
}

// When two names share a value, the first listed is returned. The pointer leads into entries, so
// it holds only while the table is unchanged.
const std::string* EnumTable::NameOf(long long value) const {
    for (auto& [n, v] : entries)
        if (v == value) return &n;
    return nullptr;
}

std::string EnumTable::NameList() const {
    std::string s;
    for (auto& [n, v] : entries) {
        if (!s.empty()) s += ", ";
        s += n;
    }
    return s;
}

} // namespace eng
