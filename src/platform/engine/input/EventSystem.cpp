/*
 * Finds the interface objects under a screen point and turns a press and release on one of them
 * into a click. Process is fed one PointerFrame at a time and asks SelectableAt, which takes the
 * top result of RaycastAll and climbs its parents. The press is kept in pressed_ between frames,
 * together with whether the pointer is still over it, which pressing() reports. Within a frame,
 * press, cancel, movement and release are handled in that order, so a press and release in one
 * frame can still click.
 */
#include "platform/engine/input/EventSystem.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace Engine {
namespace {

// Where an object comes in drawing order: its root's creation, then sibling indices downwards.
std::vector<int> DrawingKey(const GameObject& object) {
    // Vectors compare element by element and a prefix comes first, so a parent sorts before its
    // children. A root with instance ID 7, its child at index 1 and that one's child at index 0
    // give {7, 1, 0}.
    std::vector<int> key;
    const Transform* node = object.transform();
    for (; node->parent() != nullptr; node = node->parent()) {
        key.push_back(node->GetSiblingIndex());
    }
    key.push_back(node->gameObject()->GetInstanceID());
    std::reverse(key.begin(), key.end());
    return key;
}

// The canvases above an object: whether all are enabled, and the root's sorting order.
struct CanvasPlacement {
    bool shown = true;
    int sortingOrder = 0;
};

CanvasPlacement PlacementOf(const GameObject& object) {
    CanvasPlacement placement;
    for (const Transform* node = object.transform(); node != nullptr; node = node->parent()) {
        if (const auto* canvas = node->gameObject()->GetComponent<UI::Canvas>()) {
            placement.shown = placement.shown && canvas->enabled();
            placement.sortingOrder = canvas->sortingOrder();  // the last found is the root
        }
    }
    return placement;
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* system : UI::UIPresence::Listed(&UI::UIPresence::eventSystems)) {
        if (UI::UIPresence::Live(*system) && system->isActiveAndEnabled()) {
            return system;
        }
    }
    return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    UI::Canvas::ForceUpdateCanvases();
    struct Hit {
        int sortingOrder;
        std::vector<int> key;
        GameObject* object;
    };
    std::vector<Hit> hits;
    for (UI::Graphic* graphic : UI::UIPresence::Listed(&UI::UIPresence::graphics)) {
        if (!UI::UIPresence::Live(*graphic) || !graphic->isActiveAndEnabled() ||
            !graphic->raycastTarget()) {
            continue;
        }
        GameObject* object = graphic->gameObject();
        // An object with several graphics is reported once, so depth counts objects, not graphics.
        if (std::any_of(hits.begin(), hits.end(),
                        [object](const Hit& hit) { return hit.object == object; })) {
            continue;
        }
        const auto* area = object->GetComponent<RectTransform>();
        if (area == nullptr || !area->ContainsScreenPoint(eventData.position)) {
            continue;
        }
        const CanvasPlacement placement = PlacementOf(*object);
        if (!placement.shown || !UI::GroupEffectOn(*object).blocksRaycasts) {
            continue;
        }
        hits.push_back(Hit{placement.sortingOrder, DrawingKey(*object), object});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // The operands compare greater-than, so the highest sorting order comes first and ties go
        // to the later drawing key.
        return std::tie(a.sortingOrder, a.key) > std::tie(b.sortingOrder, b.key);
    });
    const int count = static_cast<int>(hits.size());
    for (int i = 0; i < count; ++i) {
        const Hit& hit = hits[static_cast<std::size_t>(i)];
        // Three hits get depths 2, 1 and 0 from the top down.
        results.push_back(
            RaycastResult{Ref<GameObject>(hit.object), count - 1 - i, hit.sortingOrder});
    }
}

UI::Selectable* EventSystem::SelectableAt(glm::vec2 position) const {
    std::vector<RaycastResult> hits;
    RaycastAll({position}, hits);
    if (hits.empty() || !hits.front().gameObject) {
        return nullptr;
    }
    // Only the topmost hit is followed upwards; when nothing enabled is found there, the hits
    // beneath it are not tried.
    for (const Transform* node = hits.front().gameObject->transform(); node != nullptr;
         node = node->parent()) {
        for (UI::Selectable* selectable : node->gameObject()->GetComponents<UI::Selectable>()) {
            if (selectable->isActiveAndEnabled()) {
                return selectable;
            }
        }
    }
    return nullptr;
}

void EventSystem::Process(const PointerFrame& pointer) {
    if (current() != this) {
        pressed_.Reset();
        pointerDown_ = false;
        return;
    }
    if (pointer.pressed) {
        pointerDown_ = true;
        pressed_ = SelectableAt(pointer.position);
        pressedUnderPointer_ = static_cast<bool>(pressed_);
        lastPointer_ = pointer.position;
    }
    if (pointer.canceled) {
        pressed_.Reset();
        pointerDown_ = false;
        return;
    }
    // A press in this frame was just looked up above, so it is left out here.
    if (pointerDown_ && pressed_ && !pointer.pressed && pointer.position != lastPointer_) {
        // Looked at again only when the held pointer moved.
        lastPointer_ = pointer.position;
        pressedUnderPointer_ = SelectableAt(pointer.position) == pressed_.get();
    }
    if (pointer.released && pointerDown_) {
        pointerDown_ = false;
        // pressed_ is emptied before the click, so whatever the click runs finds no press in
        // progress. The lookup is done afresh because objects may have moved under a pointer that
        // stayed still.
        const Ref<UI::Selectable> target = std::exchange(pressed_, nullptr);
        if (target && SelectableAt(pointer.position) == target.get()) {
            target->Click();  // refused unless interactable through its groups
        }
    }
}

const UI::Selectable* EventSystem::pressing() const {
    return pointerDown_ && pressedUnderPointer_ && pressed_ ? pressed_.get() : nullptr;
}

// A press begun before disabling must not turn into a click after enabling again.
void EventSystem::OnDisable() {
    pressed_.Reset();
    pointerDown_ = false;
}

}  // namespace Engine
