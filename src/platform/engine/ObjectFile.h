#pragma once
// Reading authored object files (scenes and templates) into game objects.
//
// A file is {"objects": [object...]} (a scene may add "name"); an object is
//   {"name", "id", "active", "persistent", "tag", "layer", "position", "rotation", "scale",
//    "components": [{"type", "id", "enabled", "fields": {...}}], "children": [object...]}
// with every member but "type" optional. Ids are unique within the file and let fields refer to
// objects and components: {"ref": id}; other files are {"template": path} and {"asset": path}
// (any asset kind: see ResourceStore::FindAsset). "persistent": true keeps a scene's root object
// across scene loads, as DontDestroyOnLoad does.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class GameObject;
class Runtime;

// Reads and strictly parses a JSON file; AssetError names the file and the problem.
[[nodiscard]] nlohmann::json ReadJsonFile(const std::filesystem::path& file,
                                          const std::string& displayName);

struct BuiltObjects {
    std::vector<GameObject*> roots;
    // The roots marked "persistent".
    std::vector<GameObject*> persistent;
};

// Builds the file's objects, staged (not yet alive), in the scene with this handle; templates
// use handle -1. On an error nothing is left behind and AssetError says what and where.
BuiltObjects BuildObjects(Runtime& runtime, const nlohmann::json& document,
                          const std::string& displayName, int sceneHandle, bool asTemplate,
                          bool allowSceneName);

}  // namespace Engine
