#pragma once
// The one registry of component, settings-asset and plain record types: each type once, with its
// name, base type, factory, fields (by member pointer) and methods callable by name. Scene files,
// template copies, messages sent by name, clip events, button bindings and the inspector use it.
//
//   TypeRegistry::Global().Add<Digger, Behaviour>("Digger")
//       .Field("speed", &Digger::speed)
//       .Field("camp", &Digger::camp)          // Ref<Camp>: {"ref": id} in scene files
//       .Method("OnTap", &Digger::OnTap);
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"

namespace Engine {

enum class TypeKind { Component, SettingsAsset, Record };

// The argument of a by-name call as the method's parameter type; empty when it does not fit.
template <class P>
std::optional<P> MethodArgAs(const MethodArg& argument) {
    if constexpr (std::is_same_v<P, int>) {
        if (const int* value = std::get_if<int>(&argument)) {
            return *value;
        }
        if (std::holds_alternative<std::monostate>(argument)) {
            return 0;
        }
    } else if constexpr (std::is_same_v<P, float>) {
        if (const float* value = std::get_if<float>(&argument)) {
            return *value;
        }
        if (const int* value = std::get_if<int>(&argument)) {
            return static_cast<float>(*value);
        }
        if (std::holds_alternative<std::monostate>(argument)) {
            return 0.0f;
        }
    } else if constexpr (std::is_same_v<P, bool>) {
        if (const bool* value = std::get_if<bool>(&argument)) {
            return *value;
        }
        if (std::holds_alternative<std::monostate>(argument)) {
            return false;
        }
    } else if constexpr (std::is_same_v<P, std::string>) {
        if (const std::string* value = std::get_if<std::string>(&argument)) {
            return *value;
        }
        if (std::holds_alternative<std::monostate>(argument)) {
            return std::string();
        }
    } else if constexpr (std::is_pointer_v<P>) {
        using Target = std::remove_pointer_t<P>;
        static_assert(std::is_base_of_v<Object, Target>,
                      "object parameters must be engine objects");
        if (Object* const* value = std::get_if<Object*>(&argument)) {
            if (*value == nullptr) {
                return static_cast<P>(nullptr);
            }
            if (auto* cast = dynamic_cast<P>(*value)) {
                return cast;
            }
            return std::nullopt;
        }
        if (std::holds_alternative<std::monostate>(argument)) {
            return static_cast<P>(nullptr);
        }
    } else {
        static_assert(sizeof(P) == 0, "unsupported parameter type for a method called by name");
    }
    return std::nullopt;
}

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json&, ReadContext&, const std::string& path)>
        read;
    std::function<nlohmann::json(const void* self, WriteContext&)> write;
    std::function<void(const void* source, void* target, CopyContext&)> copy;
};

struct MethodInfo {
    std::string name;
    // Returns false (and calls nothing) when the argument does not fit the parameter.
    std::function<bool(void* self, const MethodArg&)> invoke;
};

class TypeInfo {
  public:
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    // Null for abstract types.
    std::function<std::unique_ptr<Object>()> create;
    // From an object to this type's own pointer (as void*); null when it is not one.
    std::function<void*(Object*)> cast;
    // Plain records: a default value, copy-assigned over.
    std::function<void(const void* source, void* target)> assign;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    // Searches this type, then its bases.
    [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view methodName) const;
    // Every field, the root base's first, with the type that declares it.
    void ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& visit) const;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    template <class Owner, class V>
    TypeBuilder& Field(std::string fieldName, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
        if (info_ == nullptr) {
            return *this;
        }
        FieldInfo field;
        field.name = std::move(fieldName);
        field.read = [member](void* self, const nlohmann::json& node, ReadContext& context,
                              const std::string& path) {
            FieldTraits<V>::Read(node, static_cast<T*>(self)->*member, context, path);
        };
        field.write = [member](const void* self, WriteContext& context) {
            return FieldTraits<V>::Write(static_cast<const T*>(self)->*member, context);
        };
        field.copy = [member](const void* source, void* target, CopyContext& context) {
            FieldTraits<V>::Copy(static_cast<const T*>(source)->*member,
                                 static_cast<T*>(target)->*member, context);
        };
        info_->fields.push_back(std::move(field));
        return *this;
    }

    // A field whose value read from a file must pass a check: check(value) returns the
    // problem, or an empty text when the value is good. A failed check fails the load, naming
    // the file and the field's path.
    template <class Owner, class V, class Check>
    TypeBuilder& Field(std::string fieldName, V Owner::*member, Check check) {
        Field(std::move(fieldName), member);
        if (info_ == nullptr) {
            return *this;
        }
        FieldInfo& field = info_->fields.back();
        field.read = [read = std::move(field.read), member, check](
                         void* self, const nlohmann::json& node, ReadContext& context,
                         const std::string& path) {
            read(self, node, context, path);
            const std::string problem = check(static_cast<const T*>(self)->*member);
            if (!problem.empty()) {
                context.Fail(path, problem);
            }
        };
        return *this;
    }

    // A method with no parameter or one int, float, bool, text or object parameter.
    template <class Owner, class R, class... P>
    TypeBuilder& Method(std::string methodName, R (Owner::*method)(P...)) {
        static_assert(sizeof...(P) <= 1, "methods called by name take at most one argument");
        if (info_ == nullptr) {
            return *this;
        }
        MethodInfo info;
        info.name = std::move(methodName);
        info.invoke = [method](void* self, const MethodArg& argument) {
            T* target = static_cast<T*>(self);
            if constexpr (sizeof...(P) == 0) {
                (target->*method)();
                return true;
            } else {
                using Param = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<P...>>>;
                auto value = MethodArgAs<Param>(argument);
                if (!value) {
                    return false;
                }
                (target->*method)(*value);
                return true;
            }
        };
        info_->methods.push_back(std::move(info));
        return *this;
    }

    [[nodiscard]] const TypeInfo* info() const { return info_; }

  private:
    TypeInfo* info_;  // null when the type was registered before: the builder then does nothing
};

class TypeRegistry {
  public:
    [[nodiscard]] static TypeRegistry& Global();

    // Registers a component or settings-asset type under a base that is registered already
    // (Component, Behaviour, ScriptableObject or a registered type). Registering again is a no-op.
    template <class T, class Base>
    TypeBuilder<T> Add(std::string typeName) {
        static_assert(std::is_base_of_v<Base, T> && std::is_base_of_v<Object, T>);
        if (Find(typeid(T)) != nullptr) {
            return TypeBuilder<T>(nullptr);
        }
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(typeName);
        info->type = typeid(T);
        info->base = Find(typeid(Base));
        info->kind =
            std::is_base_of_v<ScriptableObject, T> ? TypeKind::SettingsAsset : TypeKind::Component;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] {
                auto object = std::make_unique<T>();
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    object->SetCallbackMask(Behaviour::template CallbackMaskOf<T>());
                }
                return std::unique_ptr<Object>(std::move(object));
            };
        }
        info->cast = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        return TypeBuilder<T>(Insert(std::move(info)));
    }

    // Registers a plain record type (a serialisable value held in fields of other types).
    template <class T>
    TypeBuilder<T> AddRecord(std::string typeName) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>);
        if (Find(typeid(T)) != nullptr) {
            return TypeBuilder<T>(nullptr);
        }
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(typeName);
        info->type = typeid(T);
        info->kind = TypeKind::Record;
        info->assign = [](const void* source, void* target) {
            *static_cast<T*>(target) = *static_cast<const T*>(source);
        };
        return TypeBuilder<T>(Insert(std::move(info)));
    }

    [[nodiscard]] const TypeInfo* Find(std::string_view typeName) const;
    [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
    template <class T>
    [[nodiscard]] const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    // The registered type of an object's most derived class.
    [[nodiscard]] const TypeInfo* FindFor(const Object& object) const;

  private:
    TypeRegistry();
    TypeInfo* Insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    // Asked for every component a message or clip event goes to: hashed.
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Reads or writes a registered record's fields (used by FieldTraits for record values).
void ReadRecord(const TypeInfo& info, void* value, const nlohmann::json& node, ReadContext& context,
                const std::string& path);
nlohmann::json WriteRecord(const TypeInfo& info, const void* value, WriteContext& context);
void CopyRecord(const TypeInfo& info, const void* source, void* target, CopyContext& context);
// Applies the members of a "fields" object to an object of a registered type (strict: unknown
// names are errors).
void ReadFields(const TypeInfo& info, Object& object, const nlohmann::json& fields,
                ReadContext& context, const std::string& path);
void CopyFields(const TypeInfo& info, const Object& source, Object& target, CopyContext& context);
nlohmann::json WriteFields(const TypeInfo& info, const Object& object, WriteContext& context);

// Calls a method by name on one object; false when it has no such method or the argument
// does not fit.
bool InvokeMethod(Object& object, std::string_view method, const MethodArg& argument);

}  // namespace Engine
