/*
 * Checks the data the render components hold for drawing, by reading values back and without
 * looking at a picture. Materials, cameras, particles, primitive meshes, fog and lines are built
 * in code or from small JSON files written through the test runtime, stepped by whole frames where
 * time matters, and then compared. The frame length decides the blend and particle numbers: 60
 * frames make one second. The static render settings are shared state, so the fixture resets them
 * around each test. Expected failures are read from the runtime's lists of warnings and errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/assets/Resources.h"
#include "platform/base/Application.h"
#include "platform/base/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {
// The runtime is a member, so each test gets a fresh one, made before SetUp runs. The settings are
// reset on both sides, so a test that turns fog on can't change the result of the next.
struct Render : ::testing::Test {
    testing_support::TestRuntime t{"render"};
    void SetUp() override {
        Application::ResetForTests();
        RenderSettings::Reset();
    }
    void TearDown() override { RenderSettings::Reset(); }
};
} // namespace

TEST_F(Render, SharedMaterialsPerRendererCopiesAndPropertyBlocks) {
    t.Write("Resources/Materials/Gate.asset.json", R"({"type": "Material", "fields": {"m_Color": "#33CC33", "m_Floats": {"_Glow": 0.5}}})");
    auto* shared = Resources::Load<Material>("Materials/Gate");
    ASSERT_NE(shared, nullptr);
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->sharedMaterial(shared);
    b->sharedMaterial(shared);

    shared->SetFloat("_Glow", 0.8f); // shared: both see it
    EXPECT_FLOAT_EQ(b->EffectiveFloat("_Glow"), 0.8f);

    Material* own = a->material(); // a's own copy from now on
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    own->color(Color::red());
    EXPECT_EQ(b->EffectiveColor(), shared->color());
    EXPECT_EQ(a->EffectiveColor(), Color::red());

    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::blue());
    b->SetPropertyBlock(block);
    EXPECT_EQ(b->EffectiveColor(), Color::blue());
    EXPECT_EQ(shared->color(), *Color::ParseHtml("#33CC33")) << "a block leaves the material alone";
    block.SetFloat("_Glow", 0.1f);
    // The changed block is handed over again; the test does not rely on b noticing edits to a
    // block it was given before.
    b->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(b->EffectiveFloat("_Glow"), 0.1f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 0.8f);

    // A material list: every slot gets its own copy; setting a shared material drops the copy.
    auto* trim = Resources::CreateInstance<Material>("Trim");
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    c->m_Materials = {Ref<Material>(shared), Ref<Material>(trim)};
    // Reading the whole list replaces both shared slots by copies, and a second read must return
    // the same two pointers.
    const std::vector<Material*> owned = c->materials();
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_NE(owned[0], shared);
    EXPECT_NE(owned[1], trim);
    EXPECT_EQ(owned[1]->name(), "Trim (Instance)");
    EXPECT_EQ(c->materials(), owned);
    c->sharedMaterial(shared);
    EXPECT_EQ(c->sharedMaterials(), (std::vector<Material*>{shared, owned[1]}));
    EXPECT_NE(c->material(), shared) << "a fresh copy once the slot is shared again";
    EXPECT_TRUE(t.warnings.empty());
}

TEST_F(Render, MissingMaterialPropertiesWarnOnceAndFallBack) {
    auto* m = Resources::CreateInstance<Material>("Sky");
    EXPECT_EQ(m->GetColor("_TopColor", Color::black()), Color::black());
    EXPECT_EQ(m->GetColor("_TopColor"), Color::white());
    EXPECT_FLOAT_EQ(m->GetFloat("_Intensity", 2.0f), 2.0f);
    EXPECT_EQ(t.warnings.size(), 2u) << "one per missing name";
    EXPECT_NE(t.warnings[0].find("_TopColor"), std::string::npos);
    m->SetColor("_TopColor", Color::red());
    EXPECT_EQ(m->GetColor("_TopColor"), Color::red());
    // Three reads found nothing: _TopColor twice and _Intensity once. Warnings count names, this
    // counts reads, and the read after SetColor adds nothing.
    EXPECT_EQ(m->missingReads(), 3);

    // A colour in a material file that does not parse: one error naming the file and the field,
    // and a renderer without that material draws in its fallback colour.
    t.Write("Resources/Materials/Odd.asset.json", R"({"type": "Material", "fields": {"m_Colors": {"_Rim": "#12345"}}})");
    t.errors.clear();
    EXPECT_EQ(Resources::Load<Material>("Materials/Odd"), nullptr);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("Odd.asset.json"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[0].find("_Rim"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[0].find("#12345"), std::string::npos) << t.errors[0];
    auto* r = GameObject::Create("Odd")->AddComponent<MeshRenderer>();
    r->sharedMaterial(Resources::Load<Material>("Materials/Odd"));
    EXPECT_EQ(r->EffectiveColor("_Color", Color::red()), Color::red());
}

TEST_F(Render, CamerasProjectAndRunTheirHooksAroundDrawing) {
    GameObject* go = GameObject::Create("Cam");
    go->tag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    go->transform()->position({0, 5, -10});
    EXPECT_EQ(Camera::main(), cam);

    // The view is 1080 by 1920 pixels, so this is its centre, and an unrotated camera looks along
    // +z.
    const CameraRay centre = cam->ScreenPointToRay({540, 960});
    EXPECT_NEAR(glm::length(centre.direction - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    const glm::vec3 world(2, 6, 10);
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    // z is the distance in front of the camera: from -10 to 10 is 20. ScreenToWorldPoint needs
    // that depth to undo the projection.
    EXPECT_NEAR(s.z, 20.0f, 1e-3f);
    EXPECT_GT(s.x, 540.0f); // right of centre
    const glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-2f);

    cam->orthographic(true);
    // The right edge of the view. In orthographic mode the ray's origin shifts, by half the height
    // times the aspect, while its direction stays the same.
    const CameraRay ortho = cam->ScreenPointToRay({1080, 960});
    EXPECT_NEAR(ortho.origin.x, cam->m_OrthographicSize * cam->aspect(), 1e-3f);
    EXPECT_NEAR(glm::length(ortho.direction - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);

    // A hook that turns fog off for this camera only.
    struct NoFog : Component, CameraRenderHook {
        bool saved = false;
        void OnCameraBeforeRender(Camera&) override {
            // Keeps the previous value, so that the after hook restores what was there and does
            // not simply turn fog on.
            saved = RenderSettings::fog();
            RenderSettings::fog(false);
        }
        void OnCameraAfterRender(Camera&) override { RenderSettings::fog(saved); }
    };
    go->AddComponent<NoFog>();
    RenderSettings::fog(true);
    std::vector<std::string> seen;
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->m_Depth = 1;
    // The callback runs between the two hooks. Cam carries NoFog and sees fog off; Other is drawn
    // next, so its entry shows that fog was put back.
    for (Camera* c : Camera::allCameras())
        c->Render([&](Camera& cam) { seen.push_back(cam.name() + (RenderSettings::fog() ? ":fog" : ":clear")); });
    EXPECT_EQ(seen, (std::vector<std::string>{"Cam:clear", "Other:fog"}));
    EXPECT_TRUE(RenderSettings::fog());
}

TEST_F(Render, TheLiveVirtualCameraLeadsAndBlends) {
    GameObject* camGo = GameObject::Create("Main");
    camGo->AddComponent<Camera>();
    auto* brain = camGo->AddComponent<CameraBrain>();
    brain->m_DefaultBlend = 1.0f;
    GameObject* target = GameObject::Create("Runner");
    auto* runnerCam = GameObject::Create("RunnerCam")->AddComponent<VirtualCamera>();
    runnerCam->m_Follow = target->transform();
    runnerCam->m_FollowOffset = {0, 5, -8};
    auto* mergeCam = GameObject::Create("MergeCam")->AddComponent<VirtualCamera>();
    mergeCam->transform()->position({10, 10, 10});
    // Below the runner camera's priority for now; 20 later puts it above.
    mergeCam->m_Priority = 5;

    t.Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), runnerCam);
    EXPECT_EQ(camGo->transform()->position(), glm::vec3(0, 5, -8)) << "the first live camera is taken at once";
    // Outside a blend the offset is followed exactly, with no lag: z is 3 - 8 = -5.
    target->transform()->position({0, 0, 3});
    t.Frames(1);
    EXPECT_EQ(camGo->transform()->position(), glm::vec3(0, 5, -5));

    mergeCam->m_Priority = 20;
    t.Frames(1); // the switch frame starts the blend
    EXPECT_TRUE(brain->isBlending());
    // 30 frames are half of the one-second blend, so x is about halfway from 0 to 10. The
    // tolerance allows for the switch frame counting or not.
    t.Frames(30);
    const glm::vec3 half = camGo->transform()->position();
    EXPECT_NEAR(half.x, 5.0f, 0.3f);
    // 70 frames since the switch are more than the 60 of the blend, so the position must be the
    // target exactly.
    t.Frames(40);
    EXPECT_EQ(camGo->transform()->position(), glm::vec3(10, 10, 10));

    mergeCam->enabled(false); // the runner camera is live again
    t.Frames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), runnerCam);
}

TEST_F(Render, ParticlesBurstFollowTheirEmitterAndDie) {
    GameObject* go = GameObject::Create("Coins");
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->position({3, 4, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->m_PlayOnEnable = false;
    ps->m_StartSpeed = 0.0f;
    ps->m_StartLifetime = 0.5f;
    ps->m_StartColor = Color(1, 0.8f, 0, 1);
    // Pairs of time in seconds and count. The burst at 0 comes out within Play, which is why 12
    // are there before a frame has run.
    ps->m_Bursts = {{0.0f, 12}, {0.2f, 3}};
    ps->SetEmitterTransform(anchor->transform());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_EQ(ps->particles()[0].position, glm::vec3(3, 4, 0));
    EXPECT_EQ(ps->particles()[0].color, Color(1, 0.8f, 0, 1));
    t.Frames(15); // 0.25 s
    // The burst at 0.2 s has passed: 12 + 3 = 15 emitted. Those last three live until about 0.7 s,
    // well before the 1.25 s reached below.
    EXPECT_EQ(ps->emittedTotal(), 15);
    t.Frames(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->m_MaxParticles = 5;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Render, ParticleDataStaysFiniteWhateverTheContentSays) {
    // constexpr lets the lambdas below read these without capturing them, and only lambdas without
    // captures turn into the plain function pointer in Case.
    constexpr float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        void (*set)(ParticleSystem&);
    };
    // Not every entry is infinite or not a number by itself: 3e38 is a valid float just under the
    // limit of about 3.4e38, so doubling it already overflows.
    const Case cases[] = {
        {"size not a number", [](ParticleSystem& p) { p.m_StartSize = nan; }},
        {"size endless", [](ParticleSystem& p) { p.m_StartSize = inf; }},
        {"size huge", [](ParticleSystem& p) { p.m_StartSize = 1e30f; }},
        {"size below zero", [](ParticleSystem& p) { p.m_StartSize = -5.0f; }},
        {"speed not a number", [](ParticleSystem& p) { p.m_StartSpeed = nan; }},
        {"speed endless", [](ParticleSystem& p) { p.m_StartSpeed = inf; }},
        {"speed huge", [](ParticleSystem& p) { p.m_StartSpeed = 3e38f; }},
        {"gravity endless", [](ParticleSystem& p) { p.m_GravityModifier = -inf; }},
        {"spread not a number", [](ParticleSystem& p) { p.m_Spread = nan; }},
        {"shape radius endless", [](ParticleSystem& p) { p.m_ShapeRadius = inf; }},
        {"lifetime not a number", [](ParticleSystem& p) { p.m_StartLifetime = nan; }},
        {"rate not a number", [](ParticleSystem& p) { p.m_RateOverTime = nan; }},
        {"rate endless", [](ParticleSystem& p) { p.m_RateOverTime = inf; }},
        {"rate huge", [](ParticleSystem& p) { p.m_RateOverTime = 1e30f; }},
        {"duration not a number", [](ParticleSystem& p) { p.m_Duration = nan; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        ps->m_PlayOnEnable = false;
        ps->m_Bursts = {{0.0f, 5}};
        ps->m_RateOverTime = 10.0f;
        ps->m_MaxParticles = 50;
        // Runs after the ordinary values are set, so the case's value wins over them and one bad
        // field is tried at a time.
        c.set(*ps);
        ps->Play();
        t.Frames(3);
        // At 1e30 per second, three frames would ask for far more than fits; the cap has to hold.
        EXPECT_LE(ps->particleCount(), 50);
        for (const Particle& p : ps->particles()) {
            EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
            EXPECT_TRUE(std::isfinite(p.velocity.x) && std::isfinite(p.velocity.y) && std::isfinite(p.velocity.z));
            EXPECT_TRUE(std::isfinite(p.age) && std::isfinite(p.lifetime));
            // Comparisons with a value that is not a number are false, so these two limits also
            // catch a size that is one.
            EXPECT_GE(p.size, 0.0f);
            EXPECT_LE(p.size, ParticleSystem::kMaxSize);
        }
        Object::Destroy(ps->gameObject());
    }

    // A step of a time that is not a number, or endless, moves nothing.
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->m_StartSpeed = 1.0f;
    ps->m_Bursts = {{0.0f, 3}};
    ps->Play();
    // A copy, not a reference, or the comparison below would read the stepped particle twice.
    const Particle before = ps->particles().at(0);
    for (float dt : {nan, inf, -inf}) ps->Simulate(dt);
    EXPECT_EQ(ps->particles().at(0).position, before.position);
    EXPECT_EQ(ps->particles().at(0).age, before.age);
}

// A frozen emitter is a still picture, yet it runs on underneath: the random numbers of the run
// and what it shows once thawed are those of one that never froze.
TEST_F(Render, AFrozenEmitterShowsAStillPictureAndRunsOnUnderneath) {
    // Plays the same scene with or without the freeze and returns the particles after the thaw
    // together with the next random value. Seeding first makes the two runs comparable.
    const auto run = [&](bool freeze, std::vector<Particle>* shownWhileFrozen) {
        Random::Seed(7);
        auto* ps = GameObject::Create("Sparkles")->AddComponent<ParticleSystem>();
        ps->m_Looping = true;
        ps->m_RateOverTime = 30.0f;
        ps->m_StartSpeed = 1.0f;
        ps->m_ShapeRadius = 0.5f;
        t.Frames(10);
        ps->frozen(freeze);
        ps->frozen(freeze); // a second call changes nothing
        const std::vector<Particle> at = ps->particles();
        for (int i = 0; i < 30; ++i) {
            t.Frames(1);
            if (freeze) {
                EXPECT_TRUE(!at.empty() && ps->particles().size() == at.size() && ps->particles().front().position == at.front().position);
            }
        }
        if (shownWhileFrozen) *shownWhileFrozen = ps->particles();
        ps->frozen(false);
        std::vector<Particle> live = ps->particles();
        Object::Destroy(ps->gameObject());
        // Lets the destroy take effect, so that this emitter no longer draws random numbers during
        // the next run.
        t.Frames(1);
        // The next value matches when both runs made the same number of draws; a freeze that
        // stopped emission would shift it.
        return std::make_pair(live, Random::Value());
    };
    std::vector<Particle> shown;
    const auto [thawed, nextFrozen] = run(true, &shown);
    const auto [plain, nextPlain] = run(false, nullptr);
    EXPECT_EQ(nextFrozen, nextPlain) << "the same draws";
    ASSERT_EQ(thawed.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(thawed[i].position, plain[i].position);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front().position, thawed.front().position) << "what was shown stood still while the live ones moved";
}

TEST_F(Render, BackendListsHoldLiveObjectsOnly) {
    // Compared against a starting count, so renderers that are already active do not matter.
    const size_t before = MeshRenderer::Active().size();
    t.Write("templates/Block.template.json", R"({"objects": [{"id": 1, "name": "Block", "components": [
        {"type": "MeshRenderer", "fields": {"m_Mesh": "Cylinder"}}, {"type": "Light", "fields": {"m_Type": "Point"}}]}]})");
    ASSERT_NE(SceneManager::GetTemplate("Block"), nullptr);
    EXPECT_EQ(MeshRenderer::Active().size(), before) << "templates are not drawn";
    GameObject* a = GameObject::Create("A");
    auto* skinned = a->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(MeshRenderer::Active().size(), before + 1) << "skinned renderers are mesh renderers";
    a->SetActive(false);
    EXPECT_EQ(MeshRenderer::Active().size(), before);
    a->SetActive(true);
    Object::Destroy(a);
    // The frame carries out the destroy, and the list must have dropped the renderer by then.
    t.Frames(1);
    EXPECT_EQ(MeshRenderer::Active().size(), before);
    (void)skinned;

    GameObject* label = GameObject::Create("Damage");
    auto* text = label->AddComponent<Text>();
    EXPECT_TRUE(text->isWorldSpace());
    EXPECT_EQ(Text::Active().back(), text);
}

TEST_F(Render, PrimitiveMeshesHaveTheirUnitSizes) {
    struct Case {
        PrimitiveMesh kind;
        glm::vec3 size;
    };
    // Full extents along x, y and z. Plane and Quad are flat, so one extent is 0; the coarse
    // versions must fill the same box.
    const Case cases[] = {{PrimitiveMesh::Cube, {1, 1, 1}},    {PrimitiveMesh::Sphere, {1, 1, 1}},  {PrimitiveMesh::Cylinder, {1, 2, 1}},
                          {PrimitiveMesh::Capsule, {1, 2, 1}}, {PrimitiveMesh::Plane, {10, 0, 10}}, {PrimitiveMesh::Quad, {1, 1, 0}}};
    for (const Case& c : cases)
        for (bool coarse : {false, true}) {
            const MeshData& m = PrimitiveMeshData(c.kind, coarse);
            EXPECT_LT(glm::length(m.bounds.size() - c.size), 1e-4f) << static_cast<int>(c.kind) << coarse;
            EXPECT_EQ(m.indices.size() % 3, 0u);
            EXPECT_EQ(m.normals.size(), m.positions.size());
            for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        }
    // The coarse sphere must have less than a third of the full one's indices.
    EXPECT_LT(PrimitiveMeshData(PrimitiveMesh::Sphere, true).indices.size() * 3, PrimitiveMeshData(PrimitiveMesh::Sphere).indices.size());
    auto* r = GameObject::Create("Big")->AddComponent<MeshRenderer>();
    r->transform()->position({0, 1, 0});
    r->transform()->localScale({2, 2, 2});
    // A unit-sized mesh scaled by 2 reaches 1 from its centre at (0, 1, 0), so the lowest corner
    // is (-1, 0, -1).
    EXPECT_EQ(r->bounds().min, glm::vec3(-1, 0, -1));
}

// The window throws away the back faces of opaque closed primitives, so each of their
// triangles must turn counter-clockwise seen from outside, toward its vertices' normals.
TEST_F(Render, ClosedPrimitivesFaceOutward) {
    for (PrimitiveMesh kind : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule})
        for (bool coarse : {false, true}) {
            const MeshData& m = PrimitiveMeshData(kind, coarse);
            int inward = 0, degenerate = 0;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
                // Its direction depends on the order of the corners: swapping two flips it. The
                // normals are summed, not averaged, since only the sign of the dot product is
                // used.
                const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
                if (glm::length(face) < 1e-6f) {
                    ++degenerate; // the poles' slivers cover nothing
                    continue;
                }
                if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++inward;
            }
            EXPECT_EQ(inward, 0) << static_cast<int>(kind);
            // Fewer than a quarter of the triangles may be skipped, so the check above cannot pass
            // by skipping nearly everything.
            EXPECT_LT(degenerate * 4, static_cast<int>(m.indices.size() / 3)) << static_cast<int>(kind);
        }
}

TEST_F(Render, FogLinesAndSceneSettings) {
    t.Write("scenes/Lit.scene.json", R"({"objects": [{"id": 1, "name": "Settings", "components": [
        {"type": "SceneRenderSettings", "fields": {"m_FogColor": "#27A4F2", "m_FogStartDistance": 30, "m_FogEndDistance": 70}}]}]})");
    SceneManager::LoadScene("Lit");
    t.Frames(2);
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogColor(), *Color::ParseHtml("#27A4F2"));
    // Linear between start and end: (50 - 30) / (70 - 30) = 0.5. Nearer than 30 stays at 0,
    // farther than 70 at 1.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(50), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(10), 0.0f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(100), 1.0f);

    auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    line->positionCount(2);
    line->SetPosition(1, {0, 2, 0});
    // Two positions give the indices 0 and 1, so 2 is the first one refused.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(t.errors.size(), 1u) << "an index past the end is refused";
    line->m_UseWorldSpace = false;
    line->transform()->position({1, 0, 0});
    // In local space the transform is added: (0, 2, 0) moved by (1, 0, 0).
    EXPECT_EQ(line->WorldPositions()[1], glm::vec3(1, 2, 0));
}
