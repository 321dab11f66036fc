#pragma once
// SceneField: a scene named in scene data, read as its name.
//   {"type": "GoToSceneComponent", "fields": {"TargetSceneName": "Map"}}
//   SceneField field{"Map"};  std::string name = field;
#include <string>

namespace Vorlin::Tools::Runtime {

struct SceneField {
    std::string sceneName;

    // NOLINTNEXTLINE(google-explicit-constructor): the field stands for its scene's name.
    operator const std::string&() const { return sceneName; }
};

}  // namespace Vorlin::Tools::Runtime
