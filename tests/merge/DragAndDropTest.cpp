/*
 * Tests drag and drop from the outside, by feeding finger events into the input module and
 * stepping frames so that the system picks them up. World points are turned into pixels through
 * the main camera's view, so the camera and the screen size must be set before the first touch.
 * The tests then read the held item, the cells and the layers to see what a touch did.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "merge/DragAndDropSystem.h"
#include "merge/MergeWorld.h"
#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"

using namespace eng;

namespace {
// The merge grid seen by a real camera straight above it, with the shipped drag-and-drop
// system switched on as the runner does for the merge phase.
struct Touching : MergeWorld {
    DragAndDropSystem* drag = nullptr;
    // The base SetUp comes first because it supplies the area that holds the drag system. The
    // quarter turn about x swings the camera's forward axis from +z down to -y, so it looks
    // straight at the grid from a height of 16.
    void SetUp() override {
        MergeWorld::SetUp();
        Application::SetScreenWidth(1080);
        Application::SetScreenHeight(1920);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag("MainCamera");
        cam->transform()->position({0, 16, 57});
        cam->transform()->rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        cam->AddComponent<Camera>()->m_FieldOfView = 60;
        drag = area->GetComponent<DragAndDropSystem>();
        ASSERT_NE(drag, nullptr);
        EXPECT_FALSE(drag->enabled()) << "off until the merge phase";
        drag->enabled(true);
        Frames(1);
    }
    glm::vec2 ScreenOf(const glm::vec3& world) const { return glm::vec2(WorldToScreenPoint(Touch::MainCameraView(), world)); }
    InputModule* input() const { return InputModule::Get(); }
    // A finger slides from one world point to another over n frames and lifts.
    void Slide(const glm::vec3& from, const glm::vec3& to, int frames = 40) {
        input()->PushFingerDown(0, ScreenOf(from));
        Frames(1);
        // The factor 2 brings the finger to its target halfway through: with 40 frames, step 10 is
        // at the midpoint, step 20 arrives, and the last 20 hold still over the target before the
        // lift.
        for (int i = 1; i <= frames; ++i) {
            input()->PushFingerMove(0, ScreenOf(glm::mix(from, to, std::min(1.0f, 2.0f * i / frames))));
            Frames(1);
        }
        input()->PushFingerUp(0, ScreenOf(to));
        Frames(1);
    }
};
} // namespace

TEST_F(Touching, DraggingOneItemOntoItsEqualWithAFingerMergesThem) {
    MergeableItem* a = Put(MergeableItemType::Weapon, 1, 0);
    MergeableItem* b = Put(MergeableItemType::Weapon, 1, 4);
    Slide(a->transform()->position(), b->transform()->position());
    Frames(1);
    MergeableItem* merged = CellAt(4)->item();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->m_Level, 2);
    EXPECT_EQ(CellAt(0)->item(), nullptr);
    EXPECT_EQ(drag->m_SelectedItem.get(), nullptr);
    EXPECT_NE(area->m_DPSText->text().find("DPS: 10"), std::string::npos) << area->m_DPSText->text();
}

TEST_F(Touching, OneItemIsHeldAtATimeOnTheIgnoreRaycastLayer) {
    MergeableItem* a = Put(MergeableItemType::Weapon, 1, 0);
    MergeableItem* b = Put(MergeableItemType::Range, 1, 1);
    // Set by hand so that the check after the drop can tell that the item's own layer was
    // restored.
    a->gameObject()->layer(Layers::NameToLayer("Mergeable"));
    input()->PushFingerDown(0, ScreenOf(a->transform()->position()));
    Frames(1);
    EXPECT_EQ(drag->m_SelectedItem.get(), a);
    EXPECT_EQ(a->gameObject()->layer(), Layers::NameToLayer("Ignore Raycast"));
    input()->PushFingerDown(1, ScreenOf(b->transform()->position()));
    Frames(1);
    EXPECT_EQ(drag->m_SelectedItem.get(), a) << "a second finger picks nothing";
    EXPECT_FALSE(b->m_IsDragging);
    input()->PushFingerUp(1, ScreenOf(b->transform()->position()));
    Frames(1);
    EXPECT_EQ(drag->m_SelectedItem.get(), nullptr) << "lifting either finger drops";
    EXPECT_EQ(a->gameObject()->layer(), Layers::NameToLayer("Mergeable"));
    // The first finger lifts late, with nothing held any more. The frames after it give the
    // dropped item time to return, and it still belongs to cell 0.
    input()->PushFingerUp(0, {0, 0});
    Frames(20);
    EXPECT_EQ(CellAt(0)->item(), a);
}

TEST_F(Touching, TouchesOnNothingOrAfterThePhaseEndsPickNothing) {
    MergeableItem* a = Put(MergeableItemType::Weapon, 1, 0);
    // The camera stands above x = 0 and sees less than 10 units to the side at ground height, so a
    // point at x = 30 is well away from the grid.
    input()->PushFingerDown(0, ScreenOf({30, 0, 57}));
    Frames(1);
    EXPECT_EQ(drag->m_SelectedItem.get(), nullptr);
    input()->PushFingerUp(0, ScreenOf({30, 0, 57}));
    Frames(1);
    Raise("SimulationFinished");
    EXPECT_FALSE(drag->enabled());
    // This touch lands right on the item, so the switched-off system is what keeps it from being
    // picked up.
    input()->PushFingerDown(0, ScreenOf(a->transform()->position()));
    Frames(1);
    EXPECT_EQ(drag->m_SelectedItem.get(), nullptr);
    EXPECT_FALSE(a->m_IsDragging);
}
