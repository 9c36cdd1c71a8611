#pragma once
#include <map>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/base/Color.h"

namespace eng {

// A bag of named colour and float properties that a shader reads. Setting a property that is
// not there adds it; reading one that is not there warns once and gives the fallback.
class Material : public Asset {
public:
    std::string m_Shader = "Lit";
    Color m_Color = Color::white(); // the main colour, also reachable as "_Color"
    std::map<std::string, Color> m_Colors;
    std::map<std::string, float> m_Floats;
    int m_RenderQueue = 2000;

    template <class V>
    void Fields(V& v) {
        v("m_Shader", m_Shader);
        v("m_Color", m_Color);
        v("m_Colors", m_Colors);
        v("m_Floats", m_Floats);
        v("m_RenderQueue", m_RenderQueue);
    }

    Color color() const { return m_Color; }
    void color(const Color& c) { m_Color = c; }

    bool HasProperty(const std::string& name) const;
    bool HasColor(const std::string& name) const;
    bool HasFloat(const std::string& name) const;
    Color GetColor(const std::string& name, const Color& fallback = Color::white()) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    void SetColor(const std::string& name, const Color& c);
    void SetFloat(const std::string& name, float value);
    void CopyPropertiesFrom(const Material& other);

    // Counts reads of missing properties; the first of each name is warned about.
    int missingReads() const { return m_MissingReads; }

private:
    void WarnMissing(const std::string& kind, const std::string& name) const;
    mutable int m_MissingReads = 0;
    mutable std::map<std::string, bool> m_Warned;
};

// Per-renderer overrides that leave the shared material untouched.
struct MaterialPropertyBlock {
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;

    void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    bool HasColor(const std::string& name) const { return colors.count(name) != 0; }
    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
    Color GetColor(const std::string& name, const Color& fallback = Color::white()) const {
        auto it = colors.find(name);
        return it == colors.end() ? fallback : it->second;
    }
    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    bool isEmpty() const { return colors.empty() && floats.empty(); }
    void Clear() {
        colors.clear();
        floats.clear();
    }
};

} // namespace eng
