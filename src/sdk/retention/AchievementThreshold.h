#pragma once
// AchievementThreshold: one step of an achievement, shown as a progress bar: the player's value
// of the achievement against the threshold's value. It is complete once the value is reached and
// the threshold holds the action token of its claim.
#include <functional>
#include <optional>
#include <string>

#include "sdk/toolkit/Components/IProgressor.h"

namespace Vorlin::Services::Achievements {

class AchievementThreshold final : public UI::Model::IProgressor {
  public:
    // The player's value of the achievement the threshold belongs to; none for a threshold that
    // belongs to no achievement.
    using UserValue = std::function<int()>;

    AchievementThreshold() = default;
    AchievementThreshold(int value, UserValue userValue)
        : Value(value), m_UserValue(std::move(userValue)) {}

    [[nodiscard]] int Progress() const override { return m_UserValue ? m_UserValue() : 0; }
    [[nodiscard]] int Max() const override { return Value; }
    // The smaller of 1 and Progress / Max (1 for a threshold of 0 or less).
    [[nodiscard]] float Ratio() const override;
    [[nodiscard]] bool IsComplete() const override {
        return Progress() >= Max() && ActionToken.has_value();
    }

    int Value = 0;
    // The action token of the threshold's claim.
    std::optional<std::string> ActionToken;

  private:
    UserValue m_UserValue;
};

}  // namespace Vorlin::Services::Achievements
