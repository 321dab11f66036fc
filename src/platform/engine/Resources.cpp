#include "platform/engine/Resources.h"

#include "platform/engine/AssetError.h"
#include "platform/engine/FileText.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {
namespace {

// Paths are relative and may not climb out of their folder.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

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
        Object* target = nullptr;
        if (kind == "template") {
            target = store_.LoadTemplate(value.get<std::string>());
        } else if (kind == "asset") {
            if (!store_.AssetExists(value.get<std::string>())) {
                Fail(path, "settings asset \"" + value.get<std::string>() + "\" not found");
            }
            target = store_.LoadAsset(value.get<std::string>(),
                                      *TypeRegistry::Global().Find<ScriptableObject>());
        } else {
            Fail(path + "/" + kind, "settings assets can refer only to templates and assets");
        }
        if (target == nullptr || !accept(target)) {
            Fail(path, "\"" + value.get<std::string>() + "\" is not of the field's type");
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

bool ResourceStore::AssetExists(const std::string& path) const {
    return SafeRelative(path) && std::filesystem::is_regular_file(resources_ / (path + ".json"));
}

ScriptableObject* ResourceStore::LoadAsset(const std::string& path, const TypeInfo& expected) {
    if (const auto it = assets_.find(path); it != assets_.end()) {
        const TypeInfo* actual = TypeRegistry::Global().FindFor(*it->second);
        if (actual != nullptr && actual->IsA(expected)) {
            return it->second.get();
        }
        Debug::LogError("Settings asset '" + path + "' is a " +
                        (actual != nullptr ? actual->name : "?") + ", not a " + expected.name);
        return nullptr;
    }
    const std::string display = "Resources/" + path + ".json";
    std::unique_ptr<ScriptableObject> asset;
    if (AssetExists(path)) {
        try {
            const auto document = ReadJsonFile(resources_ / (path + ".json"), display);
            AssetContext context(*this, display);
            if (!document.is_object()) {
                context.Fail("", "expected an object with \"type\" and \"fields\"");
            }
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
                context.Fail("/type", "unknown settings asset type \"" +
                                          document["type"].get<std::string>() + "\"");
            }
            if (!info->IsA(expected)) {
                context.Fail("/type", "expected a " + expected.name + ", found a " + info->name);
            }
            auto created = info->create();
            asset.reset(dynamic_cast<ScriptableObject*>(created.release()));
            if (document.contains("fields")) {
                ReadFields(*info, *asset, document["fields"], context, "/fields");
            }
        } catch (const AssetError& error) {
            Debug::LogError(error.what());
            asset.reset();
        }
    }
    if (!asset) {
        if (!expected.create) {
            Debug::LogError("No settings asset '" + path + "' and no default for " + expected.name);
            return nullptr;
        }
        auto created = expected.create();
        asset.reset(dynamic_cast<ScriptableObject*>(created.release()));
    }
    asset->SetName(std::filesystem::path(path).filename().string());
    asset->SetAssetPath(path);
    ScriptableObject* raw = asset.get();
    assets_.emplace(path, std::move(asset));
    return raw;
}

GameObject* ResourceStore::LoadTemplate(const std::string& path) {
    if (const auto it = templates_.find(path); it != templates_.end()) {
        return it->second;
    }
    const std::string display = "templates/" + path + ".json";
    if (!SafeRelative(path) ||
        !std::filesystem::is_regular_file(templatesFolder_ / (path + ".json"))) {
        Debug::LogError("Template not found: " + display);
        return nullptr;
    }
    try {
        const auto document = ReadJsonFile(templatesFolder_ / (path + ".json"), display);
        auto built = BuildObjects(runtime_, document, display, -1, true, false);
        if (built.roots.size() != 1) {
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
    if (!SafeRelative(path)) {
        return std::nullopt;
    }
    for (const char* suffix : {"", ".json", ".txt"}) {
        const auto file = resources_ / (path + suffix);
        if (auto text = ReadFileText(file)) {
            return text;
        }
    }
    return std::nullopt;
}

ScriptableObject* Resources::LoadAsset(const std::string& path, const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
    if (info == nullptr) {
        Debug::LogError(std::string("Settings asset type is not registered: ") + type.name());
        return nullptr;
    }
    return Runtime::Require().resources().LoadAsset(path, *info);
}

bool Resources::Exists(const std::string& path) {
    return Runtime::Require().resources().AssetExists(path);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    return Runtime::Require().resources().LoadTemplate(path);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    return Runtime::Require().resources().LoadText(path);
}

}  // namespace Engine
