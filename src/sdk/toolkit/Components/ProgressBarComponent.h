#pragma once
// ProgressBarComponent: shows a progressor's state once, when Init is called: the filled image
// takes its ratio, the text reads "progress / max". Either part may be unset; the owner calls
// Init again when the progress changes.
//   {"type": "ProgressBarComponent", "fields": {"ProgressContent": {"ref": 4}, "ProgressText":
//   {"ref": 5}}}
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/toolkit/Components/IProgressor.h"

namespace Vorlin::Services::UI::Components {

class ProgressBarComponent : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Image> ProgressContent;
    Engine::Ref<Engine::UI::Text> ProgressText;

    // The progressor is read now and not kept beyond the call's effects.
    void Init(const Model::IProgressor& progressor);
};

}  // namespace Vorlin::Services::UI::Components
