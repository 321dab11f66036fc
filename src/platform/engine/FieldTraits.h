/*
 * Picks code to read, write and copy a field at compile time from its C++ type. Containers hand
 * their elements to the traits of the element type, and a type without its own specialisation goes
 * by its type_index to the registered-record functions. Readers check the kind of the JSON node
 * and report trouble through the ReadContext, with a slash-separated path that grows at each
 * nesting level so that the message can point at one element. References also go through the
 * contexts, because their targets may not exist yet during reading and may have to be exchanged
 * for copies when a tree is copied.
 */
#pragma once
// How each kind of field value is read from authored JSON, written back and copied when a
// template is instantiated. Supported: bool, integers, floating point, text, enumerations,
// GLM vectors and quaternions, std::vector and std::map<std::string, _> of supported values,
// Ref<T> to objects, and registered record types.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"

namespace Engine {

// What a reader needs besides the value: where references lead and how to fail.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    [[nodiscard]] virtual const std::string& file() const = 0;
    // Resolves a reference node ({"ref": id}, {"template": path} or {"asset": path}) once every
    // object of the file exists; accept returns false when the object is of the wrong type.
    virtual void ResolveReference(const nlohmann::json& node, const std::string& path,
                                  std::function<bool(Object*)> accept) = 0;
    // Must not return: the readers below have no else branch after a failed check and would go on
    // to convert the wrong kind of node. The path locates the value, so the third element of a
    // field "points" is reported as "points/2".
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const;
};

class WriteContext {
  public:
    virtual ~WriteContext() = default;
    // The object may be null, since an empty Ref is written through this call too.
    [[nodiscard]] virtual nlohmann::json Reference(const Object* object) = 0;
};

class CopyContext {
  public:
    virtual ~CopyContext() = default;
    // The copy of an object inside the copied tree, or the object itself when outside it.
    [[nodiscard]] virtual Object* Remap(Object* original) const = 0;
};

// Optional names for enumerations: specialise with a static Names() returning pairs.
template <class E>
struct EnumNames {
    // A specialisation has to set this to true as well as supply Names(). Both Read and Write test
    // it with if constexpr, so the names are ignored while it stays false.
    static constexpr bool defined = false;
};

[[nodiscard]] std::string JsonKindName(const nlohmann::json& node);
// Finds a component of the wanted kind on a game object (or the object of a component).
[[nodiscard]] Object* AdaptReference(Object* object, const std::function<bool(Object*)>& accept);

// The type must be that of the object behind value: the void pointer carries no type of its own.
// The fallback FieldTraits keeps the two in step by taking both from the same T.
void ReadRegisteredRecord(std::type_index type, void* value, const nlohmann::json& node,
                          ReadContext& context, const std::string& path);
nlohmann::json WriteRegisteredRecord(std::type_index type, const void* value,
                                     WriteContext& context);
void CopyRegisteredRecord(std::type_index type, const void* source, void* target,
                          CopyContext& context);

// Registered records (the fallback).
template <class T, class Enable = void>
struct FieldTraits {
    // Any type without a specialisation compiles through here, so whether it is supported is
    // settled at run time by the record functions and not by the compiler.
    static void Read(const nlohmann::json& node, T& value, ReadContext& context,
                     const std::string& path) {
        ReadRegisteredRecord(typeid(T), &value, node, context, path);
    }
    static nlohmann::json Write(const T& value, WriteContext& context) {
        return WriteRegisteredRecord(typeid(T), &value, context);
    }
    static void Copy(const T& source, T& target, CopyContext& context) {
        CopyRegisteredRecord(typeid(T), &source, &target, context);
    }
};

// Copying by assignment for values that hold no Ref. The context is ignored, so a type with
// references inside needs a Copy of its own, or the copy would keep pointing into the original
// tree.
template <class T>
struct PlainCopy {
    static void Copy(const T& source, T& target, CopyContext&) { target = source; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static void Read(const nlohmann::json& node, bool& value, ReadContext& context,
                     const std::string& path) {
        if (!node.is_boolean()) {
            context.Fail(path, "expected a boolean, found " + JsonKindName(node));
        }
        value = node.get<bool>();
    }
    static nlohmann::json Write(bool value, WriteContext&) { return value; }
};

// bool counts as an integral type in C++, so it is excluded here and keeps its own reader, which
// refuses 0 and 1.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
    static void Read(const nlohmann::json& node, T& value, ReadContext& context,
                     const std::string& path) {
        if (node.is_number_integer()) {
            // The JSON library keeps unsigned and signed integers apart, and is_number_integer is
            // true for both. Unsigned ones are handled first as 64-bit unsigned, because a value
            // above the signed 64-bit maximum would change when read as signed.
            if (node.is_number_unsigned()) {
                const auto raw = node.get<std::uint64_t>();
                // The comparison is made in 64 bits before narrowing. For an 8-bit unsigned field
                // the limit is 255, so 300 fails here instead of being stored as 44.
                if (raw > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    context.Fail(path, "integer out of range");
                }
                value = static_cast<T>(raw);
                return;
            }
            const auto raw = node.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                // Both ends matter for a signed target: with an 8-bit field, -128 is stored and
                // -129 fails.
                if (raw < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                    raw > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                    context.Fail(path, "integer out of range");
                }
            } else {
                // The sign is tested first, since casting -1 to unsigned would turn it into a huge
                // number and the upper limit alone would then decide.
                if (raw < 0 || static_cast<std::uint64_t>(raw) >
                                   static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    context.Fail(path, "integer out of range");
                }
            }
            value = static_cast<T>(raw);
            return;
        }
        // Reached for floating-point nodes too: 3.0 is not an integer node and is refused although
        // its value is whole.
        context.Fail(path, "expected an integer, found " + JsonKindName(node));
    }
    static nlohmann::json Write(T value, WriteContext&) { return value; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static void Read(const nlohmann::json& node, T& value, ReadContext& context,
                     const std::string& path) {
        // Integer nodes pass this test as well, so an author may write 2 where 2.0 is meant.
        if (!node.is_number()) {
            context.Fail(path, "expected a number, found " + JsonKindName(node));
        }
        value = node.get<T>();
    }
    // A float is widened to the double that JSON numbers use, so 0.1f is written as
    // 0.10000000149011612 and narrows back to the same float.
    static nlohmann::json Write(T value, WriteContext&) { return value; }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static void Read(const nlohmann::json& node, std::string& value, ReadContext& context,
                     const std::string& path) {
        if (!node.is_string()) {
            context.Fail(path, "expected a string, found " + JsonKindName(node));
        }
        value = node.get<std::string>();
    }
    static nlohmann::json Write(const std::string& value, WriteContext&) { return value; }
};

// Enumerations: the integer value, or the name when names are given.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static void Read(const nlohmann::json& node, E& value, ReadContext& context,
                     const std::string& path) {
        using U = std::underlying_type_t<E>;
        // Text is matched against the names alone and never parsed as a number: "2" fails unless
        // it is itself a name. Without names, any text fails.
        if (node.is_string()) {
            if constexpr (EnumNames<E>::defined) {
                for (const auto& [candidate, name] : EnumNames<E>::Names()) {
                    if (node.get<std::string>() == name) {
                        value = candidate;
                        return;
                    }
                }
            }
            context.Fail(path, "unknown enumeration value \"" + node.get<std::string>() + "\"");
        }
        // Reading through the underlying type reuses its kind and range checks. They cover that
        // type's range and not the list of enumerators, so a number that matches no enumerator is
        // stored as it is.
        U raw{};
        FieldTraits<U>::Read(node, raw, context, path);
        value = static_cast<E>(raw);
    }
    static nlohmann::json Write(E value, WriteContext&) {
        if constexpr (EnumNames<E>::defined) {
            for (const auto& [candidate, name] : EnumNames<E>::Names()) {
                if (candidate == value) {
                    return name;
                }
            }
        }
        // A value without a name falls back to its number, which Read accepts too, so it survives
        // a round trip.
        return static_cast<std::underlying_type_t<E>>(value);
    }
};

// Shared by the two-, three- and four-component float vectors. The GLM names vec2, vec3 and vec4
// are aliases of this glm::vec form, which is why PlainCopy fits their specialisations.
template <int N>
struct VectorFieldTraits : PlainCopy<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const nlohmann::json& node, V& value, ReadContext& context,
                     const std::string& path) {
        if (!node.is_array() || node.size() != static_cast<std::size_t>(N)) {
            context.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
        }
        for (int i = 0; i < N; ++i) {
            // Components are checked and stored one at a time. For [1, 2, "x"] the failure is
            // reported at index 2, after the first two components have already been replaced.
            if (!node[static_cast<std::size_t>(i)].is_number()) {
                context.Fail(path + "/" + std::to_string(i), "expected a number");
            }
            value[i] = node[static_cast<std::size_t>(i)].template get<float>();
        }
    }
    static nlohmann::json Write(const V& value, WriteContext&) {
        nlohmann::json array = nlohmann::json::array();
        for (int i = 0; i < N; ++i) {
            array.push_back(value[i]);
        }
        return array;
    }
};
template <>
struct FieldTraits<glm::vec2> : VectorFieldTraits<2> {};
template <>
struct FieldTraits<glm::vec3> : VectorFieldTraits<3> {};
template <>
struct FieldTraits<glm::vec4> : VectorFieldTraits<4> {};

// Three numbers are Euler angles in degrees; four are x, y, z, w.
template <>
struct FieldTraits<glm::quat> : PlainCopy<glm::quat> {
    static void Read(const nlohmann::json& node, glm::quat& value, ReadContext& context,
                     const std::string& path);
    // Writes four numbers even if the value was authored as three angles. The order x, y, z, w is
    // the one Read expects for four numbers, whereas GLM's component constructor takes w first.
    static nlohmann::json Write(const glm::quat& value, WriteContext&) {
        return nlohmann::json::array({value.x, value.y, value.z, value.w});
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& node, std::vector<T>& value, ReadContext& context,
                     const std::string& path) {
        if (!node.is_array()) {
            context.Fail(path, "expected an array, found " + JsonKindName(node));
        }
        // Old elements are dropped so that each one is read into a freshly constructed value and
        // nothing of the previous content shows through.
        value.clear();
        value.resize(node.size());  // sized first: references resolve into stable elements
        for (std::size_t i = 0; i < node.size(); ++i) {
            FieldTraits<T>::Read(node[i], value[i], context, path + "/" + std::to_string(i));
        }
    }
    static nlohmann::json Write(const std::vector<T>& value, WriteContext& context) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) {
            array.push_back(FieldTraits<T>::Write(element, context));
        }
        return array;
    }
    // Goes element by element because elements may hold references that need remapping, which
    // assigning the whole vector would skip. Source and target must be different vectors: clearing
    // the target would otherwise empty the source.
    static void Copy(const std::vector<T>& source, std::vector<T>& target, CopyContext& context) {
        target.clear();
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            FieldTraits<T>::Copy(source[i], target[i], context);
        }
    }
};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    using Map = std::map<std::string, T>;
    static void Read(const nlohmann::json& node, Map& value, ReadContext& context,
                     const std::string& path) {
        if (!node.is_object()) {
            context.Fail(path, "expected an object, found " + JsonKindName(node));
        }
        value.clear();
        for (const auto& [key, element] : node.items()) {
            // Indexing creates the element in place. Map nodes do not move when later keys are
            // inserted, so a reference callback that kept the address of an earlier element still
            // points at it.
            FieldTraits<T>::Read(element, value[key], context, path + "/" + key);
        }
    }
    static nlohmann::json Write(const Map& value, WriteContext& context) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, element] : value) {
            object[key] = FieldTraits<T>::Write(element, context);
        }
        return object;
    }
    // As with vectors, the two maps must be distinct, and each element goes through its own traits
    // so that nested references are remapped.
    static void Copy(const Map& source, Map& target, CopyContext& context) {
        target.clear();
        for (const auto& [key, element] : source) {
            FieldTraits<T>::Copy(element, target[key], context);
        }
    }
};

// Absent until given: null reads as empty.
template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(const nlohmann::json& node, std::optional<T>& value, ReadContext& context,
                     const std::string& path) {
        if (node.is_null()) {
            value.reset();
            return;
        }
        // The value is constructed inside the optional before it is read, so a reference in it
        // resolves into its final place. The path is passed on unchanged, as an optional adds no
        // level to the JSON.
        value.emplace();
        FieldTraits<T>::Read(node, *value, context, path);
    }
    static nlohmann::json Write(const std::optional<T>& value, WriteContext& context) {
        // Absence is written as an explicit null, which Read turns back into an empty optional.
        return value ? FieldTraits<T>::Write(*value, context) : nlohmann::json();
    }
    static void Copy(const std::optional<T>& source, std::optional<T>& target,
                     CopyContext& context) {
        if (!source) {
            target.reset();
            return;
        }
        target.emplace();
        FieldTraits<T>::Copy(*source, *target, context);
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& node, Ref<T>& value, ReadContext& context,
                     const std::string& path) {
        // Cleared before anything else, so the field is null rather than stale until the reference
        // is resolved, and stays null for a null node.
        value.Reset();
        if (node.is_null()) {
            return;
        }
        // The callback keeps the address of the field and may run after Read has returned. The
        // field must therefore neither move nor be destroyed until the references are resolved.
        context.ResolveReference(node, path, [&value](Object* object) {
            // A null object is accepted as an empty reference; false is kept for an object that
            // exists but does not fit.
            if (object == nullptr) {
                value.Reset();
                return true;
            }
            // The object itself need not be a T: a field that wants a component may be given the
            // game object that carries it.
            Object* adapted = AdaptReference(
                object, [](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; });
            if (adapted == nullptr) {
                return false;
            }
            value = Ref<T>(dynamic_cast<T*>(adapted));
            return true;
        });
    }
    static nlohmann::json Write(const Ref<T>& value, WriteContext& context) {
        return context.Reference(value.get());
    }
    static void Copy(const Ref<T>& source, Ref<T>& target, CopyContext& context) {
        // An empty source reaches Remap as null, so implementations have to accept null. The cast
        // also leaves the target empty if the remapped object is not a T.
        target = Ref<T>(dynamic_cast<T*>(context.Remap(source.get())));
    }
};

}  // namespace Engine
