/*
 * Checks that haptic calls are recorded as requests, each marked with whether it was really
 * played. Enabled and supported are static switches that decide only the mark, so a request is
 * kept even on a device without haptics. Requests with bad values or an unknown type are refused
 * with an error and leave no record.
 */
#include "platform/base/Haptics.h"
#include "CoreTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using eng::Haptics;
using eng::HapticType;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    // Run before and after each test, because the switches and the request list are shared by the
    // whole process. It leaves haptics enabled but unsupported, the state the first test expects.
    static void Restore() {
        Haptics::Clear();
        Haptics::SetEnabled(true);
        Haptics::SetSupported(false);
    }
};

TEST_F(HapticsTest, HeadlessDefaultsRecordWithoutPlaying) {
    EXPECT_TRUE(Haptics::Enabled());
    EXPECT_FALSE(Haptics::Supported());
    Haptics::Pulse(HapticType::Success);
    ASSERT_EQ(Haptics::Requests().size(), 1u);
    EXPECT_EQ(Haptics::Requests()[0].type, HapticType::Success);
    EXPECT_FALSE(Haptics::Requests()[0].played);
}

TEST_F(HapticsTest, PlayedOnlyWhenEnabledAndSupported) {
    struct Case {
        bool enabled, supported, played;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        Haptics::Clear();
        Haptics::SetEnabled(c.enabled);
        Haptics::SetSupported(c.supported);
        Haptics::Pulse(HapticType::HeavyImpact);
        Haptics::Custom(0.5f, 0.5f, 0.1f);
        ASSERT_EQ(Haptics::Requests().size(), 2u);
        for (const auto& r : Haptics::Requests()) {
            EXPECT_EQ(r.played, c.played) << c.enabled << c.supported;
        }
    }
}

TEST_F(HapticsTest, EveryPresetIsAValidPulse) {
    // Written out by hand, so a new preset is covered only once it is added here. The order
    // matters: indexes 4 and 6 below are LightImpact and HeavyImpact.
    const HapticType all[] = {HapticType::Selection,   HapticType::Success,     HapticType::Warning,
                              HapticType::Failure,     HapticType::LightImpact, HapticType::MediumImpact,
                              HapticType::HeavyImpact, HapticType::RigidImpact, HapticType::SoftImpact};
    for (HapticType type : all) Haptics::Pulse(type);
    ASSERT_EQ(Haptics::Requests().size(), std::size(all));
    for (std::size_t i = 0; i < std::size(all); ++i) {
        const auto& r = Haptics::Requests()[i];
        EXPECT_EQ(r.type, all[i]) << eng::HapticTypeName(all[i]);
        EXPECT_GT(r.intensity, 0.0f);
        EXPECT_LE(r.intensity, 1.0f);
        // Sharpness may be zero, but intensity and duration may not, since such a pulse could not
        // be felt.
        EXPECT_GE(r.sharpness, 0.0f);
        EXPECT_LE(r.sharpness, 1.0f);
        EXPECT_GT(r.duration, 0.0f);
    }
    const auto& light = Haptics::Requests()[4];
    const auto& heavy = Haptics::Requests()[6];
    EXPECT_LT(light.intensity, heavy.intensity);
}

TEST_F(HapticsTest, CustomRecordsValuesAndRefusesBadOnes) {
    Haptics::Custom(0.25f, 1.0f, 0.5f);
    ASSERT_EQ(Haptics::Requests().size(), 1u);
    const auto& r = Haptics::Requests()[0];
    // A custom request has no preset, which the empty type shows.
    EXPECT_FALSE(r.type.has_value());
    EXPECT_EQ(r.intensity, 0.25f);
    EXPECT_EQ(r.sharpness, 1.0f);
    EXPECT_EQ(r.duration, 0.5f);

    struct Bad {
        float intensity, sharpness, duration;
        // Each row breaks exactly one value, so the error must name that one. NaN and infinity are
        // included because simple range comparisons can miss them.
        const char* named;
    } bad[] = {{1.5f, 0.5f, 0.1f, "intensity"}, {-0.1f, 0.5f, 0.1f, "intensity"}, {NAN, 0.5f, 0.1f, "intensity"},
               {0.5f, 2.0f, 0.1f, "sharpness"}, {0.5f, 0.5f, -1.0f, "duration"},  {0.5f, 0.5f, INFINITY, "duration"}};
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    for (const auto& b : bad) Haptics::Custom(b.intensity, b.sharpness, b.duration);
    ::testing::internal::GetCapturedStderr();
    // Still the one good request from above; the six bad ones added nothing.
    EXPECT_EQ(Haptics::Requests().size(), 1u);
    const auto errors = capture.Of(eng::LogKind::Error);
    ASSERT_EQ(errors.size(), std::size(bad));
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_NE(errors[i].text.find(std::string("Haptics::Custom: ") + bad[i].named), std::string::npos) << errors[i].text;
    }
}

TEST_F(HapticsTest, UnknownTypeIsRefused) {
    coretest::LogCapture capture;
    ::testing::internal::CaptureStderr();
    // The cast makes a value outside the listed presets; the error must show the number, as there
    // is no name to print.
    Haptics::Pulse(static_cast<HapticType>(42));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Haptics::Requests().empty());
    ASSERT_EQ(capture.Of(eng::LogKind::Error).size(), 1u);
    EXPECT_NE(capture.messages[0].text.find("42"), std::string::npos);
}

TEST_F(HapticsTest, ClearForgetsRequests) {
    Haptics::Pulse(HapticType::Selection);
    Haptics::Clear();
    EXPECT_TRUE(Haptics::Requests().empty());
}

} // namespace
