/*
 * Checks how material properties turn into the plain colours used for drawing: two graded colours
 * for a gradient sky, and a colour with opacity for a fog layer. The shader name decides which
 * rule applies, and other materials fall back to their main colour. Each test changes one property
 * at a time on a live material and asks SurfaceLook again, so results must follow the current
 * values. Values that are not finite must never reach the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/assets/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SurfaceLook.h"
#include "platform/scene/GameObject.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {
Material* Sky(const Color& top, const Color& bottom) {
    auto* m = Resources::CreateInstance<Material>("Sky");
    m->m_Shader = SurfaceLook::kGradientSky;
    m->SetColor("_TopColor", top);
    m->SetColor("_BottomColor", bottom);
    return m;
}
// Alpha is left out on purpose of the comparison, so the fog test can use this for the colour and
// check opacity separately.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}
} // namespace

TEST(SurfaceLook, AGradientSkyIsGradedByItsIntensityAndSaturation) {
    testing_support::TestRuntime t;
    SurfaceLook::Sky sky;
    EXPECT_FALSE(SurfaceLook::SkyOf(nullptr, sky));
    EXPECT_FALSE(SurfaceLook::SkyOf(Resources::CreateInstance<Material>("Lit"), sky)) << "only the gradient shader is a sky";

    Material* m = Sky({1, 0.5f, 0, 1}, {0, 0, 1, 1});
    ASSERT_TRUE(SurfaceLook::SkyOf(m, sky));
    EXPECT_TRUE(Near(sky.top, {1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(sky.bottom, {0, 0, 1, 1}));

    // Intensity scales each channel: (1, 0.5, 0) times 0.5 gives (0.5, 0.25, 0).
    m->SetFloat("_Intensity", 0.5f);
    ASSERT_TRUE(SurfaceLook::SkyOf(m, sky));
    EXPECT_TRUE(Near(sky.top, {0.5f, 0.25f, 0, 1}));

    // Back to neutral, so the next result shows the effect of saturation alone.
    m->SetFloat("_Intensity", 1.0f);
    m->SetFloat("_Saturation", 0.0f);
    ASSERT_TRUE(SurfaceLook::SkyOf(m, sky));
    // Grey is the weighted brightness of the colour. Pure blue carries the weight 0.114, and all
    // channels take that value.
    EXPECT_NEAR(sky.bottom.r, 0.114f, 1e-4f) << "no saturation: the colour's grey";
    EXPECT_NEAR(sky.bottom.g, 0.114f, 1e-4f);

    m->SetFloat("_Intensity", std::numeric_limits<float>::quiet_NaN());
    m->SetFloat("_Saturation", std::numeric_limits<float>::infinity());
    ASSERT_TRUE(SurfaceLook::SkyOf(m, sky));
    EXPECT_TRUE(Near(sky.top, {1, 0.5f, 0, 1})) << "numbers that are not finite leave the sky as authored";
}

TEST(SurfaceLook, AVerticalFogLayerThickensWithItsDensity) {
    testing_support::TestRuntime t;
    auto* m = Resources::CreateInstance<Material>("Fog");
    m->m_Shader = SurfaceLook::kVerticalFog;
    m->SetColor("Color_58E0201D", {0.2f, 0.6f, 0.9f, 1});
    auto* r = GameObject::Create("Fog")->AddComponent<MeshRenderer>();
    r->sharedMaterial(m);
    // Starts below any opacity, so the first density, whose alpha is 0, still passes the strictly
    // greater check.
    float last = -1;
    for (float density : {0.0f, 0.01f, 0.05f, 0.2f, 5.0f}) {
        // The renderer shares this very material, so a changed property shows without assigning it
        // again.
        m->SetFloat("Vector1_BF525535", density);
        const Color c = SurfaceLook::ColourOf(*r);
        EXPECT_TRUE(Near(c, {0.2f, 0.6f, 0.9f, 1}));
        EXPECT_GT(c.a, last) << density;
        EXPECT_LT(c.a, 1.0f) << "always a little see-through";
        last = c.a;
    }
    m->SetFloat("Vector1_BF525535", 0.0f);
    EXPECT_FLOAT_EQ(SurfaceLook::ColourOf(*r).a, 0.0f);
    // A density that is not a number counts as no fog, giving alpha 0 instead of passing NaN on.
    m->SetFloat("Vector1_BF525535", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(SurfaceLook::ColourOf(*r).a, 0.0f);

    // Any other material keeps its main colour.
    auto* plain = Resources::CreateInstance<Material>("Plain");
    plain->color({0.3f, 0.3f, 0.3f, 1});
    r->sharedMaterial(plain);
    EXPECT_TRUE(Near(SurfaceLook::ColourOf(*r), {0.3f, 0.3f, 0.3f, 1}));
}
