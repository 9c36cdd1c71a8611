#include "UiFixture.h"

#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "platform/input/Touch.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

using namespace eng;

TEST_F(UiFixture, TapOnAButtonClicksOnceAndOnlyInsideItsRect) {
    int clicks = 0;
    MakeButton("Play", canvasObject, {0, -500}, {400, 150}, &clicks);
    Tap(Screen({0, -500}));
    EXPECT_EQ(clicks, 1);
    Tap(Screen({190, -430})); // inside, near the top right corner
    EXPECT_EQ(clicks, 2);
    Tap(Screen({210, -500})); // just right of it
    Tap(Screen({0, -420})); // just above it
    EXPECT_EQ(clicks, 2);

    // Pressed on the button, released elsewhere: no click, but the press ends.
    auto* b = UIInput::Raycast(Screen({0, -500}))->GetComponent<Button>();
    UIInput::PointerDown(1, Screen({0, -500}));
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    UIInput::PointerMove(1, Screen({0, 300}));
    UIInput::PointerUp(1, Screen({0, 300}));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(b->isPointerDown());
}

TEST_F(UiFixture, NonInteractableOrInactiveButtonsDoNotClick) {
    int clicks = 0;
    Button* b = MakeButton("Buy", canvasObject, {0, 0}, {300, 100}, &clicks);
    b->interactable(false);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    t.Frames(10); // past the colour block's fade time
    EXPECT_EQ(b->targetGraphic()->renderTint(), b->colors().m_DisabledColor);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);

    b->interactable(true);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->m_Interactable = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1) << "a canvas group above can forbid interaction";
    group->m_Interactable = true;

    b->gameObject()->SetActive(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, CoveredButtonsDoNotClick) {
    int clicks = 0;
    MakeButton("Under", canvasObject, {0, 0}, {300, 100}, &clicks);
    Image* cover = Panel("Cover", canvasObject, {0, 0}, {1080, 400}); // later sibling: drawn on top
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);

    cover->raycastTarget(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    cover->raycastTarget(true);
    cover->gameObject()->AddComponent<CanvasGroup>()->m_BlocksRaycasts = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);

    // A canvas sorted above covers this whole canvas.
    GameObject* popup = GameObject::Create("Popup");
    popup->AddComponent<RectTransform>();
    popup->AddComponent<Canvas>()->m_SortingOrder = 5;
    popup->AddComponent<CanvasScaler>();
    Panel("Dim", popup, {0, 0}, {1080, 1920});
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    popup->SetActive(false);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiFixture, LabelsAndIconsInsideAButtonPassThePressToIt) {
    int clicks = 0;
    Button* b = MakeButton("Next", canvasObject, {0, 0}, {300, 100}, &clicks);
    // Icon and label are graphics without a Button of their own, so the press has to climb to the
    // parent that has one. The icon spans x -130 to -70, inside the button's -150 to 150.
    Panel("Icon", b->gameObject(), {-100, 0}, {60, 60});
    Widget("Label", b->gameObject(), {0, 0}, {200, 80})->AddComponent<Text>()->text("NEXT");
    Tap(Screen({-100, 0}));
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, ADragIsNotAClickAndTheStateLookFollowsThePointer) {
    int clicks = 0;
    Button* b = MakeButton("Hold", canvasObject, {0, 0}, {300, 300}, &clicks);
    auto* scroll = canvasObject->AddComponent<ScrollRect>(); // a drag handler above the button
    (void)scroll;
    UIInput::PointerDown(0, Screen({0, 0}));
    UIInput::PointerMove(0, Screen({0, 40})); // past the drag threshold, still inside
    UIInput::PointerUp(0, Screen({0, 40}));
    EXPECT_EQ(clicks, 0);

    // Pressed colour at once (fade time passes in real time), back to selected after release.
    ColorBlock cb = b->colors();
    cb.m_FadeDuration = 0.0f;
    b->colors(cb);
    UIInput::PointerDown(0, Screen({0, 0}));
    EXPECT_EQ(b->targetGraphic()->renderTint(), cb.m_PressedColor);
    UIInput::PointerUp(0, Screen({0, 0}));
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(b->targetGraphic()->renderTint(), cb.m_SelectedColor);
    Tap(Screen({500, 900})); // a tap on nothing clears the selection
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
}

namespace {
// A button that shows its state its own way, as the game's buttons do.
struct RecordingButton : Button {
    std::vector<SelectionState> seen;
    void DoStateTransition(SelectionState s, bool instant) override {
        // The base call keeps the normal tint behaviour; the override only adds the record.
        Button::DoStateTransition(s, instant);
        seen.push_back(s);
    }
};
} // namespace

TEST_F(UiFixture, StateTransitionsReachAnOverride) {
    GameObject* go = Widget("Custom", canvasObject, {0, 0}, {200, 200});
    go->AddComponent<Image>();
    auto* b = go->AddComponent<RecordingButton>();
    // Drops whatever was recorded while the component was being added, so the list starts with the
    // press.
    b->seen.clear();
    UIInput::PointerDown(0, Screen({0, 0}));
    UIInput::PointerUp(0, Screen({0, 0}));
    b->interactable(false);
    using S = Selectable::SelectionState;
    EXPECT_EQ(b->seen, (std::vector<S>{S::Pressed, S::Selected, S::Disabled}));
}

TEST_F(UiFixture, RenderTintCrossFadesInRealTime) {
    Image* img = Panel("Img", canvasObject, {0, 0}, {10, 10});
    img->color(Color(1, 0, 0, 1));
    img->CrossFadeColor(Color(0, 0, 0, 0), 1.0f, true, true);
    Time::timeScale(0.0f);
    // 30 frames of 1/60 s are half of the one second fade, so the tint is halfway from white to
    // zero. The drawn alpha is the image's own 1 times the tint's 0.5.
    t.Frames(30, 1.0f / 60.0f);
    const Color mid = img->renderTint();
    EXPECT_NEAR(mid.r, 0.5f, 0.02f) << "an unscaled fade runs while the game is paused";
    EXPECT_NEAR(img->drawColor().a, 0.5f, 0.02f);
    // 70 frames in all, about 1.17 s, so the fade has ended and must rest exactly on its target.
    t.Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(img->renderTint(), Color(0, 0, 0, 0));
    // A fade of zero length applies at once. The alpha of 0 is what the previous fade left behind.
    img->CrossFadeColor(Color(1, 1, 1, 1), 0.0f, true, false);
    EXPECT_EQ(img->renderTint(), Color(1, 1, 1, 0)) << "without alpha the tint keeps its alpha";
    Time::timeScale(1.0f);
}

TEST_F(UiFixture, AScriptedTapClicksTheButtonUnderItOnceAndNotALockedOrCoveredOne) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    int play = 0, locked = 0, covered = 0;
    MakeButton("Play", canvasObject, {0, -500}, {400, 150}, &play); // display (540, 460)
    MakeButton("Locked", canvasObject, {0, 0}, {400, 150}, &locked)->interactable(false); // (540, 960)
    MakeButton("Covered", canvasObject, {0, 500}, {400, 150}, &covered); // (540, 1460)
    Panel("Popup", canvasObject, {0, 500}, {600, 300}); // later sibling: on top
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(R"({"events": [
        {"time": 0.05, "type": "down", "x": 540, "y": 460},
        {"time": 0.10, "type": "up"},
        {"time": 0.20, "type": "down", "x": 540, "y": 960},
        {"time": 0.25, "type": "up"},
        {"time": 0.30, "type": "down", "x": 540, "y": 1460},
        {"time": 0.35, "type": "up"},
        {"time": 0.40, "type": "down", "x": 900, "y": 460},
        {"time": 0.45, "type": "up"},
        {"time": 0.50, "type": "down", "u": 0.5, "v": 0.2396},
        {"time": 0.55, "type": "move", "x": 540, "y": 1200},
        {"time": 0.60, "type": "up"}]})",
                                   "taps.json", script, &error))
        << error;
    InputModule::Get()->SetScript(script);
    t.Frames(9); // 0.15 s: the first tap is down and up
    EXPECT_EQ(play, 1);
    t.Frames(40);
    EXPECT_TRUE(InputModule::Get()->scriptFinished());
    EXPECT_EQ(play, 1) << "a tap beside it and a press dragged off it do not click";
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(covered, 0);
}

// Two buttons on one spot, as on two screens: a click on "Play" swaps it for "Go". A person's
// quick double tap on Play must not press Go, which the player has not seen yet; a tap once a
// person could have seen it does.
TEST_F(UiFixture, TheQuickSecondTapDoesNotPressTheButtonTheFirstTapBroughtUp) {
    struct Case {
        int framesBetween; // from the first tap to the second
        bool goPressed;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{10, false}, Case{20, true}}) {
        int go = 0;
        Button* goButton = MakeButton("Go", canvasObject, {0, 0}, {400, 150}, &go);
        goButton->gameObject()->SetActive(false);
        Button* play = MakeButton("Play", canvasObject, {0, 0}, {400, 150}, nullptr);
        play->onClick.AddListener([&] {
            play->gameObject()->SetActive(false);
            goButton->gameObject()->SetActive(true);
        });
        t.Frames(30);
        Tap(Screen({0, 0}));
        ASSERT_TRUE(goButton->gameObject()->activeSelf());
        t.Frames(c.framesBetween);
        Tap(Screen({0, 0}));
        EXPECT_EQ(go, c.goPressed ? 1 : 0) << c.framesBetween << " frames between the taps";
        Object::Destroy(goButton->gameObject(), 0);
        Object::Destroy(play->gameObject(), 0);
        t.Frames(1);
    }
}

// Only a press meant for a button clicks it: one that came up again after the finger went down
// (its screen hidden and shown meanwhile) ignores the lift; one that the game brought up, not a
// click, takes a tap at the next frame even right after a click elsewhere.
TEST_F(UiFixture, APressClicksOnlyAButtonThatWasUpWhenItsFingerWentDown) {
    int clicks = 0, other = 0;
    Button* b = MakeButton("Resume", canvasObject, {0, 0}, {400, 150}, &clicks);
    MakeButton("Elsewhere", canvasObject, {0, -600}, {400, 150}, &other);
    t.Frames(1);
    UIInput::PointerDown(0, Screen({0, 0}));
    b->gameObject()->SetActive(false);
    t.Frames(1);
    b->gameObject()->SetActive(true);
    t.Frames(1);
    UIInput::PointerUp(0, Screen({0, 0}));
    EXPECT_EQ(clicks, 0) << "the press began before this showing of the button";
    EXPECT_FALSE(b->isPointerDown());

    b->gameObject()->SetActive(false);
    t.Frames(30);
    Tap(Screen({0, -600}));
    ASSERT_EQ(other, 1);
    t.Frames(3);
    b->gameObject()->SetActive(true); // an overlay the game put up on its own
    t.Frames(1);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 2) << "quick taps on a button that was up already all count";
}
