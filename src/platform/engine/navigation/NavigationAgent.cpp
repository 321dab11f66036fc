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
    // The same heading as the last turn's (bit for bit) faces the same way.
    if (!turned_ || std::memcmp(&heading.x, &turnHeading_.x, sizeof(float)) != 0 ||
        std::memcmp(&heading.z, &turnHeading_.y, sizeof(float)) != 0) {
        turnHeading_ = {heading.x, heading.z};
        turnGoal_ = glm::angleAxis(std::atan2(heading.x, heading.z), glm::vec3(0.0f, 1.0f, 0.0f));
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
    } else if (turn > 0.0f) {
        place->SetRotation(glm::slerp(current, goal, turn / angle));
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
