/*
 * Checks the end of a run: the marker for the best distance, the marker that follows a new best,
 * the coloured multiplier tiles and the generator that places a marker by the player. Distances
 * are measured from the finish line at z = 100, and the stored best lives in the player data,
 * which the fixture writes before it creates the score keeper. The score tests then walk the
 * runner forward frame by frame and read the markers, the stored value and the save file. The last
 * test loads the shipped templates and checks that their references are filled.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/PlayerData.h"
#include "flow/GameFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "runner/EndingGroundController.h"
#include "runner/HighScoreController.h"
#include "runner_kit/RunnerEndingGenerator.h"

using eng::GameObject;
using Vantorix::Data::Local::PlayerData;

namespace {
// A finish line at z = 100, a runner, and the score keeper with its two markers at height 2.
struct Ending : DataFixture {
    HighScoreController* score = nullptr;
    GameObject *runner = nullptr, *best = nullptr, *follower = nullptr;

    void Make(float storedBest) {
        PlayerData::Instance()->m_Data->m_HighScore = storedBest;
        GameObject* finish = GameObject::Create("Finish");
        finish->transform()->position({0, 0, 100});
        runner = GameObject::Create("Runner");
        runner->transform()->position({0, 0, 90});
        best = GameObject::Create("Best");
        follower = GameObject::Create("Follower");
        follower->transform()->position({0, 2, 0});
        score = GameObject::Create("HighScore")->AddComponent<HighScoreController>();
        score->m_FinishLine = finish->transform();
        score->m_FinishVisual = best->transform();
        score->m_HighScore = follower->transform();
        score->m_yHeight = 2;
        t.Frames(1);
        score->StartMeasuring(runner->transform());
    }
    // Walks in half-unit steps with a frame after each, so the keeper sees the crossing rather
    // than one jump. The last step is cut to land exactly on z: from 90 to 100.5 takes 21 steps. A
    // target at or behind the runner does nothing.
    void RunTo(float z) {
        for (float p = runner->transform()->position().z; p < z; p += 0.5f) {
            runner->transform()->position({0, 0, std::min(p + 0.5f, z)});
            t.Frames(1);
        }
    }
    static float Stored() { return PlayerData::Instance()->m_Data->m_HighScore; }
};
} // namespace

TEST_F(Ending, ANewBestDrawsTheFollowerAlongAndIsStored) {
    Make(0);
    EXPECT_EQ(best->transform()->position(), glm::vec3(0, 2, 101)) << "no best yet: one unit past the line";
    // Half a unit past the line is still short of the marker at 101.
    RunTo(100.5f);
    EXPECT_EQ(follower->transform()->position(), glm::vec3(0, 2, 0)) << "not beyond the best yet";
    RunTo(112);
    EXPECT_FLOAT_EQ(follower->transform()->position().z, 112);
    // Scores count from the line: 112 - 100 = 12.
    EXPECT_FLOAT_EQ(score->m_NewScore, 12);
    score->SetHighScore();
    EXPECT_FLOAT_EQ(Stored(), 12);
    EXPECT_NE(File().find("\"m_HighScore\":12"), std::string::npos) << "in the save file at once: " << File();
}

TEST_F(Ending, AShorterRunLeavesTheFollowerAndTheBest) {
    Make(20);
    // The stored best is a distance past the line: 100 + 20 = 120. The run below ends at 108, a
    // score of only 8.
    EXPECT_FLOAT_EQ(best->transform()->position().z, 120);
    RunTo(108);
    EXPECT_EQ(follower->transform()->position(), glm::vec3(0, 2, 0));
    score->SetHighScore();
    EXPECT_FLOAT_EQ(Stored(), 20) << "a shorter run does not lower the best";
    EXPECT_EQ(File(), "") << "nothing to save";
}

TEST_F(Ending, ATileTakesItsColourWhenEnabledAndFlashesThroughItsGradient) {
    GameObject* go = GameObject::Create("Tile");
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    auto* tile = go->AddComponent<EndingGroundController>();
    tile->GraphicsRenderer = renderer;
    tile->MultiplyText = GameObject::Create("Label")->AddComponent<eng::Text>();
    // Blue to white raises red from 0 to 1, so the red channel alone tells how far the flash has
    // got.
    tile->SelectionColorGradient.m_ColorKeys = {{eng::Color(0, 0, 1, 1), 0}, {eng::Color(1, 1, 1, 1), 1}};
    // The label changes at once, but the colour waits until the tile is next enabled, hence the
    // switch off and on below.
    tile->ChangeColor(eng::Color(1, 0, 0, 1), 3);
    EXPECT_EQ(tile->MultiplyText.get()->text(), "X3");
    EXPECT_NE(renderer->propertyBlock().GetColor("_BaseColor"), eng::Color(1, 0, 0, 1)) << "shown at the next enable";
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(renderer->propertyBlock().GetColor("_BaseColor"), eng::Color(1, 0, 0, 1));

    tile->Select();
    EXPECT_LT(renderer->propertyBlock().GetColor("_BaseColor").r, 0.2f) << "the flash starts at the gradient's start";
    t.Frames(30);
    const float mid = renderer->propertyBlock().GetColor("_BaseColor").r;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.9f);
    t.Frames(60);
    EXPECT_GT(renderer->propertyBlock().GetColor("_BaseColor").r, 0.95f) << "about a second through the gradient";
}

TEST_F(Ending, TheGeneratorMarksAPlayerPastItWhoBeatsTheBest) {
    t.Write("templates/Marker.template.json", R"({"objects": [{"id": 1, "name": "Marker"}]})");
    // The files are written before the load by path; that path leaves out the Resources folder and
    // the extension.
    t.Write("Resources/Ending/Preset.asset.json", R"({"type": "GeneratorPreset", "fields": {"HighScoreObject": {"template": "Marker"}}})");
    GameObject::Create("Events")->AddComponent<Vantorix::Managers::EventManager>();
    GameObject* go = GameObject::Create("Ending");
    go->transform()->position({0, 0, 50});
    auto* gen = go->AddComponent<Vantorix::RunnerGenerator::Ending::RunnerEndingGenerator>();
    gen->m_GeneratorPreset = eng::Resources::Load<Vantorix::RunnerGenerator::Ending::GeneratorPreset>("Ending/Preset");
    ASSERT_NE(gen->m_GeneratorPreset.get(), nullptr);
    t.Frames(1);
    GameObject* player = GameObject::Create("Player");
    player->transform()->position({3, 0, 55});
    gen->SetHighscoreObject(nullptr, 0);
    // The player is 3 across and 5 ahead, a distance of sqrt(9 + 25), about 5.83. A best of 6 is
    // therefore not beaten, while the 4 below is.
    gen->SetHighscoreObject(player->transform(), 6);
    EXPECT_EQ(go->transform()->childCount(), 0) << "absent player, or a best not beaten";
    gen->SetHighscoreObject(player->transform(), 4);
    ASSERT_EQ(go->transform()->childCount(), 1);
    const glm::vec3 p = go->transform()->GetChild(0)->localPosition();
    EXPECT_FLOAT_EQ(p.x, 3);
    // The marker's depth is the straight-line distance, not the 5 units ahead along z.
    EXPECT_NEAR(p.z, std::sqrt(34.0f), 1e-4f);
    // Ten units behind, the distance alone would beat a best of 0, so only a check that the player
    // is ahead can reject it.
    player->transform()->position({0, 0, 40});
    gen->SetHighscoreObject(player->transform(), 0);
    EXPECT_EQ(go->transform()->childCount(), 1) << "a player not past the generator is ignored";
}

// The shipped ending templates load and hold together: the score keeper's markers, a tile's
// renderer and label, and the generator's preset with its marker.
struct EndingContent : GameFixture {};

TEST_F(EndingContent, TheShippedTemplatesHoldTogether) {
    Boot();
    auto* keeper = eng::SceneManager::GetTemplate("Ending/HighScore");
    ASSERT_NE(keeper, nullptr) << ::testing::PrintToString(errors);
    GameObject* score = eng::Instantiate(keeper);
    auto* c = score->GetComponent<HighScoreController>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->m_FinishVisual.get(), nullptr);
    EXPECT_NE(c->m_HighScore.get(), nullptr);
    GameObject* tile = eng::Instantiate(eng::SceneManager::GetTemplate("Ending/EndingTile"));
    auto* g = tile->GetComponent<EndingGroundController>();
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->GraphicsRenderer.get(), nullptr);
    EXPECT_NE(g->MultiplyText.get(), nullptr);
    GameObject* gen = eng::Instantiate(eng::SceneManager::GetTemplate("Ending/EndingGenerator"));
    auto* r = gen->GetComponent<Vantorix::RunnerGenerator::Ending::RunnerEndingGenerator>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->m_GeneratorPreset.get(), nullptr);
    EXPECT_NE(r->m_GeneratorPreset.get()->HighScoreObject.get(), nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}
