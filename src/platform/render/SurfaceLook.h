#pragma once
#include "platform/base/Color.h"

namespace eng {

class Material;
class MeshRenderer;

// How the named shaders of materials come out on screen, apart from the drawing itself so that
// it can be checked without a window.
struct SurfaceLook {
    // "Skybox/Gradient": a sky from _BottomColor at the horizon to _TopColor overhead, scaled by
    // _Intensity and greyed by _Saturation (0 grey, 1 as authored).
    static constexpr const char* kGradientSky = "Skybox/Gradient";
    // "VerticalFog": a see-through layer of Color_58E0201D, thicker the larger Vector1_BF525535.
    static constexpr const char* kVerticalFog = "VerticalFog";

    struct Sky {
        Color top, bottom;
    };
    // False when the material is absent or not a gradient sky.
    static bool SkyOf(const Material* material, Sky& out);
    // The colour a mesh is drawn with: its material's main colour, or the fog layer's.
    static Color ColourOf(const MeshRenderer& renderer);
};

} // namespace eng
