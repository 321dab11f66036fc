#pragma once
// A build of the shipped maps over the shipped resources, the bootstrap left out and an empty
// last scene added, written into a test's data folder. Each map gets the analytics manager the
// bootstrap scene would keep; edit may change a map's scene before it is written.
//
//   Boot({.assetsFolder = WriteShippedMapsBuild(data().path())});
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace UpgradeTests {

using SceneEdit = std::function<void(const std::string& map, nlohmann::json& scene)>;

// Sets a field of the upgrader component of this type in the scene's upgrade bar.
inline void SetUpgraderField(nlohmann::json& scene, const std::string& type,
                             const std::string& field, const nlohmann::json& value) {
    for (auto& object : scene["objects"]) {
        if (object["name"] != "Canvas") {
            continue;
        }
        for (auto& child : object["children"]) {
            if (child["name"] != "UpgradeBar") {
                continue;
            }
            for (auto& component : child["children"][0]["components"]) {
                if (component["type"] == type) {
                    component["fields"][field] = value;
                }
            }
        }
    }
}

inline std::filesystem::path WriteShippedMapsBuild(const std::filesystem::path& dataFolder,
                                                   const SceneEdit& edit = {}) {
    namespace fs = std::filesystem;
    const fs::path shipped = DUNMERE_ASSETS_DIR;
    const fs::path build = dataFolder / "build";
    fs::create_directories(build / "scenes");
    for (const char* folder : {"Resources", "templates"}) {
        fs::create_directory_symlink(shipped / folder, build / folder);
    }
    for (const std::string map : {"Map0", "Map1"}) {
        std::ifstream in(shipped / "scenes" / (map + ".json"));
        nlohmann::json scene = nlohmann::json::parse(in);
        scene["objects"].push_back(nlohmann::json::parse(
            R"({"name": "AnalyticsManager", "components": [{"type": "AnalyticsManager"}]})"));
        if (edit) {
            edit(map, scene);
        }
        std::ofstream(build / "scenes" / (map + ".json")) << scene.dump(1);
    }
    // As the shipped build list, the last scene is not a map: leaving Map1 loads nothing.
    std::ofstream(build / "scenes" / "End.json") << R"({"name": "End", "objects": []})";
    std::ofstream(build / "scenes" / "build.json") << R"({"scenes": ["Map0", "Map1", "End"]})";
    return build;
}

}  // namespace UpgradeTests
