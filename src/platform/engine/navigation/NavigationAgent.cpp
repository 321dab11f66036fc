#include "platform/engine/navigation/NavigationAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

namespace Engine {
namespace {

// Closer than this to the stopping distance counts as there.
constexpr float kArrival = 1.0e-4f;

bool Finite(glm::vec3 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

float NonNegative(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

glm::vec3 Flat(glm::vec3 offset) {
    return {offset.x, 0.0f, offset.z};
}

// A heading that moved less than this (per component) since the last turn is the same heading.
constexpr float kHeadingTolerance = 1.0e-6f;

// The rotation about the vertical axis that faces a unit heading (x, z): half of the angle
// atan2(x, z), from its cosine z and sine x by the half-angle formulas.
glm::quat FacingRotation(glm::vec2 heading) {
    const float cosine = std::clamp(heading.y, -1.0f, 1.0f);
    const float halfCos = std::sqrt(0.5f * (1.0f + cosine));
    const float halfSin = std::copysign(std::sqrt(0.5f * (1.0f - cosine)), heading.x);
    return {halfCos, 0.0f, halfSin, 0.0f};
}

}  // namespace

bool NavigationAgent::SetDestination(glm::vec3 point) {
    if (!Finite(point)) {
        Debug::LogError("NavigationAgent '" + name() +
                        "': SetDestination refused a destination that is not finite");
        return false;
    }
    destination_ = point;
    hasPath_ = true;
    return true;
}

void NavigationAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = glm::vec3(0.0f);
}

bool NavigationAgent::Warp(glm::vec3 point) {
    if (!Finite(point)) {
        Debug::LogError("NavigationAgent '" + name() +
                        "': Warp refused a point that is not finite");
        return false;
    }
    transform()->SetPosition(point);
    ResetPath();
    return true;
}

float NavigationAgent::remainingDistance() const {
    if (!hasPath_) {
        return 0.0f;
    }
    return glm::length(Flat(destination_ - transform()->position()));
}

void NavigationAgent::SetSpeed(float value) {
    speed_ = NonNegative(value);
}

void NavigationAgent::SetAcceleration(float value) {
    acceleration_ = NonNegative(value);
}

void NavigationAgent::SetAngularSpeed(float value) {
    angularSpeed_ = NonNegative(value);
}

void NavigationAgent::SetStoppingDistance(float value) {
    stoppingDistance_ = NonNegative(value);
}

void NavigationAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        velocity_ = glm::vec3(0.0f);
    }
}

void NavigationAgent::Move(float seconds) {
    if (!hasPath_ || isStopped_ || !std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    Transform* place = transform();
    const glm::vec3 position = place->position();
    const glm::vec3 offset = Flat(destination_ - position);
    const float distance = glm::length(offset);
    // Values set through fields (scene files) are not filtered by the setters.
    const float reach = NonNegative(stoppingDistance_);
    const float gap = distance - reach;
    if (!std::isfinite(distance) || gap <= kArrival) {
        velocity_ = glm::vec3(0.0f);  // there: it stays, with its path
        return;
    }
    const glm::vec3 heading = offset / distance;
    const float top = NonNegative(speed_);
    const float rate = NonNegative(acceleration_);
    float next = top;
    if (rate > 0.0f) {
        // Brakes so that it can stop at the stopping distance; speeds up at the acceleration.
        const float target = std::min(top, std::sqrt(2.0f * rate * gap));
        const float current = std::max(glm::dot(velocity_, heading), 0.0f);
        next = current < target ? std::min(target, current + rate * seconds) : target;
    }
    const float step = next * seconds;
    if (step <= 0.0f) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    if (step >= gap) {
        // Never past the spot: it lands there and stops.
        place->SetPosition(position + heading * gap);
        velocity_ = glm::vec3(0.0f);
    } else {
        place->SetPosition(position + heading * step);
        velocity_ = heading * next;
    }
    Turn(heading, seconds);
}

void NavigationAgent::Turn(glm::vec3 heading, float seconds) {
    if (!updateRotation_) {
        return;
    }
    Transform* place = transform();
    const glm::quat current = place->rotation();
    const glm::vec2 flat{heading.x, heading.z};
    // Walking straight, the heading only wanders by rounding from frame to frame: while the
    // object still has the rotation the last turn gave it, it keeps facing that way.
    const glm::vec2 drift = glm::abs(flat - turnHeading_);
    const bool sameHeading =
        turned_ && drift.x <= kHeadingTolerance && drift.y <= kHeadingTolerance;
    if (sameHeading && faced_ && std::memcmp(&current, &facedRotation_, sizeof(glm::quat)) == 0) {
        return;
    }
    if (!sameHeading) {
        turnHeading_ = flat;
        turnGoal_ = FacingRotation(flat);
        turned_ = true;
    }
    glm::quat goal = turnGoal_;
    float cosine = glm::dot(current, goal);
    if (cosine < 0.0f) {
        goal = -goal;
        cosine = -cosine;
    }
    // Facing it already (the usual case while walking straight): acos(1) is 0.
    const float angle = cosine >= 1.0f ? 0.0f : 2.0f * std::acos(cosine);
    const float turn = glm::radians(NonNegative(angularSpeed_)) * seconds;
    if (angle <= turn || angle < 1.0e-6f) {
        place->SetRotation(goal);
        faced_ = true;
        facedRotation_ = place->rotation();
    } else if (turn > 0.0f) {
        place->SetRotation(glm::slerp(current, goal, turn / angle));
        faced_ = false;
    }
}

void NavigationAgent::OnEnable() {
    if (Runtime* runtime = Runtime::Current()) {
        pass_ = runtime->Context<NavigationSystem>().Join(*this);
    }
}

void NavigationAgent::OnDisable() {
    pass_.Leave();
    velocity_ = glm::vec3(0.0f);
}

NavigationSystem::NavigationSystem(Runtime& runtime)
    : ComponentSystem(runtime, FramePhase::Navigation) {}

void NavigationSystem::Run() {
    const auto seconds = static_cast<float>(runtime().time().deltaTime);
    ForEachMember([seconds](NavigationAgent& agent) { agent.Move(seconds); });
}

}  // namespace Engine
