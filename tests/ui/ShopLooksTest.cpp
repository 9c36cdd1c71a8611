/*
 * Checks that an item put on in the shop shows up in the scene. A test buys the item, equips it
 * through ShopEquipment and lets frames pass; FigureSkin and RunnerTrail must then have picked it
 * up themselves, as nothing here tells them of the change. Expected materials are read from the
 * same ShopItem that was equipped. The ribbon is judged by its slabs: how many are drawn, where
 * they lie and how they fade.
 */
#include <cmath>
#include <limits>

#include "UiTestFixture.h"

#include "data/ShopData.h"
#include "data/ShopEquipment.h"
#include "data/ShopPurchases.h"
#include "platform/assets/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "runner/FigureSkin.h"
#include "runner/RunnerTrail.h"
#include "runner/TrailRibbon.h"

using Vantorix::Data::ShopEquipment;
using Vantorix::Data::ShopItem;

namespace {

struct ShopLooks : UiTest {
    // Buying does not put the item on, so callers still pass the result to Equip. The id must
    // exist, as the result of Find is used at once.
    static ShopItem* Own(const char* id) {
        ShopItem* item = Vantorix::Data::ShopPurchases::Find(id);
        item->Purchase();
        return item;
    }
    // Goes by each renderer's switch, so slabs that are in the list but turned off count as 0.
    static int Drawn(const TrailRibbon& ribbon) {
        int n = 0;
        for (const auto& r : ribbon.slabs()) n += r->enabled();
        return n;
    }
};

} // namespace

TEST_F(ShopLooks, TheFigureWearsTheSkinPutOnAndItsOwnLookWhenTheSkinBringsNone) {
    eng::GameObject* figure = eng::GameObject::Create("Figure");
    // Built while switched off, so that the renderer list and the authored material are set before
    // the figure goes active. The first checks run without a frame in between and need the skin to
    // be on by then.
    figure->SetActive(false);
    auto* body = eng::GameObject::Create("Body", figure->transform())->AddComponent<eng::MeshRenderer>();
    auto* authored = eng::Resources::CreateInstance<eng::Material>();
    body->sharedMaterial(authored);
    auto* skin = figure->AddComponent<FigureSkin>();
    skin->m_Renderers = {eng::Ref<eng::MeshRenderer>(body)};
    figure->SetActive(true);

    ShopItem* blue = Vantorix::Data::ShopPurchases::Find("Skin_Blue");
    EXPECT_EQ(skin->wornId(), "Skin_Blue");
    EXPECT_EQ(body->sharedMaterial(), blue->m_Material.get());

    ShopItem* red = Own("Skin_Red");
    ASSERT_TRUE(ShopEquipment::Equip(*red));
    Frames(1);
    EXPECT_EQ(skin->wornId(), "Skin_Red");
    EXPECT_EQ(body->sharedMaterial(), red->m_Material.get()) << "put on in the shop, worn the next frame";

    // Red stays equipped and its id does not change, so a skin that reacted only to a new id would
    // keep the old material here.
    red->m_Material.reset();
    Frames(1);
    EXPECT_EQ(body->sharedMaterial(), authored) << "a skin without a material leaves the figure as it was made";
}

TEST_F(ShopLooks, ATrailPutOnFollowsTheRunnerAndAnotherReplacesIt) {
    eng::GameObject* runner = eng::GameObject::Create("Runner");
    auto* trails = runner->AddComponent<RunnerTrail>();
    Frames(1);
    EXPECT_EQ(trails->wornId(), "Trail_None");
    EXPECT_EQ(trails->trail(), nullptr) << "no trail brings no template";

    ShopItem* spark = Own("Trail_Spark");
    ASSERT_TRUE(ShopEquipment::Equip(*spark));
    Frames(1);
    ASSERT_NE(trails->trail(), nullptr);
    auto* ribbon = trails->trail()->GetComponent<TrailRibbon>();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->m_Material.get(), spark->m_Material.get());
    EXPECT_EQ(Drawn(*ribbon), 0) << "standing still leaves no trail";

    // Running ahead lays the ribbon behind, in the trail's colour, fading towards its end.
    for (int i = 1; i <= 60; ++i) {
        // Sixty steps of 0.1 make 6 units, which must be long enough to fill all m_Segments.
        runner->transform()->position({0, 0, 0.1f * static_cast<float>(i)});
        Frames(1);
    }
    ASSERT_EQ(Drawn(*ribbon), ribbon->m_Segments);
    const float z = runner->transform()->position().z;
    const auto& slabs = ribbon->slabs();
    for (const auto& r : slabs) {
        EXPECT_LT(r->transform()->position().z, z + 1e-3f);
        // A point each spacing, taken at the first frame past it (0.1 further at most).
        EXPECT_GT(r->transform()->position().z, z - (ribbon->m_Spacing + 0.1f) * static_cast<float>(ribbon->m_Segments + 1));
        EXPECT_EQ(r->sharedMaterial(), spark->m_Material.get());
    }
    EXPECT_GT(slabs.front()->EffectiveColor().a, slabs.back()->EffectiveColor().a);

    // Set back (a crash): the ribbon starts afresh rather than drawing a slab across the jump.
    runner->transform()->position({0, 0, z - 5.0f});
    Frames(1);
    EXPECT_EQ(Drawn(*ribbon), 0);
    // A position that is no number is passed over: the path goes on from where it was.
    const int points = ribbon->pointCount();
    runner->transform()->position({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    Frames(1);
    EXPECT_EQ(ribbon->pointCount(), points);
    for (int i = 1; i <= 10; ++i) {
        runner->transform()->position({0, 0, z - 5.0f + 0.1f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_GT(Drawn(*ribbon), 0);
    // Every slab is looked at, drawn or not: a NaN taken into the path would spread to the slabs
    // placed from it.
    for (const auto& r : slabs) {
        const glm::vec3 p = r->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }

    // Another trail replaces this one; no trail takes it away.
    ShopItem* flame = Own("Trail_Flame");
    ASSERT_TRUE(ShopEquipment::Equip(*flame));
    // The replaced trail must be gone by now too, since exactly one ribbon may be left under the
    // runner.
    Frames(2);
    ASSERT_NE(trails->trail(), nullptr);
    EXPECT_EQ(trails->trail()->GetComponent<TrailRibbon>()->m_Material.get(), flame->m_Material.get());
    EXPECT_EQ(runner->GetComponentsInChildren<TrailRibbon>().size(), 1u);
    // Put on without being bought first, so Equip has to accept it as it is.
    ASSERT_TRUE(ShopEquipment::Equip(*Vantorix::Data::ShopPurchases::Find("Trail_None")));
    Frames(2);
    EXPECT_EQ(trails->trail(), nullptr);
    EXPECT_TRUE(runner->GetComponentsInChildren<TrailRibbon>().empty());
}
