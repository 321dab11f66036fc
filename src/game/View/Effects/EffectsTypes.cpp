/*
 * Enters the four effect components in the global type registry, each under a string name with its
 * fields listed as pairs of a name and a member pointer. The runtime materials are left out,
 * because each effect's Awake builds its own from the registered shader.
 */
#include "game/View/Effects/EffectsTypes.h"

#include "game/View/Effects/Deform.h"
#include "game/View/Effects/DirectionalBlur.h"
#include "game/View/Effects/Dissolve.h"
#include "game/View/Effects/ShockWave.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void RegisterEffectsTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // The compiler checks the member pointers but not the strings beside them, so a renamed member
    // needs its string looked at by hand. The smoothing state, actualProgress and
    // progressVelocity, is registered along with the settings.
    registry.Add<FX::DirectionalBlur, Engine::Behaviour>("DirectionalBlur")
        .Field("smoothTime", &FX::DirectionalBlur::smoothTime)
        .Field("Progress", &FX::DirectionalBlur::Progress)
        .Field("blurStrength", &FX::DirectionalBlur::blurStrength)
        .Field("ScreenSpaceCenter", &FX::DirectionalBlur::ScreenSpaceCenter)
        .Field("shader", &FX::DirectionalBlur::shader)
        .Field("actualProgress", &FX::DirectionalBlur::actualProgress)
        .Field("progressVelocity", &FX::DirectionalBlur::progressVelocity);
    registry.Add<Graphic::Deform, Engine::Behaviour>("Deform")
        .Field("shader", &Graphic::Deform::shader)
        .Field("Progress", &Graphic::Deform::Progress)
        .Field("Force", &Graphic::Deform::Force)
        .Field("Gradient", &Graphic::Deform::Gradient)
        .Field("Offset", &Graphic::Deform::Offset)
        .Field("Scale", &Graphic::Deform::Scale)
        .Field("Mask", &Graphic::Deform::Mask);
    registry.Add<Graphic::ShockWave, Engine::Behaviour>("ShockWave")
        .Field("shader", &Graphic::ShockWave::shader)
        .Field("Progress", &Graphic::ShockWave::Progress)
        .Field("WaveWidth", &Graphic::ShockWave::WaveWidth)
        .Field("Force", &Graphic::ShockWave::Force)
        .Field("Origin", &Graphic::ShockWave::Origin);
    // Dissolve is declared in the global namespace, so it needs no qualifier here. Its Offset is
    // registered although OnRenderImage replaces the value when the object has a camera.
    registry.Add<Dissolve, Engine::Behaviour>("Dissolve")
        .Field("shader", &Dissolve::shader)
        .Field("Progress", &Dissolve::Progress)
        .Field("Gradient", &Dissolve::Gradient)
        .Field("Offset", &Dissolve::Offset)
        .Field("Scale", &Dissolve::Scale)
        .Field("DissolveMask", &Dissolve::DissolveMask)
        .Field("DissolveColor", &Dissolve::DissolveColor)
        .Field("PerspectiveFactor", &Dissolve::PerspectiveFactor);
}

}  // namespace Dunmere
