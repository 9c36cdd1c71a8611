#pragma once
#include <array>
#include <string>
#include <vector>

namespace eng {

// The 32 named layers and the tag list, from <assets>/ProjectSettings.json when it exists.
class Layers {
public:
    static int NameToLayer(const std::string& name); // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Bit mask of the named layers; unknown names add nothing.
    static unsigned GetMask(std::initializer_list<std::string> names);
    static void ResetDefaults();
    // Reads {"layers": {"8": "Mergeable", ...}, "tags": [...]}; false with a reason naming the
    // file and key. A missing file is not an error.
    static bool LoadSettings(const std::string& path, std::string* error);
    static const std::vector<std::string>& tags();
};

} // namespace eng
