#include <gtest/gtest.h>

#include "platform/base/MathUtil.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "support/TestRuntime.h"

using namespace eng;

namespace {
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(EulerAngles, RoundTripAndAxisConvention) {
    // Yaw turns forward toward +x; pitch tips forward down; roll turns right toward +y.
    ExpectVec(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectVec(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectVec(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 0}, {45, 180, 300}, {0, 0, 0}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        ExpectVec(EulerToQuat(back) * glm::vec3(0.3f, 0.5f, 1), EulerToQuat(e) * glm::vec3(0.3f, 0.5f, 1));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectVec(QuatToEuler(EulerToQuat({-20, 0, 0})), {340, 0, 0});
}

TEST(TransformHierarchy, WorldAndLocalAgree) {
    testing_support::TestRuntime t;
    GameObject* parent = GameObject::Create("P");
    parent->transform()->position({0, 0, 10});
    parent->transform()->eulerAngles({0, 90, 0});
    parent->transform()->localScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent->transform());
    child->transform()->localPosition({0, 0, 1});
    ExpectVec(child->transform()->position(), {2, 0, 10});
    ExpectVec(child->transform()->forward(), {1, 0, 0});
    ExpectVec(parent->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 1});
    child->transform()->position({0, 0, 12});
    ExpectVec(child->transform()->localPosition(), {-1, 0, 0});
    child->transform()->Translate({0, 0, 1}); // along its own forward, which is world +x
    ExpectVec(child->transform()->position(), {1, 0, 12});
}

// The world matrix is kept between calls: whatever way a transform or one above it changes, the
// next look sees the change.
TEST(TransformHierarchy, AKeptWorldMatrixFollowsEveryKindOfChange) {
    testing_support::TestRuntime t;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    c->transform()->localPosition({0, 0, 1});
    ExpectVec(c->transform()->position(), {0, 0, 1});

    a->transform()->localPosition({5, 0, 0}); // the top of the chain, through the setter
    ExpectVec(c->transform()->position(), {5, 0, 1});
    b->transform()->m_LocalRotation = EulerToQuat({0, 90, 0}); // a field written straight
    ExpectVec(c->transform()->position(), {6, 0, 0});
    b->transform()->m_LocalScale = {2, 2, 2};
    ExpectVec(c->transform()->position(), {7, 0, 0});
    c->transform()->m_LocalPosition = {0, 1, 0};
    ExpectVec(c->transform()->position(), {5, 2, 0});

    // A new parent, and the old one gone with a new object perhaps in its place.
    GameObject* d = GameObject::Create("D");
    d->transform()->localPosition({0, 10, 0});
    c->transform()->SetParent(d->transform(), false);
    ExpectVec(c->transform()->position(), {0, 11, 0});
    c->transform()->SetParent(nullptr, true);
    ExpectVec(c->transform()->position(), {0, 11, 0});
    Runtime::Get().DestroyNow(d); // its memory may go to the next new transform
    GameObject* e = GameObject::Create("E");
    GameObject* f = GameObject::Create("F", e->transform());
    f->transform()->localPosition({1, 2, 3});
    ExpectVec(f->transform()->position(), {1, 2, 3});
    e->transform()->position({-1, 0, 0});
    ExpectVec(f->transform()->position(), {0, 2, 3});
}
