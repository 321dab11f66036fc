/*
 * Shows the three result panels and turns their button clicks into calls on the excavation
 * controller. The controller is looked up afresh for each call, and its numInstantExcavation
 * decides whether a skip button appears and whether another result follows. A click hides its
 * panel first, then collects the result on show, and only then goes on to the pending instant
 * excavations, one by one or all together. The panels keep no result themselves, so hiding one
 * without a collect call hands nothing out.
 */
#include "game/Excavation/ExcavationPanelUI.h"

#include "game/Excavation/Artefact.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/Managers.h"
#include "game/View/CameraController.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

namespace {

// A reference the scene left unset is passed over, so a map may lack a panel or a skip button.
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

ExcavationController* Controller() {
    return TryFind<ExcavationController>();
}

}  // namespace

// A map without a controller counts as having none pending, which keeps the skip buttons hidden.
bool ExcavationPanelUI::HasInstantExcavation() const {
    const auto* controller = Controller();
    return controller != nullptr && controller->numInstantExcavation > 0;
}

// The skip button is set both ways, so one left visible by an earlier result disappears when
// nothing is pending. The count is read only at this moment: it must be up to date before the
// call, and a later change does not reach the button.
void ExcavationPanelUI::ShowArtifactPanel() {
    SetShown(_artifactPanel, true);
    SetShown(_artifactSkipButton, HasInstantExcavation());
}

void ExcavationPanelUI::ShowMoneyPanel() {
    SetShown(_moneyPanel, true);
    SetShown(_coinsSkipButton, HasInstantExcavation());
}

void ExcavationPanelUI::ShowMapPanel() {
    SetShown(_mapPanel, true);
}

void ExcavationPanelUI::UpdateArtifactPanel(const Artefact& artefact) {
    if (_artifactName) {
        _artifactName->SetText(artefact.Title);
    }
    if (_artifactDescription) {
        _artifactDescription->SetText(artefact.Description);
    }
    // The picture joins when the artefacts carry one.
}

// Piece 3 of 8 reads "3/8".
void ExcavationPanelUI::UpdateMapPanel(int mapNumber, int maxMapNumber) {
    if (_mapNumberText) {
        _mapNumberText->SetText(std::to_string(mapNumber) + "/" + std::to_string(maxMapNumber));
    }
}

void ExcavationPanelUI::UpdateMoneyPanel(const std::string& value) {
    if (_coinsText) {
        _coinsText->SetText(value);
    }
}

void ExcavationPanelUI::HideAll() {
    SetShown(_artifactPanel, false);
    SetShown(_artifactSkipButton, false);
    SetShown(_moneyPanel, false);
    SetShown(_coinsSkipButton, false);
    SetShown(_mapPanel, false);
}

// The panel is hidden before the controller is called, because GetInstantExcavation may show this
// same panel for the next result; hiding it afterwards would close that new result.
void ExcavationPanelUI::CloseArtifactPanel() {
    auto* controller = Controller();
    SetShown(_artifactPanel, false);
    SetShown(_artifactSkipButton, false);
    if (controller == nullptr) {
        return;
    }
    // The result on show is handed out before the next one is chosen, since the controller holds a
    // single shown result at a time.
    controller->CollectArtefact();
    if (controller->numInstantExcavation > 0) {
        controller->GetInstantExcavation();
    }
}

void ExcavationPanelUI::CloseMoneyPanel() {
    auto* controller = Controller();
    SetShown(_moneyPanel, false);
    SetShown(_coinsSkipButton, false);
    if (controller == nullptr) {
        return;
    }
    controller->CollectCoins();
    if (controller->numInstantExcavation > 0) {
        controller->GetInstantExcavation();
    }
}

// Collects the result on show first, then the pending ones in one go, so no further panel has to
// be clicked through.
void ExcavationPanelUI::CollectArtifactAndAll() {
    auto* controller = Controller();
    SetShown(_artifactPanel, false);
    SetShown(_artifactSkipButton, false);
    if (controller != nullptr) {
        controller->CollectArtefact();
        if (controller->numInstantExcavation > 0) {
            controller->CollectAllInstantArtifacts();
        }
    }
    // Done whether or not anything was pending, and even without a controller. The plain close
    // buttons make no such call.
    if (auto* camera = TryFind<CameraController>()) {
        camera->TakeControl();
    }
}

void ExcavationPanelUI::CollectMoneyAndAll() {
    auto* controller = Controller();
    SetShown(_moneyPanel, false);
    SetShown(_coinsSkipButton, false);
    if (controller != nullptr) {
        controller->CollectCoins();
        if (controller->numInstantExcavation > 0) {
            controller->CollectAllInstantArtifacts();
        }
    }
    if (auto* camera = TryFind<CameraController>()) {
        camera->TakeControl();
    }
}

// Hides before collecting, like the other buttons, and leaves whatever follows to CollectMap.
void ExcavationPanelUI::CloseMapPanel() {
    SetShown(_mapPanel, false);
    if (auto* controller = Controller()) {
        controller->CollectMap();
    }
}

void RegisterExcavationPanelTypes() {
    Engine::TypeRegistry::Global()
        .Add<ExcavationPanelUI, Engine::Behaviour>("ExcavationPanelUI")
        .Field("_artifactPanel", &ExcavationPanelUI::_artifactPanel)
        .Field("_artifactName", &ExcavationPanelUI::_artifactName)
        .Field("_artifactDescription", &ExcavationPanelUI::_artifactDescription)
        .Field("_artifactImage", &ExcavationPanelUI::_artifactImage)
        .Field("_artifactSkipButton", &ExcavationPanelUI::_artifactSkipButton)
        .Field("_mapPanel", &ExcavationPanelUI::_mapPanel)
        .Field("_mapNumberText", &ExcavationPanelUI::_mapNumberText)
        .Field("_moneyPanel", &ExcavationPanelUI::_moneyPanel)
        .Field("_coinsText", &ExcavationPanelUI::_coinsText)
        .Field("_coinsSkipButton", &ExcavationPanelUI::_coinsSkipButton)
        .Method("CloseArtifactPanel", &ExcavationPanelUI::CloseArtifactPanel)
        .Method("CloseMoneyPanel", &ExcavationPanelUI::CloseMoneyPanel)
        .Method("CloseMapPanel", &ExcavationPanelUI::CloseMapPanel)
        .Method("CollectArtifactAndAll", &ExcavationPanelUI::CollectArtifactAndAll)
        .Method("CollectMoneyAndAll", &ExcavationPanelUI::CollectMoneyAndAll);
}

}  // namespace Dunmere
