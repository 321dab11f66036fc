#pragma once
// Loading by path from the assets: settings assets and text tables from "Resources/", object
// templates from "templates/". Each is read once and kept for the runtime's life.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/ScriptableObject.h"

namespace Engine {

class GameObject;
class Runtime;
class TypeInfo;

class ResourceStore {
  public:
    ResourceStore(Runtime& runtime, std::filesystem::path assetsFolder);
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;
    ~ResourceStore();

    // The settings asset at "Resources/<path>.json" ({"type", "fields"}); a default instance of
    // the expected type when the file is absent or bad (a bad file is logged).
    ScriptableObject* LoadAsset(const std::string& path, const TypeInfo& expected);
    [[nodiscard]] bool AssetExists(const std::string& path) const;
    // The root of the template "templates/<path>.json"; null (logged) when absent or bad.
    GameObject* LoadTemplate(const std::string& path);
    // A text file under "Resources/", by exact path or with ".json" or ".txt" added.
    [[nodiscard]] std::optional<std::string> LoadText(const std::string& path) const;

  private:
    Runtime& runtime_;
    std::filesystem::path resources_;
    std::filesystem::path templatesFolder_;
    std::map<std::string, std::unique_ptr<ScriptableObject>> assets_;
    std::map<std::string, GameObject*> templates_;
};

class Resources {
  public:
    template <class T>
    static T* Load(const std::string& path) {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        return dynamic_cast<T*>(LoadAsset(path, typeid(T)));
    }
    [[nodiscard]] static bool Exists(const std::string& path);
    static GameObject* LoadTemplate(const std::string& path);
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);

  private:
    static ScriptableObject* LoadAsset(const std::string& path, const std::type_info& type);
};

}  // namespace Engine
