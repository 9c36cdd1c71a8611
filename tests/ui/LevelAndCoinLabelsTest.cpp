/*
 * Checks the numbers that the level label, the wallet counters and the upgrade prices present. The
 * parsing of a level number from a scene name is tested as a plain function. The other tests load
 * the real scenes, run until the game waits for the first tap, and then inspect every matching
 * component found, naming the offender by its path in the scene.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "flow/GameFixture.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/CurrencyBar.h"
#include "ui/LevelBar.h"
#include "ui/PropertyBtn.h"

using Vantorix::UI::CurrencyBar;
using Vantorix::UI::LevelBar;
using Vantorix::UI::PropertyBtn;

namespace {
// Builds the path from the object upwards, putting each parent in front, so a Text under Bar under
// Canvas reads "Canvas/Bar/Text".
std::string PathOf(const eng::GameObject* go) {
    std::string path = go->name();
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}
} // namespace

TEST(LevelLabel, NumberFromTheSceneName) {
    // The second argument, 3, is the fallback. It is returned for a name without digits, for an
    // empty name, for a number of zero, and for one too large for an int.
    const std::pair<const char*, int> cases[] = {{"Level05", 5}, {"Level10", 10}, {"Level1", 1},          {"TestLevelScene", 3},
                                                 {"", 3},        {"Level00", 3},  {"Level99999999999", 3}};
    for (const auto& [name, number] : cases) EXPECT_EQ(LevelBar::LevelNumberOf(name, 3), number) << name;
}

// One level scene replayed in debug mode (as --level does) shows that level's number, while
// the saved level index stays at the first level.
TEST_F(GameFixture, ReplayedLevelSceneShowsItsOwnNumber) {
    std::string err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("LoaderScene", eng::LoadSceneMode::Single, &err)) << err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("UIScene", eng::LoadSceneMode::Additive, &err)) << err;
    ASSERT_TRUE(eng::SceneManager::LoadScene("Level05", eng::LoadSceneMode::Additive, &err)) << err;
    Listen();
    RV().m_Parameters.m_IsDebug = true;
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    Frames(30);
    // Counts the labels really checked; without it the loop would pass when no bar has a text.
    int shown = 0;
    for (LevelBar* bar : eng::FindObjectsOfType<LevelBar>())
        if (eng::Text* text = bar->m_LevelText.get()) {
            EXPECT_EQ(text->text(), "Level 5") << PathOf(bar->gameObject());
            ++shown;
        }
    EXPECT_GT(shown, 0) << "no level label on screen";
    EXPECT_EQ(D().m_CurrentLevelIndex, 0);
}

// The wallet counters and the upgrade prices of the shipped interface read alike, and a wallet
// saturated at the largest amount still shows.
TEST_F(GameFixture, ShippedWalletBarsAndPricesShareTheShortForm) {
    Boot();
    ASSERT_TRUE(RunUntil("WaitTapToPlayStart:0"));
    // Passing true takes in inactive objects too, so bars and prices on screens not yet open are
    // checked as well.
    const auto bars = eng::FindObjectsOfType<CurrencyBar>(true);
    const auto prices = eng::FindObjectsOfType<PropertyBtn>(true);
    ASSERT_FALSE(bars.empty());
    ASSERT_FALSE(prices.empty());
    for (PropertyBtn* p : prices) EXPECT_TRUE(p->m_PrettyValue) << PathOf(p->gameObject());
    for (CurrencyBar* bar : bars) {
        EXPECT_TRUE(bar->m_PrettyValue) << PathOf(bar->gameObject());
        eng::Text* text = bar->m_CurrencyText.get();
        ASSERT_NE(text, nullptr) << PathOf(bar->gameObject());
        // 999950 is 999.95 thousand, which would round to "1000K"; the form has to move up to the
        // next unit and give "1M".
        bar->SetCurrencyText(999950);
        EXPECT_EQ(text->text(), "1M") << PathOf(bar->gameObject());
        EXPECT_NO_THROW(bar->SetCurrencyText(std::numeric_limits<int64_t>::max()));
        // The largest int64 is about 9223.37 x 10^15, which rounds to 9223.4 with the suffix Q.
        EXPECT_EQ(text->text(), "9223.4Q") << PathOf(bar->gameObject());
    }
}
