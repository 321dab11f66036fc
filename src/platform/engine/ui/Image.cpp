/*
 * Checks the fill origin on reading, so a stored 3 reads as 0 for Horizontal yet 3 for Radial90.
 */
#include "platform/engine/ui/Image.h"

namespace Engine::UI {

int Image::fillOrigin() const {
    const int last =
        fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical ? 1 : 3;
    return fillOrigin_ >= 0 && fillOrigin_ <= last ? fillOrigin_ : 0;
}

}  // namespace Engine::UI
