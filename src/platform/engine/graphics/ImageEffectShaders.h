#pragma once
// The engine's built-in full-screen programs, over RGBA pixels. Each leaves its input unchanged
// while "_Progress" is 0 (or below).
//   "Effects/DirectionalBlur": streaks away from "_Center" (viewport point, x and y);
//       "_Progress" is the streak's length in pixels at the screen's far corner.
//   "Effects/Deform": displaces by "_DeformTexture" (red and green around one half), sampled at
//       uv x "_Scale" + "_Offset"; strength "_Force" x "_Progress" ^ "_Gradient" in uv units.
//   "Effects/ShockWave": a ring of radius "_Progress" (in screen heights) and width "_Width"
//       around "_Origin" (viewport point) that pushes the picture outward by up to "_Force".
//   "Effects/Dissolve": cuts away (clear pixels) where the red of "_Mask", sampled at
//       uv x "_Scale" + "_Offset", is below "_Progress", with an edge of "_DissolveColor"
//       0.08 x "_Gradient" wide.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/graphics/Shader.h"

namespace Engine::ImageEffectShaders {

[[nodiscard]] std::vector<std::pair<std::string, Shader::Program>> Programs();

void DirectionalBlur(const ShaderPass& pass);
void Deform(const ShaderPass& pass);
void ShockWave(const ShaderPass& pass);
void Dissolve(const ShaderPass& pass);

}  // namespace Engine::ImageEffectShaders
