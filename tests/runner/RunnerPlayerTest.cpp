/*
 * Checks the runner's figure: the weapon it holds for the collected year, its shots, its fire rate
 * and how it stops. Tests write collected totals into the shared stats, then raise an event or
 * call the player, which reads them and updates its weapon, bullets, range or cooldown. Level
 * set-up is raised before play start, and firing begins only with the latter. A frame advances the
 * clock by 0.02 s, which is what turns frame counts into the expected numbers of throws.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "combat/Projectile.h"
#include "data/PlayerData.h"
#include "platform/assets/Resources.h"
#include "platform/render/Material.h"
#include "platform/scene/Find.h"
#include "platform/ui/Graphic.h"
#include "runner/CompletedLevelController.h"
#include "runner/CoreSlider.h"
#include "runner/RunnerCollisionController.h"
#include "runner/RunnerPlayer.h"
#include "runner/RunnerWorld.h"
#include "ui/TapToPlayScreen.h"

using namespace eng;

namespace {
struct Figure : RunnerWorld {
    RunnerPlayer* player = nullptr;
    CoreSlider* slider = nullptr;

    void MakePlayer() {
        player = Spawn<RunnerPlayer>("Runner/RunnerPlayer", {0, 0, 0});
        ASSERT_NE(player, nullptr);
        Frames(1);
    }
    void MakeSlider() {
        auto* screen = GameObject::Create("TapToPlay")->AddComponent<Vantorix::UI::TapToPlayScreen>();
        GameObject* s = GameObject::Create("Slider", screen->transform());
        slider = s->AddComponent<CoreSlider>();
        slider->m_Fill = GameObject::Create("Fill", s->transform())->AddComponent<Image>();
        screen->m_TapToPlayScreenSlider = slider;
    }
    int ActiveItems() const {
        int n = 0;
        for (auto& i : player->m_ItemList) n += i->activeSelf() ? 1 : 0;
        return n;
    }
    // Heading in degrees about the up axis: 0 looks along +z and positive turns towards +x, so a
    // forward of (0.174, 0, 0.985) gives 10.
    static float Yaw(const GameObject* go) {
        const glm::vec3 f = go->transform()->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};
} // namespace

TEST_F(Figure, LevelSetupPicksTheEraWeaponFromTheYear) {
    MakePlayer();
    struct Case {
        int year;
        int index;
        float progress;
    };
    // The expected values fit eras starting at 0, 10 and 20: year 15 is (15 - 10) / (20 - 10) =
    // 0.5 through the second one. Year 10 already belongs to the second era, and the last has no
    // next threshold, so 25 reads as 1. The years go up and down so that the old item must be
    // switched off both ways.
    for (const Case& c : std::vector<Case>{{15, 1, 0.5f}, {25, 2, 1}, {0, 0, 0}, {10, 1, 0}, {19, 1, 0.9f}}) {
        stats->_collectedYear = c.year;
        Raise("LevelSetupEnd");
        EXPECT_EQ(player->m_Index, c.index) << "year " << c.year;
        EXPECT_EQ(player->m_YearText->text(), std::to_string(c.year));
        EXPECT_NEAR(RunnerPlayer::EraProgress(player->m_Year, player->m_Index, player->m_YearList), c.progress, 1e-5);
        EXPECT_EQ(ActiveItems(), 1);
        EXPECT_EQ(player->m_CurrentItem.get(), player->m_ItemList[c.index].get());
        EXPECT_EQ(player->m_CurrentWeaponData.get(), player->m_ThrowableWeaponList[c.index].get());
        EXPECT_EQ(player->m_Projectile.get(), player->m_CurrentWeaponData->m_Projectile.get());
        EXPECT_FLOAT_EQ(player->m_BulletSpeed, player->m_CurrentWeaponData->m_BulletSpeed);
    }
    EXPECT_EQ(t.errors, std::vector<std::string>{});

    // A year below every threshold (the upgrade table may hold less than the crashes took)
    // keeps the index at level set-up, and reads as 0 once the year is re-read.
    player->m_Index = 1;
    // Even the lowest threshold, 5, is above -7, so the search finds no era and the 1 set above
    // must survive.
    player->m_YearList = {5, 10, 20};
    stats->_collectedYear = 0;
    player->m_Year = -7;
    player->GetIndexFromYear();
    EXPECT_EQ(player->m_Index, 1);
    player->ChangeYear();
    EXPECT_EQ(player->m_Year, 0);
    EXPECT_EQ(player->m_YearText->text(), "0");
}

TEST_F(Figure, ALowerYearChangesWeaponAndResetsThenLerpsTheSlider) {
    MakeSlider();
    MakePlayer();
    stats->_collectedYear = 12;
    Raise("LevelSetupEnd");
    Frames(30); // the delayed tap-to-play slider update and its lerp
    EXPECT_NEAR(slider->fillAmount(), 0.2f, 1e-4);
    GameObject* before = player->m_CurrentItem.get();

    // The stats must take the gate first, because the player only reads the new total: 12 - 7 = 5,
    // half way through the first era.
    stats->GateInteracted(EGateType::Year, -7);
    player->GateInteracted(EGateType::Year);
    EXPECT_EQ(player->m_Index, 0);
    EXPECT_NE(player->m_CurrentItem.get(), before);
    EXPECT_FALSE(before->activeSelf());
    // Without the reset the fill would climb from 0.2 and never be below 0.1 on its way to 0.5.
    EXPECT_LT(slider->fillAmount(), 0.1f) << "reset to 0 before it moves";
    Frames(20); // 0.4 s
    EXPECT_NEAR(slider->fillAmount(), 0.5f, 1e-4);
}

TEST_F(Figure, FanOfThreeWithCurrentRangeAndSpeed) {
    MakePlayer();
    Raise("LevelSetupEnd");
    stats->_collectedBullet = 2;
    player->GateInteracted(EGateType::AdditionalBullet);
    EXPECT_EQ(player->m_NumberOfBullets, 3);
    stats->_collectedRange = 4;
    player->GateInteracted(EGateType::Range);
    player->FireProjectile();
    auto shots = FindObjectsOfType<Projectile>();
    ASSERT_EQ(shots.size(), 3u);
    std::vector<float> yaws;
    for (auto* p : shots) {
        yaws.push_back(Yaw(p->gameObject()));
        EXPECT_FLOAT_EQ(p->_maxRange, player->m_CurrentWeaponData->m_BaseRange + 4);
        EXPECT_FLOAT_EQ(p->_speed, player->m_BulletSpeed);
        EXPECT_EQ(p->transform()->position(), player->m_ProjectileSpawnPoint->position());
    }
    // The order in which the shots are found does not matter; sorted, they lie 10 degrees apart
    // around straight ahead.
    std::sort(yaws.begin(), yaws.end());
    EXPECT_NEAR(yaws[0], -10, 1e-3);
    EXPECT_NEAR(yaws[1], 0, 1e-3);
    EXPECT_NEAR(yaws[2], 10, 1e-3);

    player->m_Projectile = nullptr;
    player->FireProjectile(); // no template: nothing
    EXPECT_EQ(FindObjectsOfType<Projectile>().size(), 3u);
}

TEST_F(Figure, FireRateIsClampedAndSetsAQuadraticCooldown) {
    MakePlayer();
    Raise("LevelSetupEnd");
    const float base = player->m_CurrentWeaponData->m_BaseFireRate;
    struct Case {
        float collected;
        float rate;
    };
    // The rate is base plus collected, capped at 5: 100 hits the cap, 0 gives the base and 2 -
    // base gives 2.
    for (const Case& c : std::vector<Case>{{100, 5}, {0, base}, {2 - base, 2}}) {
        stats->_collectedFireRate = c.collected;
        player->SetFireRate();
        EXPECT_FLOAT_EQ(player->m_FireRate, c.rate);
    }
    // Lowers the base below the floor of 0.3 to test the other end. The weapon data is put back
    // afterwards because the rest of the test works from the old base.
    player->m_CurrentWeaponData->m_BaseFireRate = 0.1f;
    stats->_collectedFireRate = 0;
    player->SetFireRate();
    EXPECT_FLOAT_EQ(player->m_FireRate, 0.3f);
    player->m_CurrentWeaponData->m_BaseFireRate = base;
    // The pause is 1 / rate squared: 0.5 gives 1 / 0.25 = 4 s, 2 gives 0.25 s and 5 gives 0.04 s.
    // Doubling the rate quarters the pause.
    for (auto [rate, pause] : std::vector<std::pair<float, float>>{{0.5f, 4}, {2, 0.25f}, {5, 0.04f}}) {
        player->m_FireRate = rate;
        player->SetAnimationCD();
        EXPECT_FLOAT_EQ(player->m_CooldownTimer, pause);
    }
    // Dividing by a rate of 0 would give infinity, so the pause must still come out finite.
    player->m_FireRate = 0;
    player->SetAnimationCD();
    EXPECT_TRUE(std::isfinite(player->m_CooldownTimer));

    // The clock: firing starts with play, a rate of 2 throws every quarter second (without a
    // throw animation the shots leave with the trigger).
    player->m_Animator = nullptr;
    stats->_collectedFireRate = 2 - base;
    player->m_CooldownTimer = 0;
    Frames(10);
    EXPECT_EQ(player->fireTriggers(), 0) << "no firing before play";
    Raise("PlayStart");
    EXPECT_TRUE(player->m_CanFire);
    EXPECT_FLOAT_EQ(player->m_FireRate, 2);
    Frames(100); // 2 s
    // Two seconds at 0.25 s a throw make 8; one either way allows for where the frames fall.
    EXPECT_NEAR(player->fireTriggers(), 8, 1);
    player->StopFiring();
    const int fired = player->fireTriggers();
    Frames(50);
    EXPECT_EQ(player->fireTriggers(), fired);
}

TEST_F(Figure, EnteringTheMergeAreaStopsTheRunAndHidesTheFigure) {
    using Vantorix::RunnerGenerator::Runner;
    Runner* runner = BuildRunner();
    MakePlayer();
    runner->m_RunnerPlayer = player;
    GameObject* body = Mover("Runner", {0, 0, 0});
    // Riding under the runner's container, the body moves with the run and so reaches the area.
    body->transform()->SetParent(runner->m_RotationContainer->transform(), false);
    body->AddComponent<RunnerCollisionController>()->_runner = runner;
    runner->m_RunnerCollisionController = body->GetComponent<RunnerCollisionController>();
    GameObject* area = GameObject::Create("MergeArea");
    area->tag("SimulationEnter");
    area->transform()->position({0, 0, 6});
    auto* box = area->AddComponent<BoxCollider>();
    box->m_IsTrigger = true;
    box->size({6, 3, 1});
    Raise("LevelSetupEnd");
    Raise("PlayStart");
    stats->_collectedBullet = 2;
    EXPECT_EQ(runner->GetState(), GameState::Runner);
    // Waits at most 200 frames (4 s), so a run that never reaches the area fails the next check
    // instead of hanging.
    for (int i = 0; i < 200 && runner->GetState() == GameState::Runner; ++i) Frames(1);
    EXPECT_EQ(runner->GetState(), GameState::Simulation);
    EXPECT_FALSE(player->m_CanFire);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_EQ(stats->_collectedBullet, 0);
    const float z = runner->transform()->position().z;
    Frames(30);
    EXPECT_NEAR(runner->transform()->position().z, z, 1e-4) << "the run has stopped";
}

TEST_F(Figure, TheThrowAnimationReleasesTheShotsAndStoppingFreezesIt) {
    MakePlayer();
    Raise("LevelSetupEnd");
    eng::Animator* anim = player->m_Animator.get();
    ASSERT_NE(anim, nullptr);
    stats->_collectedFireRate = 2 - player->m_CurrentWeaponData->m_BaseFireRate;
    Raise("PlayStart");
    EXPECT_FLOAT_EQ(anim->GetFloat("FireRate"), 2) << "the throw plays at the fire rate";
    auto shots = [] { return FindObjectsOfType<Projectile>().size(); };
    int frames = 0;
    while (player->fireTriggers() == 0 && frames++ < 100) Frames(1);
    ASSERT_EQ(player->fireTriggers(), 1);
    EXPECT_EQ(shots(), 0u) << "the trigger only starts the throw";
    // At double speed the release comes after 0.05 s, about two and a half frames; four frames
    // pass it but stay well short of the next throw.
    Frames(4); // the release frame is 0.1 s into a throw played at twice its speed
    EXPECT_EQ(shots(), 1u);
    EXPECT_GT(player->m_CooldownTimer, 0.15f) << "the release restarts the pause of 0.25 s";
    EXPECT_EQ(t.warnings, std::vector<std::string>{});

    // Trigger to trigger: the release delay plus the quadratic pause.
    const int first = player->fireTriggers();
    Frames(150); // 3 s at 0.05 + 0.25 s a throw
    // 3 / 0.3 gives 10 throws; the pause alone would give 12, outside the margin.
    EXPECT_NEAR(player->fireTriggers() - first, 10, 1);

    player->StopFiring();
    EXPECT_FLOAT_EQ(anim->speed(), 0) << "the figure freezes";
    const int fired = player->fireTriggers();
    Frames(50);
    EXPECT_EQ(player->fireTriggers(), fired);
}

// With three completed levels and two hand materials, level set-up gives the hand the second.
TEST_F(Figure, TheHandShowsTheCompletedLevels) {
    t.Write("Resources/Programming/Assets/PlayerData.asset.json", R"({"type": "PlayerData"})");
    eng::Resources::Rescan();
    auto* pd = eng::Resources::Load<Vantorix::Data::Local::PlayerData>("Programming/Assets/PlayerData");
    ASSERT_NE(pd, nullptr);
    // The level count is set on this object below, so it must be the same one that Instance
    // returns.
    ASSERT_EQ(Vantorix::Data::Local::PlayerData::Instance(), pd);
    auto* end = GameObject::Create("End")->AddComponent<CompletedLevelController>();
    for (const char* m : {"Combat/Materials/HandLevel0", "Combat/Materials/HandLevel1"})
        end->m_MaterialList.emplace_back(Resources::Load<Material>(m));
    MakePlayer();
    pd->m_Data->m_CompletedLevelCount = 0;
    Raise("LevelSetupEnd");
    EXPECT_NE(player->m_Hand->sharedMaterial(), end->m_MaterialList[0].get()) << "no level completed: the hand keeps its own";
    // Three is beyond the two entries, so the lookup must stay within the list; the expected entry
    // is the last, index 1.
    pd->m_Data->m_CompletedLevelCount = 3;
    Raise("LevelSetupEnd");
    EXPECT_EQ(player->m_Hand->sharedMaterial(), end->m_MaterialList[1].get());
}
