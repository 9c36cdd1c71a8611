/*
 * Drives the debug panel without any drawing: a sample container registers typed properties and
 * actions, and the tests list, edit, step and invoke them by name. An edit passes through the
 * panel's checks, then the container's setter, and failures come back as false plus an error
 * gathered by the test runtime. The last test covers colour text parsing and its warned fallback.
 * The panel's container list is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/debugpanel/ColorText.h"
#include "platform/debugpanel/DebugPanel.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {

// A small options container in the shape the game's own uses.
struct Options : DebugOptionsContainer {
    int level = 1;
    unsigned coins = 0;
    float fogStart = 30;
    bool fog = true;
    std::string lightColor = "FFF4D6";
    bool lightPresent = true;
    int loads = 0;
    std::vector<std::string> notified;

    // The getters and setters capture this, so an Options object must stay where it was built.
    // Registration order is also what the listing test expects to see.
    Options() {
        AddProperty<int>(
            "CurrentLevel", "Game Settings", [this] { return level; }, [this](int v) { level = v; })
            .Range(1, 1000);
        AddProperty<unsigned>(
            "CoinAmount", "Game Settings", [this] { return coins; },
            [this](unsigned v) {
                coins = v;
                // Sent from inside the setter, so each accepted edit is reported once and a
                // refused one not at all.
                NotifyPropertyChanged("Coin Amount");
            })
            .Step(10000);
        AddProperty<std::string>(
            "LightColor", "Light Settings", [this] { return lightColor; },
            [this](std::string v) {
                // Throws before assigning, which is why the old colour survives a failed edit.
                if (!lightPresent) throw std::runtime_error("no level light");
                lightColor = std::move(v);
            });
        AddProperty<bool>(
            "FogActive", "Fog Settings", [this] { return fog; }, [this](bool v) { fog = v; });
        AddProperty<float>(
            "FogStart", "Fog Settings", [this] { return fogStart; }, [this](float v) { fogStart = v; })
            .Step(5);
        AddAction("LoadLevel", "Game Settings", [this] { ++loads; });
        PropertyChanged.AddListener([this](const std::string& label) { notified.push_back(label); });
    }
};

struct Panel : ::testing::Test {
    testing_support::TestRuntime t{"panel"};
    void SetUp() override { DebugPanel::Reset(); }
    void TearDown() override { DebugPanel::Reset(); }
};

} // namespace

TEST_F(Panel, ListsAContainersPropertiesByCategory) {
    // Held by pointer so that the test can destroy it while the panel still knows it.
    auto options = std::make_unique<Options>();
    DebugPanel::Initialize();
    DebugPanel::AddOptionContainer(options.get());
    DebugPanel::AddOptionContainer(options.get());
    ASSERT_EQ(DebugPanel::containers().size(), 1u) << "registered once";

    const auto rows = DebugPanel::PropertiesByCategory(*options);
    ASSERT_EQ(rows.size(), 3u);
    // Categories come in the order they first appear in the constructor; sorted by name, Fog would
    // lead.
    EXPECT_EQ(rows[0].first, "Game Settings");
    EXPECT_EQ(rows[1].first, "Light Settings");
    EXPECT_EQ(rows[2].first, "Fog Settings");
    ASSERT_EQ(rows[0].second.size(), 2u);
    EXPECT_EQ(rows[0].second[0]->name, "CurrentLevel");
    EXPECT_EQ(*rows[0].second[0]->max, 1000.0f);
    EXPECT_EQ(rows[0].second[1]->type, OptionType::UInt);
    EXPECT_EQ(rows[2].second[1]->name, "FogStart");
    const auto buttons = DebugPanel::ActionsByCategory(*options);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].second[0]->name, "LoadLevel");

    // The panel was handed a plain pointer, so an entry left behind here would dangle.
    options.reset();
    EXPECT_TRUE(DebugPanel::containers().empty()) << "a destroyed container leaves the panel";
}

TEST_F(Panel, EditsAreCheckedClampedAndSafe) {
    // Not added to the panel: the edit functions work on the container they are given.
    Options o;
    EXPECT_TRUE(DebugPanel::SetFromText(o, "CurrentLevel", "7"));
    EXPECT_EQ(o.level, 7);
    EXPECT_TRUE(DebugPanel::SetValue(o, "CurrentLevel", 5000));
    EXPECT_EQ(o.level, 1000) << "kept in range";
    // A step moves by the property's own step of 10000: 0, 10000, 20000, then back to 10000, with
    // one notification per change.
    EXPECT_TRUE(DebugPanel::StepValue(o, "CoinAmount", +1));
    EXPECT_TRUE(DebugPanel::StepValue(o, "CoinAmount", +1));
    EXPECT_TRUE(DebugPanel::StepValue(o, "CoinAmount", -1));
    EXPECT_EQ(o.coins, 10000u);
    EXPECT_EQ(o.notified, (std::vector<std::string>{"Coin Amount", "Coin Amount", "Coin Amount"}));
    EXPECT_TRUE(DebugPanel::StepValue(o, "FogStart", -1));
    EXPECT_FLOAT_EQ(o.fogStart, 25.0f);
    EXPECT_TRUE(DebugPanel::SetFromText(o, "FogActive", "off"));
    EXPECT_FALSE(o.fog);

    struct Bad {
        const char* option;
        const char* text;
    };
    // Each entry fails differently: not a number, negative for an unsigned, too large for a float,
    // not a boolean word, and an unknown name. Each adds one error, giving five.
    for (const Bad& b : {Bad{"CurrentLevel", "seven"}, Bad{"CoinAmount", "-5"}, Bad{"FogStart", "1e999"}, Bad{"FogActive", "maybe"},
                         Bad{"NoSuchOption", "1"}})
        EXPECT_FALSE(DebugPanel::SetFromText(o, b.option, b.text)) << b.option << " = " << b.text;
    EXPECT_EQ(t.errors.size(), 5u);
    EXPECT_EQ(o.level, 1000);
    // SetValue takes typed values and does not parse, so a string is refused for a bool.
    EXPECT_FALSE(DebugPanel::SetValue(o, "FogActive", std::string("yes"))) << "wrong kind of value";

    // A setter that fails (no light in the level) is one error, not a crash.
    o.lightPresent = false;
    // Drops the errors gathered so far, so the count below covers the setter's failure alone.
    t.errors.clear();
    EXPECT_FALSE(DebugPanel::SetFromText(o, "LightColor", "FF0000"));
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("no level light"), std::string::npos);
    EXPECT_EQ(o.lightColor, "FFF4D6");

    EXPECT_TRUE(DebugPanel::Invoke(o, "LoadLevel"));
    EXPECT_EQ(o.loads, 1);
    EXPECT_FALSE(DebugPanel::Invoke(o, "Explode"));
}

TEST_F(Panel, ColourTextsInEveryHtmlFormOrAWarnedFallback) {
    struct Case {
        const char* text;
        Color want;
    };
    // Short forms double each digit, so the alpha 8 in #0F08 becomes 0x88, or 136 / 255. Without
    // alpha digits the colour is opaque.
    const Case good[] = {{"#F00", {1, 0, 0, 1}},
                         {"#0F08", {0, 1, 0, 0x88 / 255.0f}},
                         {"#27A4F2", {0x27 / 255.0f, 0xA4 / 255.0f, 0xF2 / 255.0f, 1}},
                         {"#ffffff80", {1, 1, 1, 0x80 / 255.0f}}};
    for (const Case& c : good) EXPECT_EQ(ParseColorOr(c.text, Color::black(), "Fog Color"), c.want) << c.text;
    EXPECT_TRUE(t.warnings.empty());
    // In turn: no hash, five digits, letters outside hex, empty text, and a hash with no digits.
    for (const char* bad : {"27A4F2", "#12345", "#GGHHII", "", "#"})
        EXPECT_EQ(ParseColorOr(bad, Color::white(), "Fog Color"), Color::white()) << bad;
    ASSERT_EQ(t.warnings.size(), 5u);
    EXPECT_EQ(t.warnings[2], "Fog Color: '#GGHHII' is not a colour (#RGB, #RGBA, #RRGGBB or #RRGGBBAA); using #FFFFFFFF");
}
