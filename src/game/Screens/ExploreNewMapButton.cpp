/*
 * Tests for a next map first, then closes the tutorial panel, reports the departure and starts the
 * camera's flight, in that order. A step whose manager is not found is skipped without stopping
 * the others, and the result is still true.
 */
#include "game/Screens/ExploreNewMapButton.h"

#include "game/Economy/OfflineEarnings.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/Managers.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/View/CameraController.h"
#include "game/World/NextMapBoatController.h"
#include "platform/engine/Log.h"

namespace Dunmere {

bool LeaveForNextMap() {
    // The flight hides the whole screen and only the next map brings one back.
    if (!NextMapBoatController::HasNextMap()) {
        Engine::Debug::Log("ExploreNewMapButton: there is no map after this one to leave for");
        return false;
    }
    // 1.
    if (auto* tutorial = TryFind<TutorialManager>()) {
        tutorial->CloseTutoPanel();
    }
    // 2.
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        auto* earnings = TryFind<OfflineEarnings>();
        // Without OfflineEarnings the departure is still reported, with an elapsed time of 0.
        analytics->OnLoadNewMap(1, earnings != nullptr ? earnings->GetElapsedTime() : 0.0f);
    }
    // 3.
    if (auto* camera = TryFind<CameraController>()) {
        camera->OnLeaveMap();
    }
    return true;
}

void ExploreNewMapButton::OnClick() {
    (void)LeaveForNextMap();
}

}  // namespace Dunmere
