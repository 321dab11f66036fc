#pragma once
// Loading by path from the assets: settings assets, animator controllers, PNG sprites and text
// tables from "Resources/", object templates from "templates/". Each is read once and kept for
// the runtime's life.
#include <filesystem>
#include <functional>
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

class Sprite;
class AudioClip;

// What {"asset": path} in an authored file names, whatever its kind; see ResourceStore::FindAsset.
struct AssetLookup {
    Object* asset = nullptr;  // null when the path names nothing loadable
    std::string kind;         // "Sprite", "AnimatorController" or the settings asset's type
    std::string problem;      // why asset is null
};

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
    // The one resolution of an asset path for authored files: "Resources/<path>.json" is a
    // settings asset (it has a "type") or an animator controller (it has none);
    // "Resources/<path>.png" is a sprite of the whole image (its texture goes with it);
    // "Resources/<path>.wav" an audio clip; "<asset path>/<name>" a named part of a settings
    // asset (a mixer's group). A missing or bad file gives the problem instead of an asset.
    [[nodiscard]] AssetLookup FindAsset(const std::string& path);
    // Finds the asset and hands it to a field's accept (a sprite's texture too, for texture
    // fields); the problem, or an empty text when the field took it.
    [[nodiscard]] std::string ResolveAsset(const std::string& path,
                                           const std::function<bool(Object*)>& accept);
    // The sprite of "Resources/<path>.png"; null (logged) when absent or not an image.
    Sprite* LoadSprite(const std::string& path);
    // The clip of "Resources/<path>.wav"; null (logged, naming the file) when absent or bad.
    AudioClip* LoadAudioClip(const std::string& path);
    // The root of the template "templates/<path>.json"; null (logged) when absent or bad.
    GameObject* LoadTemplate(const std::string& path);
    // A text file under "Resources/", by exact path or with ".json" or ".txt" added.
    [[nodiscard]] std::optional<std::string> LoadText(const std::string& path) const;

  private:
    // As LoadAsset, but an absent or bad file is an AssetError.
    ScriptableObject* ReadAsset(const std::string& path, const TypeInfo& expected);
    Sprite* ReadSprite(const std::string& path);
    AudioClip* ReadAudioClip(const std::string& path);

    Runtime& runtime_;
    std::filesystem::path resources_;
    std::filesystem::path templatesFolder_;
    std::map<std::string, std::unique_ptr<ScriptableObject>> assets_;
    std::map<std::string, GameObject*> templates_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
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
    static Sprite* LoadSprite(const std::string& path);
    static AudioClip* LoadAudioClip(const std::string& path);
    [[nodiscard]] static std::optional<std::string> LoadText(const std::string& path);

  private:
    static ScriptableObject* LoadAsset(const std::string& path, const std::type_info& type);
};

}  // namespace Engine
