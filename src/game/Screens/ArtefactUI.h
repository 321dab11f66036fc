#pragma once
// One row of the artefact screen: the artefact's picture, title, description, value and level bar,
// and the cover over an artefact not found yet. The artefact controller fills it
// (ArtefactController::UpdateUIByIndex).
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class ArtefactUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> TextTitle;
    Engine::Ref<Engine::UI::Text> TextDescription;
    Engine::Ref<Engine::UI::Text> TextValue;
    // A filled image: its fill is the level over the top level.
    Engine::Ref<Engine::UI::Image> LevelSlider;
    Engine::Ref<Engine::GameObject> UnknownImage;
};

}  // namespace Dunmere
