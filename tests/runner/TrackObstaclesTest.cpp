#include <algorithm>

#include "combat/BaseEnemy.h"
#include "combat/EnemyHealth.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/TrackTally.h"
#include "data/Wallet.h"
#include "platform/assets/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Find.h"
#include "runner/GateObstacle.h"
#include "runner/Money.h"
#include "runner/PassedGates.h"
#include "runner/RopeObstacle.h"
#include "runner/RunnerCollisionController.h"
#include "runner/RunnerPlayer.h"
#include "runner/RunnerWorld.h"
#include "runner/SpeedChangerObstacle.h"

using Vantorix::RunnerGenerator::Runner;

// The track's obstacles against the running character, in small scenes stepped frame by frame.
// What a test touches by hand stands far from the character, so that the physics step does
// not touch it as well.
struct Track : RunnerWorld {
    static constexpr glm::vec3 kFarAway{0, 0, 500};
    Runner* runner = nullptr;
    RunnerCollisionController* collisions = nullptr;
    eng::GameObject* character = nullptr;

    void SetUp() override {
        RunnerWorld::SetUp();
        runner = BuildRunner();
        character = Mover("Runner", {0, 0, 0});
        character->layer(9); // the runner's layer, as the level frame sets it: sensors look for it
        character->transform()->SetParent(runner->m_MovementContainer->transform(), false);
        collisions = character->AddComponent<RunnerCollisionController>();
        collisions->_runner = runner;
        runner->m_RunnerCollisionController = collisions;
        Frames(1);
        runner->SetState(GameState::Runner);
    }
    eng::Spline::Direction direction() const { return runner->m_SplineController->direction(); }
    float speed() const { return runner->m_SplineController->followSpeed(); }
    // A trigger of a tag touched by the character, without the part the tag promises.
    eng::BoxCollider* Bare(const std::string& tag) {
        auto* go = eng::GameObject::Create("Bare" + tag);
        go->tag(tag);
        go->transform()->position(kFarAway);
        return go->AddComponent<eng::BoxCollider>();
    }
    EnemyHealth* Enemy(float maxHealth) {
        auto* go = eng::GameObject::Create("Enemy");
        go->tag("Enemy");
        go->transform()->position(kFarAway);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->m_IsTrigger = true;
        auto* enemy = go->AddComponent<BaseEnemy>();
        enemy->_enemyCollider = box;
        auto* health = go->AddComponent<EnemyHealth>();
        health->_maxHealth = maxHealth;
        health->_healthTMP = eng::GameObject::Create("HealthText", go->transform())->AddComponent<eng::Text>();
        auto* bar = eng::GameObject::Create("Bar", go->transform())->AddComponent<eng::MeshRenderer>();
        bar->m_Mesh = eng::PrimitiveMesh::Cube;
        bar->sharedMaterial(eng::Resources::Load<eng::Material>("Combat/Materials/HealthBack"));
        health->_renderer = bar;
        return health;
    }
};

// Each tag the character can run into, with what it costs: a crash is one second backwards and
// 15 years (never below 0), a gate barrier only the second backwards, an enemy also a bump.
TEST_F(Track, CrashesCostYearsNeverBelowZeroAndRunTheCharacterBackForOneSecond) {
    struct Case {
        const char* tag;
        int yearsBefore, yearsAfter;
    };
    for (const Case& c : {Case{"RunnerObstacle", 40, 25}, Case{"RunnerObstacle", 10, 0}, Case{"RopeObstacle", 20, 5},
                          Case{"GateObstacle", 40, 40}, Case{"Enemy", 16, 1}}) {
        SCOPED_TRACE(c.tag + std::string(" with ") + std::to_string(c.yearsBefore));
        stats->_collectedYear = c.yearsBefore;
        if (std::string(c.tag) == "Enemy") {
            EnemyHealth* enemy = Enemy(5);
            Frames(1);
            collisions->OnTriggerEntered(*enemy->gameObject()->GetComponent<eng::Collider>());
            EXPECT_EQ(enemy->_bumpTimes, 1);
        } else {
            collisions->OnTriggerEntered(*Bare(c.tag));
        }
        EXPECT_EQ(stats->_collectedYear, c.yearsAfter);
        EXPECT_EQ(direction(), eng::Spline::Direction::Backward);
        Frames(45); // 0.9 s
        EXPECT_EQ(direction(), eng::Spline::Direction::Backward);
        Frames(10);
        EXPECT_EQ(direction(), eng::Spline::Direction::Forward);
        for (int i = 0; i < 200 && collisions->inCrashGrace(); ++i) Frames(1);
    }
    EXPECT_EQ(TrackTally::Get().crashes,
              (std::map<std::string, int>{{"RunnerObstacle", 2}, {"RopeObstacle", 1}, {"GateObstacle", 1}, {"Enemy", 1}}));
    EXPECT_TRUE(t.warnings.empty()) << t.warnings.front();
}

// A gate, enemy or speed zone tag on an object without its part: one warning naming the object
// and nothing else happens.
TEST_F(Track, TaggedObjectsWithoutTheirPartAreWarnedAboutOnceAndPassedOver) {
    stats->_collectedYear = 30;
    for (const char* tag : {"Gate", "Enemy", "SpeedObstacle"}) {
        SCOPED_TRACE(tag);
        t.warnings.clear();
        const float before = speed();
        collisions->OnTriggerEntered(*Bare(tag));
        ASSERT_EQ(t.warnings.size(), 1u);
        EXPECT_NE(t.warnings[0].find(std::string("Bare") + tag), std::string::npos) << t.warnings[0];
        EXPECT_EQ(stats->_collectedYear, 30);
        EXPECT_EQ(direction(), eng::Spline::Direction::Forward);
        EXPECT_EQ(speed(), before);
    }
    EXPECT_TRUE(PassedGates::List().empty());
    EXPECT_TRUE(t.errors.empty());
}

// A speed zone of -2 with a run speed of 4, met by the character moving through it: 2 inside,
// 4 again once it has left.
TEST_F(Track, ASpeedZoneHoldsItsSpeedInsideAndTheRunSpeedComesBackOnLeaving) {
    auto* zone = eng::GameObject::Create("Zone");
    zone->tag("SpeedObstacle");
    zone->transform()->position({0, 0, 6});
    auto* box = zone->AddComponent<eng::BoxCollider>();
    box->m_IsTrigger = true;
    box->size({6, 2, 2});
    zone->AddComponent<SpeedChangerObstacle>()->_speedChangeValue = -2;
    runner->StartMove();
    ASSERT_FLOAT_EQ(speed(), 4);
    auto z = [&] { return character->transform()->position().z; };
    while (z() < 5.5f) Frames(1);
    Frames(2);
    EXPECT_FLOAT_EQ(speed(), 2) << "at z " << z();
    while (z() < 8.0f) Frames(1);
    Frames(2);
    EXPECT_FLOAT_EQ(speed(), 4) << "at z " << z();
}

namespace {
struct Barrier {
    GateObstacle* obstacle = nullptr;
    eng::BoxCollider* gate = nullptr;
    std::vector<eng::GameObject*> pieces;
};
} // namespace

// A barrier of three pieces in front of a gate: shots knock pieces off, the third breaks it and
// only then the gate behind counts; running into it blows the pieces away and leaves the gate
// shut.
TEST_F(Track, BarrierPiecesGoOneAShotAndOnlyTheLastShotOpensTheGate) {
    auto make = [&] {
        Barrier b;
        auto* go = eng::GameObject::Create("Barrier");
        go->tag("GateObstacle");
        go->transform()->position(kFarAway);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->m_IsTrigger = true;
        b.obstacle = go->AddComponent<GateObstacle>();
        b.obstacle->_obstacleCollider = box;
        b.obstacle->_hitCount = 3;
        b.obstacle->_force = {0, 2, 4};
        b.gate = eng::GameObject::Create("Gate")->AddComponent<eng::BoxCollider>();
        b.gate->m_IsTrigger = true;
        b.obstacle->m_GateCollider = b.gate;
        for (int i = 0; i < 4; ++i) { // one more piece than hits: it is never shown
            auto* p = eng::GameObject::Create("Piece" + std::to_string(i), go->transform());
            p->AddComponent<eng::BoxCollider>()->m_IsTrigger = true;
            p->AddComponent<eng::Rigidbody>()->isKinematic(true);
            b.obstacle->_obstacleList.emplace_back(p);
            b.pieces.push_back(p);
        }
        Frames(1);
        return b;
    };
    auto kinematic = [](eng::GameObject* p) { return p->GetComponent<eng::Rigidbody>()->isKinematic(); };

    Barrier shot = make();
    EXPECT_FALSE(shot.pieces[3]->activeSelf());
    EXPECT_EQ(shot.obstacle->_openedBarriersList.size(), 3u);
    EXPECT_FALSE(shot.gate->enabled()) << "shielded";
    shot.obstacle->TakeDamage(1);
    shot.obstacle->TakeDamage(1);
    const int off = static_cast<int>(std::count_if(shot.pieces.begin(), shot.pieces.begin() + 3, [&](auto* p) { return !kinematic(p); }));
    EXPECT_GE(off, 1);
    EXPECT_LE(off, 2) << "a random pick may hit the same piece twice";
    EXPECT_FALSE(shot.gate->enabled());
    EXPECT_EQ(TrackTally::Get().barriersBroken, 0);
    shot.obstacle->TakeDamage(1);
    EXPECT_TRUE(shot.gate->enabled());
    EXPECT_FALSE(shot.obstacle->_obstacleCollider->enabled());
    EXPECT_FALSE(shot.obstacle->enabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(kinematic(shot.pieces[i])) << i;
    shot.obstacle->TakeDamage(1); // a shot landing in the same step
    EXPECT_EQ(TrackTally::Get().barriersBroken, 1);
    const glm::vec3 before = shot.pieces[0]->transform()->position();
    Frames(10);
    EXPECT_NE(shot.pieces[0]->transform()->position(), before) << "knocked-off pieces fly";
    Frames(160);
    EXPECT_EQ(eng::FindObjectsOfType<eng::Rigidbody>().size(), 1u) << "pieces gone three seconds later; the fourth stays hidden";

    Barrier run = make();
    run.obstacle->TakeDamage(1);
    Frames(160); // the knocked-off piece is gone now
    run.obstacle->OnTriggerEntered(*character->GetComponent<eng::Collider>());
    collisions->OnTriggerEntered(*run.obstacle->_obstacleCollider);
    EXPECT_EQ(direction(), eng::Spline::Direction::Backward);
    EXPECT_FALSE(run.obstacle->_obstacleCollider->enabled());
    EXPECT_FALSE(run.gate->enabled()) << "running into the barrier does not open the gate";
    EXPECT_EQ(TrackTally::Get().barriersBroken, 1);
    EXPECT_TRUE(t.errors.empty());
}

// A rope barrier of two ropes: the first shot cuts the front rope in two and moves the blocking
// box back behind the second; the second shot leaves no rope and no collider.
TEST_F(Track, RopeBarrierLosesTheFrontRopeAShotAndItsBoxRetreats) {
    auto* go = eng::GameObject::Create("RopeBarrier");
    go->tag("RopeObstacle");
    go->transform()->position(kFarAway);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->m_IsTrigger = true;
    box->size({6, 2, 3.5f});
    auto* barrier = go->AddComponent<RopeObstacle>();
    barrier->m_Collider = box;
    std::vector<eng::Rope*> ropes;
    for (int i = 0; i < 2; ++i) {
        auto* r = eng::GameObject::Create("Rope" + std::to_string(i), go->transform())->AddComponent<eng::Rope>();
        r->m_Start = {-3, 1, -1.0f + 2.0f * i};
        r->m_End = {3, 1, -1.0f + 2.0f * i};
        r->m_ElementCount = 10;
        barrier->m_RopeList.emplace_back(r);
        ropes.push_back(r);
    }
    Frames(1);
    auto* shot = Mover("Projectile", {0, 0, -5})->GetComponent<eng::Collider>();
    auto* stranger = Mover("Runner", {0, 0, -5})->GetComponent<eng::Collider>();
    barrier->OnTriggerEntered(*stranger);
    EXPECT_EQ(barrier->m_RopeList.size(), 2u) << "only projectiles cut";

    barrier->OnTriggerEntered(*shot);
    EXPECT_EQ(box->center(), glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(box->size().z, 2.0f);
    EXPECT_EQ(ropes[0]->GetPieces().size(), 2u) << "torn at its middle";
    EXPECT_TRUE(ropes[0]->elements()[5].m_Torn);
    EXPECT_FLOAT_EQ(ropes[0]->stretchingScale(), 0.8f);
    EXPECT_EQ(ropes[1]->GetPieces().size(), 1u);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(TrackTally::Get().ropesCut, 1);

    barrier->OnTriggerEntered(*shot);
    EXPECT_FALSE(box->enabled());
    EXPECT_TRUE(barrier->m_RopeList.empty());
    barrier->OnTriggerEntered(*shot); // nothing left to cut
    EXPECT_EQ(TrackTally::Get().ropesCut, 2);
    EXPECT_EQ(TrackTally::Get().ropeBarriersCut, 1);
    const float y = ropes[0]->particles()[0].position.y;
    Frames(30);
    EXPECT_TRUE(std::isfinite(ropes[0]->particles()[0].position.y));
    EXPECT_NE(ropes[0]->particles()[0].position.y, y) << "the cut rope keeps moving";
}

// An enemy of 5 health at a multiplier of 1.5 shows 8 and fills to 1.5; two bumps kill it, it
// pays once, and it is gone three seconds later.
TEST_F(Track, EnemiesShowTheirScaledHealthDieOnTheSecondBumpAndCountOnce) {
    Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters.m_CompletedLevelBuggyObstacleHealthMultiplier = {1.5f};
    EnemyHealth* enemy = Enemy(5);
    Frames(12);
    EXPECT_FLOAT_EQ(enemy->_maxHealth, 7.5f);
    EXPECT_EQ(enemy->_healthTMP->text(), "8");
    EXPECT_FLOAT_EQ(enemy->fill(), 1.5f);
    enemy->TakeDamage(7.3f);
    EXPECT_EQ(enemy->_healthTMP->text(), "1") << "0.2 left";
    Frames(12);
    EXPECT_NEAR(enemy->fill(), 0.2f / 7.5f * 3 - 1.5f, 1e-4);
    enemy->BumpEnemy();
    EXPECT_FALSE(enemy->isDead()) << "the first bump only plays its feedback";
    EXPECT_EQ(BaseEnemy::killed(), 0);
    enemy->BumpEnemy();
    EXPECT_TRUE(enemy->isDead());
    EXPECT_FALSE(enemy->gameObject()->GetComponent<eng::Collider>()->enabled());
    EXPECT_FALSE(enemy->_healthTMP->enabled());
    enemy->BumpEnemy();
    enemy->TakeDamage(10);
    EXPECT_EQ(BaseEnemy::killed(), 1);
    Frames(140);
    EXPECT_TRUE(enemy->gameObject()->activeSelf());
    Frames(20);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());

    EnemyHealth* exact = Enemy(5);
    Frames(1);
    exact->TakeDamage(7.5f);
    EXPECT_TRUE(exact->isDead()) << "exactly 0 kills";
}

// A coin pays once, however often it is touched before it disappears, and only runners take it.
TEST_F(Track, ACoinIsCountedOnce) {
    auto* go = eng::GameObject::Create("Coin");
    go->transform()->position(kFarAway);
    auto* coin = go->AddComponent<Money>();
    coin->m_InteractionTags = {"Runner"};
    Frames(1);
    coin->m_Value = 12;
    t.Write("Resources/Programming/Assets/PlayerData.asset.json", R"({"type": "PlayerData"})");
    eng::Resources::Rescan();
    ASSERT_NE(eng::Resources::Load<Vantorix::Data::Local::PlayerData>("Programming/Assets/PlayerData"), nullptr);
    Vantorix::Data::Wallet::BeginLevel();
    auto* shot = Mover("Projectile", {0, 0, 0})->GetComponent<eng::Collider>();
    coin->OnTriggerEntered(*shot);
    EXPECT_EQ(TrackTally::Get().coinsPickedUp, 0);
    coin->OnTriggerEntered(*character->GetComponent<eng::Collider>());
    coin->OnTriggerEntered(*character->GetComponent<eng::Collider>());
    EXPECT_EQ(TrackTally::Get().coinsPickedUp, 1);
    EXPECT_EQ(TrackTally::Get().coinsFromPickups, 12);
    Frames(40);
    EXPECT_EQ(Vantorix::Data::Wallet::LevelCoins(), 12) << "the tally counts what the level's coins get";
}

// The ending's tags: the finish line starts the bonus stretch; a bonus block run into costs the
// crash years without running the character back.
TEST_F(Track, TheFinishStartsTheBonusStretchAndABlockCostsYearsOnly) {
    collisions->OnTriggerEntered(*Bare("Finish"));
    EXPECT_EQ(runner->GetState(), GameState::BuggyLevel);
    stats->_collectedYear = 20;
    collisions->OnTriggerEntered(*Bare("BuggyObstacle"));
    EXPECT_EQ(stats->_collectedYear, 5);
    EXPECT_EQ(direction(), eng::Spline::Direction::Forward);
    collisions->OnTriggerEntered(*Bare("Untagged"));
    EXPECT_EQ(stats->_collectedYear, 5);
    EXPECT_TRUE(TrackTally::Get().crashes.empty());
    EXPECT_TRUE(t.warnings.empty());
}

// After a crash the runner cannot crash again while it is pushed back and for the tuning's
// grace time after it runs on; its figure blinks meanwhile and shows again at the end.
TEST_F(Track, AfterACrashTheRunnerCannotCrashAgainForAWhileAndItsFigureBlinks) {
    auto& tuning = Vantorix::Data::Remote::RemoteVariables::Instance()->m_Parameters;
    tuning.m_CrashGraceTime = 1.0f;
    auto* figure = Spawn<RunnerPlayer>("Runner/RunnerPlayer");
    ASSERT_NE(figure, nullptr);
    figure->transform()->SetParent(runner->m_RotationContainer->transform(), false);
    runner->m_RunnerPlayer = figure;
    Frames(1);
    const auto drawn = [&] {
        int n = 0;
        for (auto* m : figure->gameObject()->GetComponentsInChildren<eng::MeshRenderer>()) n += m->enabled();
        return n;
    };
    const int shown = drawn();
    ASSERT_GT(shown, 0);

    stats->_collectedYear = 40;
    eng::BoxCollider* block = Bare("RunnerObstacle");
    collisions->OnTriggerEntered(*block);
    EXPECT_EQ(stats->_collectedYear, 25);
    bool hidden = false, seen = false;
    // 0.6 s pushed back, then 1.3 s in all: still pushed back or within the grace.
    for (int frame = 0; frame < 95; ++frame) {
        Frames(1);
        hidden |= drawn() == 0;
        seen |= drawn() == shown;
        if (frame == 30 || frame == 94) {
            collisions->OnTriggerEntered(*block);
            EnemyHealth* enemy = Enemy(5);
            Frames(1);
            collisions->OnTriggerEntered(*enemy->gameObject()->GetComponent<eng::Collider>());
            EXPECT_EQ(enemy->_bumpTimes, 2) << "the enemy is not bumped";
        }
    }
    EXPECT_TRUE(hidden && seen) << "the figure blinks";
    EXPECT_EQ(stats->_collectedYear, 25);
    EXPECT_EQ(TrackTally::Get().crashes["RunnerObstacle"], 1);
    EXPECT_TRUE(collisions->inCrashGrace());

    Frames(15); // 2.2 s after the crash: 1 s back, 1 s on, and a little
    EXPECT_FALSE(collisions->inCrashGrace());
    EXPECT_EQ(drawn(), shown);
    collisions->OnTriggerEntered(*block);
    EXPECT_EQ(stats->_collectedYear, 10);
    EXPECT_EQ(TrackTally::Get().crashes["RunnerObstacle"], 2);

    // Leaving the run mid-blink (the character's handler switched off) shows the figure again.
    Frames(10);
    collisions->enabled(false);
    EXPECT_EQ(drawn(), shown);
}

// The clumsy player: the finger held still so that the runner meets a shipped block, alone or
// as the sensor wall behind the fast zone that leads into it. Square on it crashes once, runs back, and on its way
// forward again passes through; grazing it is the same; clear beside it nothing happens.
TEST_F(Track, HoldingTheFingerIntoABlockCrashesOnceAndNotInALoop) {
    struct Case {
        const char* group;
        float x;
        int crashes;
    };
    for (const Case& c : {Case{"Obstacles/Block", 0, 1}, Case{"Groups/Medium/FastZoneBlock", 0, 1},
                          Case{"Groups/Medium/FastZoneBlock", -1.3f, 1}, Case{"Groups/Medium/FastZoneBlock", -1.5f, 0}}) {
        SCOPED_TRACE(c.group + std::string(" at x ") + std::to_string(c.x));
        runner->m_SplineController->percent(0);
        auto* horizontal = dynamic_cast<Vantorix::RunnerGenerator::HorizontalMovementSystem*>(runner->m_MovementSystem.get());
        ASSERT_NE(horizontal, nullptr);
        horizontal->HorizontalPos = c.x;
        glm::vec3 p = runner->m_MovementContainer->transform()->localPosition();
        runner->m_MovementContainer->transform()->localPosition({c.x, p.y, p.z});
        eng::GameObject* root = eng::Instantiate(eng::SceneManager::GetTemplate(c.group), {0, 0, 8}, glm::quat(1, 0, 0, 0));
        stats->_collectedYear = 90;
        const int crashesBefore = TrackTally::Get().crashes["RunnerObstacle"];
        runner->StartMove();
        for (int i = 0; i < 50 * 12; ++i) Frames(1);
        EXPECT_EQ(TrackTally::Get().crashes["RunnerObstacle"] - crashesBefore, c.crashes);
        EXPECT_EQ(TrackTally::Get().crashLoops, 0);
        EXPECT_GT(character->transform()->position().z, 20) << "the runner got past";
        runner->StopMove();
        eng::Object::Destroy(root);
        Frames(200); // out of any grace
    }
}

// Loops of crashes: one starts with the third crash within 5 s and lasts while the next comes
// within 5 s of the one before; spread-out crashes are no loop.
TEST(TrackTallyLoops, ALoopIsCountedOnceFromItsThirdCrash) {
    struct Case {
        std::vector<double> times;
        int loops;
    };
    for (const Case& c : {Case{{0, 2, 4}, 1}, Case{{0, 2, 5.5}, 0}, Case{{0, 3, 6, 9, 12}, 0}, Case{{0, 2, 4, 6, 8, 10, 12}, 1},
                          Case{{0, 1, 2, 8, 9, 10}, 2}, Case{{0, 1, 2, 6.5, 20, 21}, 1}, Case{{0, 1, 2, 6, 10.5, 11, 11.5}, 1},
                          Case{{0, 1, 2, 7.5, 8, 8.5}, 2}}) {
        TrackTally tally;
        std::string trace;
        for (double t : c.times) {
            tally.NoteCrash(t);
            trace += std::to_string(t) + " ";
        }
        EXPECT_EQ(tally.crashLoops, c.loops) << trace;
    }
}
