/*
 * Works out final colours from material properties without drawing anything. SkyOf reads the
 * shared material directly, while ColourOf goes through the renderer so that its property block
 * can override values. Non-finite settings are replaced before use, because clamping would let a
 * NaN through.
 */
#include "platform/render/SurfaceLook.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace eng {

namespace {
Color Graded(Color c, float intensity, float saturation) {
    if (!std::isfinite(intensity)) intensity = 1.0f;
    if (!std::isfinite(saturation)) saturation = 1.0f;
    // The weights add up to 1, so a grey colour is unaffected by saturation. Pure red at
    // saturation 0.5 and intensity 1 has grey 0.299 and becomes about (0.65, 0.15, 0.15).
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const auto one = [&](float v) { return std::clamp((grey + (v - grey) * saturation) * intensity, 0.0f, 1.0f); };
    return {one(c.r), one(c.g), one(c.b), 1.0f};
}
} // namespace

bool SurfaceLook::SkyOf(const Material* material, Sky& out) {
    // out is left untouched on this path.
    if (!material || material->m_Shader != kGradientSky) return false;
    const float intensity = material->HasFloat("_Intensity") ? material->GetFloat("_Intensity") : 1.0f;
    const float saturation = material->HasFloat("_Saturation") ? material->GetFloat("_Saturation") : 1.0f;
    const Color top = material->HasColor("_TopColor") ? material->GetColor("_TopColor") : material->color();
    // A missing bottom colour takes the top one, which gives a sky of a single colour.
    const Color bottom = material->HasColor("_BottomColor") ? material->GetColor("_BottomColor") : top;
    out = {Graded(top, intensity, saturation), Graded(bottom, intensity, saturation)};
    return true;
}

Color SurfaceLook::ColourOf(const MeshRenderer& r) {
    const Material* m = r.sharedMaterial();
    if (m && m->m_Shader == kVerticalFog) {
        Color c = r.EffectiveColor("Color_58E0201D", m->color());
        float density = r.EffectiveFloat("Vector1_BF525535", 0.05f);
        // Replaces the colour's own alpha. The cap of 0.98 is reached at a density of about 0.28.
        if (!std::isfinite(density)) density = 0.0f;
        // A density of 0.05 gives a layer about half see-through; 0 none, large ones solid.
        c.a = std::clamp(1.0f - std::exp(-14.0f * std::max(density, 0.0f)), 0.0f, 0.98f);
        return c;
    }
    // "_Color" serves as the fallback for "_BaseColor", so a "_BaseColor" in the block or the
    // material wins even over a "_Color" set in the block.
    const Color base = r.EffectiveColor("_Color", Color::white());
    return r.EffectiveColor("_BaseColor", base);
}

} // namespace eng
