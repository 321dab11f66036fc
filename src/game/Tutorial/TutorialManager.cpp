/*
 * Moves the tutorials on by turning signals into overlay animations, and keeps their progress in
 * the shared tutorial flags and in the save. Init loads the flags, and AfterInit then connects the
 * listeners and resumes an unfinished tutorial on its own map. A step usually shows the overlay
 * before it fires its trigger, because Fire drops triggers while the animator is inactive. The End
 * methods clear a flag both in memory and in the save, whereas closing the panel leaves the
 * tutorial to be resumed.
 */
#include "game/Tutorial/TutorialManager.h"

#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Excavation/DiscoverButtonUI.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/UIManager.h"
#include "game/Tutorial/OnBoardingScript.h"
#include "game/View/CameraController.h"
#include "game/World/RessourcesManager.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

// The map prefixes the tutorials belong to: the excavation tutorial is the first map's, the
// ascend tutorial's welcome is the second map's.
constexpr const char* FirstMap = "map0";
constexpr const char* SecondMap = "map1";

}  // namespace

// With none of the keys saved the flags become true, false, false, so only the first tutorial
// runs. AfterInit decides from these flags and must come later.
void TutorialManager::Init() {
    TutorialFlags& flags = Game().tutorial;
    flags._isTuto = DataSave::Get<bool>(FirstTutoKey, true);
    flags._isAscend = DataSave::Get<bool>(FirstAscendKey, false);
    flags._isEcavation = DataSave::Get<bool>(FirstExcavationKey, false);
}

void TutorialManager::AfterInit() {
    const TutorialFlags& flags = Game().tutorial;
    const std::string& map = Game().game.sceneName;
    // 1. The first tutorial: each step the game raises plays the overlay's next animation.
    if (flags._isTuto) {
        // These five listeners exist only if the first tutorial was still running at map start;
        // otherwise raising TutoWorker2, for example, plays nothing.
        tutoSkip_ = TutoSkip.Connect([this] { Fire(Step1); });
        tutoScout_ = TutoScout.Connect([this] { Fire(Step2); });
        tutoWorker1_ = TutoWorker1.Connect([this] { Fire(Step3); });
        tutoWorker2_ = TutoWorker2.Connect([this] { Fire(Step4); });
        tutoEnd_ = TutoEnd.Connect([this] { EndTuto(); });
        // No trigger is fired along with the overlay: Step1 waits for TutoSkip.
        ShowOverlay(true);
    }
    // 2. The excavation tutorial's two steps.
    beginExcavation_ = BeginExcavation.Connect([this] {
        UIManager::CloseAllPopUp();
        Fire(Excavation1);
    });
    // Shows the overlay itself, because it may have been closed since the first step.
    // BeginExcavation has no such call, as StartExcavationTuto shows the overlay before raising
    // it.
    endExcavation_ = EndExcavation.Connect([this] {
        UIManager::CloseAllPopUp();
        ShowOverlay(true);
        Game().tutorial._isCamLocked = true;
        Fire(Excavation2);
    });
    // 3.
    if (flags._isEcavation && map == FirstMap) {
        // Has to follow the two connections above, since the resume works by raising one of those
        // signals.
        CheckExcavationTutoStage();
    }
    // 4. The ascend tutorial's four steps.
    beginAscend_ = BeginAscend.Connect([this] {
        UIManager::CloseAllPopUp();
        ShowOverlay(true);
        Fire(Ascend1);
    });
    ascendWelcome_ = AscendWelcome.Connect([this] {
        ShowOverlay(true);
        Fire(Ascend2);
    });
    // Does not show the overlay: it counts on AscendWelcome having done so, and otherwise Fire
    // drops the trigger.
    ascendMap_ = AscendMap.Connect([this] {
        if (auto* ui = TryFind<UIManager>()) {
            ui->ShowMapButton();
        }
        Fire(Ascend3);
    });
    ascendEnd_ = AscendEnd.Connect([this] {
        if (auto* ui = TryFind<UIManager>()) {
            ui->ShowShopButton();
        }
        Fire(Ascend4);
    });
    // 5.
    if (flags._isAscend && map == SecondMap) {
        ShowOverlay(true);
        AscendWelcome.Emit();
    }
}

// The discover button tells how far the excavation got. If it is shown the tutorial resumes at its
// second step; if it is hidden or absent the first step starts over.
void TutorialManager::CheckExcavationTutoStage() {
    const auto* discover = TryFind<DiscoverButtonUI>();
    if (discover == nullptr || !discover->IsShown()) {
        StartExcavationTuto();
    } else {
        EndExcavation.Emit();
    }
}

void TutorialManager::StartExcavationTuto() {
    // The camera flies to the first enabled site as to a newly found point (the camera itself
    // refuses while the first tutorial runs).
    if (const auto* ressources = TryFind<RessourcesManager>();
        ressources != nullptr && !ressources->_enabledExcavations.empty() &&
        ressources->_enabledExcavations.front()) {
        // Only the first entry of the list is looked at. When it is missing, or there is no
        // camera, the flight is left out and the tutorial starts all the same.
        if (auto* camera = TryFind<CameraController>()) {
            camera->OnNewMineDiscovered(
                ressources->_enabledExcavations.front()->transform()->position(), false);
        }
    }
    // The overlay comes before the signal, whose listener fires Excavation1 at an animator that
    // must already be active.
    ShowOverlay(true);
    BeginExcavation.Emit();
    Game().tutorial._isCamLocked = true;
}

// Outside the excavation tutorial the flag check ends the call early, so it neither writes the
// save nor unlocks a camera locked for another reason.
void TutorialManager::EndExcavationTuto() {
    TutorialFlags& flags = Game().tutorial;
    if (!flags._isEcavation) {
        return;
    }
    flags._isEcavation = false;
    DataSave::Set(FirstExcavationKey, false);
    ShowOverlay(false);
    flags._isCamLocked = false;
}

void TutorialManager::EndAscend() {
    TutorialFlags& flags = Game().tutorial;
    if (!flags._isAscend) {
        return;
    }
    flags._isAscend = false;
    // The memory flag serves the running session, where UIManager::Init reads it at the next map
    // start; the saved key carries it to later sessions.
    Game().game.hasAscended = true;
    DataSave::Set(GameManager::HasAscendedKey, true);
    DataSave::Set(FirstAscendKey, false);
    ShowOverlay(false);
}

// Leaves the flags and the save alone, so AfterInit can resume the tutorial at a later map start.
// While only the first tutorial runs, the call does nothing and its overlay stays.
void TutorialManager::CloseTutoPanel() {
    TutorialFlags& flags = Game().tutorial;
    if (!flags._isAscend && !flags._isEcavation) {
        return;
    }
    ShowOverlay(false);
    flags._isCamLocked = false;
}

void TutorialManager::CloseMapAscend() {
    AscendEnd.Emit();
}

// Clearing the memory flag also releases the upgraders at once, as they read it at every check.
void TutorialManager::EndTuto() {
    Game().tutorial._isTuto = false;
    DataSave::Set(FirstTutoKey, false);
    ShowOverlay(false);
}

void TutorialManager::ShowOverlay(bool shown) {
    if (_tutoPanel) {
        _tutoPanel->SetActive(shown);
    }
}

void TutorialManager::Fire(int trigger) {
    // Hidden, the animator is not playing: the step's trigger would wait for a later showing.
    if (_animator && _animator->isActiveAndEnabled()) {
        _animator->SetTrigger(trigger);
    }
}

void RegisterTutorialTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<TutorialManager, Engine::Behaviour>("TutorialManager")
        .Field("_tutoPanel", &TutorialManager::_tutoPanel)
        .Field("_animator", &TutorialManager::_animator)
        .Method("CloseTutoPanel", &TutorialManager::CloseTutoPanel)
        .Method("CloseMapAscend", &TutorialManager::CloseMapAscend)
        .Method("EndExcavationTuto", &TutorialManager::EndExcavationTuto)
        .Method("EndAscend", &TutorialManager::EndAscend);
    RegisterOnBoardingTypes();
}

}  // namespace Dunmere
