#include "platform/serialize/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/serialize/ContentError.h"

namespace eng {

nlohmann::json ParseJsonText(const std::string& text, const std::string& name) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        size_t line = 1, col = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw ContentError(name, "", "not valid JSON (line " + std::to_string(line) + ", column " +
                                         std::to_string(col) + ")");
    }
}

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "file not found");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), path);
}

bool IsSafeContentName(const std::string& name, bool allowFolders) {
    if (name.empty() || name.size() > 200) return false;
    if (name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end != std::string::npos && !allowFolders) return false;
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == ' ' || c == '_' || c == '-' || c == '.' || c == '(' || c == ')';
            if (!ok) return false;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

} // namespace eng
