/*
 * Calls each type's own registration function, the banner's before the camera controller's.
 */
#include "game/View/ViewTypes.h"

#include "game/View/CameraController.h"
#include "game/View/NewResourceMessage.h"

namespace Dunmere {

void RegisterViewTypes() {
    RegisterNewResourceMessageTypes();
    RegisterCameraTypes();
}

}  // namespace Dunmere
