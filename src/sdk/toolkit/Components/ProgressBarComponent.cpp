#include "sdk/toolkit/Components/ProgressBarComponent.h"

#include <string>

namespace Vorlin::Services::UI::Components {

// Copies one reading of the progressor into whichever of the two display parts is set.
void ProgressBarComponent::Init(const Model::IProgressor& progressor) {
    if (ProgressContent) {
        ProgressContent->SetFillAmount(progressor.Ratio());
    }
    // The fill uses Ratio() as given, not these two numbers.
    if (ProgressText) {
        ProgressText->SetText(std::to_string(progressor.Progress()) + " / " +
                              std::to_string(progressor.Max()));
    }
}

}  // namespace Vorlin::Services::UI::Components
