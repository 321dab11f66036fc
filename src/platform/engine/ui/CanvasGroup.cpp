/*
 * Works out alpha, interactability and raycast blocking for an object by walking from it up its
 * parents and folding in the enabled groups, with nothing cached between calls.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace Engine::UI {

float CanvasGroup::alpha() const {
    // Written as a negated comparison so that NaN, which fails every comparison, also lands on 0.
    if (!(alpha_ > 0.0f)) {
        return 0.0f;
    }
    return alpha_ < 1.0f ? alpha_ : 1.0f;
}

GroupEffect GroupEffectOn(const GameObject& object) {
    GroupEffect effect;
    for (const Transform* node = object.transform(); node != nullptr; node = node->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : node->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            effect.alpha *= group->alpha();
            effect.interactable = effect.interactable && group->interactable();
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts();
            // Only ends the climb after this node: the other groups on the same object still
            // count. Alphas 0.5 here and 0.5 above give 0.25, or 0.5 if this one ignores its
            // parents.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) {
            break;
        }
    }
    return effect;
}

}  // namespace Engine::UI
