#pragma once
// BaseUpgrader: one upgrader of the map's upgrade bar (a scene component with its own button
// view). It holds the level, the price table and the price of the next level after the
// artefacts' cost boost (an UpgradeTrack), re-tests every fifth frame whether the button can be
// used, and pays and levels up. ProfitUpgrader, SpeedUpgrader and WorkerUpgrader restore their
// level, apply their effect and store the level (Upgraders.h).
//
// An upgrade is bought only when it can be: below the top level, its price covered (and, for a
// worker, room in the camp). A tap that does not pass changes nothing: no event, no effect, no
// payment, nothing stored or reported. Payments go through CurrencyManager::SpendCoins.
//
// The free upgrade for a rewarded ad rides on buttonState (Reward): the upgrader carrying the
// offer's number (CarteOfferManager), with the coins short, takes the offer after 2 s (badge
// shown, button enabled); a tap shows the kind's rewarded ad, whose reward raises the level
// without payment. Coins that cover the price after all withdraw the offer after 1 s. A free
// level the base refuses (the top reached meanwhile) grants nothing either.
#include <string>
#include <vector>

#include "game/Economy/BigInteger.h"
#include "game/Economy/EconomyTables.h"
#include "game/Upgrades/UpgradeTrack.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class ArtefactManager;
class BaseUpgraderButtonUI;
class CurrencyManager;
class RessourcesManager;

enum class ButtonState { Normal = 0, Reward = 1 };

class BaseUpgrader : public Engine::Behaviour {
  public:
    // This upgrader's number for the free-upgrade offer; set in the scene.
    int randomValue = 0;
    // The last level; set in the scene.
    int _levelMax = 0;
    Engine::Ref<BaseUpgraderButtonUI> _baseUpgraderButtonUi;
    // The price table (column 3 is read); set in the scene.
    Engine::Ref<UpgradePriceScriptable> _priceScriptable;
    // Column 3 of the price table, parsed at start.
    std::vector<BigInteger> _prices;
    int _frameCounter = 0;
    bool _isWatchingReward = false;
    ButtonState buttonState = ButtonState::Normal;
    // An offer routine is running.
    bool _inRoutine = false;

    // The level, the next level's price and whether the top is reached.
    [[nodiscard]] int level() const { return track_.level(); }
    [[nodiscard]] const BigInteger& currentPrice() const { return track_.currentPrice(); }
    [[nodiscard]] bool isLevelMax() const { return track_.isLevelMax(); }
    // Whether the start step has run (the table read, the managers found).
    [[nodiscard]] bool started() const { return started_; }

    // The component-start step: cost-boost listener, managers, prices, the level's price, the
    // labels and the button's state. A kind restores its level first (SetRestoredLevel).
    void Start() override;
    // Every fifth frame: CheckUpgrade.
    void Update() override;
    // The payment and the level-up, for a tap that CanBuy accepted.
    virtual void OnUpgrade();
    // The labels: offer badge, "Lvl n", and "MAX", "FREE" or the short price.
    virtual void UpdateUI();
    // The button's state: disabled at the top, without an enabled mine, or when the coins fall
    // short; left alone while the first tutorial runs.
    virtual void CheckUpgrade();

    // Forwards to the view (also used by the tutorial steps).
    void CanUpgrade(bool isInteractable);
    // At the top the last level's price; -1 when the next level is free; else the price.
    [[nodiscard]] BigInteger GetCurrentPrice() const;
    // The cost boost changed: the price again, then the labels.
    void UpdateCurrentPrice();

    // Whether a tap now buys the upgrade: state Normal, below the top, the coins covering the
    // price, and whatever the kind adds.
    [[nodiscard]] virtual bool CanBuy() const;

    // The offer's checks from CheckUpgrade: take the offer raised for this upgrader (coins
    // short, state Normal), or withdraw it (coins covering the price, state Reward).
    void CheckActivateOffer();
    void CheckDisableOffer();
    // The free upgrade's rewarded ad at this location; its reward raises the level without
    // payment. Taps while an ad runs do nothing.
    void WatchRewarded(const std::string& location);

  protected:
    // The kind's location of the free upgrade's ad; none: the kind takes no offer.
    [[nodiscard]] virtual const char* RewardedLocation() const { return nullptr; }
    // The kind's event and effect of a level (before the base's level-up).
    virtual void ApplyUpgradeEffect() {}
    // Stores the level under the kind's per-map key.
    virtual void StoreUpgradeLevel() {}
    // The level-up of a free upgrade, once its ad granted it.
    void GrantFreeUpgrade();

    // The level read back from the store, before the base start step.
    void SetRestoredLevel(int level) { restoredLevel_ = level; }
    // The first steps of every kind's tap: in state Reward the kind's rewarded ad (and false),
    // else whether the tap may buy. False: stop.
    [[nodiscard]] bool AcceptTap();
    // The play minutes, for the reports.
    [[nodiscard]] static float PlayMinutes();

    [[nodiscard]] bool HasEnabledMine() const;
    // The price label of the level reached: "MAX", "FREE" or the short price.
    [[nodiscard]] std::string PriceLabel() const { return track_.PriceLabel(); }

    Engine::Ref<CurrencyManager> _currencyManager;
    Engine::Ref<RessourcesManager> _ressourcesManager;
    Engine::Ref<ArtefactManager> _artefactManager;

  private:
    [[nodiscard]] float CostBoost() const;
    void GetPrices();
    Engine::Routine ActivateOffer();
    Engine::Routine DisableOffer();

    UpgradeTrack track_;
    int restoredLevel_ = 0;
    bool started_ = false;
    Engine::Connection costBoost_;
    Engine::Coroutine withdrawal_;
};

// The older game-wide level key moved once into the map's own key; the level read back.
[[nodiscard]] int PatchUpgradeLevel(const char* olderKey, const char* mapSuffix, int defaultLevel);

void RegisterBaseUpgraderType();

}  // namespace Dunmere
