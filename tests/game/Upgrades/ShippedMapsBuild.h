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
