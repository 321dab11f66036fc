/*
 * Asks the owning object for its layer on each call, storing no copy.
 */
#include "platform/engine/graphics/MeshRenderer.h"

#include "platform/engine/GameObject.h"

namespace Engine {

int MeshRenderer::layer() const {
    return gameObject()->layer();
}

}  // namespace Engine
