/*
 * Folds the canvas groups afresh on each call; without a game object the alpha is 1.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Engine::UI {

float Graphic::inheritedAlpha() const {
    return gameObject() != nullptr ? GroupEffectOn(*gameObject()).alpha : 1.0f;
}

}  // namespace Engine::UI
