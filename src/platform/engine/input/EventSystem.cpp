#include "platform/engine/input/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Graphic.h"

namespace Engine {
namespace {

// Where an object comes in drawing order: its root's creation, then sibling indices downwards.
std::vector<int> DrawingKey(const GameObject& object) {
    std::vector<int> key;
    const Transform* node = object.transform();
    for (; node->parent() != nullptr; node = node->parent()) {
        key.push_back(node->GetSiblingIndex());
    }
    key.push_back(node->gameObject()->GetInstanceID());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* system : FindObjectsOfType<EventSystem>()) {
        if (system->isActiveAndEnabled()) {
            return system;
        }
    }
    return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    std::vector<std::pair<std::vector<int>, GameObject*>> hits;
    for (UI::Graphic* graphic : FindObjectsOfType<UI::Graphic>()) {
        if (!graphic->isActiveAndEnabled()) {
            continue;
        }
        GameObject* object = graphic->gameObject();
        const auto* area = object->GetComponent<RectTransform>();
        if (area == nullptr || !area->ContainsScreenPoint(eventData.position)) {
            continue;
        }
        if (std::none_of(hits.begin(), hits.end(),
                         [object](const auto& hit) { return hit.second == object; })) {
            hits.emplace_back(DrawingKey(*object), object);
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    const int count = static_cast<int>(hits.size());
    for (int i = 0; i < count; ++i) {
        results.push_back(RaycastResult{Ref<GameObject>(hits[static_cast<std::size_t>(i)].second),
                                        count - 1 - i});
    }
}

}  // namespace Engine
