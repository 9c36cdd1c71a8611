/*
 * Exercises the screen layer of the game on a simulated display: how a canvas scales, when a
 * screen shows or hides, how a button tints and clicks, how the era slider fills, and how fog is
 * switched around a camera. Tests build their objects in code, step time with Frames or Seconds,
 * then read the resulting state or count how often a feedback player ran. The screen tests use the
 * UiTest fixture as it is, while the button and slider tests extend it with a SetUp that calls the
 * base one first. Display size, fog and remote parameters are shared by the whole program, so
 * tests set the values they rely on before using them.
 */
#include <cmath>
#include <limits>

#include "UiTestFixture.h"
#include "data/RemoteVariables.h"
#include "platform/input/InputModule.h"
#include "platform/render/Light.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "runner/CoreSlider.h"
#include "ui/CoreButton.h"
#include "ui/JoystickScreen.h"
#include "ui/NoFogForCamera.h"
#include "ui/Screen.h"

using namespace Vantorix::Core::UI;
using Vantorix::UI::JoystickScreen;

// The diagonal is the pixel length of the display divided by its dpi, and the weight jumps from 0
// to 1 without values between. The two middle cases pin the threshold as inclusive: 450x600 gives
// 750 pixels, at 100 dpi exactly 7.5 inches and weight 1, while 449x600 gives about 7.494 and
// weight 0.
TEST(ScreenLayoutTest, DiagonalPicksWidthForPhonesAndHeightFromSevenAndAHalfInches) {
    struct Case {
        float w, h, dpi, weight;
    } cases[] = {
        {1080, 1920, 440, 0}, // about 5 inches
        {1536, 2048, 264, 1}, // about 9.7 inches
        {450, 600, 100, 1}, // exactly 7.5 inches
        {449, 600, 100, 0}, // just under
        {1080, 1920, 0, 1}, // no dpi: infinite diagonal
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenLayout::MatchWeightFor(ScreenLayout::DisplayDiagonal(c.w, c.h, c.dpi)), c.weight)
            << c.w << "x" << c.h << " at " << c.dpi;
    EXPECT_NEAR(ScreenLayout::DisplayDiagonal(1080, 1920, 440), 5.006f, 0.01f);
    // A negative dpi is handled like zero: the diagonal is infinite, not negative, and an infinite
    // diagonal lands on the height side.
    EXPECT_TRUE(std::isinf(ScreenLayout::DisplayDiagonal(100, 100, -3)));
}

// Display size, dpi and the tagged camera are all set up before the screen is made, because the
// checks follow with no frame in between: binding and scaling must already be done when MakeScreen
// returns. The display here is 2560 pixels across the diagonal, about 9.7 inches at 264 dpi, so
// the scaler must match height.
TEST_F(UiTest, CreationBindsTheUICameraSetsTheScalerAndLeavesTheContentHidden) {
    eng::Application::SetScreenWidth(1536);
    eng::Application::SetScreenHeight(2048);
    eng::Application::SetDpi(264);
    eng::GameObject* camObject = eng::GameObject::Create("UICamera");
    camObject->tag("UICamera");
    auto* cam = camObject->AddComponent<eng::Camera>();

    auto* s = MakeScreen<JoystickScreen>("Joystick");
    EXPECT_EQ(s->m_UICamera.get(), cam);
    ASSERT_NE(s->m_Canvas.get(), nullptr);
    EXPECT_EQ(s->m_Canvas.get()->worldCamera(), cam);
    ASSERT_NE(s->m_CanvasScaler.get(), nullptr);
    EXPECT_EQ(s->m_CanvasScaler.get()->matchWidthOrHeight(), 1.0f) << "a tablet scales by height";
    EXPECT_FALSE(s->ContentRoot()->activeSelf()) << "the feedbacks own the content's visibility";
}

TEST_F(UiTest, WithoutAUICameraTheCanvasKeepsItsOwnCamera) {
    auto* s = MakeScreen<JoystickScreen>("Joystick");
    EXPECT_EQ(s->m_UICamera.get(), nullptr);
    // The canvas reference is left null when no camera is found, yet the scaler is still bound and
    // set, so neither may be assumed from the other.
    EXPECT_EQ(s->m_Canvas.get(), nullptr);
    EXPECT_EQ(s->m_CanvasScaler.get()->matchWidthOrHeight(), 0.0f) << "the default display is a phone";
}

// The hide count separates the two rules. The first frame adds one hide on its own, and the two
// explicit Hide calls add one each, giving 3. Show is different: a second call on a shown screen
// is ignored, so its count stays at 1.
TEST_F(UiTest, ShowOnceHideEveryTimeAndHiddenScreensHideOnTheirFirstFrame) {
    auto* hidden = MakeScreen<JoystickScreen>("Hidden");
    EXPECT_EQ(Hides(hidden), 0);
    Frames(1);
    EXPECT_EQ(Hides(hidden), 1) << "an editor-hidden screen plays its hide on its first frame";

    hidden->Show();
    hidden->Show();
    EXPECT_EQ(Shows(hidden), 1);
    EXPECT_EQ(hidden->state(), ScreenState::Shown);
    hidden->Hide();
    hidden->Hide();
    EXPECT_EQ(Hides(hidden), 3) << "hiding a hidden screen replays the hide";
    EXPECT_EQ(hidden->state(), ScreenState::Hidden);

    // Absent players are skipped; the state still changes.
    hidden->m_ShowFeedback = nullptr;
    hidden->Show();
    EXPECT_EQ(hidden->state(), ScreenState::Shown);
}

TEST_F(UiTest, ScreenMadeShownInTheEditorDoesNothingOnItsFirstFrame) {
    auto* shown = MakeScreen<JoystickScreen>("Shown", ScreenState::Shown);
    // Two frames leave room for the first-frame hide to have run, so a count of 0 means it was
    // skipped and not merely late.
    Frames(2);
    EXPECT_EQ(Hides(shown), 0);
    shown->Show();
    EXPECT_EQ(Shows(shown), 0) << "already shown";
}

// PlayStart shows the screen and PlayEnd hides it. The count of 2 at the end comes from the first
// PlayStart and the one after enabling again; the one raised while the component was disabled
// leaves both state and count alone.
TEST_F(UiTest, ScreensFollowTheirEventsOnlyWhileEnabled) {
    auto* s = MakeScreen<JoystickScreen>("Joystick");
    Frames(1);
    Raise("PlayStart");
    EXPECT_EQ(s->state(), ScreenState::Shown);
    Raise("PlayEnd");
    EXPECT_EQ(s->state(), ScreenState::Hidden);
    s->enabled(false);
    Raise("PlayStart");
    EXPECT_EQ(s->state(), ScreenState::Hidden);
    s->enabled(true);
    s->enabled(true);
    Raise("PlayStart");
    EXPECT_EQ(Shows(s), 2) << "one registration per enable";
}

TEST_F(UiTest, AShowRightAfterAHideEndsShown) {
    // Real players: the hide fades, waits and then switches the content off.
    auto* s = MakeScreen<JoystickScreen>("Joystick", ScreenState::Shown);
    eng::GameObject* content = s->ContentRoot();
    eng::GameObject* hideGo = eng::GameObject::Create("RealHide", s->transform());
    // The order in m_Feedbacks matters: the pause holds back the step after it, so the content
    // goes inactive 0.3 seconds after the hide starts. That gap is what gives the later Show
    // something to interrupt.
    auto* pause = hideGo->AddComponent<eng::FeedbackPause>();
    pause->PauseDuration = 0.3f;
    auto* off = hideGo->AddComponent<eng::FeedbackSetActive>();
    off->Targets = {eng::Ref<eng::GameObject>(content)};
    off->StateOnPlay = eng::FeedbackSetActive::States::Inactive;
    auto* hide = hideGo->AddComponent<eng::FeedbackPlayer>();
    hide->m_Feedbacks = {eng::Ref<eng::Feedback>(pause), eng::Ref<eng::Feedback>(off)};
    eng::GameObject* showGo = eng::GameObject::Create("RealShow", s->transform());
    auto* on = showGo->AddComponent<eng::FeedbackSetActive>();
    on->Targets = {eng::Ref<eng::GameObject>(content)};
    auto* show = showGo->AddComponent<eng::FeedbackPlayer>();
    show->m_Feedbacks = {eng::Ref<eng::Feedback>(on)};
    s->m_ShowFeedback = show;
    s->m_HideFeedback = hide;
    Frames(1);

    s->Hide();
    // At 1/60 second a frame, five frames are about 0.08 seconds, well inside the pause of 0.3, so
    // Show arrives while the hide is still waiting.
    Frames(5);
    s->Show();
    EXPECT_TRUE(content->activeSelf());
    // A full second outlasts the pause. If Show left the old hide running, its last step would
    // have switched the content off by now.
    Seconds(1);
    EXPECT_TRUE(content->activeSelf()) << "the hide under way must not take the content away";
}

// --- button ---------------------------------------------------------------------------------

struct CoreButtonTest : UiTest {
    CoreButton* button = nullptr;
    eng::Image* background = nullptr;
    eng::Image* icon = nullptr;
    eng::Text* label = nullptr;
    eng::FeedbackPlayer* click = nullptr;
    // Raised by the onClick listener. It is kept apart from the play count of the click feedback,
    // since a release can raise one without the other.
    int clicks = 0;

    // Builds a canvas holding a 400x200 button whose own image is the target graphic, with an icon
    // and a label as children. The children are not the target graphic, which is what lets a test
    // tell whether the tint reaches further than that one image.
    void SetUp() override {
        UiTest::SetUp();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        Rect(canvas);
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        eng::GameObject* go = eng::GameObject::Create("Button", canvas->transform());
        Rect(go)->sizeDelta({400, 200});
        background = go->AddComponent<eng::Image>();
        button = go->AddComponent<CoreButton>();
        button->targetGraphic(background);
        button->onClick.AddListener([this] { ++clicks; });
        eng::GameObject* iconGo = eng::GameObject::Create("Icon", go->transform());
        Rect(iconGo)->sizeDelta({50, 50});
        icon = iconGo->AddComponent<eng::Image>();
        // Keeps the icon out of pointer hit tests, so it does not take the presses meant for the
        // button.
        icon->raycastTarget(false);
        eng::GameObject* labelGo = eng::GameObject::Create("Label", go->transform());
        Rect(labelGo);
        label = labelGo->AddComponent<eng::Text>();
        click = Player(go, "Click");
        button->m_ClickFeedback = click;
        Frames(1);
    }
    // Gives the point to press, in world space. The canvases are updated first so that the corners
    // reflect the current layout. Corners 0 and 2 lie diagonally opposite, so their average is the
    // middle: (100, 50) and (500, 250) would give (300, 150).
    glm::vec2 Centre() const {
        eng::Canvas::ForceUpdateCanvases();
        const auto c = dynamic_cast<eng::RectTransform*>(button->transform())->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
};

// No frame is run between a state change and its check, so a tint that faded in over time would
// fail here. The tint is held apart from the authored colour, which is why label->color() is still
// white during the press.
TEST_F(CoreButtonTest, StateChangesTintEveryGraphicInsideAtOnce) {
    button->interactable(false);
    const eng::Color disabled = button->colors().m_DisabledColor;
    for (eng::Graphic* g : std::initializer_list<eng::Graphic*>{background, icon, label})
        EXPECT_EQ(g->renderTint(), disabled) << g->name() << " without waiting for a fade";

    button->interactable(true);
    EXPECT_EQ(label->renderTint(), button->colors().m_NormalColor);
    eng::UIInput::PointerDown(0, Centre());
    EXPECT_EQ(icon->renderTint(), button->colors().m_PressedColor);
    EXPECT_EQ(label->color(), eng::Color::white()) << "the authored colour stays untouched";
    eng::UIInput::PointerUp(0, Centre());
}

TEST_F(CoreButtonTest, EveryReleasePlaysTheClickFeedbackEvenWithoutAClick) {
    eng::UIInput::PointerDown(0, Centre());
    eng::UIInput::PointerUp(0, Centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(click->playCount(), 1);

    // Pressed on the button but let go 900 units higher, far beyond its height of 200. The click
    // needs both ends on the button; the feedback goes with the release of the press, so only its
    // count moves on.
    eng::UIInput::PointerDown(0, Centre());
    eng::UIInput::PointerMove(0, Centre() + glm::vec2(0, 900));
    eng::UIInput::PointerUp(0, Centre() + glm::vec2(0, 900));
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    EXPECT_EQ(click->playCount(), 2);
}

// --- slider ---------------------------------------------------------------------------------

struct CoreSliderTest : UiTest {
    CoreSlider* slider = nullptr;
    std::vector<eng::Sprite*> sprites;

    // Creates the slider with its fill, two era icons and two year texts as children. The fill is
    // put at 0 because the lerp tests measure from there, and the sprite list, year list and
    // maximum level all have length 5, the condition SetImages checks.
    void SetUp() override {
        UiTest::SetUp();
        eng::GameObject* go = eng::GameObject::Create("Slider");
        slider = go->AddComponent<CoreSlider>();
        auto part = [&](const char* n) { return eng::GameObject::Create(n, go->transform()); };
        slider->m_Fill = part("Fill")->AddComponent<eng::Image>();
        slider->m_Fill.get()->fillAmount(0.0f);
        slider->m_LeftImage = part("Left")->AddComponent<eng::Image>();
        slider->m_RightImage = part("Right")->AddComponent<eng::Image>();
        slider->m_LeftYearText = part("LeftYear")->AddComponent<eng::Text>();
        slider->m_RightYearText = part("RightYear")->AddComponent<eng::Text>();
        for (int i = 0; i < 5; ++i) {
            sprites.push_back(eng::Resources::CreateInstance<eng::Sprite>());
            slider->m_SpriteList.emplace_back(sprites.back());
        }
        // A reference into the shared instance, so these writes are what the slider reads. Setting
        // them for each test also undoes the shorter lists another test puts there.
        auto& p = Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters;
        p.m_MaximumItemLevel = 5;
        p.m_EvolveYearList = {0, 20, 50, 90, 140};
        Frames(1); // a frame time to step with
    }
    eng::Sprite* Left() const { return slider->m_LeftImage.get()->sprite(); }
    eng::Sprite* Right() const { return slider->m_RightImage.get()->sprite(); }
    std::string LeftYear() const { return slider->m_LeftYearText.get()->text(); }
    std::string RightYear() const { return slider->m_RightYearText.get()->text(); }
    bool RightYearShown() const { return slider->m_RightYearText.get()->enabled(); }
};

// The index counts from 0: the left side shows that era and the right side the one after it. At
// index 4, the last of five, there is no next era, so both icons are the same, the left year gains
// a plus and the right year is disabled. Index 2 is tried after 4 on purpose, to prove the right
// text is enabled again.
TEST_F(CoreSliderTest, IconsAndYearsOfTheCurrentAndNextEraAndThePlusAtTheLast) {
    slider->SetImages(0);
    EXPECT_EQ(Left(), sprites[0]);
    EXPECT_EQ(Right(), sprites[1]);
    EXPECT_EQ(LeftYear(), "0");
    EXPECT_EQ(RightYear(), "20");

    slider->SetImages(4);
    EXPECT_EQ(Left(), sprites[4]);
    EXPECT_EQ(Right(), sprites[4]);
    EXPECT_EQ(LeftYear(), "140+");
    EXPECT_FALSE(RightYearShown());

    slider->SetImages(2);
    EXPECT_EQ(Left(), sprites[2]);
    EXPECT_EQ(Right(), sprites[3]);
    EXPECT_EQ(LeftYear(), "50");
    EXPECT_EQ(RightYear(), "90");
    EXPECT_TRUE(RightYearShown()) << "back below the last era (a new level), the next era's year shows again";

    slider->SetImages(9);
    EXPECT_EQ(LeftYear(), "140+") << "beyond the last era reads as the last";
}

// Two years against a maximum level of 5 are too few, even though index 1 itself would fit.
// SetImages gives up before touching the icons, so the left sprite stays null. A maximum level of
// 0 leaves nothing to show and is refused as well.
TEST_F(CoreSliderTest, ShortEraListsAreRefusedWithOneError) {
    Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters.m_EvolveYearList = {0, 20};
    slider->SetImages(1);
    EXPECT_TRUE(Logged(errors, "[CoreSlider] The era list needs 5 icons and years"));
    EXPECT_EQ(Left(), nullptr) << "nothing read past the end";
    Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters.m_MaximumItemLevel = 0;
    slider->SetImages(0);
    EXPECT_EQ(Left(), nullptr);
}

TEST_F(CoreSliderTest, LerpStepsFromTheCurrentFillAndSnapsAtTheEnd) {
    const float dt = 1.0f / 60.0f;
    slider->SetValueLerp(1.0f, 0.3f);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0.0f) << "the first step (t = 0) changes nothing";
    Frames(1);
    // One frame of 1/60 second in a lerp of 0.3 seconds makes t about 0.056, and from 0 towards 1
    // the fill equals t.
    EXPECT_NEAR(slider->fillAmount(), dt / 0.3f, 1e-5f);
    Frames(4);
    const float reached = slider->fillAmount();
    EXPECT_GT(reached, 0.1f);
    EXPECT_LT(reached, 1.0f);

    // A new lerp replaces the running one and starts from where the first had got to.
    slider->SetValueLerp(0.5f, 0.3f);
    EXPECT_FLOAT_EQ(slider->fillAmount(), reached);
    Frames(1);
    EXPECT_NEAR(slider->fillAmount(), reached + dt / 0.3f * (0.5f - reached), 1e-5f);
    // Thirty frames are half a second, longer than either lerp, so a first one still running would
    // have shown its pull towards 1.
    Frames(30);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0.5f) << "the first lerp must not pull it toward 1";

    // With a duration of zero or less there is no fraction of time to step by, so the fill is on
    // its target when the call returns, without a frame being run.
    slider->SetValueLerp(0.8f, 0.0f);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0.8f) << "no duration: the target at once";
    slider->SetValueLerp(0.2f, -1.0f);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0.2f);

    // Hidden with its screen, the bar takes the target at once instead of losing it.
    slider->SetValueLerp(0.9f, 0.3f);
    // Deactivating the object stops the lerp towards 0.9, and a new one cannot be started on an
    // inactive object without the engine logging an error. The slider must therefore set the fill
    // directly, and the log is checked to be free of that message.
    slider->gameObject()->SetActive(false);
    slider->SetValueLerp(0.6f, 0.3f);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0.6f);
    EXPECT_FALSE(Logged(errors, "couldn't be started"));
    slider->gameObject()->SetActive(true);
    Frames(30);
    EXPECT_FLOAT_EQ(slider->fillAmount(), 0.6f) << "the stopped lerp does not come back";
}

// --- fog per camera -------------------------------------------------------------------------

TEST_F(UiTest, NoFogForCameraSwitchesFogOnlyAroundItsCamera) {
    eng::GameObject* go = eng::GameObject::Create("UICamera");
    auto* cam = go->AddComponent<eng::Camera>();
    auto* nofog = go->AddComponent<NoFogForCamera>();
    nofog->AllowFog = false;
    eng::RenderSettings::fog(true);
    nofog->OnCameraBeforeRender(*cam);
    EXPECT_FALSE(eng::RenderSettings::fog());
    nofog->OnCameraAfterRender(*cam);
    EXPECT_TRUE(eng::RenderSettings::fog());
    eng::RenderSettings::fog(false);
}
