/*
 * Runs timed counts and supplies small vector, byte, image and rectangle helpers. The IncrementTo
 * overloads differ in the function that turns eased progress into a value; each passes it through
 * StartCount, which checks the step action and hands a Count coroutine to the main-thread
 * executor. Count then reads the clock, asks Easings for the factor and calls back once per frame.
 * The helpers keep no state of their own, though Random draws from the engine's global generator.
 */
#include "sdk/toolkit/GameTools/ValueExtension.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace Vorlin::Tools::Extensions {

namespace {

using Services::GameTools::Easings;

// Reports value(eased progress) each frame over the duration in real time, then the target.
template <class T, class Value>
Engine::Routine Count(float duration, Easings::EasingFunctions easing, T target, Value value,
                      std::function<void(T)> stepAction, std::function<void()> finishAction) {
    // Kept in double so that adding many short frame intervals loses little precision. It starts
    // at 0, so the first report comes from progress 0 however late the routine begins.
    double elapsed = 0.0;
    double lastReading = Engine::Time::realtimeSinceStartupAsDouble();
    // False at once for a zero, negative or NaN duration, which also keeps the division below from
    // seeing one. With a duration of 1 and frames 0.5 s apart, the passes use progress 0 and 0.5,
    // and then the loop ends.
    while (elapsed < static_cast<double>(duration)) {
        const float progress = static_cast<float>(elapsed / static_cast<double>(duration));
        stepAction(value(Easings::Interpolate(progress, easing)));
        // The routine is suspended here between frames. Its parameters are taken by value and so
        // live in the coroutine's frame; a reference could outlive what it refers to.
        co_await Engine::NextFrame{};
        const double now = Engine::Time::realtimeSinceStartupAsDouble();
        elapsed += now - lastReading;
        lastReading = now;
    }
    // The loop ends without evaluating the curve at the end, so the target is passed on directly,
    // free of rounding.
    stepAction(target);
    // Calling an empty std::function would throw, and the finish action is optional.
    if (finishAction) {
        finishAction();
    }
}

template <class T, class Value>
void StartCount(float duration, Easings::EasingFunctions easing, T target, Value value,
                std::function<void(T)> stepAction, std::function<void()> finishAction) {
    // Checked before the coroutine is created, so the exception reaches the caller of IncrementTo
    // and not a later frame.
    if (!stepAction) {
        throw std::invalid_argument("IncrementTo needs a step action");
    }
    Runtime::MainThreadExecutor::ExecuteRoutine(Count<T>(duration, easing, target, std::move(value),
                                                         std::move(stepAction),
                                                         std::move(finishAction)));
}

}  // namespace

void ValueExtension::IncrementTo(int start, int target, float duration,
                                 std::function<void(int)> stepAction, FinishAction finishAction,
                                 EasingFunctions easing) {
    // A float holds every whole number exactly only up to 2^24, so steps between larger values are
    // approximate; the final report uses the int target itself.
    const float difference = static_cast<float>(target) - static_cast<float>(start);
    StartCount<int>(
        duration, easing, target,
        [start, difference](float eased) {
            // Truncation keeps a step on the start's side in both directions: from 10 to 0 at
            // 0.25, trunc(-2.5) is -2 and the report is 8.
            return start + static_cast<int>(std::trunc(eased * difference));
        },
        std::move(stepAction), std::move(finishAction));
}

void ValueExtension::IncrementTo(float start, float target, float duration,
                                 std::function<void(float)> stepAction, FinishAction finishAction,
                                 EasingFunctions easing) {
    const float difference = target - start;
    StartCount<float>(
        duration, easing, target,
        [start, difference](float eased) { return start + eased * difference; },
        std::move(stepAction), std::move(finishAction));
}

void ValueExtension::IncrementTo(glm::vec2 start, glm::vec2 target, float duration,
                                 std::function<void(glm::vec2)> stepAction,
                                 FinishAction finishAction, EasingFunctions easing) {
    // One factor scales both components, so the point moves along a straight line: (0, 0) to (10,
    // 20) at 0.25 gives (2.5, 5).
    StartCount<glm::vec2>(
        duration, easing, target,
        [start, target](float eased) { return start + (target - start) * eased; },
        std::move(stepAction), std::move(finishAction));
}

void ValueExtension::IncrementTo(glm::vec3 start, glm::vec3 target, float duration,
                                 std::function<void(glm::vec3)> stepAction,
                                 FinishAction finishAction, EasingFunctions easing) {
    StartCount<glm::vec3>(
        duration, easing, target,
        [start, target](float eased) { return start + (target - start) * eased; },
        std::move(stepAction), std::move(finishAction));
}

glm::vec2 ValueExtension::DegreeToVector2(float degree) {
    // The factor is pi / 180, so 90 degrees gives roughly (0, 1).
    return RadianToVector2(degree * 0.017453292f);
}

glm::vec2 ValueExtension::RadianToVector2(float radian) {
    return {std::cos(radian), std::sin(radian)};
}

bool ValueExtension::AlmostEqual(float a, float b, float epsilon) {
    // An epsilon of 0 is false even for equal values, and so is any NaN.
    return std::fabs(a - b) < epsilon;
}

glm::vec2 ValueExtension::Rotate(glm::vec2 v, float degrees) {
    const float radians = degrees * 0.017453292f;
    const float sin = std::sin(radians);
    const float cos = std::cos(radians);
    return {cos * v.x - sin * v.y, sin * v.x + cos * v.y};
}

glm::vec2 ValueExtension::Random(glm::vec2 v, float range) {
    return Random(v, range, range);
}

glm::vec2 ValueExtension::Random(glm::vec2 /*v*/, float rangeX, float rangeY) {
    // A negative range is taken by its size, so the lower bound never exceeds the upper.
    const float x = std::fabs(rangeX);
    const float y = std::fabs(rangeY);
    const float rx = Engine::Random::Range(-x, x);
    const float ry = Engine::Random::Range(-y, y);
    return {rx, ry};
}

std::vector<std::uint8_t> ValueExtension::ToByteArray(std::string_view str) {
    std::vector<std::uint8_t> bytes;
    // Without this exit an empty text would count as one empty piece and be rejected below.
    if (str.empty()) {
        return bytes;
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t dash = str.find('-', from);
        const std::string_view piece =
            str.substr(from, dash == std::string_view::npos ? std::string_view::npos : dash - from);
        unsigned value = 0;
        const auto* end = piece.data() + piece.size();
        const auto [ptr, error] = std::from_chars(piece.data(), end, value, 16);
        // from_chars stops at the first character that is not a hexadecimal digit, so "1G" is
        // caught by ptr != end. The two-digit limit keeps the value within 255 for the cast below.
        // A trailing dash, as in "0A-", leaves an empty last piece and throws.
        if (piece.empty() || piece.size() > 2 || error != std::errc() || ptr != end) {
            throw std::invalid_argument("ToByteArray: \"" + std::string(piece) +
                                        "\" is not a hexadecimal byte");
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
        if (dash == std::string_view::npos) {
            return bytes;
        }
        from = dash + 1;
    }
}

std::shared_ptr<Engine::Texture2D> ValueExtension::ToTexture2D(
    const std::vector<std::uint8_t>& array, int width, int height) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    (void)texture->LoadImage(array);
    return texture;
}

std::shared_ptr<Engine::Sprite> ValueExtension::ToSprite(const std::vector<std::uint8_t>& array,
                                                         int width, int height) {
    // The rectangle uses the requested size, not the loaded image's: 32 by 32 on a 64 by 64 image
    // covers a quarter of it.
    return Engine::Sprite::Create(
        ToTexture2D(array, width, height),
        Engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
        centeredPivot);
}

int ValueExtension::GetClosestPowerOf2(int i) {
    constexpr int kLargest = 1 << 30;
    // Past this limit the doubling below would overflow an int before reaching i.
    if (i > kLargest) {
        throw std::out_of_range("GetClosestPowerOf2: no int power of two is at least " +
                                std::to_string(i));
    }
    int power = 1;
    // For i = 5 the power goes 1, 2, 4, 8; an exact power such as 8 is returned unchanged.
    while (power < i) {
        power <<= 1;
    }
    return power;
}

Engine::Rect ValueExtension::Rescaled(const Engine::Rect& rect, float multiplier) {
    // The origin moves by half the change in size: x 0 and width 10 at 0.5 become 2.5 and 5.
    return {rect.x + (1.0f - multiplier) * rect.width / 2.0f,
            rect.y + (1.0f - multiplier) * rect.height / 2.0f, rect.width * multiplier,
            rect.height * multiplier};
}

Engine::Rect ValueExtension::WithPadding(const Engine::Rect& rect, int padding) {
    const auto p = static_cast<float>(padding);
    // The size grows by twice the padding because the origin has moved back by one: x 10 and width
    // 20 with padding 5 become 5 and 30. A negative padding shrinks the rectangle.
    return {rect.x - p, rect.y - p, rect.width + 2.0f * p, rect.height + 2.0f * p};
}

}  // namespace Vorlin::Tools::Extensions
