#pragma once
// LevelManager: the player's one level for the whole game (a scene component, one per map
// scene, twelfth in the game manager's order). Every delivery of a worker adds one experience
// point; once the requirement is met the level-up button shows. Its panel offers half the price
// of the cheapest pending upgrade, or three times that for a rewarded ad ("Level Up Rewarded");
// collecting may be followed by an interstitial ("Level Up Inter"). Either way the level rises
// and the next requirement grows by a quarter, up to 200. LevelUpPanelUI is its view.
//
// Saved, game-wide: "current_level" (1), "current_xp" (0), "xp_to_next_level" (20).
//
//   level->AddXP();                    // a worker delivered its load
//   level->OpenLevelUpPanel();         // the level-up button
#include "game/Economy/BigInteger.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/ParticleSystem.h"

namespace Dunmere {

class LevelUpPanelUI;

// --- the level's arithmetic, without a runtime ---

// Experience after one more point: it stops growing at the first whole number not below 2.25
// times the requirement (45 for 20).
[[nodiscard]] int XpAfterDelivery(int currentXP, int allXP);
// Experience carried into the next level: what is left above the requirement, never negative.
[[nodiscard]] int XpAfterLevelUp(int currentXP, int allXP);
// The requirement of the level reached: 20 for level 1; else a quarter more than the previous
// requirement, rounded up, at most 200 (20, 25, 32, 40, 50, 63, 79, 99, 124, 155, 194, 200...).
[[nodiscard]] int XpToNextLevel(int level, int previousXP);
// The fill of the bar: gathered over needed, 0 when nothing is needed.
[[nodiscard]] float XpFill(int currentXP, int allXP);
// The base of the reward, from the upgraders' GetCurrentPrice: the lowest of the speed, profit
// and worker prices below the explorer price (the first on a tie), else the speed price.
[[nodiscard]] BigInteger RewardBasePrice(const BigInteger& explorer, const BigInteger& speed,
                                         const BigInteger& profit, const BigInteger& worker);
// The reward of a level: half the base, toward zero (a free upgrade's -1 gives 0).
[[nodiscard]] BigInteger LevelUpReward(const BigInteger& basePrice);

class LevelManager final : public Engine::Behaviour {
  public:
    static constexpr const char* CurrentLevelKey = "current_level";
    static constexpr const char* CurrentXpKey = "current_xp";
    static constexpr const char* XpToNextLevelKey = "xp_to_next_level";
    static constexpr const char* RewardedLocation = "Level Up Rewarded";
    static constexpr const char* InterstitialLocation = "Level Up Inter";
    static constexpr int FirstRequirement = 20;
    static constexpr int MaxRequirement = 200;

    // --- fields, in declared order (the effect set in the scene, optional) ---
    int _currentLevel = 1;
    Engine::Ref<Engine::ParticleSystem> _coinFX;
    Engine::Ref<LevelUpPanelUI> _levelUpPanelUi;
    int allXP = FirstRequirement;
    int currentXP = 0;
    BigInteger _coinsToAdd;
    bool _isWatchingReward = false;

    // Restores the level and experience and shows them. std::logic_error when the map has no
    // LevelUpPanelUI.
    void Init();
    [[nodiscard]] bool initialized() const { return initialized_; }

    // One experience point (a worker's delivery).
    void AddXP();
    // The base of the reward: see RewardBasePrice, over the map's four upgraders.
    [[nodiscard]] static BigInteger NextUpgradePrice();
    // Works out the reward and shows the panel.
    void OpenLevelUpPanel();
    // Collect: pays the reward, levels up, then a paced interstitial.
    void LoseRewarded();
    // Triple: a rewarded ad whose reward pays three times and levels up.
    void WatchRewarded();
    void LevelUp();
    [[nodiscard]] int CalculateXpToNextLevel(int level) const;

  private:
    void PayAndLevelUp(const BigInteger& amount);
    void ShowLevel();

    bool initialized_ = false;
};

void RegisterLevelManagerType();

}  // namespace Dunmere
