#pragma once
// How a size is scaled towards a target size: FIT by the smaller of the two ratios (the result
// fits inside the target), COVER by the larger (the result covers it).
#include <cstdint>

namespace Vorlin::Tools::Extensions {

enum class RESCALE_MODE : std::int32_t { FIT = 0, COVER = 1 };

// The FIT or COVER ratio between the target size and the current size; 0 when either size has
// a side that is not positive.
[[nodiscard]] float RescaleRatio(float width, float height, float targetWidth, float targetHeight,
                                 RESCALE_MODE fit);

}  // namespace Vorlin::Tools::Extensions
