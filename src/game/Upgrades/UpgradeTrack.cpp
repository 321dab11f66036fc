/*
 * Keeps a level and the boosted price of the next one in step: Restore and LevelUp set the level
 * and then refresh currentPrice_, which the payment check and the label read. The boost is not
 * stored, so a change of boost needs its own UpdateCurrentPrice call.
 */
#include "game/Upgrades/UpgradeTrack.h"

#include <algorithm>
#include <utility>

#include "game/Economy/CoinMath.h"
#include "game/GameTools/TableEntry.h"

namespace Dunmere {

UpgradeTrack::UpgradeTrack(std::vector<BigInteger> prices, int levelMax)
    : prices_(std::move(prices)), levelMax_(levelMax) {}

const BigInteger& UpgradeTrack::PriceAt(int level) const {
    // Static, so the returned reference stays valid when the table gives no entry.
    static const BigInteger kNone;
    const BigInteger* price = EntryOrLast(prices_, level);
    return price != nullptr ? *price : kNone;
}

void UpgradeTrack::Restore(int level, float costBoost) {
    level_ = std::max(level, 0);
    if (!isLevelMax()) {
        currentPrice_ = BigIntegerExtention::Multiply(PriceAt(level_), costBoost);
    }
}

void UpgradeTrack::UpdateCurrentPrice(float costBoost) {
    // Past the table's end the last computed price stays: with three prices, going from level 2 to
    // 3 keeps entry 2's price and its old boost.
    if (level_ < static_cast<int>(prices_.size())) {
        currentPrice_ = BigIntegerExtention::Multiply(PriceAt(level_), costBoost);
    }
}

void UpgradeTrack::LevelUp(float costBoost) {
    level_ += 1;
    UpdateCurrentPrice(costBoost);
}

bool UpgradeTrack::CanPay(const BigInteger& coins) const {
    return !isLevelMax() && coins >= currentPrice_;
}

BigInteger UpgradeTrack::GetCurrentPrice() const {
    if (isLevelMax()) {
        // Straight from the table, without the cost boost.
        return PriceAt(level_ - 1);
    }
    if (currentPrice_ == BigInteger(0)) {
        return BigInteger(-1);
    }
    return currentPrice_;
}

std::string UpgradeTrack::PriceLabel() const {
    if (isLevelMax()) {
        return "MAX";
    }
    if (currentPrice_ == BigInteger(0)) {
        return "FREE";
    }
    return ShortCoinText(currentPrice_.ToString());
}

}  // namespace Dunmere
