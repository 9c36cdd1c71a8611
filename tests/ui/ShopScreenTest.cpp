/*
 * Builds the shop's screen, groups, tabs and carousel by hand from bare game objects and checks
 * what is open after each call. A screen opens one group and a group one tab, and both must
 * remember the last choice across a close. Show and hide feedback counts reveal calls that the
 * final state alone would not, such as hiding something already closed. The carousel test runs
 * frames of a fixed length, so that a slide can be checked at its end and half way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/feedback/Feedback.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "ui/ShopCarousel.h"
#include "ui/ShopScreen.h"

using namespace Vantorix::UI;
using testing_support::TestRuntime;

namespace {

struct Shop : ::testing::Test {
    // Each test gets its own runtime, made before any of its objects. The errors logged during the
    // test are read from t.errors.
    TestRuntime t{"shop"};

    // A tab (or group) with its container and a show and a hide feedback player.
    template <class T>
    T* Tab(const std::string& name, eng::GameObject* parent = nullptr) {
        auto* go = eng::GameObject::Create(name, parent ? parent->transform() : nullptr);
        auto* tab = go->AddComponent<T>();
        // The feedback players hang beside the container, not inside it, so switching the content
        // off leaves them on and the hide feedback can still play.
        tab->m_Container = eng::GameObject::Create(name + " content", go->transform());
        tab->m_BtnShowFeedback = eng::GameObject::Create(name + " show", go->transform())->AddComponent<eng::FeedbackPlayer>();
        tab->m_BtnHideFeedback = eng::GameObject::Create(name + " hide", go->transform())->AddComponent<eng::FeedbackPlayer>();
        return tab;
    }
    // Gives (shows, hides). Groups can be passed as well, since a ShopGroup is also a ShopTab.
    static std::pair<int, int> Plays(const ShopTab* tab) {
        return {tab->m_BtnShowFeedback->playCount(), tab->m_BtnHideFeedback->playCount()};
    }
};

} // namespace

TEST_F(Shop, OneGroupAndOneTabOpenAndTheShopReopensWhereItWasLeft) {
    auto* screen = eng::GameObject::Create("Shop")->AddComponent<ShopScreen>();
    eng::GameObject::Create("Content", screen->transform());
    ShopGroup* a = Tab<ShopGroup>("A");
    ShopGroup* b = Tab<ShopGroup>("B");
    ShopTab* b1 = Tab<ShopTab>("B1", b->m_Container.get());
    ShopTab* b2 = Tab<ShopTab>("B2", b->m_Container.get());
    a->m_Tabs = {Tab<ShopTab>("A1", a->m_Container.get())};
    b->m_Tabs = {b1, b2};
    screen->m_Groups = {a, b};
    t.Frames(1);

    screen->Show();
    EXPECT_EQ(screen->GetActiveGroup(), a) << "the first group the first time";
    EXPECT_EQ(a->GetActiveTab(), a->m_Tabs[0].get());

    // The counts as (shows, hides): the screen's Show first hides both groups, A (0, 1) and B (0,
    // 1), then opens A, (1, 1). Opening B closes A, (1, 2), and brings B to (1, 1).
    screen->ShowGroup(b);
    EXPECT_EQ(Plays(a), std::make_pair(1, 2)) << "A: shown once, hidden by the screen's show and by B's opening";
    EXPECT_EQ(Plays(b), std::make_pair(1, 1));
    EXPECT_EQ(screen->GetActiveGroup(), b);
    EXPECT_FALSE(a->m_IsActive()) << "the group opened by default closes when another opens";
    // B is moved off its first tab so that the reopening further down can tell a remembered tab
    // from the default one.
    b->ShowTab(b2);
    EXPECT_FALSE(b1->m_IsActive());
    EXPECT_EQ(b->GetActiveTab(), b2);

    // Hiding A again only plays its hide; B stays remembered.
    screen->HideGroup(a);
    EXPECT_EQ(Plays(a), std::make_pair(1, 3));
    EXPECT_EQ(Plays(b), std::make_pair(1, 1));

    // Closed and opened again: everything hidden, then B and its tab B2.
    screen->Hide();
    screen->Show();
    EXPECT_EQ(screen->GetActiveGroup(), b);
    EXPECT_FALSE(a->m_IsActive());
    EXPECT_EQ(b->GetActiveTab(), b2);
    EXPECT_FALSE(b1->m_IsActive());

    // The open group opened again is closed and reopened: both its feedbacks play.
    const auto before = Plays(b);
    screen->ShowGroup(b);
    // Compared with counts taken just before, because the reopening above has already added to
    // both.
    EXPECT_EQ(Plays(b), std::make_pair(before.first + 1, before.second + 1));
    EXPECT_TRUE(b->m_IsActive());
    EXPECT_TRUE(t.errors.empty());
}

TEST_F(Shop, ATabIsOpenByItsOwnSwitchAndEmptyListsAreToldNotCrashed) {
    ShopTab* tab = Tab<ShopTab>("Tab");
    // The container is taken out from under the tab and put under a parent that is switched off.
    // Its own switch and its state in the hierarchy then differ, and m_IsActive must report the
    // first.
    tab->m_Container->transform()->SetParent(nullptr);
    auto* parent = eng::GameObject::Create("Parent");
    tab->m_Container->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    tab->Show();
    EXPECT_TRUE(tab->m_IsActive()) << "its own switch, whatever its parents";
    tab->m_Container = nullptr;
    EXPECT_FALSE(tab->m_IsActive());
    tab->Show(); // no container: only the feedback

    auto* screen = eng::GameObject::Create("Shop")->AddComponent<ShopScreen>();
    ShopGroup* empty = Tab<ShopGroup>("Empty");
    // Shown before m_Groups is filled, which logs the first error. The second comes from opening a
    // group without tabs, which still becomes the active group. With exactly two errors expected,
    // the tab without a container above must have logged none.
    screen->Show();
    screen->m_Groups = {empty};
    screen->ShowGroup(empty);
    EXPECT_EQ(screen->GetActiveGroup(), empty);
    ASSERT_EQ(t.errors.size(), 2u);
    EXPECT_NE(t.errors[0].find("the shop screen has nothing to open"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[1].find("shop group Empty has nothing to open"), std::string::npos) << t.errors[1];
}

TEST_F(Shop, CarouselSlidesAPageWidthAtATimeAndStopsAtItsEnds) {
    auto* canvas = eng::GameObject::Create("Canvas");
    auto* strip = eng::GameObject::Create("Strip", canvas->transform());
    auto* stripRect = strip->AddComponent<eng::RectTransform>();
    auto* grid = strip->AddComponent<eng::GridLayoutGroup>();
    // The numbers are chosen to tell the sums apart: a slide that counted the spacing would move
    // 840 instead of 800, and the unequal paddings show if one is left out or used twice.
    grid->m_CellSize = {800, 1200};
    grid->m_Spacing = {40, 0};
    grid->m_Padding.m_Left = 10;
    grid->m_Padding.m_Right = 30;
    auto* carousel = canvas->AddComponent<ShopCarousel>();
    carousel->m_PageContainer = stripRect;
    carousel->m_PageGrid = grid;
    for (int i = 0; i < 3; ++i) {
        auto* page = eng::GameObject::Create("Page", strip->transform());
        page->AddComponent<eng::RectTransform>();
        carousel->m_Pages.emplace_back(page->AddComponent<ShopCarouselPage>());
    }
    t.Frames(1);
    EXPECT_EQ(carousel->m_ActivePage(), carousel->m_Pages[0].get());
    // The test never sets m_Rect; the page has to have found its RectTransform by now.
    ASSERT_TRUE(carousel->m_Pages[0]->m_Rect);

    const auto x = [&] { return strip->transform()->localPosition().x; };
    carousel->NextPage();
    t.Frames(15, 0.02f); // 0.3 s: past the 0.2 s slide
    EXPECT_FLOAT_EQ(x(), -800.0f) << "the cell width alone, without the spacing";
    carousel->NextPage();
    t.Frames(15, 0.02f);
    EXPECT_FLOAT_EQ(x(), -1600.0f);
    carousel->NextPage();
    t.Frames(15, 0.02f);
    EXPECT_EQ(carousel->m_ActivePageIndex, 2) << "past the last page nothing happens";
    EXPECT_FLOAT_EQ(x(), -1600.0f);
    carousel->PrevPage();
    t.Frames(15, 0.02f);
    EXPECT_FLOAT_EQ(x(), -800.0f);
    // The first call goes from page 1 to 0, and the second has to stop there instead of reaching
    // -1.
    carousel->PrevPage();
    carousel->PrevPage();
    EXPECT_EQ(carousel->m_ActivePageIndex, 0);

    // Two quick calls: the index moves at once, the second slide starts where the first got to.
    t.Frames(15, 0.02f);
    carousel->NextPage();
    t.Frames(5, 0.02f); // half way: -400
    const float midway = x();
    EXPECT_NEAR(midway, -400.0f, 1.0f);
    // The target belongs to the page, not to the current position: from about -400 the strip must
    // end at 2 * -800 = -1600, not at -400 - 800 = -1200.
    carousel->NextPage();
    EXPECT_EQ(carousel->m_ActivePageIndex, 2);
    t.Frames(1, 0.02f);
    EXPECT_LT(x(), midway) << "the second slide goes on from where the first was";
    t.Frames(15, 0.02f);
    EXPECT_FLOAT_EQ(x(), -1600.0f);

    carousel->SetScrollRectWidth();
    // The spacing counts once for each page, the last one included: 840 * 3 + 40 = 2560.
    EXPECT_FLOAT_EQ(stripRect->sizeDelta().x, (800 + 40) * 3 + 10 + 30);
}
