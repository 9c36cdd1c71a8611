#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Reads and parses a JSON file; throws ContentError naming the file when it is missing, a
// folder, unreadable or not JSON (with the line and column of the fault), or holds a number
// past the range of a double (with the JSON path of that number).
nlohmann::json ReadJsonFile(const std::string& path);
nlohmann::json ParseJsonText(const std::string& text, const std::string& nameForMessages);

// Names that become parts of file paths: letters, digits, space, '_', '-', '.', and '/' between
// folder names only when allowFolders; never "..", never absolute.
bool IsSafeContentName(const std::string& name, bool allowFolders);

} // namespace eng
