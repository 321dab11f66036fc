#pragma once
// An excavation site: a resource point at which an explorer figure digs for a fixed time. When the
// dig ends its loot is ready; the player opens it by tapping the site (or the discover button),
// which hands the choice of the reward to the excavation controller and starts the next dig at
// once. The dig is kept in the save store under the map's prefix and the site's id, so it goes on
// while the game is closed or paused:
//   <map>_is_excavating_<id>, <map>_excavation_time_<id>, <map>_excavation_remaining_time_<id>
//
// The resources manager calls Init(id) when it enables the site, Tick() every frame and
// IsOnExplorer(screen point) for a tap on the map.
#include <string>

#include <glm/glm.hpp>

#include "game/Excavation/ArtefactManager.h"
#include "game/World/RessourceScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/environment/Save/DateTime.h"

namespace Dunmere {

class ExcavationScript final : public RessourceScript {
  public:
    enum class State { Idle = 0, Searching = 1, Found = 2 };

    static constexpr const char* IsExcavatingKey = "_is_excavating_";
    static constexpr const char* ExcavationTimeKey = "_excavation_time_";
    static constexpr const char* RemainingTimeKey = "_excavation_remaining_time_";
    // Layer 13: the layer of the sites' tap targets.
    static constexpr int _layerMask = 8192;
    static constexpr float TapDistance = 500.0f;
    // The dig time while the ascension has not happened yet, or in debug.
    static constexpr float ShortDigSeconds = 10.0f;
    static constexpr const char* StateIntName = "StateInt";

    // --- fields, in declared order (the scene sets the references and the dig time) ---
    int _id = 0;
    Engine::Ref<Engine::GameObject> _superScout;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::GameObject> _explorationTimer;
    Engine::Ref<Engine::Animator> _superScoutAnimator;
    float _excavationTimeInSec = 300.0f;
    float _excavationRemainingTimer = 0.0f;
    Engine::Ref<Engine::UI::Text> _timeText;
    Engine::Ref<Engine::UI::Image> _fillImage;
    int _frameCounter = 0;
    Vorlin::Services::CustomUserData::DateTime _lastExcavationTime;
    State _state = State::Idle;
    bool _isExcavating = false;
    bool _canLoot = false;

    // The site is enabled with this id (the resources manager's count, the same on every start).
    void Init(int id);
    // Once per frame from the resources manager: the dig runs down while digging.
    void Tick();
    // A tap at this screen point (pixels from the bottom-left): opens or starts this site when
    // the tap's ray hits its tap target. Whether it did something.
    bool IsOnExplorer(glm::vec3 screenPosition);
    // Starts a dig.
    void Excavate();
    // Opens the ready loot (the controller chooses the reward) and starts the next dig; while
    // another result is on show the loot stays ready.
    void OpenChestUI();

    [[nodiscard]] glm::vec3 GetSuperScoutPosition() const;
    [[nodiscard]] bool canLoot() const { return _canLoot; }
    [[nodiscard]] State state() const { return _state; }
    [[nodiscard]] bool initialised() const { return !prefix_.empty(); }
    // The dig time and boost the display uses now.
    [[nodiscard]] float digTime() const { return _excavationTimeInSec; }
    [[nodiscard]] float expeditionBoost() const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void StartExcavation();
    void UpdateTimer();
    void OnExcavationEnd();
    void CheckOfflineExcavation();
    // Keeps the remaining time and the time of leaving.
    void SaveLeaving() const;
    void SetStateInt(int value);
    [[nodiscard]] std::string Key(const char* literal) const;

    Engine::Ref<ArtefactManager> _artefactManager;
    // The map's key prefix, read at Init.
    std::string prefix_;
};

void RegisterExcavationScriptTypes();

}  // namespace Dunmere
