/*
 * Runs the digs of an excavation site and the discover button that opens finished ones. Excavate
 * starts the countdown, Tick takes frame time off it, and OnExcavationEnd marks the loot ready;
 * OpenChestUI then asks the controller for a result and starts the next dig. The saved remaining
 * time and the saved clock time belong together: on start and on resume, CheckOfflineExcavation
 * takes the absence since that clock time off the remaining time. Init must come first, since it
 * sets the prefix and id from which the save keys are built.
 */
#include "game/Excavation/ExcavationScript.h"

#include "game/Boot/GameState.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/Excavation/DiscoverButtonUI.h"
#include "game/Excavation/ExcavationArithmetic.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/Managers.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/View/CameraController.h"
#include "game/World/RessourcesManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/world/Camera.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::CustomUserData::DateTime;

// Asked at Init and again at each Excavate, so switching the debug flag on during play shortens
// the next dig as well.
bool DebugDigs() {
    const auto* analytics = TryFind<AnalyticsManager>();
    return analytics != nullptr && analytics->isDebug;
}

// The camera taps are cast from: the camera controller's, or the scene's main camera while the
// map has no controller (or it has not set its camera yet).
const Engine::Camera* TapCamera() {
    if (const auto* controller = TryFind<CameraController>(); controller && controller->cam) {
        return controller->cam.get();
    }
    return Engine::Camera::main();
}

// Used for the analytics event only; without an OfflineEarnings object the event reports 0.
float ElapsedPlayTime() {
    auto* offline = TryFind<OfflineEarnings>();
    return offline != nullptr ? offline->GetElapsedTime() : 0.0f;
}

}  // namespace

std::string ExcavationScript::Key(const char* literal) const {
    return prefix_ + literal + std::to_string(_id);
}

// Worked out anew on each call, with a missing artefact manager counting as a boost of 0. The
// countdown uses it once, at the start of a dig, while the fill image uses the current value at
// each refresh.
float ExcavationScript::expeditionBoost() const {
    return DigBoost(_excavationTimeInSec,
                    _artefactManager ? _artefactManager->expeditionSpeedBoost : 0.0f);
}

// The values passed are literals, 1 for a running dig and 2 for ready loot. They match
// State::Searching and State::Found, so renumbering the enum means changing them and the animator
// too.
void ExcavationScript::SetStateInt(int value) {
    if (_superScoutAnimator) {
        _superScoutAnimator->SetInteger(StateIntName, value);
    }
}

void ExcavationScript::Init(int id) {
    // 1. Short digs until the ascension (or in debug).
    if (!Game().game.hasAscended || DebugDigs()) {
        _excavationTimeInSec = ShortDigSeconds;
    }
    // 2.
    _artefactManager = Engine::Ref<ArtefactManager>(TryFind<ArtefactManager>());
    // Prefix and id are set before the first save access below, because Key joins both into the
    // key. A filled prefix is also what initialised() tests, so from here on taps, pauses and
    // quits are handled.
    prefix_ = Game().game.sceneName;
    _id = id;
    if (_collider) {
        _collider->SetEnabled(true);
    }
    // 3.
    _isExcavating = DataSave::Get(Key(IsExcavatingKey), false);
    // 4.
    if (_superScout) {
        _superScout->SetActive(true);
    }
    // Runs after the saved flag is read, as it returns at once for a site that was not digging.
    // The timer is refreshed afterwards so that an idle site shows its state too.
    CheckOfflineExcavation();
    UpdateTimer();
}

void ExcavationScript::Excavate() {
    if (DebugDigs()) {
        _excavationTimeInSec = ShortDigSeconds;
    }
    StartExcavation();
    DataSave::Set(Key(ExcavationTimeKey), DateTime::Now());
    // The boost is taken off once, here. An artefact level gained during the dig therefore
    // shortens the next dig, not this countdown.
    _excavationRemainingTimer = _excavationTimeInSec - expeditionBoost();
    _state = State::Searching;
    _frameCounter = 0;
    UpdateTimer();
    if (_explorationTimer) {
        _explorationTimer->SetActive(true);
    }
    // Forms a pair with the clock time saved above. If the game ends without a pause or quit call,
    // the catch-up still measures from the start of the dig with its full remaining time.
    DataSave::Set(Key(RemainingTimeKey), _excavationRemainingTimer);
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnExcavationStart(prefix_, ElapsedPlayTime());
    }
}

// Shared by a new dig and by one resumed from the save. It sets only the flag and the animation;
// the callers set the state and the countdown.
void ExcavationScript::StartExcavation() {
    _isExcavating = true;
    DataSave::Set(Key(IsExcavatingKey), true);
    SetStateInt(1);
}

void ExcavationScript::Tick() {
    if (_state != State::Searching) {
        return;
    }
    // Tested before the subtraction, so the dig ends on the tick after the timer drops below zero:
    // with 0.01 s left and a frame of 0.02 s, this tick leaves -0.01 and the next one ends the
    // dig.
    if (_excavationRemainingTimer < 0.0f) {
        OnExcavationEnd();
        return;
    }
    _frameCounter += 1;
    _excavationRemainingTimer -= Engine::Time::deltaTime();
    // The text and fill are refreshed on every third tick; the countdown itself runs on each one.
    if (_frameCounter % 3 == 0) {
        UpdateTimer();
    }
}

void ExcavationScript::UpdateTimer() {
    if (_fillImage) {
        _fillImage->SetFillAmount(
            ExcavationFill(_excavationRemainingTimer, _excavationTimeInSec, expeditionBoost()));
    }
    if (_timeText) {
        _timeText->SetText(ExcavationTimerText(_excavationRemainingTimer));
    }
}

// Reached from the countdown and from the catch-up. _isExcavating and its saved flag stay true
// while the loot waits, because CheckOfflineExcavation returns early without them and could not
// bring the loot back at the next start.
void ExcavationScript::OnExcavationEnd() {
    SetStateInt(2);
    _state = State::Found;
    _excavationRemainingTimer = 0.0f;
    UpdateTimer();
    if (_explorationTimer) {
        _explorationTimer->SetActive(false);
    }
    _canLoot = true;
    if (auto* button = TryFind<DiscoverButtonUI>()) {
        button->ShowDiscoverButton();
    }
    if (Game().tutorial._isEcavation) {
        if (auto* tutorial = TryFind<TutorialManager>();
            tutorial != nullptr && tutorial->EndExcavation.ListenerCount() > 0) {
            tutorial->EndExcavation.Emit();
        }
    }
}

// A tap during a dig is refused at the start, so it cannot restart the countdown.
bool ExcavationScript::IsOnExplorer(glm::vec3 screenPosition) {
    if (_state == State::Searching || !initialised()) {
        return false;
    }
    const Engine::Camera* camera = TapCamera();
    if (camera == nullptr) {
        return false;
    }
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(camera->ScreenPointToRay(screenPosition), hit, TapDistance,
                                  _layerMask, Engine::QueryTriggerInteraction::Ignore) ||
        hit.collider == nullptr) {
        return false;
    }
    // The ray may hit another site's collider, so the id decides whether this tap belongs to this
    // site.
    const auto* site = hit.collider->GetComponent<ExcavationScript>();
    if (site == nullptr || site->_id != _id) {
        return false;
    }
    if (_state == State::Found) {
        OpenChestUI();
        // Checked after the opening, which clears this site's _canLoot; the button stays if
        // another site is still ready.
        if (auto* button = TryFind<DiscoverButtonUI>()) {
            button->CheckHideButton();
        }
    } else {
        if (auto* tutorial = TryFind<TutorialManager>()) {
            tutorial->CloseTutoPanel();
        }
        Excavate();
    }
    return true;
}

// Does not test whether loot is ready: the tap checks the state and the discover button checks
// canLoot() before calling.
void ExcavationScript::OpenChestUI() {
    auto* controller = TryFind<ExcavationController>();
    if (controller != nullptr && controller->shownResult().has_value()) {
        // One result at a time: this loot waits, ready, until the one on show is collected.
        return;
    }
    _isExcavating = false;
    _canLoot = false;
    DataSave::Set(Key(IsExcavatingKey), false);
    if (controller != nullptr) {
        controller->OnExcavationEnd();
    }
    Excavate();
}

glm::vec3 ExcavationScript::GetSuperScoutPosition() const {
    return _superScout ? _superScout->transform()->position() : transform()->position();
}

void ExcavationScript::CheckOfflineExcavation() {
    if (!_isExcavating || !DataSave::Exist(Key(ExcavationTimeKey)) ||
        !DataSave::Exist(Key(RemainingTimeKey))) {
        return;
    }
    // One clock reading serves both the subtraction and the save at the end, so no time falls
    // between the two.
    const DateTime now = DateTime::Now();
    _lastExcavationTime = DataSave::Get(Key(ExcavationTimeKey), now);
    const float saved = DataSave::Get(Key(RemainingTimeKey), 0.0f);
    const CatchUp caught = CatchUpDig(saved, AbsenceSeconds(_lastExcavationTime, now));
    if (!caught.found) {
        // On a resume in the middle of a dig the animation and flag are already set. After a start
        // the state is still Idle, so both have to be set again.
        if (_state != State::Searching) {
            StartExcavation();
        }
        _state = State::Searching;
        _excavationRemainingTimer = caught.remaining;
        UpdateTimer();
        if (_explorationTimer) {
            _explorationTimer->SetActive(true);
        }
    } else {
        OnExcavationEnd();
    }
    // The time goes with the remaining time it was taken off, so that the same absence is never
    // taken off twice.
    DataSave::Set(Key(RemainingTimeKey), _excavationRemainingTimer);
    DataSave::Set(Key(ExcavationTimeKey), now);
}

// Written in any state. For an idle site the values have no effect, because its saved flag is
// false.
void ExcavationScript::SaveLeaving() const {
    DataSave::Set(Key(RemainingTimeKey), _excavationRemainingTimer);
    DataSave::Set(Key(ExcavationTimeKey), DateTime::Now());
}

void ExcavationScript::OnApplicationPause(bool paused) {
    if (!initialised()) {
        return;
    }
    if (paused) {
        SaveLeaving();
    } else {
        CheckOfflineExcavation();
    }
}

void ExcavationScript::OnApplicationQuit() {
    if (initialised()) {
        SaveLeaving();
    }
}

void DiscoverButtonUI::OnButtonClick() {
    if (Game().tutorial._isEcavation) {
        if (auto* tutorial = TryFind<TutorialManager>()) {
            tutorial->EndExcavationTuto();
        }
    }
    if (auto* ressources = TryFind<RessourcesManager>()) {
        for (const auto& site : ressources->_enabledExcavations) {
            if (site && site->canLoot()) {
                if (auto* camera = TryFind<CameraController>()) {
                    camera->OnLootArtifactNoTransition(site->GetSuperScoutPosition());
                }
                site->OpenChestUI();
                // One site per click, as the controller shows one result at a time. With two sites
                // ready, the first in the list opens and the button remains for the other.
                break;
            }
        }
    }
    CheckHideButton();
}

void DiscoverButtonUI::ShowDiscoverButton() {
    if (_discoverButton && !_discoverButton->activeSelf()) {
        _discoverButton->SetActive(true);
    }
}

// Only ever hides the button; showing it is left to the end of a dig. Without a resources manager
// no site counts as ready.
void DiscoverButtonUI::CheckHideButton() {
    bool anyReady = false;
    if (auto* ressources = TryFind<RessourcesManager>()) {
        for (const auto& site : ressources->_enabledExcavations) {
            anyReady = anyReady || (site && site->canLoot());
        }
    }
    if (!anyReady && _discoverButton) {
        _discoverButton->SetActive(false);
    }
}

bool DiscoverButtonUI::IsShown() const {
    return _discoverButton && _discoverButton->activeSelf();
}

void RegisterExcavationScriptTypes() {
    Engine::TypeRegistry::Global()
        .Add<ExcavationScript, RessourceScript>("ExcavationScript")
        .Field("_superScout", &ExcavationScript::_superScout)
        .Field("_collider", &ExcavationScript::_collider)
        .Field("_explorationTimer", &ExcavationScript::_explorationTimer)
        .Field("_superScoutAnimator", &ExcavationScript::_superScoutAnimator)
        .Field("_excavationTimeInSec", &ExcavationScript::_excavationTimeInSec,
               [](float seconds) {
                   // The returned text is the error and an empty one accepts the value: 300
                   // passes, 0 and negative times are refused.
                   return seconds > 0.0f ? std::string() : "expected a dig time above 0";
               })
        .Field("_timeText", &ExcavationScript::_timeText)
        .Field("_fillImage", &ExcavationScript::_fillImage)
        .Method("OpenChestUI", &ExcavationScript::OpenChestUI);
}

void RegisterDiscoverButtonTypes() {
    Engine::TypeRegistry::Global()
        .Add<DiscoverButtonUI, Engine::Behaviour>("DiscoverButtonUI")
        .Field("_discoverButton", &DiscoverButtonUI::_discoverButton)
        .Method("OnButtonClick", &DiscoverButtonUI::OnButtonClick);
}

}  // namespace Dunmere
