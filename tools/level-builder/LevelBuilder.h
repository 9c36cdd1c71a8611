#pragma once
#include <string>
#include <vector>

namespace levelbuilder {

// Builds the scene text of one level from assets/levels/<name>.level.json (format: see
// LevelBuilder.cpp). Runs a scratch runtime of its own over `assetsDir`, so the engine reads
// and checks every template and data asset. Throws eng::ContentError naming the file and the
// JSON path of the first fault; the same description always gives the same text.
std::string BuildLevelText(const std::string& assetsDir, const std::string& name);

// Builds and writes assets/scenes/<name>.scene.json through a temporary file renamed only on
// success, or (check) compares with the file there. Returns "" when all went well, otherwise
// the one error line.
std::string BuildLevel(const std::string& assetsDir, const std::string& name, bool check);

// The names of every level description under assets/levels, sorted.
std::vector<std::string> ListLevels(const std::string& assetsDir);

} // namespace levelbuilder
