/*
 * Keeps the 32 layer names and the tag list as process-wide tables and finds layers by name or
 * number. Both tables start from built-in defaults, return to them when the function registered
 * with ProcessState runs, and take additions from LoadSettings. An empty string marks a layer
 * without a name.
 */
#include "platform/scene/Layers.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/ProcessState.h"
#include "platform/serialize/ContentError.h"
#include "platform/serialize/JsonFile.h"

namespace eng {

namespace {
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
// The static inside is built on first use, so code run during static initialization can call this
// in whatever order it comes.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = DefaultNames();
    return names;
}
} // namespace

// Unnamed slots hold empty strings, so with the default names an empty name would match layer 3
// but for the early return. When two layers share a name, the lower number wins.
int Layers::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer > 31) return none;
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer <= 31) Names()[static_cast<size_t>(layer)] = std::move(name);
}

// With the default names, "Water" and "UI" give 1 << 4 | 1 << 5 = 48.
unsigned Layers::GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    for (const auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

namespace {
std::vector<std::string> DefaultTags() { return {"Untagged", "MainCamera", "Player", "EditorOnly", "Finish", "Respawn", "GameController"}; }
std::vector<std::string>& Tags() {
    static std::vector<std::string> t = DefaultTags();
    return t;
}
// Each runtime loads its project settings again.
[[maybe_unused]] const bool kReset = ProcessState::Register("layers and tags", [] {
    Names() = DefaultNames();
    Tags() = DefaultTags();
});
} // namespace

const std::vector<std::string>& Layers::tags() { return Tags(); }

bool Layers::LoadSettings(const std::string& path, std::string* error) {
    std::error_code ec;
    // Given an error code, exists() does not throw: a path that cannot be examined yields false
    // and counts as missing.
    if (!std::filesystem::exists(path, ec)) return true;
    try {
        nlohmann::json doc = ReadJsonFile(path);
        if (!doc.is_object()) throw ContentError(path, "", "expected object");
        if (auto l = doc.find("layers"); l != doc.end()) {
            if (!l->is_object()) throw ContentError(path, "/layers", "expected object of layer number to name");
            for (auto it = l->begin(); it != l->end(); ++it) {
                int n = -1;
                try {
                    n = std::stoi(it.key());
                } catch (...) {}
                // Converting back refuses keys that stoi reads only in part or in another
                // spelling: "8x" and "08" both give 8, which prints as "8". A key that is no
                // number leaves n at -1.
                if (n < 0 || n > 31 || std::to_string(n) != it.key())
                    throw ContentError(path, "/layers/" + it.key(), "layer number must be 0..31");
                if (!it->is_string()) throw ContentError(path, "/layers/" + it.key(), "expected string");
                SetLayerName(n, it->get<std::string>());
            }
        }
        if (auto t = doc.find("tags"); t != doc.end()) {
            if (!t->is_array()) throw ContentError(path, "/tags", "expected array of strings");
            for (size_t i = 0; i < t->size(); ++i) {
                if (!(*t)[i].is_string()) throw ContentError(path, "/tags/" + std::to_string(i), "expected string");
                const std::string tag = (*t)[i].get<std::string>();
                // Tags add to the defaults, so listing "Player" again changes nothing.
                if (std::find(Tags().begin(), Tags().end(), tag) == Tags().end()) Tags().push_back(tag);
            }
        }
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Covers the names only; the tag list stays as it is. Clearing every slot first drops names given
// to layers that have no default.
void Layers::ResetDefaults() {
    auto& n = Names();
    n.fill({});
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

} // namespace eng
