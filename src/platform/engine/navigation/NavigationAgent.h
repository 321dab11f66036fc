#pragma once
// A navigation agent: walks its object in a straight line on the XZ plane toward a destination
// (there is no walkable mesh; the object keeps its height), speeding up and braking at its
// acceleration and turning toward its heading at its angular speed. Agents move once per frame in
// the navigation phase, after the routines, by the scaled frame time, through the runtime's
// NavigationSystem; an agent joins it when enabled and leaves when disabled or destroyed.
//
//   agent->SetDestination({12, 0, 4});
//   if (agent->hasPath() && agent->remainingDistance() < 2.0f) { ... }   // arrived
//
// An agent that arrives stops on the spot (within its stopping distance) and keeps its path:
// hasPath stays true until ResetPath or a new destination.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentSystem.h"
#include "platform/engine/MemberList.h"

namespace Engine {

class NavigationAgent final : public Behaviour {
  public:
    // Refuses (and logs) a point that is not finite; true when the path was set.
    bool SetDestination(glm::vec3 point);
    [[nodiscard]] glm::vec3 destination() const { return destination_; }
    // Forgets the path; the agent stops where it is.
    void ResetPath();
    // Moves the object to the point at once and forgets the path; false for a point that is not
    // finite.
    bool Warp(glm::vec3 point);

    [[nodiscard]] bool hasPath() const { return hasPath_; }
    // Paths are straight lines, known at once.
    [[nodiscard]] bool pathPending() const { return false; }
    // Distance on the XZ plane to the destination; 0 without a path.
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] glm::vec3 velocity() const { return velocity_; }

    // Units per second; negative or non-finite values count as 0.
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float value);
    // Units per second squared.
    [[nodiscard]] float acceleration() const { return acceleration_; }
    void SetAcceleration(float value);
    // Degrees per second.
    [[nodiscard]] float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float value);
    // The agent stops this close to its destination.
    [[nodiscard]] float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float value);
    // A stopped agent keeps its path but does not move.
    [[nodiscard]] bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    // Whether the agent turns its object toward its heading.
    [[nodiscard]] bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool value) { updateRotation_ = value; }

    // Moves by seconds of game time; the engine calls it once per frame.
    void Move(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend void RegisterGraphicsTypes();

    void Turn(glm::vec3 heading, float seconds);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    bool isStopped_ = false;
    bool updateRotation_ = true;
    bool hasPath_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    // The heading (x, z) the last turn faced, and the rotation facing it.
    bool turned_ = false;
    glm::vec2 turnHeading_{0.0f};
    glm::quat turnGoal_{1.0f, 0.0f, 0.0f, 0.0f};
    // Whether the last turn reached its goal, and the world rotation it left.
    bool faced_ = false;
    glm::quat facedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Its place in the runtime's NavigationSystem while enabled.
    Membership pass_;
};

// The runtime's navigation system: moves every enabled agent once per frame in the navigation
// phase, in the order they were enabled. One per runtime, in its context.
class NavigationSystem final : public ComponentSystem<NavigationAgent> {
  public:
    explicit NavigationSystem(Runtime& runtime);

  private:
    void Run() override;
};

}  // namespace Engine
