#include "platform/scene/Layers.h"

namespace eng {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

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

unsigned Layers::GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    for (const auto& n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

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
