#pragma once
// The profit, speed and worker upgraders of a map. Each restores its level at start (moving the
// older game-wide key into the map's own once), and a bought level raises its event, applies its
// effect, pays, stores the level under the map's key and reports it:
//
//   profit   UpgradeProfit, CurrencyManager::OnProfitUpgrade    "<map>_profit_upgrade_level" (1)
//   speed    UpgradeSpeed,  WorkersController::SpeedBoost       "<map>_speed_upgrade_level"  (1)
//   worker   UpgradeWorker, WorkersController::SpawnWorker      "<map>_worker_upgrade_level" (0)
//
// A free level for a rewarded ad ("Upgrade Profit", "Upgrade Speed", "Upgrade Worker") raises the
// same event and effect and stores the level, without payment or report.
//
// The worker upgrader needs room in the camp; when the camp is full (the workers controller's
// BaseUpgradeButtonDue) it shows the camp's upgrade button in place of its own, and the camp
// purchase brings its own back (ShowWorkerUpgradeButton).
#include "game/Upgrades/BaseUpgrader.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class WorkersController;

class ProfitUpgrader final : public BaseUpgrader {
  public:
    static constexpr const char* OfferLocation = "Upgrade Profit";
    static constexpr const char* LevelSuffix = "_profit_upgrade_level";
    static constexpr const char* OlderKey = "profit_upgrade_level";

    // The workers' profit effect listens (and anyone else who cares).
    Engine::Signal<> UpgradeProfit;

    void Start() override;
    void OnUpgrade() override;

  protected:
    [[nodiscard]] const char* RewardedLocation() const override { return OfferLocation; }
    void ApplyUpgradeEffect() override;
    void StoreUpgradeLevel() override;
};

class SpeedUpgrader final : public BaseUpgrader {
  public:
    static constexpr const char* OfferLocation = "Upgrade Speed";
    static constexpr const char* LevelSuffix = "_speed_upgrade_level";
    static constexpr const char* OlderKey = "speed_upgrade_level";

    Engine::Signal<> UpgradeSpeed;

    void Start() override;
    void OnUpgrade() override;

  protected:
    [[nodiscard]] const char* RewardedLocation() const override { return OfferLocation; }
    void ApplyUpgradeEffect() override;
    void StoreUpgradeLevel() override;
};

class WorkerUpgrader final : public BaseUpgrader {
  public:
    static constexpr const char* OfferLocation = "Upgrade Worker";
    static constexpr const char* LevelSuffix = "_worker_upgrade_level";
    static constexpr const char* OlderKey = "worker_upgrade_level";

    // Raised before the new worker is added; the coin rate is recomputed on it.
    Engine::Signal<> UpgradeWorker;

    void Start() override;
    void OnUpgrade() override;
    // Also needs room in the camp.
    [[nodiscard]] bool CanBuy() const override;

    // The camp button in place of the worker button, and back.
    void ShowBaseUpgradeButton();
    void ShowWorkerUpgradeButton();

    // Tutorial listeners (bound to the tutorial's TutoWorker1 and TutoEnd while the first
    // tutorial runs): the worker step enables the button whatever the coins; the tutorial's end
    // stores the level and reports it.
    void TutorialStep2();
    void EndTutoSave();

  protected:
    [[nodiscard]] const char* RewardedLocation() const override { return OfferLocation; }
    void ApplyUpgradeEffect() override;
    void StoreUpgradeLevel() override;

  private:
    void StoreAndReport();

    Engine::Ref<WorkersController> _workersController;
    Engine::Connection baseButtonDue_;
    Engine::Connection tutoWorker1_;
    Engine::Connection tutoEnd_;
};

void RegisterUpgraderTypes();

}  // namespace Dunmere
