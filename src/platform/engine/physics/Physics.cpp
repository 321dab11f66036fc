/*
 * Answers ray queries by testing the ray against the colliders on the current runtime's list, one
 * after another. The public queries check the ray first, then share one walk that filters
 * colliders, intersects them and hands over each hit; they differ in whether they keep the nearest
 * hit or collect and sort them all. With no runtime or no collider list, a query finds nothing.
 */
#include "platform/engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/physics/ColliderSystem.h"

namespace Engine {
namespace {

// An infinite length passes and sets no limit; for the length only NaN is refused, since
// comparisons with it are always false.
bool Usable(const Ray& ray, float maxDistance) {
    if (!ray.IsUsable() || std::isnan(maxDistance)) {
        Debug::LogWarning(
            "Physics: a ray with a non-finite origin, direction or length is refused");
        return false;
    }
    return true;
}

bool Hittable(const Collider& collider, int layerMask, QueryTriggerInteraction triggers) {
    if (!collider.enabled()) {
        return false;
    }
    if (collider.isTrigger && triggers == QueryTriggerInteraction::Ignore) {
        return false;
    }
    const int layer = collider.layer();
    // The range test comes first because shifting by a negative count or by 32 is undefined. Mask
    // 5 (binary 101) admits layers 0 and 2.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u) != 0;
}

// Calls visit with each hit in no particular order.
template <class F>
void CastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
             F&& visit) {
    // A negative length quietly finds nothing, without a warning.
    if (maxDistance < 0.0f) {
        return;
    }
    Runtime* runtime = Runtime::Current();
    ColliderSystem* colliders =
        runtime != nullptr ? runtime->FindContext<ColliderSystem>() : nullptr;
    if (colliders == nullptr) {
        return;
    }
    colliders->ForEach([&](Collider& collider) {
        if (!Hittable(collider, layerMask, triggers)) {
            return;
        }
        if (auto hit = collider.Intersect(ray, maxDistance)) {
            visit(*hit);
        }
    });
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before any exit, so a miss never leaves the caller with an earlier query's collider.
    hit = RaycastHit{};
    if (!Usable(ray, maxDistance)) {
        return false;
    }
    bool found = false;
    CastAll(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& candidate) {
        // Strictly less: of equally distant hits, the collider that joined the list first wins.
        if (!found || candidate.distance < hit.distance) {
            hit = candidate;
            found = true;
        }
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (!Usable(ray, maxDistance)) {
        return hits;
    }
    CastAll(ray, maxDistance, layerMask, triggers,
            [&hits](const RaycastHit& candidate) { hits.push_back(candidate); });
    // Stable, so equal distances stay in joining order and the first element is the hit Raycast
    // would give.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

}  // namespace Engine
