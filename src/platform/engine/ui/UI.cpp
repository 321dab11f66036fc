/*
 * Describes the widget types to the global type registry, so that scene data can fill their fields
 * and persistent calls can reach their setters by name. Graphic is added before Text and Image,
 * and Selectable before Button and Toggle, so each of these bases precedes the types built on it.
 * The strings are the names that scene files use, so changing one breaks the data that mentions
 * it.
 */
#include "platform/engine/ui/UI.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/TextMesh.h"

namespace Engine::UI {

void RegisterTypes() {
    auto& registry = TypeRegistry::Global();
    registry.Add<Canvas, Behaviour>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .Method("SetSortingOrder", &Canvas::SetSortingOrder);
    registry.Add<CanvasGroup, Behaviour>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_)
        .Method("SetAlpha", &CanvasGroup::SetAlpha)
        .Method("SetInteractable", &CanvasGroup::SetInteractable)
        .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    registry.Add<Graphic, Behaviour>("Graphic")
        .Field("color", &Graphic::color_)
        .Field("raycastTarget", &Graphic::raycastTarget_)
        .Method("SetRaycastTarget", &Graphic::SetRaycastTarget);
    // Fields point at the members themselves, not at the setters, so a negative fontSize from data
    // bypasses the check in SetFontSize; the fontSize() getter still returns 0 for it.
    registry.Add<Text, Graphic>("Text")
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Field("richText", &Text::richText_)
        .Method("SetText", &Text::SetText);
    registry.Add<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("fillAmount", &Image::fillAmount_)
        .Method("SetSprite", &Image::SetSprite)
        .Method("SetFillAmount", &Image::SetFillAmount);
    registry.Add<Selectable, Behaviour>("Selectable")
        .Field("interactable", &Selectable::interactable_)
        .Method("SetInteractable", &Selectable::SetInteractable);
    registry.Add<Button, Selectable>("Button").Field("onClick", &Button::onClick);
    // Its settings are registered as fields alone, with no setter for a persistent call to name.
    registry.Add<GridLayoutGroup, Behaviour>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    // The isOn field names the member, so filling it does not go through SetIsOn and raises no
    // event, whereas a call to the SetIsOn method does when the value changes. A toggle's
    // onValueChanged can name another toggle's SetIsOn without an argument, and the new value is
    // then passed on.
    registry.Add<Toggle, Selectable>("Toggle")
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
    // TextMesh derives from Component rather than from a widget base, and its own function
    // registers it because that function is the friend with access to its private members.
    RegisterTextMeshType();
}

}  // namespace Engine::UI
