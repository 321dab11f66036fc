/*
 * Checks the camera's conversions between world, viewport and screen space, the screen size they
 * depend on, the choice of the main camera, and Transform's LookAt, which the camera fixture
 * itself uses for aiming. MakeCamera builds a tilted camera aimed at the origin, and the
 * conversion tests run it in both perspective and orthographic mode. Expected values are worked
 * out by plain geometry and compared within a tolerance.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"

namespace {

using Engine::Camera;
using Engine::Screen;

// The distance from a point to the line of a ray.
float DistanceToRay(const Engine::Ray& ray, glm::vec3 point) {
    // The cross product's length is the distance only when the direction has length 1. For a ray
    // from the origin along (0, 0, 1) and the point (3, 4, 7) it is (4, -3, 0), so the distance is
    // 5.
    return glm::length(glm::cross(point - ray.origin, ray.direction));
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public TestHarness::EngineTest {
  protected:
    Camera* MakeCamera(bool orthographic, const char* name = "Camera") {
        auto* object = Engine::GameObject::Create(name);
        // The position must come before LookAt, which works out its direction from where the
        // object stands.
        object->transform()->SetPosition({0, 113, -75});
        object->transform()->LookAt(glm::vec3(0.0f));
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 60.0f;
        return camera;
    }
};

TEST_F(CameraTest, TheCentreRayOfACameraAimedAtTheOriginPassesThroughIt) {
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = MakeCamera(orthographic);
        const glm::vec3 centre(Screen::width() / 2.0f, Screen::height() / 2.0f, 0.0f);
        const Engine::Ray ray = camera->ScreenPointToRay(centre);
        EXPECT_LT(DistanceToRay(ray, glm::vec3(0.0f)), 1e-3f);
        // DistanceToRay measures to the whole line, so a ray pointing backwards would pass the
        // check above; the sign of the dot product tells the two apart.
        EXPECT_GT(glm::dot(ray.direction, -camera->transform()->position()), 0.0f)
            << "towards the origin, not away";
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 seen = camera->WorldToScreenPoint(glm::vec3(0.0f));
        // The z of a screen point is its depth in front of the camera, here the full distance to
        // the origin: the root of 12769 + 5625, about 135.62.
        ExpectNear(seen, {centre.x, centre.y, std::sqrt(113.0f * 113.0f + 75.0f * 75.0f)}, 1e-2f);
        Engine::Destroy(camera->gameObject());
        Step();
    }
}

TEST_F(CameraTest, ConversionsRoundTripAndFollowSizeFieldOfViewAndAspect) {
    // The later numbers rest on this size: the aspect of 2, the viewport values 0.25 and 0.75, and
    // the factor 2 in the corner's offset to the right.
    Screen::SetSize(800, 400);
    const std::vector<glm::vec3> points = {{0, 0, 0}, {12, -3, 40}, {-30, 20, 7}, {5, 90, -20}};
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* camera = MakeCamera(orthographic);
        EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
        for (const glm::vec3& point : points) {
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point)), point, 1e-2f);
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(point)), point,
                       1e-2f);
            // A ray through a point's screen position passes through the point.
            EXPECT_LT(
                DistanceToRay(camera->ScreenPointToRay(camera->WorldToScreenPoint(point)), point),
                1e-2f);
        }
        // 200 of 800 pixels is 0.25 and 300 of 400 is 0.75; the depth of 15 passes through
        // unchanged.
        const glm::vec3 screen(200, 300, 15);
        ExpectNear(Camera::ScreenToViewportPoint(screen), {0.25f, 0.75f, 15.0f}, 1e-6f);
        ExpectNear(Camera::ViewportToScreenPoint({0.25f, 0.75f, 15.0f}), screen, 1e-4f);

        // The top-right corner of the view at distance 10 from the camera.
        const float halfHeight =
            orthographic ? 60.0f : 10.0f * std::tan(glm::radians(camera->fieldOfView / 2.0f));
        // The orthographic half height is 60 at whatever depth, while the perspective one grows
        // with distance: a field of view of 60 degrees would give 10 * tan(30°), about 5.77. The
        // half width is the half height times the aspect.
        const Engine::Transform* place = camera->transform();
        const glm::vec3 corner = place->position() + place->forward() * 10.0f +
                                 place->up() * halfHeight + place->right() * halfHeight * 2.0f;
        ExpectNear(camera->WorldToViewportPoint(corner), {1.0f, 1.0f, 10.0f}, 1e-3f);
        Engine::Destroy(camera->gameObject());
        Step();
    }
}

TEST_F(CameraTest, AZeroSizedScreenKeepsItsLastSize) {
    Screen::SetSize(640, 480);
    Screen::SetSize(0, 480);
    Screen::SetSize(640, -1);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 480);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "0x480 ignored"));
    // Only the state after the second call is checked: the NaN must not keep 300 from taking
    // effect.
    Screen::SetDpi(std::nanf(""));
    Screen::SetDpi(300.0f);
    EXPECT_EQ(Screen::dpi(), 300.0f);
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneTaggedMainCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(true, "First");
    Camera* tagged = MakeCamera(true, "Tagged");
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // The tag does not help a disabled camera, so the choice falls back to the first one. An
    // inactive game object rules its camera out in the same way, which leaves none at the end.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, LookAtTurnsForwardToTheTargetAndKeepsUpRight) {
    auto* object = Engine::GameObject::Create("Looker");
    Engine::Transform* place = object->transform();
    place->SetPosition({3, 4, 5});
    place->LookAt(glm::vec3(3, 4, 15));
    ExpectNear(place->forward(), {0, 0, 1}, 1e-5f);
    ExpectNear(place->up(), {0, 1, 0}, 1e-5f);

    place->LookAt(glm::vec3(-7, 4, 5));
    ExpectNear(place->forward(), {-1, 0, 0}, 1e-5f);
    // Right is up cross forward: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1).
    ExpectNear(place->right(), {0, 0, 1}, 1e-5f);

    // Straight down, along the up direction: still a proper rotation.
    place->LookAt(glm::vec3(3, -10, 5));
    ExpectNear(place->forward(), {0, -1, 0}, 1e-5f);
    // With forward parallel to the up hint no single up direction is correct, so just its length
    // is checked.
    EXPECT_NEAR(glm::length(place->up()), 1.0f, 1e-5f);

    // Under a turned parent the world direction is what counts.
    auto* parent = Engine::GameObject::Create("Parent");
    parent->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The expected forward needs SetParent to keep the world position (3, 4, 5). Taken as a local
    // position under the turned parent it would become (5, 4, -3), and the target would lie in
    // another direction.
    place->SetParent(parent->transform());
    place->LookAt(glm::vec3(3, 4, 15), glm::vec3(0, 1, 0));
    ExpectNear(place->forward(), {0, 0, 1}, 1e-5f);

    // The rotation is compared exactly, without a tolerance, because the two calls below must not
    // write to it at all.
    const glm::quat before = place->rotation();
    place->LookAt(place->position());
    place->LookAt(glm::vec3(std::nanf(""), 0, 0));
    EXPECT_EQ(place->rotation(), before) << "no direction: no change";
}

}  // namespace
