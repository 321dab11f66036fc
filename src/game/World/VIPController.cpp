/*
 * Runs the VIP's visits and pays the reward. The Visits routine alternates between a real-time
 * wait and a stay, with _isVIPStay as the switch they share: the routine raises it on arrival and
 * VIPLeave lowers it, which lets the next wait begin. OpenVIPPanel fixes the amount when the offer
 * opens, and WatchReward pays that stored amount from the ad's callback. The routine first starts
 * once both Init and Start have run, in either order.
 */
#include "game/World/VIPController.h"

#include <exception>
#include <vector>

#include "game/Boot/GameState.h"
#include "game/Economy/CoinMath.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/TimeScale.h"
#include "game/Screens/VIPPanelUI.h"
#include "game/Upgrades/Upgraders.h"
#include "game/View/CameraController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/world/Camera.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere {

namespace {

using Vorlin::Services::Monetization::MonetizationManager;

// True during either tutorial and until the player has ascended; Visits asks again every second
// while it holds.
bool HeldBack() {
    const TutorialFlags& tutorial = Game().tutorial;
    return tutorial._isTuto || tutorial._isAscend || !Game().game.hasAscended;
}

// An upgrader that is absent or not yet started adds nothing, so the list can be empty.
template <class Upgrader>
void AddPrice(std::vector<BigInteger>& prices) {
    if (const auto* upgrader = TryFind<Upgrader>(); upgrader != nullptr && upgrader->started()) {
        prices.push_back(upgrader->GetCurrentPrice());
    }
}

}  // namespace

// Starting from 0 with a strict comparison drops the -1 of a free upgrade: prices of -1, 40 and 25
// give 40, and an empty list gives 0.
BigInteger NextUpgradePrice(std::span<const BigInteger> prices) {
    BigInteger best(0);
    for (const BigInteger& price : prices) {
        if (price > best) {
            best = price;
        }
    }
    return best;
}

// The price is tripled as a big integer before the float boost applies: 40 becomes 120, and a
// boost of 1.5 makes it 180.
BigInteger VIPOfferCoins(const BigInteger& price, float superviorBoost) {
    return BigIntegerExtention::Multiply(price * BigInteger(3), superviorBoost);
}

// Before Start has run, the request is only remembered in pending_, and Start picks it up. A later
// Init starts the visits afresh with no VIP present.
void VIPController::Init() {
    _vipPanelUi = Engine::Ref<VIPPanelUI>(TryFind<VIPPanelUI>());
    _inGame = true;
    _isVIPStay = false;
    pending_ = true;
    if (started_) {
        StartRoutine();
    }
}

void VIPController::Start() {
    started_ = true;
    if (pending_) {
        StartRoutine();
    }
}

void VIPController::StartRoutine() {
    pending_ = false;
    // A loop left over from an earlier Init is stopped first; otherwise two loops would share
    // _isVIPStay and both send the figure in.
    if (routine_.IsRunning()) {
        StopCoroutine(routine_);
    }
    routine_ = StartCoroutine(Visits());
}

// Each pass takes one branch and then reads the conditions again, so after a stay the loop goes
// back through HeldBack before a new full wait begins. The waits use real time, so a changed time
// scale neither stretches nor shortens them.
Engine::Routine VIPController::Visits() {
    while (_inGame) {
        if (HeldBack()) {
            co_await Engine::WaitForSecondsRealtime{1.0f};
        } else if (_isVIPStay) {
            co_await Engine::WaitWhile{[this] { return _isVIPStay; }};
        } else {
            co_await Engine::WaitForSecondsRealtime{_vipWaitTimer};
            _isVIPStay = true;
            if (_animator) {
                // A Leave trigger that the animator has not consumed stays set, and would send the
                // figure off again right after it arrives.
                _animator->ResetTrigger(Leave);
                _animator->SetTrigger(Arrive);
            }
        }
    }
}

// The result tells whether the tap hit the figure's target, not whether an offer opened:
// OpenVIPPanel still returns early when no VIP is staying.
bool VIPController::IsOnVIP(glm::vec3 screenPosition) {
    const auto* camera = TryFind<CameraController>();
    if (camera == nullptr || !camera->cam) {
        return false;
    }
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->cam->ScreenPointToRay(screenPosition), hit, TapDistance,
                                  _layerMask, Engine::QueryTriggerInteraction::Ignore)) {
        return false;
    }
    OpenVIPPanel();
    return true;
}

BigInteger VIPController::CurrentNextUpgradePrice() {
    std::vector<BigInteger> prices;
    AddPrice<SpeedUpgrader>(prices);
    AddPrice<ProfitUpgrader>(prices);
    AddPrice<WorkerUpgrader>(prices);
    return NextUpgradePrice(prices);
}

void VIPController::OpenVIPPanel() {
    // The figure's target may stay on the map between visits: no VIP, no offer.
    if (!_isVIPStay) {
        return;
    }
    const auto* artefacts = TryFind<ArtefactManager>();
    // Without an artefact manager the boost is 1, which leaves the plain triple price.
    _coinsToAdd = VIPOfferCoins(CurrentNextUpgradePrice(),
                                artefacts != nullptr ? artefacts->superviorBoost : 1.0f);
    if (_vipPanelUi) {
        _vipPanelUi->ShowVIPPanel();
        _vipPanelUi->UpdateCoinText(_coinsToAdd.ToString());
    }
}

void VIPController::WatchReward() {
    // Ignores a repeated press while an ad request is running, and any press after the VIP has
    // left.
    if (_isWatchingReward || !_isVIPStay) {
        return;
    }
    _isWatchingReward = true;
    // The callbacks hold this reference instead of a raw pointer and test it before use, since the
    // ad may finish after the controller is gone.
    const Engine::Ref<VIPController> self(this);
    auto shown = MonetizationManager::Instance().DisplayRewarded(
        RewardedLocation,
        [self] {
            VIPController* vip = self.get();
            if (vip == nullptr) {
                return;
            }
            if (auto* currency = TryFind<CurrencyManager>()) {
                currency->AddCoins(vip->_coinsToAdd);
            }
            vip->VIPLeave();
        },
        true);
    // Success and failure both restore the time scale, even without a controller, and both clear
    // the flag; if it stayed set, WatchReward would refuse every later offer. Payment is not made
    // here but in the reward callback above.
    shown.Then(
        [self](bool /*shown*/) {
            RestoreTimeScale();
            if (VIPController* vip = self.get()) {
                vip->_isWatchingReward = false;
            }
        },
        [self](const std::exception_ptr& error) {
            Engine::Debug::LogException(error);
            if (VIPController* vip = self.get()) {
                vip->_isWatchingReward = false;
            }
            RestoreTimeScale();
        });
}

void VIPController::ShowVIPButton() {
    if (_vipPanelUi) {
        _vipPanelUi->ShowVIPButton();
    }
}

// Shared by the paid and the declined ending. Clearing _isVIPStay releases the WaitWhile in
// Visits, so without it no further visit would come.
void VIPController::VIPLeave() {
    if (_vipPanelUi) {
        _vipPanelUi->HideVIPPanel();
        _vipPanelUi->HideVIPButton();
    }
    if (_animator) {
        _animator->SetTrigger(Leave);
    }
    _isVIPStay = false;
}

void RegisterVIPTypes() {
    Engine::TypeRegistry::Global()
        .Add<VIPController, Engine::Behaviour>("VIPController")
        .Field("_animator", &VIPController::_animator)
        .Field("_vipWaitTimer", &VIPController::_vipWaitTimer)
        .Method("OpenVIPPanel", &VIPController::OpenVIPPanel)
        .Method("WatchReward", &VIPController::WatchReward)
        .Method("ShowVIPButton", &VIPController::ShowVIPButton)
        .Method("VIPLeave", &VIPController::VIPLeave)
        .Method("LoseReward", &VIPController::LoseReward);
}

}  // namespace Dunmere
