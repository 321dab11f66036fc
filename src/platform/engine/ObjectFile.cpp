/*
 * Turns a JSON document into game objects in two phases. BuildObjects walks the array, and for
 * each entry the builder creates the object, its components and its children; references met on
 * the way are checked for shape and queued. Resolve works through the queues once every id is
 * known. A failure in either phase throws, and the objects created so far are destroyed before the
 * exception goes on to the caller.
 */
#include "platform/engine/ObjectFile.h"

#include <map>

#include "platform/engine/AssetError.h"
#include "platform/engine/FileText.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {
namespace {

// Bounds the recursion of BuildObject. Roots have depth 0, so an object at depth 256 is still
// built and one at 257 fails.
constexpr int kMaxDepth = 256;

// Extends the path used in error messages: "/objects/0" and "name" give "/objects/0/name".
std::string Pointer(const std::string& parent, const std::string& key) {
    return parent + "/" + key;
}

}  // namespace

// Serves one document: BuildObject for each root, then Resolve once, then roots() and
// persistent(). After a failure the only step left is Discard. The code after each Fail relies on
// it not returning.
class ObjectFileBuilder final : public ReadContext {
  public:
    ObjectFileBuilder(Runtime& runtime, std::string file, int sceneHandle, bool asTemplate)
        : runtime_(runtime), file_(std::move(file)), scene_(sceneHandle), template_(asTemplate) {}

    [[nodiscard]] const std::string& file() const override { return file_; }

    // Only queues the reference, since its target may stand further down in the file. The accept
    // callback runs later, in Resolve, and answers false when the target has the wrong type.
    void ResolveReference(const nlohmann::json& node, const std::string& path,
                          std::function<bool(Object*)> accept) override {
        // With exactly one member, begin() below is the whole reference. A null node fails here
        // too, so the caller has to deal with null beforehand.
        if (!node.is_object() || node.size() != 1) {
            Fail(path,
                 "expected null or a reference {\"ref\": id}, {\"template\": path} or "
                 "{\"asset\": path}");
        }
        const auto first = node.begin();
        const std::string kind = first.key();
        const nlohmann::json& value = first.value();
        if (kind == "ref") {
            if (!value.is_number_integer()) {
                Fail(Pointer(path, "ref"), "expected an integer id");
            }
            pending_.push_back({value.get<long long>(), path, std::move(accept)});
        } else if (kind == "template" || kind == "asset") {
            if (!value.is_string()) {
                Fail(Pointer(path, kind), "expected a path");
            }
            external_.push_back({kind, value.get<std::string>(), path, std::move(accept)});
        } else {
            Fail(Pointer(path, kind), "unknown reference kind");
        }
    }

    // Creates the object before its components and children, so that they have something to attach
    // to. Parents therefore precede their children in created_, which Discard relies on.
    void BuildObject(const nlohmann::json& node, const std::string& path, Transform* parent,
                     int depth) {
        if (depth > kMaxDepth) {
            Fail(path, "objects nested deeper than " + std::to_string(kMaxDepth));
        }
        if (!node.is_object()) {
            Fail(path, "expected an object, found " + JsonKindName(node));
        }
        std::string name = "GameObject";
        // Read ahead of the other members because the object is created with its name.
        if (node.contains("name")) {
            ReadValue(node["name"], name, Pointer(path, "name"));
        }
        // Templates belong to no scene of the document, so they are created with -1 and the
        // builder's scene handle is not used.
        GameObject* object = runtime_.CreateGameObjectInScene(name, template_ ? -1 : scene_);
        object->staged_ = true;
        object->isTemplate_ = template_;
        // Recorded before the remaining members are read, so that Discard finds the object if one
        // of them fails.
        created_.push_back(object);
        if (parent != nullptr) {
            object->transform()->SetParent(parent, false);
        } else {
            roots_.push_back(object);
        }

        for (const auto& [key, member] : node.items()) {
            const std::string at = Pointer(path, key);
            // The name has been read already; the other two are handled after this loop, in a
            // fixed order.
            if (key == "name" || key == "children" || key == "components") {
                continue;
            }
            if (key == "id") {
                Register(member, at, object);
            } else if (key == "active") {
                bool active = true;
                ReadValue(member, active, at);
                object->activeSelf_ = active;
            } else if (key == "tag") {
                ReadValue(member, object->tag_, at);
            } else if (key == "persistent") {
                // Checked before the value is read, so even "persistent": false is an error on a
                // child or in a template.
                if (parent != nullptr || template_) {
                    Fail(at, "only root objects of a scene can be persistent");
                }
                bool persistent = false;
                ReadValue(member, persistent, at);
                if (persistent) {
                    persistent_.push_back(object);
                }
            } else if (key == "layer") {
                ReadValue(member, object->layer_, at);
                // The value is already in the object when it is checked; that does no harm, as a
                // failure destroys the object. Both 0 and 31 are accepted.
                if (object->layer_ < 0 || object->layer_ > 31) {
                    Fail(at, "layer " + std::to_string(object->layer_) + " outside 0-31");
                }
            } else if (key == "position") {
                glm::vec3 position{};
                ReadValue(member, position, at);
                object->transform()->SetLocalPosition(position);
            } else if (key == "rotation") {
                glm::quat rotation{};
                ReadValue(member, rotation, at);
                object->transform()->SetLocalRotation(rotation);
            } else if (key == "scale") {
                glm::vec3 scale{};
                ReadValue(member, scale, at);
                object->transform()->SetLocalScale(scale);
            } else {
                Fail(at, "unknown member of an object");
            }
        }
        if (node.contains("components")) {
            const auto& components = node["components"];
            const std::string at = Pointer(path, "components");
            if (!components.is_array()) {
                Fail(at, "expected an array, found " + JsonKindName(components));
            }
            for (std::size_t i = 0; i < components.size(); ++i) {
                BuildComponent(components[i], Pointer(at, std::to_string(i)), *object);
            }
        }
        if (node.contains("children")) {
            const auto& children = node["children"];
            const std::string at = Pointer(path, "children");
            if (!children.is_array()) {
                Fail(at, "expected an array, found " + JsonKindName(children));
            }
            for (std::size_t i = 0; i < children.size(); ++i) {
                BuildObject(children[i], Pointer(at, std::to_string(i)), object->transform(),
                            depth + 1);
            }
        }
    }

    // Must run after the last BuildObject. If the first root holds {"ref": 7} and the fourth has
    // id 7, the lookup succeeds only because both exist by now.
    void Resolve() {
        for (auto& reference : pending_) {
            const auto found = ids_.find(reference.id);
            if (found == ids_.end()) {
                Fail(Pointer(reference.path, "ref"),
                     "no object or component with id " + std::to_string(reference.id));
            }
            if (!reference.accept(found->second)) {
                Fail(reference.path,
                     "object " + std::to_string(reference.id) + " is not of the field's type");
            }
        }
        // These come after the ids, so a wrong id is reported before any template or asset is
        // requested.
        for (auto& reference : external_) {
            if (reference.kind == "template") {
                Object* target = runtime_.resources().LoadTemplate(reference.target);
                if (target == nullptr) {
                    Fail(reference.path, "template \"" + reference.target + "\" cannot be loaded");
                }
                if (!reference.accept(target)) {
                    Fail(reference.path, "\"" + reference.target + "\" is not of the field's type");
                }
            } else {
                // Here accept is handed on instead of being called; an empty text means that the
                // asset was found and accepted.
                const std::string problem =
                    runtime_.resources().ResolveAsset(reference.target, reference.accept);
                if (!problem.empty()) {
                    Fail(reference.path, problem);
                }
            }
        }
    }

    // Leaves nothing behind after a failure (no callback has run on these objects).
    void Discard() {
        // Going backwards destroys children before their parents, so no pointer still waiting in
        // the list belongs under an object already destroyed.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            runtime_.DestroyImmediate(*it);
        }
        created_.clear();
        roots_.clear();
        persistent_.clear();
    }

    std::vector<GameObject*>& roots() { return roots_; }
    std::vector<GameObject*>& persistent() { return persistent_; }

  private:
    // Passes the builder along as the context, so that a reader which meets a reference can call
    // ResolveReference.
    template <class T>
    void ReadValue(const nlohmann::json& node, T& value, const std::string& path) {
        FieldTraits<T>::Read(node, value, *this, path);
    }

    // Objects and components share one set of ids: a component with id 3 clashes with an object
    // that has id 3. The first entry stays in the map and the second one fails.
    void Register(const nlohmann::json& node, const std::string& path, Object* object) {
        if (!node.is_number_integer()) {
            Fail(path, "expected an integer id");
        }
        const long long id = node.get<long long>();
        if (!ids_.emplace(id, object).second) {
            Fail(path, "id " + std::to_string(id) + " is used twice");
        }
    }

    void BuildComponent(const nlohmann::json& node, const std::string& path, GameObject& object) {
        if (!node.is_object()) {
            Fail(path, "expected an object, found " + JsonKindName(node));
        }
        if (!node.contains("type") || !node["type"].is_string()) {
            Fail(Pointer(path, "type"), "a component needs its type name");
        }
        const std::string typeName = node["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Global().Find(typeName);
        // A registered type of another kind is reported just like an unregistered one.
        if (info == nullptr || info->kind != TypeKind::Component) {
            Fail(Pointer(path, "type"), "unknown component type \"" + typeName + "\"");
        }
        Component* component = nullptr;
        // The object already has its transform, so an entry of this type fills that one in and
        // nothing is attached.
        if (info->type == std::type_index(typeid(Transform))) {
            component = object.transform();  // fields of the transform itself
        } else {
            if (!info->create) {
                Fail(Pointer(path, "type"), "component type \"" + typeName + "\" is abstract");
            }
            auto created = info->create();
            auto* raw = dynamic_cast<Component*>(created.get());
            // Ownership moves by hand because of the cast: created lets go, and the unique_ptr
            // given to Attach takes over, so the component is not deleted twice.
            created.release();
            component = object.Attach(std::unique_ptr<Component>(raw));
        }
        for (const auto& [key, member] : node.items()) {
            const std::string at = Pointer(path, key);
            if (key == "type") {
                continue;
            }
            if (key == "id") {
                Register(member, at, component);
            } else if (key == "enabled") {
                // The flag lives in Behaviour, so the key is an error on any other component,
                // whatever its value.
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (behaviour == nullptr) {
                    Fail(at, "only behaviours can be disabled");
                }
                ReadValue(member, behaviour->enabled_, at);
            } else if (key == "fields") {
                ReadFields(*info, *component, member, *this, at);
            } else {
                Fail(at, "unknown member of a component");
            }
        }
    }

    // Keeps the path because the JSON node is no longer at hand when Resolve has to report a
    // failure.
    struct PendingRef {
        long long id;
        std::string path;
        std::function<bool(Object*)> accept;
    };
    struct ExternalRef {
        std::string kind;
        std::string target;
        std::string path;
        std::function<bool(Object*)> accept;
    };

    Runtime& runtime_;
    std::string file_;
    int scene_;
    bool template_;
    // Values are plain Object pointers because an id may name a game object or a component; accept
    // sorts out which type the field takes.
    std::map<long long, Object*> ids_;
    std::vector<PendingRef> pending_;
    std::vector<ExternalRef> external_;
    // Every object in creation order, for Discard. The two lists below are subsets of it: the
    // objects without a parent, and those among them marked persistent.
    std::vector<GameObject*> created_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> persistent_;
};

namespace {

std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName) {
    const std::optional<std::string> read = ReadFileText(file);
    if (!read) {
        throw AssetError(displayName, "", "cannot open the file");
    }
    const std::string& text = *read;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        std::string what = error.what();
        // The library puts its own exception name and position in front of this phrase; cutting
        // there avoids giving the position twice. Without the phrase the whole text is kept.
        const auto detail = what.find("syntax error");
        throw AssetError(displayName, "",
                         "invalid JSON at " + LineAndColumn(text, error.byte) + ": " +
                             (detail != std::string::npos ? what.substr(detail) : what));
    }
}

BuiltObjects BuildObjects(Runtime& runtime, const nlohmann::json& document,
                          const std::string& displayName, int sceneHandle, bool asTemplate,
                          bool allowSceneName) {
    ObjectFileBuilder builder(runtime, displayName, sceneHandle, asTemplate);
    try {
        if (!document.is_object()) {
            builder.Fail("", "expected an object with \"objects\"");
        }
        // Unknown members are rejected before any object is created.
        for (const auto& [key, member] : document.items()) {
            if (key == "objects") {
                continue;
            }
            // The scene's name is only checked for its type; its value is not used here. Where it
            // is not allowed, it fails as an unknown member.
            if (key == "name" && allowSceneName) {
                if (!member.is_string()) {
                    builder.Fail("/name", "expected a string");
                }
                continue;
            }
            builder.Fail("/" + key, "unknown member");
        }
        if (!document.contains("objects") || !document["objects"].is_array()) {
            builder.Fail("/objects", "expected an array of objects");
        }
        const auto& objects = document["objects"];
        // An empty array is valid and yields no roots.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            builder.BuildObject(objects[i], "/objects/" + std::to_string(i), nullptr, 0);
        }
        builder.Resolve();
    } catch (...) {
        // Catches everything, not just the builder's own failures, so an exception from loading a
        // template also leaves no half-built objects. The rethrow keeps the original error.
        builder.Discard();
        throw;
    }
    return BuiltObjects{builder.roots(), builder.persistent()};
}

}  // namespace Engine
