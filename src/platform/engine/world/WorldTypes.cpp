/*
 * Registers the world components and the material asset with the global type registry, so their
 * fields and methods can be reached by name. The small functions above the registration check
 * single field values: an empty string accepts the value, any other string is the reason for
 * refusing it.
 */
#include "platform/engine/world/WorldTypes.h"

#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/world/Camera.h"

namespace Engine {
namespace {

std::string NotNegative(float value) {
    return value < 0.0f ? "negative value " + std::to_string(value) : std::string();
}

std::string NotNegativeCount(int value) {
    return value < 0 ? "negative count " + std::to_string(value) : std::string();
}

// One negative edge is enough to refuse the size; an edge of 0 passes, so a flat box is allowed.
std::string NoNegativeEdge(const glm::vec3& value) {
    return value.x < 0.0f || value.y < 0.0f || value.z < 0.0f ? "negative size" : std::string();
}

std::string FieldOfView(float degrees) {
    // Both ends are excluded: at 0 the view has no height, and towards 180 the tangent of the half
    // angle grows without bound. Testing for the good range also refuses NaN.
    return degrees > 0.0f && degrees < 180.0f ? std::string() : "field of view outside 0-180";
}

std::string PositiveDistance(float value) {
    // Unlike the near plane, which may be 0, this distance must be above it; NaN fails the
    // comparison and is refused too.
    return value > 0.0f ? std::string() : "expected a distance above 0";
}

}  // namespace

void RegisterWorldTypes() {
    auto& registry = TypeRegistry::Global();
    // The culling mask has no check because negative values are meaningful: -1 draws every layer.
    // The depth only orders cameras, so any sign will do.
    registry.Add<Camera, Behaviour>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize, NotNegative)
        .Field("fieldOfView", &Camera::fieldOfView, FieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane, NotNegative)
        .Field("farClipPlane", &Camera::farClipPlane, PositiveDistance)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("backgroundColor", &Camera::backgroundColor);
    // Holds the fields shared by the box and sphere colliders, which name Collider as their base
    // and add only their own shape.
    registry.Add<Collider, Behaviour>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    registry.Add<BoxCollider, Collider>("BoxCollider")
        .Field("size", &BoxCollider::size, NoNegativeEdge);
    registry.Add<SphereCollider, Collider>("SphereCollider")
        .Field("radius", &SphereCollider::radius, NotNegative);
    registry.Add<Material, ScriptableObject>("Material")
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors);
    registry.Add<MeshRenderer, Behaviour>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material);
    registry.Add<ParticleSystem, Behaviour>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration, NotNegative)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("burstCount", &ParticleSystem::burstCount, NotNegativeCount)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

}  // namespace Engine
