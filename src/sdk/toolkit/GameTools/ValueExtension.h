#pragma once
// ValueExtension: counts a number or a vector from a start to a target over a duration along an
// easing curve, calling back each frame; and small vector, rectangle, byte and texture helpers.
//
//   ValueExtension::IncrementTo(0, 250, 1.5f, [label](int coins) { label->SetText(coins); });
//
// A count runs as a routine on the main-thread executor, starting in the next frame pass. It
// measures unscaled real time, so it runs on while the game's time scale is 0. The step action
// first gets the start value, then one value per frame along the curve, then the target exactly,
// after which the finish action (when given) runs once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/graphics/Rect.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture.h"
#include "sdk/toolkit/GameTools/Easings.h"

namespace Vorlin::Tools::Extensions {

class ValueExtension {
  public:
    using EasingFunctions = Services::GameTools::Easings::EasingFunctions;
    using FinishAction = std::function<void()>;

    static constexpr glm::vec2 centeredPivot{0.5f, 0.5f};

    ValueExtension() = delete;

    // The integer count: start + the curve's value times (target - start), computed in float and
    // truncated toward zero. A duration of 0 or less reports only the target.
    static void IncrementTo(int start, int target, float duration,
                            std::function<void(int)> stepAction,
                            FinishAction finishAction = nullptr,
                            EasingFunctions easing = EasingFunctions::Linear);
    static void IncrementTo(float start, float target, float duration,
                            std::function<void(float)> stepAction,
                            FinishAction finishAction = nullptr,
                            EasingFunctions easing = EasingFunctions::Linear);
    // A float count from 0 to 1 reported as start + (target - start) x value.
    static void IncrementTo(glm::vec2 start, glm::vec2 target, float duration,
                            std::function<void(glm::vec2)> stepAction,
                            FinishAction finishAction = nullptr,
                            EasingFunctions easing = EasingFunctions::Linear);
    static void IncrementTo(glm::vec3 start, glm::vec3 target, float duration,
                            std::function<void(glm::vec3)> stepAction,
                            FinishAction finishAction = nullptr,
                            EasingFunctions easing = EasingFunctions::Linear);

    [[nodiscard]] static glm::vec2 DegreeToVector2(float degree);
    // (cos radian, sin radian).
    [[nodiscard]] static glm::vec2 RadianToVector2(float radian);
    // The absolute difference is strictly below epsilon.
    [[nodiscard]] static bool AlmostEqual(float a, float b, float epsilon);
    // Turned counter-clockwise by the angle.
    [[nodiscard]] static glm::vec2 Rotate(glm::vec2 v, float degrees);
    // A vector with x in [-|rangeX|, |rangeX|] and y in [-|rangeY|, |rangeY|], from the engine's
    // global generator; v does not enter the result.
    [[nodiscard]] static glm::vec2 Random(glm::vec2 v, float range);
    [[nodiscard]] static glm::vec2 Random(glm::vec2 v, float rangeX, float rangeY);

    // The text split at "-", each piece one hexadecimal byte ("0A-FF" gives 10 and 255); an
    // empty text gives no bytes. Throws std::invalid_argument naming a piece that is not one.
    [[nodiscard]] static std::vector<std::uint8_t> ToByteArray(std::string_view str);
    // A new texture of that size with the encoded image (PNG or JPEG) loaded into it; the
    // image's own size wins. Bytes that are no such image leave the blank texture of that size.
    // Throws std::invalid_argument for a size the engine cannot make.
    [[nodiscard]] static std::shared_ptr<Engine::Texture2D> ToTexture2D(
        const std::vector<std::uint8_t>& array, int width, int height);
    // A sprite over that texture: rectangle (0, 0, width, height), pivot at its centre. Null (and
    // an error logged) when the rectangle is not inside the image.
    [[nodiscard]] static std::shared_ptr<Engine::Sprite> ToSprite(
        const std::vector<std::uint8_t>& array, int width, int height);

    // The smallest power of two not below i; 1 for i of 1 or less. Throws std::out_of_range for
    // an i above the largest power of two an int holds (2^30).
    [[nodiscard]] static int GetClosestPowerOf2(int i);
    // Scaled about its centre.
    [[nodiscard]] static Engine::Rect Rescaled(const Engine::Rect& rect, float multiplier);
    // Grown by padding on every side.
    [[nodiscard]] static Engine::Rect WithPadding(const Engine::Rect& rect, int padding);
};

}  // namespace Vorlin::Tools::Extensions
