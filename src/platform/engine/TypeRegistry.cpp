/*
 * Describes engine types at run time and uses those descriptions to read, write and copy their
 * fields and to call methods by name. The registry owns one description per registration and finds
 * it by name or by C++ type; each links to its base, and lookups climb that chain. Plain records
 * are handled through an untyped pointer, while engine objects are first cast to the type that
 * declares the member. Bad input ends in an exception that carries the file and the path inside
 * it.
 */
#include "platform/engine/TypeRegistry.h"

#include "platform/engine/AssetError.h"
#include "platform/engine/Log.h"

namespace Engine {

// Always throws. Callers depend on this: after a failed lookup they go on to use the pointer
// without another check.
void ReadContext::Fail(const std::string& path, const std::string& problem) const {
    throw AssetError(file(), path, problem);
}

// The names carry their article so that they fit after "found". Signed and unsigned numbers both
// read as an integer, while 3.0 is stored as a float and reads as a number.
std::string JsonKindName(const nlohmann::json& node) {
    switch (node.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

// Lets a reference to one part of a game object stand for another part. The object itself is tried
// first, then the game object that owns it, then that owner's components in order, so with several
// matches the first wins. Null comes back for a null input, when nothing is accepted, or for an
// object that is neither a game object nor a component.
Object* AdaptReference(Object* object, const std::function<bool(Object*)>& accept) {
    if (object == nullptr || accept(object)) {
        return object;
    }
    GameObject* owner = dynamic_cast<GameObject*>(object);
    if (owner == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            owner = component->gameObject();
            if (owner != nullptr && accept(owner)) {
                return owner;
            }
        }
    }
    if (owner != nullptr) {
        for (const auto& component : owner->components()) {
            if (accept(component.get())) {
                return component.get();
            }
        }
    }
    return nullptr;
}

void FieldTraits<glm::quat>::Read(const nlohmann::json& node, glm::quat& value,
                                  ReadContext& context, const std::string& path) {
    if (node.is_array() && node.size() == 3) {
        // Three numbers are degrees: [0, 90, 0] is a quarter turn about y.
        glm::vec3 degrees{};
        FieldTraits<glm::vec3>::Read(node, degrees, context, path);
        value = glm::quat(glm::radians(degrees));
        return;
    }
    if (node.is_array() && node.size() == 4) {
        glm::vec4 raw{};
        FieldTraits<glm::vec4>::Read(node, raw, context, path);
        // The file puts w last, but this constructor takes it first.
        value = glm::quat(raw.w, raw.x, raw.y, raw.z);
        // Must come before normalizing, since a zero quaternion has no direction to keep. Other
        // lengths are fine: [0, 0, 0, 2] becomes the identity.
        if (glm::length(value) == 0.0f) {
            context.Fail(path, "a rotation cannot be the zero quaternion");
        }
        value = glm::normalize(value);
        return;
    }
    context.Fail(path, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
}

namespace {

// A member (field or method) by name, searched from the type up through its bases, with the
// type that declares it.
template <class Member>
std::pair<const TypeInfo*, const Member*> FindInChain(const TypeInfo& type,
                                                      std::vector<Member> TypeInfo::*members,
                                                      std::string_view name) {
    // The nearest level wins, so a member of a derived type hides one of the same name in a base.
    // The declaring level is returned too, because callers need its cast.
    for (const TypeInfo* level = &type; level != nullptr; level = level->base) {
        for (const auto& member : level->*members) {
            if (member.name == name) {
                return {level, &member};
            }
        }
    }
    return {nullptr, nullptr};
}

}  // namespace

// Compares addresses, so both descriptions must be the registered ones and not copies. A type is
// also itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* info = this; info != nullptr; info = info->base) {
        if (info == &other) {
            return true;
        }
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    return FindInChain(*this, &TypeInfo::fields, fieldName).second;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    return FindInChain(*this, &TypeInfo::methods, methodName).second;
}

// Visits the fields of the furthest base first and the type's own last. Unlike FindField it does
// not hide repeated names: both fields are visited.
void TypeInfo::ForEachField(
    const std::function<void(const TypeInfo&, const FieldInfo&)>& visit) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* info = this; info != nullptr; info = info->base) {
        chain.push_back(info);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& field : (*it)->fields) {
            visit(**it, field);
        }
    }
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    auto add = [this](std::string name, std::type_index type, TypeKind kind, const char* base,
                      std::function<void*(Object*)> cast) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = type;
        info->kind = kind;
        // The base is looked up at once, so it must have been added already; that is why Component
        // precedes Behaviour and Transform below.
        info->base = base != nullptr ? Find(std::string_view(base)) : nullptr;
        info->cast = std::move(cast);
        Insert(std::move(info));
    };
    // The cast goes to the exact type before becoming an untyped pointer, since no adjustment is
    // possible afterwards. It gives null when the object is not of that type.
    add("Component", typeid(Component), TypeKind::Component, nullptr,
        [](Object* o) -> void* { return dynamic_cast<Component*>(o); });
    add("Behaviour", typeid(Behaviour), TypeKind::Component, "Component",
        [](Object* o) -> void* { return dynamic_cast<Behaviour*>(o); });
    add("Transform", typeid(Transform), TypeKind::Component, "Component",
        [](Object* o) -> void* { return dynamic_cast<Transform*>(o); });
    add("ScriptableObject", typeid(ScriptableObject), TypeKind::SettingsAsset, nullptr,
        [](Object* o) -> void* { return dynamic_cast<ScriptableObject*>(o); });
}

// Both maps hold plain pointers into descriptions that types_ owns; each sits in its own
// allocation, so the pointers survive growth of the vector. On a repeated name or type the first
// entry stays in that map, yet the new description is still stored and returned.
TypeInfo* TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo* raw = info.get();
    if (byName_.contains(raw->name)) {
        Debug::LogError("Type name registered twice: " + raw->name);
    } else {
        byName_.emplace(raw->name, raw);
    }
    byType_.emplace(raw->type, raw);
    types_.push_back(std::move(info));
    return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
    const auto it = byName_.find(typeName);
    return it != byName_.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it != byType_.end() ? it->second : nullptr;
}

// Looks up the object's dynamic type exactly. An unregistered class gives null, even if its base
// is registered.
const TypeInfo* TypeRegistry::FindFor(const Object& object) const {
    return Find(std::type_index(typeid(object)));
}

namespace {

// A missing registration is a mistake in the program, not in an asset, so it throws a logic error
// without a file or path.
const TypeInfo& RequireRecord(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Global().Find(type);
    if (info == nullptr || info->kind != TypeKind::Record) {
        throw std::logic_error(std::string("field of unregistered record type ") + type.name());
    }
    return *info;
}

}  // namespace

// Walks the keys of the JSON and not the fields of the type, so a field the file leaves out keeps
// the value it had. A failure part way leaves the earlier keys already applied.
void ReadRecord(const TypeInfo& info, void* value, const nlohmann::json& node, ReadContext& context,
                const std::string& path) {
    if (!node.is_object()) {
        context.Fail(path, "expected an object (" + info.name + "), found " + JsonKindName(node));
    }
    for (const auto& [key, member] : node.items()) {
        const FieldInfo* field = info.FindField(key);
        if (field == nullptr) {
            context.Fail(path + "/" + key, "unknown field of " + info.name);
        }
        // The path grows by one key per level, so an error in "x" of a record at "/a" is reported
        // at "/a/x".
        field->read(value, member, context, path + "/" + key);
    }
}

nlohmann::json WriteRecord(const TypeInfo& info, const void* value, WriteContext& context) {
    nlohmann::json object = nlohmann::json::object();
    info.ForEachField([&](const TypeInfo&, const FieldInfo& field) {
        // Bases come first, so with a repeated name the derived field's value replaces the base's.
        object[field.name] = field.write(value, context);
    });
    return object;
}

void CopyRecord(const TypeInfo& info, const void* source, void* target, CopyContext& context) {
    // Runs before the field copies, so that whatever those make of the values through the context
    // is not overwritten.
    if (info.assign) {
        info.assign(source, target);
    }
    info.ForEachField(
        [&](const TypeInfo&, const FieldInfo& field) { field.copy(source, target, context); });
}

// Entry point for callers that know only the C++ type of a record; the write and copy forms below
// work alike.
void ReadRegisteredRecord(std::type_index type, void* value, const nlohmann::json& node,
                          ReadContext& context, const std::string& path) {
    ReadRecord(RequireRecord(type), value, node, context, path);
}

nlohmann::json WriteRegisteredRecord(std::type_index type, const void* value,
                                     WriteContext& context) {
    return WriteRecord(RequireRecord(type), value, context);
}

void CopyRegisteredRecord(std::type_index type, const void* source, void* target,
                          CopyContext& context) {
    CopyRecord(RequireRecord(type), source, target, context);
}

void ReadFields(const TypeInfo& info, Object& object, const nlohmann::json& fields,
                ReadContext& context, const std::string& path) {
    if (!fields.is_object()) {
        context.Fail(path, "expected an object of fields, found " + JsonKindName(fields));
    }
    for (const auto& [key, member] : fields.items()) {
        const auto [owner, field] = FindInChain(info, &TypeInfo::fields, key);
        if (field == nullptr) {
            context.Fail(path + "/" + key, "unknown field of " + info.name);
        }
        // A field expects a pointer to the type that declares it, which for an inherited field is
        // a base and not the object's own type.
        field->read(owner->cast(&object), member, context, path + "/" + key);
    }
}

void CopyFields(const TypeInfo& info, const Object& source, Object& target, CopyContext& context) {
    info.ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        // The cast function takes a mutable object, hence the const_cast; the result is passed
        // only as the source.
        field.copy(owner.cast(const_cast<Object*>(&source)), owner.cast(&target), context);
    });
}

nlohmann::json WriteFields(const TypeInfo& info, const Object& object, WriteContext& context) {
    nlohmann::json fields = nlohmann::json::object();
    info.ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        fields[field.name] = field.write(owner.cast(const_cast<Object*>(&object)), context);
    });
    return fields;
}

// False means that the type is not registered, that no type in its chain has the method, or that
// the call itself returned false.
bool InvokeMethod(Object& object, std::string_view method, const MethodArg& argument) {
    const TypeInfo* info = TypeRegistry::Global().FindFor(object);
    if (info == nullptr) {
        return false;
    }
    const auto [owner, found] = FindInChain(*info, &TypeInfo::methods, method);
    return found != nullptr && found->invoke(owner->cast(&object), argument);
}

}  // namespace Engine
