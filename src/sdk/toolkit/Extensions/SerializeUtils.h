#pragma once
// XML serialisation of plain records. A record type takes part by describing its fields once:
//
//   struct Reward { std::string id; int amount = 0; std::vector<std::string> tags; };
//   template <>
//   struct Vorlin::Tools::Class::XmlType<Reward> {
//       static constexpr const char* name = "Reward";
//       static constexpr auto fields = std::make_tuple(XmlField("id", &Reward::id),
//                                                      XmlField("amount", &Reward::amount),
//                                                      XmlField("tags", &Reward::tags));
//   };
//   std::string xml = SerializeUtils::XmlSerialize(reward);
//   std::optional<Reward> back = SerializeUtils::XmlDeserialize<Reward>(xml);
//
// Layout: the record is an element named after its type with one child element per field.
// Field values: flags ("true"/"false"), numbers (shortest exact form; INF, -INF, NaN), texts,
// enumerations (by name when they have Engine::EnumNames, else by number), other described
// records, std::vector of any of these (one child per item, named "boolean", "int", "string" ...
// or after the record type) and std::optional (left out when empty). Reading keeps the default
// of a field whose element is missing and ignores unknown elements; anything malformed makes the
// whole read give nothing.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Tools::Class {

// One element of the document tree the serializer writes and reads.
struct XmlElement {
    std::string name;
    std::string text;
    std::vector<XmlElement> children;

    // The first child with that name, or null.
    [[nodiscard]] const XmlElement* Child(std::string_view childName) const;
};

// The tree as an XML document (with its declaration, indented), and back. Reading gives nothing
// for malformed text or elements nested deeper than MaxXmlDepth.
inline constexpr int MaxXmlDepth = 256;
[[nodiscard]] std::string WriteXmlDocument(const XmlElement& root);
[[nodiscard]] std::optional<XmlElement> ReadXmlDocument(std::string_view xml);

// Specialise for each record type: a name and a tuple of XmlField.
template <class T>
struct XmlType;

template <class Owner, class V>
struct XmlFieldInfo {
    const char* name;
    V Owner::*member;
};
template <class Owner, class V>
constexpr XmlFieldInfo<Owner, V> XmlField(const char* name, V Owner::*member) {
    return {name, member};
}

template <class T>
concept XmlRecord = requires {
    { XmlType<T>::name } -> std::convertible_to<const char*>;
    XmlType<T>::fields;
};

namespace Xml {

// A value that does not read as its type.
class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string_view Trim(std::string_view text);
[[nodiscard]] std::string WriteDouble(double value);
[[nodiscard]] double ReadDouble(std::string_view text);
[[nodiscard]] bool ReadBool(std::string_view text);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The element name of a list item of type V.
template <class V>
std::string ItemName() {
    if constexpr (XmlRecord<V>) {
        return XmlType<V>::name;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<V, bool>) {
        return "boolean";
    } else if constexpr (std::is_same_v<V, float>) {
        return "float";
    } else if constexpr (std::is_same_v<V, double>) {
        return "double";
    } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
        using N = std::conditional_t<std::is_enum_v<V>, int, V>;
        if constexpr (sizeof(N) == 1) {
            return std::is_signed_v<N> ? "byte" : "unsignedByte";
        } else if constexpr (sizeof(N) == 2) {
            return std::is_signed_v<N> ? "short" : "unsignedShort";
        } else if constexpr (sizeof(N) == 4) {
            return std::is_signed_v<N> ? "int" : "unsignedInt";
        } else {
            return std::is_signed_v<N> ? "long" : "unsignedLong";
        }
    } else if constexpr (IsVector<V>::value) {
        return "ArrayOf" + ItemName<typename V::value_type>();
    } else {
        static_assert(sizeof(V) == 0, "no XML form for this type");
    }
}

template <class V>
void Write(XmlElement& element, const V& value);
template <class V>
void Read(const XmlElement& element, V& value);

template <class T>
void WriteFields(XmlElement& element, const T& record) {
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const auto& value = record.*(field.member);
                    using V = std::remove_cvref_t<decltype(value)>;
                    if constexpr (IsOptional<V>::value) {
                        if (!value) {
                            return;
                        }
                    }
                    XmlElement child{field.name, {}, {}};
                    Write(child, value);
                    element.children.push_back(std::move(child));
                }(),
                ...);
        },
        XmlType<T>::fields);
}

template <class T>
void ReadFields(const XmlElement& element, T& record) {
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (const XmlElement* child = element.Child(field.name)) {
                        Read(*child, record.*(field.member));
                    }
                }(),
                ...);
        },
        XmlType<T>::fields);
}

template <class V>
void Write(XmlElement& element, const V& value) {
    if constexpr (XmlRecord<V>) {
        WriteFields(element, value);
    } else if constexpr (IsOptional<V>::value) {
        Write(element, *value);
    } else if constexpr (IsVector<V>::value) {
        for (const auto& item : value) {
            XmlElement child{ItemName<typename V::value_type>(), {}, {}};
            Write(child, static_cast<const typename V::value_type&>(item));
            element.children.push_back(std::move(child));
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        element.text = value;
    } else if constexpr (std::is_same_v<V, bool>) {
        element.text = value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<V>) {
        element.text = WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<V>) {
        element.text = std::to_string(value);
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (Engine::EnumNames<V>::defined) {
            for (const auto& [candidate, name] : Engine::EnumNames<V>::Names()) {
                if (candidate == value) {
                    element.text = name;
                    return;
                }
            }
        }
        element.text = std::to_string(static_cast<std::underlying_type_t<V>>(value));
    } else {
        static_assert(sizeof(V) == 0, "no XML form for this type");
    }
}

template <class V>
void Read(const XmlElement& element, V& value) {
    if constexpr (XmlRecord<V>) {
        ReadFields(element, value);
    } else if constexpr (IsOptional<V>::value) {
        typename V::value_type inner{};
        Read(element, inner);
        value = std::move(inner);
    } else if constexpr (IsVector<V>::value) {
        using Item = typename V::value_type;
        const std::string itemName = ItemName<Item>();
        V items;
        for (const auto& child : element.children) {
            if (child.name == itemName) {
                Item item{};
                Read(child, item);
                items.push_back(std::move(item));
            }
        }
        value = std::move(items);
    } else if constexpr (std::is_same_v<V, std::string>) {
        value = element.text;
    } else if constexpr (std::is_same_v<V, bool>) {
        value = ReadBool(element.text);
    } else if constexpr (std::is_floating_point_v<V>) {
        value = static_cast<V>(ReadDouble(element.text));
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        const std::string_view text = Trim(element.text);
        if constexpr (std::is_enum_v<V>) {
            if constexpr (Engine::EnumNames<V>::defined) {
                for (const auto& [candidate, name] : Engine::EnumNames<V>::Names()) {
                    if (text == name) {
                        value = candidate;
                        return;
                    }
                }
            }
        }
        using N = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>,
                                              std::type_identity<V>>::type;
        const std::string_view digits =
            !text.empty() && text.front() == '+' ? text.substr(1) : text;
        N number{};
        const char* last = digits.data() + digits.size();
        const auto [end, error] = std::from_chars(digits.data(), last, number);
        if (digits.empty() || error != std::errc() || end != last) {
            throw ReadError("'" + element.text + "' is not a valid " + element.name);
        }
        value = static_cast<V>(number);
    } else {
        static_assert(sizeof(V) == 0, "no XML form for this type");
    }
}

}  // namespace Xml

namespace SerializeUtils {

// The record as an XML document.
template <XmlRecord T>
[[nodiscard]] std::string XmlSerialize(const T& obj) {
    XmlElement root{XmlType<T>::name, {}, {}};
    Xml::WriteFields(root, obj);
    return WriteXmlDocument(root);
}
// std::invalid_argument naming "obj" for a null record.
template <XmlRecord T>
[[nodiscard]] std::string XmlSerialize(const T* obj) {
    if (obj == nullptr) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'obj')");
    }
    return XmlSerialize(*obj);
}

// The record read back; nothing when the text is malformed, is another type's, or holds a
// value that does not read.
template <XmlRecord T>
[[nodiscard]] std::optional<T> XmlDeserialize(std::string_view xml) {
    static_assert(std::is_default_constructible_v<T>);
    const auto root = ReadXmlDocument(xml);
    if (!root || root->name != XmlType<T>::name) {
        return std::nullopt;
    }
    try {
        T record{};
        Xml::ReadFields(*root, record);
        return record;
    } catch (const Xml::ReadError&) {
        return std::nullopt;
    }
}
// std::invalid_argument naming "xml" for a null text.
template <XmlRecord T>
[[nodiscard]] std::optional<T> XmlDeserialize(const char* xml) {
    if (xml == nullptr) {
        throw std::invalid_argument("Value cannot be null. (Parameter 'xml')");
    }
    return XmlDeserialize<T>(std::string_view(xml));
}

}  // namespace SerializeUtils

}  // namespace Vorlin::Tools::Class
