#pragma once
// The levels of one upgrader, apart from the scene: its level, its price table and the price of
// the next level after the artefacts' cost boost, the level-up, and what the button shows.
//
//   UpgradeTrack track(prices, /*levelMax*/ 30);
//   track.Restore(storedLevel, artefacts.upgradeCostBoost);
//   if (track.CanPay(coins)) { coins -= track.currentPrice(); track.LevelUp(boost); }
//   label = track.PriceLabel();            // "MAX", "FREE" or "1.23K"
//
// The price of the next level is entry `level` of the table. A level past the table's end (a
// stored level from a longer table) prices from the last entry; the track is at its top once
// the level reaches levelMax.
#include <string>
#include <vector>

#include "game/Economy/BigInteger.h"

namespace Dunmere {

class UpgradeTrack {
  public:
    UpgradeTrack() = default;
    UpgradeTrack(std::vector<BigInteger> prices, int levelMax);

    // The level read back from the store.
    void Restore(int level, float costBoost);
    // The price again, for a new cost boost.
    void UpdateCurrentPrice(float costBoost);
    // One level up; the price of the next one (kept when the table has no further entry).
    void LevelUp(float costBoost);

    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] int levelMax() const { return levelMax_; }
    [[nodiscard]] bool isLevelMax() const { return level_ >= levelMax_; }
    [[nodiscard]] const BigInteger& currentPrice() const { return currentPrice_; }
    [[nodiscard]] const std::vector<BigInteger>& prices() const { return prices_; }
    // Whether these coins cover the next level (never at the top level).
    [[nodiscard]] bool CanPay(const BigInteger& coins) const;
    // What the level-up and the VIP rewards read: at the top the last level's price; -1 when the
    // next level is free; otherwise the next level's price.
    [[nodiscard]] BigInteger GetCurrentPrice() const;
    // "MAX" at the top, "FREE" for a price of 0, else the short form of the price.
    [[nodiscard]] std::string PriceLabel() const;

  private:
    [[nodiscard]] const BigInteger& PriceAt(int level) const;

    std::vector<BigInteger> prices_;
    int levelMax_ = 0;
    int level_ = 0;
    BigInteger currentPrice_;
};

}  // namespace Dunmere
