#include "sdk/toolkit/Components/ComponentTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Components/AdaptDpiDragThreshold.h"
#include "sdk/toolkit/Components/AdjustGridLayoutCellSize.h"
#include "sdk/toolkit/Components/CameraResizer.h"
#include "sdk/toolkit/Components/Disabler.h"
#include "sdk/toolkit/Components/DontDestroyScript.h"
#include "sdk/toolkit/Components/GoToSceneComponent.h"
#include "sdk/toolkit/Components/ProgressBarComponent.h"
#include "sdk/toolkit/Components/SceneField.h"
#include "sdk/toolkit/Components/UIRotator.h"

namespace Vorlin::Tools {

// Describes the toolkit's components to the global type registry, so that scene data can name them
// and fill in their fields. Each entry ties a text name to a C++ type and to the members reachable
// by name, some of them methods. The texts are separate from the C++ identifiers: renaming a
// member in code leaves its key as it was, while changing a text here breaks scene data that uses
// the old one.
void RegisterComponentTypes() {
    using Engine::Behaviour;
    auto& registry = Engine::TypeRegistry::Global();
    // A plain struct rather than a Behaviour, hence a record without a base type.
    registry.AddRecord<Runtime::SceneField>("SceneField")
        .Field("sceneName", &Runtime::SceneField::sceneName);
    using Services::DevTools::SceneNavigation::Components::GoToSceneComponent;
    registry.Add<GoToSceneComponent, Behaviour>("GoToSceneComponent")
        .Field("TargetSceneName", &GoToSceneComponent::TargetSceneName);
    registry.Add<Runtime::CameraResizer, Behaviour>("CameraResizer")
        .Field("Ratio", &Runtime::CameraResizer::Ratio)
        .Field("Coefficient", &Runtime::CameraResizer::Coefficient)
        .Field("cam", &Runtime::CameraResizer::cam);
    // Registering perform makes it reachable by name as well as from Awake.
    registry.Add<Runtime::Disabler, Behaviour>("Disabler")
        .Field("showOnIOS", &Runtime::Disabler::showOnIOS)
        .Field("showOnAndroid", &Runtime::Disabler::showOnAndroid)
        .Field("showOnWebGL", &Runtime::Disabler::showOnWebGL)
        .Method("perform", &Runtime::Disabler::perform);
    // Has no fields to set. The class sits in the global namespace, so it needs no qualifier here.
    registry.Add<DontDestroyScript, Behaviour>("DontDestroyScript");
    registry.Add<Class::AdaptDpiDragThreshold, Behaviour>("AdaptDpiDragThreshold")
        .Field("referenceDpi", &Class::AdaptDpiDragThreshold::referenceDpi)
        .Field("referencePixelDrag", &Class::AdaptDpiDragThreshold::referencePixelDrag)
        .Method("UpdatePixelDrag", &Class::AdaptDpiDragThreshold::UpdatePixelDrag);
    // Only the speed is exposed; the transform pointer is private and filled in by Awake.
    registry.Add<UI::UIRotator, Behaviour>("UIRotator")
        .Field("rotationSpeed", &UI::UIRotator::rotationSpeed);
    registry.Add<UI::AdjustGridLayoutCellSize, Behaviour>("AdjustGridLayoutCellSize")
        .Field("adjustBothAxis", &UI::AdjustGridLayoutCellSize::adjustBothAxis)
        .Method("UpdateCellSize", &UI::AdjustGridLayoutCellSize::UpdateCellSize);
    using Services::UI::Components::ProgressBarComponent;
    // Init is not registered: it takes an IProgressor, which C++ code has to supply.
    registry.Add<ProgressBarComponent, Behaviour>("ProgressBarComponent")
        .Field("ProgressContent", &ProgressBarComponent::ProgressContent)
        .Field("ProgressText", &ProgressBarComponent::ProgressText);
}

}  // namespace Vorlin::Tools
