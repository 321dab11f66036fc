#pragma once
// The visiting VIP: once the player has ascended, a figure walks onto the map after each wait of
// `_vipWaitTimer` seconds of real time (held back while a tutorial runs). Tapping it (or its
// button) opens an offer of three times the dearest pending upgrade, scaled by the supervisor
// artefact; watching a rewarded ad pays it and sends the VIP away, declining sends it away too.
//
//   vip->Init();                         // map start (19th in the start-up order)
//   vip->IsOnVIP(tap);                   // from the workers' tap handling, once ascended
//
// The offer opens only while a VIP is there: a tap on the figure's target or its button while
// none visits does nothing. Nothing is saved: every map start begins a fresh wait.
#include <span>

#include <glm/glm.hpp>

#include "game/Economy/BigInteger.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class VIPPanelUI;

// The price an offer is based on: the largest of the prices (in the order given, the first on
// ties), 0 when none is above 0 (a free upgrade reports -1).
[[nodiscard]] BigInteger NextUpgradePrice(std::span<const BigInteger> prices);
// The offered coins: three times the price, scaled by the supervisor boost.
[[nodiscard]] BigInteger VIPOfferCoins(const BigInteger& price, float superviorBoost);

class VIPController final : public Engine::Behaviour {
  public:
    // The physics layer mask of the figure's tap target (layer 12).
    static constexpr int _layerMask = 4096;
    static constexpr float TapDistance = 500.0f;
    static constexpr const char* RewardedLocation = "VIP";
    inline static const int Arrive = Engine::Animator::StringToHash("Arrive");
    inline static const int Leave = Engine::Animator::StringToHash("Leave");

    // The figure (triggers "Arrive" and "Leave"); its arrival clip calls ShowVIPButton.
    Engine::Ref<Engine::Animator> _animator;
    // Seconds of real time between two visits; set on the map.
    float _vipWaitTimer = 60.0f;
    // The offered coins, fixed when the offer opens.
    BigInteger _coinsToAdd;
    Engine::Ref<VIPPanelUI> _vipPanelUi;
    bool _inGame = false;
    bool _isWatchingReward = false;
    bool _isVIPStay = false;

    // Map start: finds the panel and starts the visits.
    void Init();
    // A tap at this screen position: the offer when it hits the figure's target.
    bool IsOnVIP(glm::vec3 screenPosition);
    void OpenVIPPanel();
    void WatchReward();
    // The arrival clip's event.
    void ShowVIPButton();
    void VIPLeave();
    void LoseReward() { VIPLeave(); }

    // The routine starts with the component (a routine started while the scene is still being
    // made would not run).
    void Start() override;

  private:
    void StartRoutine();
    Engine::Routine Visits();
    [[nodiscard]] static BigInteger CurrentNextUpgradePrice();

    Engine::Coroutine routine_;
    bool started_ = false;
    bool pending_ = false;
};

void RegisterVIPTypes();

}  // namespace Dunmere
