/*
 * Looks up shader properties by name, with "_Color" routed to the m_Color field and other names to
 * the colour and float maps. Writes create missing entries. Reads that find nothing end in
 * WarnMissing and return the caller's fallback, so optional properties are best tested with the
 * Has methods first, which neither log nor count.
 */
#include "platform/render/Material.h"

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::Material, "Material");

namespace eng {

namespace {
constexpr const char* kMainColor = "_Color";
}

bool Material::HasColor(const std::string& name) const { return name == kMainColor || m_Colors.count(name); }
bool Material::HasFloat(const std::string& name) const { return m_Floats.count(name) != 0; }
bool Material::HasProperty(const std::string& name) const { return HasColor(name) || HasFloat(name); }

void Material::WarnMissing(const std::string& kind, const std::string& name) const {
    ++m_MissingReads;
    // The key joins kind and name, so a name missing both as a colour and as a float is logged
    // once for each; the counter above still rises on repeats.
    if (m_Warned[kind + name]) return;
    m_Warned[kind + name] = true;
    Log::Warning("Material '" + this->name() + "' has no " + kind + " property '" + name + "'; using the fallback");
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    // Handled before the map, as in SetColor, so an "_Color" entry placed directly in m_Colors is
    // ignored.
    if (name == kMainColor) return m_Color;
    auto it = m_Colors.find(name);
    if (it != m_Colors.end()) return it->second;
    WarnMissing("colour", name);
    return fallback;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = m_Floats.find(name);
    if (it != m_Floats.end()) return it->second;
    WarnMissing("float", name);
    return fallback;
}

void Material::SetColor(const std::string& name, const Color& c) {
    if (name == kMainColor) m_Color = c;
    else m_Colors[name] = c;
}

void Material::SetFloat(const std::string& name, float value) { m_Floats[name] = value; }

// Replaces both maps whole, so properties that the other material lacks disappear here. The
// warning history and missing-read count stay this material's own.
void Material::CopyPropertiesFrom(const Material& other) {
    m_Shader = other.m_Shader;
    m_Color = other.m_Color;
    m_Colors = other.m_Colors;
    m_Floats = other.m_Floats;
    m_RenderQueue = other.m_RenderQueue;
}

} // namespace eng
