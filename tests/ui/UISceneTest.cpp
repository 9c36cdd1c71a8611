#include "flow/GameFixture.h"
#include "platform/input/InputModule.h"
#include "platform/scene/Find.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameScreen.h"
#include "ui/JoystickScreen.h"
#include "ui/SplashScreen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/UIButtonBinding.h"
#include "ui/WaitPlayerActScreen.h"

using namespace Vantorix::UI;
using Vantorix::Core::UI::ScreenState;
using Vantorix::Core::UI::UIButtonBinding;

// The real boot with the real screens: the play buttons are pressed where they are drawn.
struct UISceneTest : GameFixture {
    UIButtonBinding* Binding(const std::string& handler, const std::string& targetName) {
        for (auto* b : eng::FindObjectsOfType<UIButtonBinding>(true))
            if (b->m_Handler == handler && b->m_Target.get() && b->m_Target.get()->name() == targetName) return b;
        return nullptr;
    }
    static glm::vec2 Centre(eng::GameObject* go) {
        eng::Canvas::ForceUpdateCanvases();
        const auto c = dynamic_cast<eng::RectTransform*>(go->transform())->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void TapAt(glm::vec2 p) {
        eng::InputModule::Get()->PushFingerDown(0, p);
        Frames(1);
        eng::InputModule::Get()->PushFingerUp(0, p);
        Frames(1);
    }
    std::vector<std::string> MyErrors() const {
        std::vector<std::string> out;
        for (const auto& e : errors)
            if (e.find("UIScene") != std::string::npos || e.find("UIButtonBinding") != std::string::npos ||
                e.find("CoreSlider") != std::string::npos || e.find("Screen") != std::string::npos)
                out.push_back(e);
        return out;
    }
};

TEST_F(UISceneTest, BootShowsTheScreensInTurnAndThePlayButtonsWorkWhereTheyAreDrawn) {
    Boot();
    ASSERT_TRUE(RunUntil("LevelClearStart:0"));
    Frames(1);
    auto* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->state(), ScreenState::Shown);
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(30);
    auto* tap = TapToPlayScreen::Instance();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->state(), ScreenState::Shown);
    EXPECT_TRUE(tap->ContentRoot()->activeInHierarchy());
    ASSERT_NE(tap->m_TapToPlayScreenSlider.get(), nullptr);
    Frames(60);
    EXPECT_FALSE(splash->ContentRoot()->activeSelf()) << "the splash is gone a second after the setup";

    for (auto* b : eng::FindObjectsOfType<UIButtonBinding>(true)) EXPECT_TRUE(b->Validate()) << b->name();

    // A tap beside the button does nothing; on it, the loop moves on.
    UIButtonBinding* play = Binding("OnClickPlayBtn", "TapToPlayScreen");
    ASSERT_NE(play, nullptr);
    const glm::vec2 at = Centre(play->gameObject());
    EXPECT_LT(at.y, 1920.0f / 2.0f) << "the play button sits in the lower part of the screen";
    TapAt({at.x, at.y + 400});
    Frames(5);
    EXPECT_FALSE(Logged(events, "WaitTapToPlayEnd"));
    TapAt(at);
    ASSERT_TRUE(RunUntil("WaitPlayerActStart:0", 120));
    Frames(30);

    auto* wait = WaitPlayerActScreen::Instance();
    EXPECT_EQ(wait->state(), ScreenState::Shown);
    UIButtonBinding* go = Binding("OnClickPlayBtn", "WaitPlayerActScreen");
    ASSERT_NE(go, nullptr);
    TapAt(Centre(go->gameObject()));
    ASSERT_TRUE(RunUntil("PlayStart:0", 120));
    Frames(30);
    EXPECT_EQ(GameScreen::Instance()->state(), ScreenState::Shown);
    EXPECT_EQ(JoystickScreen::Instance()->state(), ScreenState::Shown);
    EXPECT_EQ(tap->state(), ScreenState::Hidden);
    EXPECT_FALSE(tap->ContentRoot()->activeSelf());
    EXPECT_FALSE(GameScreen::Instance()->m_SimulationCompleteButton.get()->activeSelf()) << "starts hidden";
    EXPECT_EQ(MyErrors(), std::vector<std::string>{});
}
