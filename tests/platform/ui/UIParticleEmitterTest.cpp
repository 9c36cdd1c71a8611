/*
 * Checks a particle burst that lives on a UI canvas: where its particles are born, how they move
 * and how canvas units turn into display pixels. The fixture's emitter sits at canvas point (100,
 * 200) and the tests start it with Play. One test ties the emitter to several transforms in turn
 * and compares the new particles with the expected canvas point; the other checks the canvas
 * scale, the matrix and local simulation.
 */
#include <cmath>

#include "UiFixture.h"

#include "platform/render/Camera.h"
#include "platform/ui/UIParticleEmitter.h"

using namespace eng;

namespace {
// A half-size display (canvas scale 0.5), a main camera at the origin looking along +z and a
// coin burst on the canvas.
struct UiParticles : UiFixture {
    Camera* camera = nullptr;
    UIParticleEmitter* burst = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        // With 540 by 960 the display centre is (270, 480), the numbers CanvasPoint and the matrix
        // test rely on.
        Application::SetScreenWidth(540);
        Application::SetScreenHeight(960);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag("MainCamera");
        camera = cam->AddComponent<Camera>();
        burst = Widget("Burst", canvasObject, {100, 200}, {10, 10})->AddComponent<UIParticleEmitter>();
        burst->m_PlayOnEnable = false;
        burst->m_StartSpeed = 600.0f;
        burst->m_StartSize = 28.0f;
        burst->m_Bursts = {{0.0f, 12}};
        Canvas::ForceUpdateCanvases();
    }
    // Canvas units of a display point: the canvas centre is the display centre.
    glm::vec2 CanvasPoint(glm::vec2 screen) const { return (screen - glm::vec2(270, 480)) / 0.5f; }
};
} // namespace

TEST_F(UiParticles, ParticlesStartWhereTheTiedTransformIsOnTheCanvasAndStayInItsPlane) {
    GameObject* coin = GameObject::Create("Coin");
    GameObject* label = Widget("Label", canvasObject, {-300, -400}, {50, 50});
    Canvas::ForceUpdateCanvases();
    struct Case {
        const char* what;
        Transform* tiedTo;
        glm::vec3 world; // where the tied object is put
        glm::vec2 expected;
    };
    const glm::vec3 ahead(1, 2, 10);
    // The camera does not move during the test, so this point holds for the whole table.
    // WorldToScreenPoint gives pixels; CanvasPoint takes off the centre and divides by 0.5, so 50
    // pixels from the centre become 100 canvas units.
    const glm::vec3 seen = camera->WorldToScreenPoint(ahead);
    const Case cases[] = {
        {"a world object in view: its point on the display", coin->transform(), ahead, CanvasPoint({seen.x, seen.y})},
        {"a world object behind the camera: the emitter's own place", coin->transform(), {1, 2, -10}, {100, 200}},
        {"a widget: its place on the canvas", label->transform(), label->transform()->position(), {-300, -400}},
        {"nothing: the emitter's own place", nullptr, {}, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the coin is moved; the label keeps the place its layout gave it.
        if (c.tiedTo && c.tiedTo == coin->transform()) coin->transform()->position(c.world);
        burst->SetEmitterTransform(c.tiedTo);
        burst->Play();
        ASSERT_EQ(burst->particleCount(), 12);
        for (const Particle& p : burst->particles()) {
            EXPECT_NEAR(p.position.x, c.expected.x, 0.01f);
            EXPECT_NEAR(p.position.y, c.expected.y, 0.01f);
            EXPECT_EQ(p.position.z, 0.0f);
            EXPECT_EQ(p.velocity.z, 0.0f) << "the burst spreads in the canvas plane";
            EXPECT_NEAR(glm::length(p.velocity), 600.0f, 0.01f) << "at the full speed, in canvas units";
            EXPECT_GE(p.velocity.y, 0.0f) << "round the canvas's up";
            EXPECT_EQ(p.size, 28.0f);
        }
        // Ends this case's burst, since the next case must again count exactly 12 particles.
        burst->Stop(true);
    }
}

TEST_F(UiParticles, CanvasUnitsMapToDisplayPixelsThroughTheCanvasScale) {
    EXPECT_FLOAT_EQ(burst->pixelsPerUnit(), 0.5f);
    const glm::vec4 px = burst->canvasToScreenMatrix() * glm::vec4(100, 200, 0, 1);
    // Half of (100, 200) is (50, 100), which added to the centre (270, 480) gives the pixel (320,
    // 580).
    EXPECT_NEAR(px.x, 270 + 50, 1e-3f);
    EXPECT_NEAR(px.y, 480 + 100, 1e-3f);
    EXPECT_EQ(burst->canvas(), canvas);

    // Local particles keep to the emitter: they start at its origin and are placed with it.
    burst->m_SimulationSpace = ParticleSystem::SimulationSpace::Local;
    burst->Play();
    ASSERT_GT(burst->particleCount(), 0);
    EXPECT_EQ(burst->particles()[0].position, glm::vec3(0.0f));
    const glm::vec3 at = burst->EmitterCanvasPoint();
    EXPECT_NEAR(at.x, 100, 1e-3f);
    EXPECT_NEAR(at.y, 200, 1e-3f);
}
