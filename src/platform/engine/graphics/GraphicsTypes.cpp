#include "platform/engine/graphics/GraphicsTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/EventSystem.h"

namespace Engine {

void RegisterGraphicsTypes() {
    auto& registry = TypeRegistry::Global();
    registry.Add<RectTransform, Component>("RectTransform")
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
    registry.Add<Animator, Behaviour>("Animator")
        .Field("speed", &Animator::speed_)
        .Method("SetSpeed", &Animator::SetSpeed)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    registry.Add<EventSystem, Behaviour>("EventSystem");
}

}  // namespace Engine
