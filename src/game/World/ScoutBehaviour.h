#pragma once
// The explorer: sent from the camp by the explorer upgrade to the map's next undiscovered point,
// it walks there at a fixed speed (taps and boosts leave it alone) and, once within 3.5 units of
// the point's spot, discovers it: the point is enabled, the camera flies to it, the fog lifts by
// one step, the explorer vanishes (back to its pool 2 s later) and, 1 s of game time after the
// arrival, the explorer upgrade is free again.
//
//   explorer->Init(point, workers._maxSpeed * 0.75f, 1.75f);   // right after it is spawned
//
// The arrival test runs in the explorer's own Update; the game manager does not tick it.
#include <array>
#include <utility>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/navigation/NavigationAgent.h"

namespace Dunmere {

class CameraController;
class RessourceScript;

// Where the camera flies for a discovered point and whether the banner calls it a mine: the
// point's own position (not its spot), and a mine exactly when the point is a MineScript.
struct DiscoveryFlight {
    glm::vec3 position{0.0f};
    bool isMine = false;
};
[[nodiscard]] DiscoveryFlight DiscoveryFlightFor(const RessourceScript& point);

class ScoutBehaviour final : public Engine::Behaviour {
  public:
    enum class WorkerState { Walking = 0, Discovering = 1 };

    // An explorer this close to its destination (on the ground plane) has arrived.
    static constexpr float ArrivalDistance = 3.5f;
    // The explorer's speed and animation speed against the workers' top speed.
    static constexpr float SpeedRatio = 0.75f;
    static constexpr float AnimationRatio = 1.75f;
    // After the arrival: the explorer upgrade is freed, and the explorer goes back to its pool.
    static constexpr float FreeUpgradeAfter = 1.0f;
    static constexpr float DespawnAfter = 2.0f;

    Engine::Ref<Engine::NavigationAgent> _navigationAgent;
    Engine::Ref<Engine::Animator> _animator;
    // The visible model, hidden on arrival.
    Engine::Ref<Engine::GameObject> _meshHolder;
    // The point's spot.
    glm::vec3 _currentDestination{0.0f};
    WorkerState _currentState = WorkerState::Walking;
    Engine::Ref<RessourceScript> _currentRessource;
    Engine::Ref<CameraController> _cameraController;

    // Right after the explorer is spawned (also when its pool hands it out again). A template
    // without its agent or animator is an error of the map naming the field.
    void Init(RessourceScript* ressource, float speed, float ratio);

    void Update() override;

    [[nodiscard]] WorkerState state() const { return _currentState; }

  private:
    Engine::Routine Discover();
};

void RegisterScoutTypes();

}  // namespace Dunmere

template <>
struct Engine::EnumNames<Dunmere::ScoutBehaviour::WorkerState> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<Dunmere::ScoutBehaviour::WorkerState, const char*>, 2>
    Names() {
        using S = Dunmere::ScoutBehaviour::WorkerState;
        return {{{S::Walking, "Walking"}, {S::Discovering, "Discovering"}}};
    }
};
