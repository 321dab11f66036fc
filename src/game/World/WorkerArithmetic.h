#pragma once
// The arithmetic of the workers, apart from the scene: what one load pays, how fast a worker
// walks, and the tap speed-up that every tap raises and every frame lets fall. All of it in
// single-precision floats, grouped as written (the game's sources build without contracted
// multiply-adds), so that every platform pays the same coins.
//
//   const std::uint64_t coins = LoadPayment(mine.ressourceValue, currency.GetProfit(),
//                                           artefacts.profitBoost, game.profitMultiplier,
//                                           worker._coefValue);
//   tapSpeed.Tap();                      // a tap: +0.75
//   tapSpeed.Decay(_maxSpeedMultiplier);  // once per frame, after the workers' ticks
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace Dunmere {

// The coins of one delivered load: coefValue × ((profitBoost × S) × profitMultiplier), with
// S = mineValue + profit (64-bit, then through double to float). A product that is not a number
// pays nothing; one beyond the 64-bit range pays the largest amount.
[[nodiscard]] std::uint64_t LoadPayment(std::uint64_t mineValue, std::uint64_t profit,
                                        float profitBoost, int profitMultiplier, float coefValue);

// A float as a whole number of coins: truncated toward zero, NaN and negatives 0, beyond the
// 64-bit range its largest value.
[[nodiscard]] std::uint64_t SaturatingCoins(float value);

// One worker's navigation speed and acceleration for a base speed.
struct WalkSpeed {
    float speed = 0.0f;
    float acceleration = 0.0f;
};
[[nodiscard]] WalkSpeed WorkerWalkSpeed(float coefSpeed, float artefactSpeedBoost, float speed,
                                        float gameSpeedMultiplier);

// The tap multiplier of the workers: 1 at rest, +0.75 a tap, −0.0035 a frame, kept within
// [1, max] after each frame's fall.
class TapSpeed {
  public:
    static constexpr float kPerTap = 0.75f;
    static constexpr float kFallPerFrame = 0.0035f;

    void Tap() { multiplier_ += kPerTap; }
    // A speed upgrade gives the same burst as a tap.
    void Burst() { multiplier_ += kPerTap; }
    void Decay(float maxMultiplier);
    void Reset() { multiplier_ = 1.0f; }
    [[nodiscard]] float multiplier() const { return multiplier_; }
    [[nodiscard]] bool IsBoosting() const { return multiplier_ > 1.0f; }

  private:
    float multiplier_ = 1.0f;
};

// The speed the tap burst gives every worker, or nothing once the boosted speed reaches the map's
// top speed (the workers keep what they were last given).
struct TapBoost {
    float speed = 0.0f;
    float animationRatio = 0.0f;
};
[[nodiscard]] std::optional<TapBoost> BoostSpeedOnTap(float speed, float tapMultiplier,
                                                      float maxSpeed, float taptapBoost);

// Turns one finger's frames into taps: a touch that began and ended without moving more than
// 0.025 in any one frame. More than one finger, or a finger over the UI, is no tap.
class TouchTapDetector {
  public:
    static constexpr float kMoveThreshold = 0.025f;
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    // One frame's touch; the tap's screen point when this frame ends a tap.
    std::optional<glm::vec2> Feed(int touchCount, bool overUserInterface, Phase phase,
                                  glm::vec2 deltaPosition, glm::vec2 position);

  private:
    bool handStationnary_ = false;
};

}  // namespace Dunmere
