/*
 * Loads settings assets, sprites, audio clips, templates and text by path, mostly through caches
 * keyed by that path. The static Resources functions forward to the running runtime's
 * ResourceStore. Inside the store, the Read functions throw AssetError, while the Load functions
 * log the problem and give back null or, for settings assets, a default. FindAsset works out which
 * kind of file a path means, and ResolveAsset offers the result to a field being read;
 * AssetContext links the two, so reading one asset can load others. A failed read leaves nothing
 * in the cache, so the next request tries again.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/engine/AssetError.h"
#include "platform/engine/FileText.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/AnimatorControllerFile.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture.h"

namespace Engine {
namespace {

// Resolves the references inside a settings asset while ReadFields runs. There are no scene
// objects to point at here, so a {"ref": id} is refused and only templates and other assets are
// accepted. Code after a Fail call relies on it not returning.
class AssetContext final : public ReadContext {
  public:
    AssetContext(ResourceStore& store, std::string file) : store_(store), file_(std::move(file)) {}
    [[nodiscard]] const std::string& file() const override { return file_; }
    void ResolveReference(const nlohmann::json& node, const std::string& path,
                          std::function<bool(Object*)> accept) override {
        if (!node.is_object() || node.size() != 1) {
            Fail(path, "expected null, {\"template\": path} or {\"asset\": path}");
        }
        const auto first = node.begin();
        const std::string kind = first.key();
        const nlohmann::json& value = first.value();
        if (!value.is_string()) {
            Fail(path + "/" + kind, "expected a path");
        }
        if (kind == "template") {
            Object* target = store_.LoadTemplate(value.get<std::string>());
            // The null test comes first, so accept is not handed a missing template.
            if (target == nullptr || !accept(target)) {
                Fail(path, "\"" + value.get<std::string>() + "\" is not of the field's type");
            }
        } else if (kind == "asset") {
            // An empty string means that accept took the asset; anything else is the reason it did
            // not.
            const std::string problem = store_.ResolveAsset(value.get<std::string>(), accept);
            if (!problem.empty()) {
                Fail(path, problem);
            }
        } else {
            Fail(path + "/" + kind, "settings assets can refer only to templates and assets");
        }
    }

  private:
    ResourceStore& store_;
    std::string file_;
};

}  // namespace

ResourceStore::ResourceStore(Runtime& runtime, std::filesystem::path assetsFolder)
    : runtime_(runtime),
      resources_(assetsFolder / "Resources"),
      templatesFolder_(assetsFolder / "templates") {}

ResourceStore::~ResourceStore() = default;

// The path has no suffix and is relative to Resources: "units/tank" stands for
// Resources/units/tank.json. A path the first check rejects does not reach the file system.
bool ResourceStore::AssetExists(const std::string& path) const {
    return IsSafeRelativePath(path) &&
           std::filesystem::is_regular_file(resources_ / (path + ".json"));
}

ScriptableObject* ResourceStore::LoadAsset(const std::string& path, const TypeInfo& expected) {
    // The cache comes first, and the type is compared on each request, because the same path may
    // be asked for as different types. An asset loaded as one type gives an error and null when
    // another, unrelated type is expected; it is not read again.
    if (const auto it = assets_.find(path); it != assets_.end()) {
        const TypeInfo* actual = TypeRegistry::Global().FindFor(*it->second);
        if (actual != nullptr && actual->IsA(expected)) {
            return it->second.get();
        }
        Debug::LogError("Settings asset '" + path + "' is a " +
                        (actual != nullptr ? actual->name : "?") + ", not a " + expected.name);
        return nullptr;
    }
    if (AssetExists(path)) {
        try {
            return ReadAsset(path, expected);
        } catch (const AssetError& error) {
            // Falls through to the default below, so a broken file costs an error in the log but
            // the caller still gets an object when the type can be created.
            Debug::LogError(error.what());
        }
    }
    if (!expected.create) {
        Debug::LogError("No settings asset '" + path + "' and no default for " + expected.name);
        return nullptr;
    }
    auto created = expected.create();
    std::unique_ptr<ScriptableObject> asset(dynamic_cast<ScriptableObject*>(created.release()));
    asset->SetName(std::filesystem::path(path).filename().string());
    asset->SetAssetPath(path);
    ScriptableObject* raw = asset.get();
    // The default is cached like a loaded asset, so later requests for this path get the same
    // object and any changes made to it, without looking for the file again.
    assets_.emplace(path, std::move(asset));
    return raw;
}

ScriptableObject* ResourceStore::ReadAsset(const std::string& path, const TypeInfo& expected) {
    // A cached asset is returned without comparing it to expected. LoadAsset has already searched
    // the cache when it calls here, and FindAsset asks for the base type.
    if (const auto it = assets_.find(path); it != assets_.end()) {
        return it->second.get();
    }
    const std::string display = "Resources/" + path + ".json";
    if (!AssetExists(path)) {
        throw AssetError(display, "", "settings asset not found");
    }
    const auto document = ReadJsonFile(resources_ / (path + ".json"), display);
    AssetContext context(*this, display);
    if (!document.is_object()) {
        context.Fail("", "expected an object with \"type\" and \"fields\"");
    }
    // Unknown members are errors, so a misspelt "fields" is reported instead of leaving the asset
    // silently at its defaults.
    for (const auto& [key, member] : document.items()) {
        if (key != "type" && key != "fields") {
            context.Fail("/" + key, "unknown member");
        }
    }
    if (!document.contains("type") || !document["type"].is_string()) {
        context.Fail("/type", "a settings asset needs its type name");
    }
    const TypeInfo* info = TypeRegistry::Global().Find(document["type"].get<std::string>());
    if (info == nullptr || info->kind != TypeKind::SettingsAsset || !info->create) {
        context.Fail("/type",
                     "unknown settings asset type \"" + document["type"].get<std::string>() + "\"");
    }
    // The file decides which type is made, and expected only limits it: a type derived from the
    // expected one passes, and the object has the derived type.
    if (!info->IsA(expected)) {
        context.Fail("/type", "expected a " + expected.name + ", found a " + info->name);
    }
    auto created = info->create();
    std::unique_ptr<ScriptableObject> asset(dynamic_cast<ScriptableObject*>(created.release()));
    if (document.contains("fields")) {
        ReadFields(*info, *asset, document["fields"], context, "/fields");
    }
    asset->SetName(std::filesystem::path(path).filename().string());
    asset->SetAssetPath(path);
    try {
        // Runs after the fields are filled in and the name and path are set, so the asset can use
        // them. It is cached only if this succeeds.
        asset->OnAfterLoad(*this);
    } catch (const AssetError&) {
        // Already names its file, which may be a different asset loaded on the way, so it passes
        // unchanged. Other exceptions are wrapped below because the callers catch only AssetError.
        throw;
    } catch (const std::exception& error) {
        throw AssetError(display, "", error.what());
    }
    ScriptableObject* raw = asset.get();
    assets_.emplace(path, std::move(asset));
    return raw;
}

Sprite* ResourceStore::ReadSprite(const std::string& path) {
    if (const auto it = sprites_.find(path); it != sprites_.end()) {
        return it->second.get();
    }
    const std::string display = "Resources/" + path + ".png";
    const auto file = resources_ / (path + ".png");
    if (!IsSafeRelativePath(path) || !std::filesystem::is_regular_file(file)) {
        throw AssetError(display, "", "sprite not found");
    }
    const std::optional<std::string> bytes = ReadFileText(file);
    if (!bytes) {
        throw AssetError(display, "", "cannot open the file");
    }
    auto texture = std::make_shared<Texture2D>(1, 1);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (!texture->LoadImage(std::span<const std::uint8_t>(data, bytes->size()))) {
        throw AssetError(display, "", "not a PNG image");
    }
    const std::string name = std::filesystem::path(path).filename().string();
    texture->SetName(name);
    texture->SetAssetPath(path);
    // The size is read after LoadImage, as the texture was made 1 by 1. A 64 by 32 image gives the
    // rectangle (0, 0, 64, 32), the whole picture.
    auto sprite = Sprite::Create(texture,
                                 Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                                      static_cast<float>(texture->height())),
                                 glm::vec2(0.5f));
    if (!sprite) {
        throw AssetError(display, "", "cannot make a sprite of the image");
    }
    sprite->SetName(name);
    sprite->SetAssetPath(path);
    // The sidecar is optional, and so is its "border" member. For the path "ui/box" it is
    // Resources/ui/box.sprite.json. If it exists but is malformed, the whole sprite fails, since
    // the cache is filled only after this block.
    if (const auto sidecar = resources_ / (path + ".sprite.json");
        std::filesystem::is_regular_file(sidecar)) {
        const std::string where = "Resources/" + path + ".sprite.json";
        const nlohmann::json document = ReadJsonFile(sidecar, where);
        if (!document.is_object()) {
            throw AssetError(where, "", "expected an object");
        }
        if (const auto border = document.find("border"); border != document.end()) {
            if (!border->is_array() || border->size() != 4 ||
                !std::all_of(border->begin(), border->end(),
                             [](const nlohmann::json& edge) { return edge.is_number(); })) {
                throw AssetError(where, "/border",
                                 "expected four numbers: left, bottom, right, top");
            }
            sprite->SetBorder({(*border)[0].get<float>(), (*border)[1].get<float>(),
                               (*border)[2].get<float>(), (*border)[3].get<float>()});
        }
    }
    Sprite* raw = sprite.get();
    sprites_.emplace(path, std::move(sprite));
    return raw;
}

AudioClip* ResourceStore::ReadAudioClip(const std::string& path) {
    if (const auto it = clips_.find(path); it != clips_.end()) {
        return it->second.get();
    }
    const std::string display = "Resources/" + path + ".wav";
    const auto file = resources_ / (path + ".wav");
    if (!IsSafeRelativePath(path) || !std::filesystem::is_regular_file(file)) {
        throw AssetError(display, "", "audio clip not found");
    }
    std::unique_ptr<AudioClip> clip;
    try {
        clip = AudioClip::Load(file, display);
    } catch (const WavError& error) {
        // The reader's text starts with the file already.
        std::string problem = error.what();
        // Matches only at the start of the text. "Resources/a.wav: bad header" becomes "bad
        // header", where the extra 2 covers the colon and the space; AssetError is given the file
        // name separately and would otherwise repeat it.
        if (problem.rfind(display + ": ", 0) == 0) {
            problem.erase(0, display.size() + 2);
        }
        throw AssetError(display, "", problem);
    }
    clip->SetName(std::filesystem::path(path).filename().string());
    clip->SetAssetPath(path);
    AudioClip* raw = clip.get();
    clips_.emplace(path, std::move(clip));
    return raw;
}

AudioClip* ResourceStore::LoadAudioClip(const std::string& path) {
    try {
        return ReadAudioClip(path);
    } catch (const AssetError& error) {
        Debug::LogError(error.what());
        return nullptr;
    }
}

Sprite* ResourceStore::LoadSprite(const std::string& path) {
    try {
        return ReadSprite(path);
    } catch (const AssetError& error) {
        Debug::LogError(error.what());
        return nullptr;
    }
}

// Tries the kinds in a fixed order: a .json file, then .png, then .wav, then a named part of a
// settings asset. With both box.json and box.png present, "box" therefore means the JSON file. The
// outcome is either an asset with its kind or a null asset with a problem text.
AssetLookup ResourceStore::FindAsset(const std::string& path) {
    AssetLookup found;
    try {
        if (AssetExists(path)) {
            const auto document =
                ReadJsonFile(resources_ / (path + ".json"), "Resources/" + path + ".json");
            // Animator controllers share the .json suffix with settings assets. They are told
            // apart by content: "layers" without a "type".
            if (document.is_object() && !document.contains("type") && document.contains("layers")) {
                auto controller = runtime_.Context<AnimatorControllerStore>().Load(path);
                controller->SetAssetPath(path);
                found.asset = controller.get();  // the store keeps it for the runtime's life
                found.kind = "AnimatorController";
                return found;
            }
            found.asset = ReadAsset(path, *TypeRegistry::Global().Find<ScriptableObject>());
        } else if (IsSafeRelativePath(path) &&
                   std::filesystem::is_regular_file(resources_ / (path + ".png"))) {
            found.asset = ReadSprite(path);
            found.kind = "Sprite";
            return found;
        } else if (IsSafeRelativePath(path) &&
                   std::filesystem::is_regular_file(resources_ / (path + ".wav"))) {
            found.asset = ReadAudioClip(path);
            found.kind = "AudioClip";
            // Reached only when no file matches the full path. For "units/tank/gun" the owner is
            // "units/tank" and the part is "gun"; the split is at the last slash, so a part name
            // cannot contain one.
            return found;
        } else if (const auto slash = path.rfind('/');
                   slash != std::string::npos && slash > 0 && AssetExists(path.substr(0, slash))) {
            ScriptableObject* owner =
                ReadAsset(path.substr(0, slash), *TypeRegistry::Global().Find<ScriptableObject>());
            found.asset = owner->FindSubAsset(path.substr(slash + 1));
            if (found.asset == nullptr) {
                found.problem = "asset \"" + path.substr(0, slash) + "\" has no part named \"" +
                                path.substr(slash + 1) + "\"";
                return found;
            }
        } else {
            found.problem = "asset \"" + path + "\" not found";
            return found;
        }
    } catch (const AssetError& error) {
        found.asset = nullptr;
        found.problem = "asset \"" + path + "\" cannot be loaded: " + error.what();
        return found;
    }
    // Only settings assets and their parts get here; the other kinds returned above with a fixed
    // name.
    const TypeInfo* type = TypeRegistry::Global().FindFor(*found.asset);
    found.kind = type != nullptr ? type->name : "settings asset";
    return found;
}

std::string ResourceStore::ResolveAsset(const std::string& path,
                                        const std::function<bool(Object*)>& accept) {
    const AssetLookup found = FindAsset(path);
    if (found.asset == nullptr) {
        return found.problem;
    }
    if (accept(found.asset)) {
        return {};
    }
    // A PNG is loaded as a sprite, but a field may want the texture instead, so the sprite's
    // texture is offered second. A field that takes either gets the sprite.
    if (auto* sprite = dynamic_cast<Sprite*>(found.asset);
        sprite != nullptr && accept(sprite->texture().get())) {
        return {};
    }
    return "asset \"" + path + "\" of kind " + found.kind + " is not of the field's type";
}

GameObject* ResourceStore::LoadTemplate(const std::string& path) {
    // The map holds plain pointers; the objects belong to the runtime's object tree, unlike the
    // assets, sprites and clips that this store owns.
    if (const auto it = templates_.find(path); it != templates_.end()) {
        return it->second;
    }
    const std::string display = "templates/" + path + ".json";
    if (!IsSafeRelativePath(path) ||
        !std::filesystem::is_regular_file(templatesFolder_ / (path + ".json"))) {
        Debug::LogError("Template not found: " + display);
        return nullptr;
    }
    try {
        const auto document = ReadJsonFile(templatesFolder_ / (path + ".json"), display);
        auto built = BuildObjects(runtime_, document, display, -1, true, false);
        if (built.roots.size() != 1) {
            // The build itself succeeded, so its objects already exist and would stay behind if
            // they were not destroyed before the throw. The handler below turns that error into a
            // log entry and null.
            for (GameObject* root : built.roots) {
                runtime_.DestroyImmediate(root);
            }
            throw AssetError(display, "/objects", "a template holds exactly one root object");
        }
        GameObject* root = built.roots.front();
        root->SetAssetPath(path);
        templates_.emplace(path, root);
        return root;
    } catch (const AssetError& error) {
        Debug::LogError(error.what());
        return nullptr;
    }
}

std::optional<std::string> ResourceStore::LoadText(const std::string& path) const {
    if (!IsSafeRelativePath(path)) {
        return std::nullopt;
    }
    // The exact name is tried before the suffixes: "notes" looks for notes, notes.json and
    // notes.txt, and the first that can be read wins. The text is read anew on each call, and a
    // missing file gives nullopt without a log entry.
    for (const char* suffix : {"", ".json", ".txt"}) {
        const auto file = resources_ / (path + suffix);
        if (auto text = ReadFileText(file)) {
            return text;
        }
    }
    return std::nullopt;
}

ScriptableObject* Resources::LoadAsset(const std::string& path, const std::type_info& type) {
    // Turns the C++ type into its registry entry, which the store needs both to check the loaded
    // asset and to create a default.
    const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
    if (info == nullptr) {
        Debug::LogError(std::string("Settings asset type is not registered: ") + type.name());
        return nullptr;
    }
    return Runtime::Require().resources().LoadAsset(path, *info);
}

// Looks only for a .json file, so a path that has just a .png or .wav gives false even though
// LoadSprite or LoadAudioClip may load it.
bool Resources::Exists(const std::string& path) {
    return Runtime::Require().resources().AssetExists(path);
}

Sprite* Resources::LoadSprite(const std::string& path) {
    return Runtime::Require().resources().LoadSprite(path);
}

AudioClip* Resources::LoadAudioClip(const std::string& path) {
    return Runtime::Require().resources().LoadAudioClip(path);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    return Runtime::Require().resources().LoadTemplate(path);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    return Runtime::Require().resources().LoadText(path);
}

}  // namespace Engine
