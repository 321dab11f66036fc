#include "platform/engine/ui/UI.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/TextMesh.h"

namespace Engine::UI {

void RegisterTypes() {
    auto& registry = TypeRegistry::Global();
    registry.Add<Graphic, Behaviour>("Graphic").Field("color", &Graphic::color_);
    registry.Add<Text, Graphic>("Text")
        .Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Method("SetText", &Text::SetText);
    registry.Add<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite_)
        .Field("fillAmount", &Image::fillAmount_)
        .Method("SetSprite", &Image::SetSprite)
        .Method("SetFillAmount", &Image::SetFillAmount);
    registry.Add<Selectable, Behaviour>("Selectable")
        .Field("interactable", &Selectable::interactable_)
        .Method("SetInteractable", &Selectable::SetInteractable);
    registry.Add<Button, Selectable>("Button").Field("onClick", &Button::onClick);
    registry.Add<Toggle, Selectable>("Toggle")
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
    RegisterTextMeshType();
}

}  // namespace Engine::UI
