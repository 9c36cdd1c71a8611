/*
 * Walks the template files and the level scenes on disk and compares, face by face in world space,
 * the box of an obstacle's collider with the union of the renderer bounds drawn under the same
 * object. The test body finds the files, loads each one and hands its root objects to
 * CheckObstaclesUnder, which gets one box from WorldBounds and the other from the meshes that
 * DrawnUnder gathers. Templates and scenes are counted separately, so a pass that finds no
 * obstacles fails instead of passing with nothing checked. A new collider kind has to be added to
 * WorldBounds first, because an unknown one is a failure.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "flow/GameFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "runner/LookAtCamera.h"

// What the runner can crash into must be as big as it looks: a volume wider than the drawn
// block catches a runner that passes beside it, pushes it back, and the held finger sends it in
// again. Each obstacle volume's world box is compared with the box around the meshes drawn for
// it (its own and its children's).
namespace {
const std::set<std::string> kObstacleTags = {"RunnerObstacle", "RopeObstacle", "GateObstacle", "Enemy", "BuggyObstacle"};
// Largest gap allowed on a single face, in world units: a volume ending at x = 1.05 over a mesh
// ending at 1.0 passes, one ending at 1.2 fails.
constexpr float kTolerance = 0.1f;

// All eight corners are transformed because under a rotation any of them can become the extreme
// one. The bits of i choose the corner: i = 5 (binary 101) takes hi.x, lo.y, hi.z. Corner 0 seeds
// both ends, so the initial contents of `out` don't matter.
eng::Bounds BoxAround(const glm::mat4& m, const glm::vec3& lo, const glm::vec3& hi) {
    eng::Bounds out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 w(m * glm::vec4(c, 1.0f));
        out.min = i ? glm::min(out.min, w) : w;
        out.max = i ? glm::max(out.max, w) : w;
    }
    return out;
}

bool WorldBounds(const eng::Collider& c, eng::Bounds& out) {
    const glm::mat4 m = c.transform()->localToWorldMatrix();
    if (auto* box = dynamic_cast<const eng::BoxCollider*>(&c)) {
        out = BoxAround(m, box->m_Center - box->m_Size * 0.5f, box->m_Center + box->m_Size * 0.5f);
        return true;
    }
    // A sphere stays a sphere under uneven scale, so its radius grows by the largest axis: radius
    // 0.5 under scale (1, 2, 1) gives 1. The absolute value keeps a mirrored object from yielding
    // a negative radius.
    const glm::vec3 s = glm::abs(c.transform()->lossyScale());
    const float k = std::max({s.x, s.y, s.z});
    const glm::vec3 centre(m * glm::vec4(c.m_Center, 1.0f));
    if (auto* sphere = dynamic_cast<const eng::SphereCollider*>(&c)) {
        out.min = centre - glm::vec3(sphere->m_Radius * k);
        out.max = centre + glm::vec3(sphere->m_Radius * k);
        return true;
    }
    if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(&c)) {
        glm::vec3 half(cap->m_Radius);
        // The clamp keeps the axis index inside the vector. The height includes the round ends, so
        // half of it can't fall below the radius: height 1 with radius 0.8 gives 0.8, not 0.5.
        half[std::clamp(cap->m_Direction, 0, 2)] = std::max(cap->m_Height * 0.5f, cap->m_Radius);
        out = BoxAround(m, c.m_Center - half, c.m_Center + half);
        return true;
    }
    return false;
}

std::string Text(const eng::Bounds& b) {
    std::ostringstream s;
    s << "(" << b.min.x << ", " << b.min.y << ", " << b.min.z << ") .. (" << b.max.x << ", " << b.max.y << ", " << b.max.z << ")";
    return s.str();
}

std::string PathOf(const eng::GameObject* go) {
    std::string path = go->name();
    for (eng::Transform* p = go->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

// The meshes drawn for an obstacle; camera-facing labels and bars float over it and are not part of it.
void DrawnUnder(const eng::GameObject& go, std::vector<eng::MeshRenderer*>& out) {
    // Returning here drops the whole branch, children included.
    if (go.GetComponent<LookAtCamera>()) return;
    for (eng::MeshRenderer* r : go.GetComponents<eng::MeshRenderer>()) out.push_back(r);
    for (int i = 0; i < go.transform()->childCount(); ++i) DrawnUnder(*go.transform()->GetChild(i)->gameObject(), out);
}

// Every obstacle volume under `root`, checked against what is drawn for it; `where` names the file.
void CheckObstaclesUnder(const eng::GameObject& root, const std::string& where, int& checked) {
    for (eng::Collider* c : root.GetComponentsInChildren<eng::Collider>(true)) {
        if (!kObstacleTags.count(c->tag())) continue;
        SCOPED_TRACE(where + ": " + PathOf(c->gameObject()));
        eng::Bounds volume;
        // A fatal failure leaves only this helper: the remaining colliders under this root are
        // skipped, while the test body goes on with the next root.
        ASSERT_TRUE(WorldBounds(*c, volume)) << "a volume of a kind this check does not know";
        bool any = false;
        eng::Bounds drawn;
        std::vector<eng::MeshRenderer*> meshes;
        DrawnUnder(*c->gameObject(), meshes);
        for (eng::MeshRenderer* r : meshes) {
            const eng::Bounds b = r->bounds();
            drawn.min = any ? glm::min(drawn.min, b.min) : b.min;
            drawn.max = any ? glm::max(drawn.max, b.max) : b.max;
            any = true;
        }
        ASSERT_TRUE(any) << "an obstacle that draws nothing";
        ++checked;
        // The largest of the six face distances decides, so a volume smaller than the drawing
        // fails just like a larger one. A volume from -1.3 to 1.3 over a mesh from -1 to 1 gives
        // 0.3.
        float worst = 0;
        for (int axis = 0; axis < 3; ++axis)
            worst = std::max({worst, std::abs(volume.min[axis] - drawn.min[axis]), std::abs(volume.max[axis] - drawn.max[axis])});
        EXPECT_LE(worst, kTolerance) << "volume " << Text(volume) << ", drawn " << Text(drawn);
    }
}
} // namespace

TEST_F(GameFixture, EveryShippedObstacleCollidesWhereItIsDrawn) {
    namespace fs = std::filesystem;
    const fs::path templates = fs::path(GAME_ASSETS_DIR) / "templates";
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(templates)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".template.json";
        if (!entry.is_regular_file() || file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
        // The template name is the path below the templates folder with forward slashes and no
        // suffix: props/Wall.template.json becomes props/Wall.
        std::string name = fs::relative(entry.path(), templates).generic_string();
        name.resize(name.size() - suffix.size());
        eng::GameObject* proto = eng::SceneManager::GetTemplate(name);
        ASSERT_NE(proto, nullptr) << name;
        CheckObstaclesUnder(*proto, "template " + name, checked);
    }
    EXPECT_GT(checked, 0);

    int inScenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_ASSETS_DIR) / "scenes")) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with("Level") || !name.ends_with(".scene.json")) continue;
        name.resize(name.size() - std::string(".scene.json").size());
        std::string err;
        ASSERT_TRUE(eng::SceneManager::LoadScene(name, eng::LoadSceneMode::Single, &err)) << err;
        eng::Scene* scene = eng::SceneManager::GetSceneByName(name);
        ASSERT_NE(scene, nullptr);
        for (eng::GameObject* root : scene->GetRootGameObjects()) CheckObstaclesUnder(*root, "scene " + name, inScenes);
    }
    EXPECT_GT(inScenes, 0);
}
