#pragma once
// The leave-map button's click: closes the tutorial panel, reports the departure and starts the
// camera's flight to the departure boat, which then sails and loads the next map. On the last map
// of the build there is no next map: the click only logs, and the screen stays as it is.
//
//   leave-map button onClick (scene data): {"target": {"ref": <this>}, "method": "OnClick"}
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class ExploreNewMapButton final : public Engine::Behaviour {
  public:
    void OnClick();
};

// What the click does; also the explorer button view's OnLeaveMap. False: nothing was started.
bool LeaveForNextMap();

}  // namespace Dunmere
