/*
 * Binds text names to the members of four component types in the global registry, so that scene
 * data can set the fields and calls by name can reach the methods. Each Add gives the type's base
 * as well, and the chained Field and Method calls extend that entry. The quoted names are what
 * data refers to: a C++ member can be renamed freely, a quoted name only together with the data.
 */
#include "platform/engine/graphics/GraphicsTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/navigation/NavigationAgent.h"

namespace Engine {

void RegisterGraphicsTypes() {
    auto& registry = TypeRegistry::Global();
    registry.Add<RectTransform, Component>("RectTransform")
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
    // SetTrigger and ResetTrigger lead to the Named variants. The cast on Play picks the overload
    // that takes one string.
    registry.Add<Animator, Behaviour>("Animator")
        .Field("speed", &Animator::speed_)
        .Field("updateMode", &Animator::updateMode_)
        .Field("controller", &Animator::controllerAsset_)
        .Method("SetSpeed", &Animator::SetSpeed)
        .Method("SetTrigger", &Animator::SetTriggerNamed)
        .Method("ResetTrigger", &Animator::ResetTriggerNamed)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    registry.Add<EventSystem, Behaviour>("EventSystem")
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    registry.Add<NavigationAgent, Behaviour>("NavigationAgent")
        .Field("speed", &NavigationAgent::speed_)
        .Field("acceleration", &NavigationAgent::acceleration_)
        .Field("angularSpeed", &NavigationAgent::angularSpeed_)
        .Field("stoppingDistance", &NavigationAgent::stoppingDistance_)
        .Field("isStopped", &NavigationAgent::isStopped_)
        .Field("updateRotation", &NavigationAgent::updateRotation_)
        .Method("ResetPath", &NavigationAgent::ResetPath);
}

}  // namespace Engine
