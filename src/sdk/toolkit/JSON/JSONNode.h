#pragma once
// JSONNode: the abstract node of the SDK's lenient JSON document model.
//
// Handle model
// ------------
// Nodes are shared, mutable reference objects: a node lives on the heap and is owned by
// std::shared_ptr; the same node may sit in several containers at once. Code holds nodes through
// JSONRef<T> (aliases JSONNodeRef, JSONObjectRef, JSONArrayRef), a nullable shared handle that
// converts freely from std::shared_ptr<U> and JSONRef<U> when U derives from T:
//
//   JSONNodeRef root = JSON::Parse(text);           // null for an empty text or a bare scalar
//   int count = root["items"][0]["count"].AsInt();   // a missing member adds its default 0
//   std::string name = root["name"].ToText();        // plain conversion, adds nothing
//   root["seen"] = true;                             // assignable slot, creates the member
//   JSONObjectRef obj = root.As<JSONObject>();       // type test (dynamic cast), no side effect
//   obj->Add("k", 5);                                // plain values convert into nodes
//
// - New nodes: `JSONObject::Create()`, `JSONArray::Create()`, ... or std::make_shared; wherever a
//   JSONNodeRef is expected a plain number, bool, text or JSONBytes converts into a new node.
//   Records (JSONBasedClass) are nodes too and are held the same way (JSONRef<MyRecord>).
// - Text is UTF-8; "\u" escapes read as code points.
// - `operator[]` (text key or int index) on a JSONRef or on a slot yields a JSONSlot: the pair
//   (node, key). Reading resolves it through the node's indexer (a missing member resolves to a
//   fresh JSONLazyCreator placeholder); assigning calls the node's indexer set. A slot is resolved
//   again on every use; keep the JSONNodeRef it converts to if you need the node itself.
// - `->` on a null handle or slot throws JSONException instead of dereferencing null.
// - `==` compares with the model's equality: `ref == nullptr` is true for null, JSONNull and
//   placeholders alike; strings and numbers compare by value (also with plain values), a bool
//   node with a plain bool by value; objects, arrays, bool nodes and records with other nodes by
//   identity. `explicit operator bool` and `get()` test the pointer
//   itself. Compare `a.get() == b.get()` for identity.
// - Plain conversions (`ToText`, `ToInt`, `ToLong`, `ToFloat`, `ToDouble`, `ToBool`, `ToBytes`)
//   give "", 0 or false for a null-like node and never modify the document; the typed accessors
//   (`AsInt()` ...) may attach a default through a placeholder.
// - The nodes of one parse share memory in chunks of 32 KiB, each freed with the last node in it
//   (see JSONNodeArena.h): a small part kept from a large document keeps its chunk.
// - Destroying, writing and parsing never recurse with the depth of the tree. A tree that contains
//   itself (built by hand; the parser never makes one) is refused by the writer with an exception,
//   and, being a cycle of shared ownership, is never freed.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorlin::Libs::JSON {

enum class JSONNODE_TYPE : std::int32_t {
    Array = 1,
    Object = 2,
    String = 3,
    Number = 4,
    NullValue = 5,
    Boolean = 6,
    None = 7,
    Binary = 8,
};

enum class JSON_TEXTMODE : std::int32_t { Compact = 0, Indent = 1 };

// Raised by the parser, by byte reads of malformed hexadecimal text, by a write of a tree that
// contains itself, and by `->` on a null handle.
class JSONException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using JSONBytes = std::vector<std::uint8_t>;

class JSONNode;
class JSONObject;
class JSONArray;
class JSONSlot;
template <class T>
class JSONRef;

using JSONNodeRef = JSONRef<JSONNode>;
using JSONObjectRef = JSONRef<JSONObject>;
using JSONArrayRef = JSONRef<JSONArray>;

// Plain values that convert into a node: numbers (not characters, not bool), bool, text, bytes.
template <class V>
concept JSONPlainNumber =
    std::is_arithmetic_v<V> && !std::same_as<V, bool> && !std::same_as<V, char> &&
    !std::same_as<V, signed char> && !std::same_as<V, unsigned char> && !std::same_as<V, wchar_t> &&
    !std::same_as<V, char8_t> && !std::same_as<V, char16_t> && !std::same_as<V, char32_t>;

// Any number compares with a number node (characters and 8-bit integers included).
template <class V>
concept JSONPlainNumeric = std::is_arithmetic_v<V> && !std::same_as<V, bool>;

template <class V>
concept JSONPlainText = std::convertible_to<const V&, std::string_view> &&
    !std::same_as<std::remove_cvref_t<V>, std::nullptr_t>;

namespace detail {
[[nodiscard]] JSONNodeRef MakeNumber(double value);
[[nodiscard]] JSONNodeRef MakeString(std::string value);
[[nodiscard]] JSONNodeRef MakeBool(bool value);
[[nodiscard]] JSONNodeRef MakeBinary(const JSONBytes& bytes);
[[noreturn]] void ThrowNullNode();

[[nodiscard]] bool IsNullLike(const JSONNode* node);
[[nodiscard]] bool Equals(const JSONNode* a, const JSONNode* b);
[[nodiscard]] bool EqualsText(const JSONNode* a, std::string_view b);
[[nodiscard]] bool EqualsNumber(const JSONNode* a, double b);
[[nodiscard]] bool EqualsBool(const JSONNode* a, bool b);

[[nodiscard]] std::string ToText(JSONNode* node);
[[nodiscard]] double ToDouble(JSONNode* node);
[[nodiscard]] float ToFloat(JSONNode* node);
[[nodiscard]] int ToInt(JSONNode* node);
[[nodiscard]] std::int64_t ToLong(JSONNode* node);
[[nodiscard]] bool ToBool(JSONNode* node);
[[nodiscard]] JSONBytes ToBytes(JSONNode* node);

// A node built by FromObject from a node: a record gives its ToJSON(), any other node itself.
[[nodiscard]] JSONNodeRef FromNode(const JSONNodeRef& node);

template <class D>
struct IsJSONHandle : std::false_type {};
template <class U>
struct IsJSONHandle<JSONRef<U>> : std::bool_constant<std::is_base_of_v<JSONNode, U>> {};
template <class U>
struct IsJSONHandle<std::shared_ptr<U>> : std::bool_constant<std::is_base_of_v<JSONNode, U>> {};
}  // namespace detail

// Read side shared by JSONRef and JSONSlot: plain conversions and the null-like test.
template <class Derived>
class JSONReading {
  public:
    [[nodiscard]] bool IsNullLike() const { return detail::IsNullLike(Node().get()); }
    [[nodiscard]] std::string ToText() const { return detail::ToText(Node().get()); }
    [[nodiscard]] double ToDouble() const { return detail::ToDouble(Node().get()); }
    [[nodiscard]] float ToFloat() const { return detail::ToFloat(Node().get()); }
    [[nodiscard]] int ToInt() const { return detail::ToInt(Node().get()); }
    [[nodiscard]] std::int64_t ToLong() const { return detail::ToLong(Node().get()); }
    [[nodiscard]] bool ToBool() const { return detail::ToBool(Node().get()); }
    [[nodiscard]] JSONBytes ToBytes() const { return detail::ToBytes(Node().get()); }

  private:
    decltype(auto) Node() const { return static_cast<const Derived&>(*this).Resolve(); }
};

// A nullable shared handle to a node of type T (see the handle model above).
template <class T>
class JSONRef : public JSONReading<JSONRef<T>> {
  public:
    using element_type = T;

    JSONRef() noexcept = default;
    JSONRef(std::nullptr_t) noexcept {}
    template <class U>
    requires std::convertible_to<U*, T*> JSONRef(std::shared_ptr<U> node)
    noexcept : m_Ptr(std::move(node)) {}
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) JSONRef(const JSONRef<U>& other)
    noexcept : m_Ptr(other.Shared()) {}
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) JSONRef(JSONRef<U>&& other)
    noexcept : m_Ptr(std::move(other.m_Ptr)) {}

    // Plain values become new nodes (number, bool, string, binary); only for JSONNodeRef.
    template <JSONPlainNumber V>
    requires std::same_as<T, JSONNode> JSONRef(V value)
        : JSONRef(detail::MakeNumber(static_cast<double>(value))) {}
    template <class B>
    requires(std::same_as<T, JSONNode>&& std::same_as<B, bool>) JSONRef(B value)
        : JSONRef(detail::MakeBool(value)) {}
    template <class S>
    requires(std::same_as<T, JSONNode>&& JSONPlainText<S>) JSONRef(const S& text)
        : JSONRef(detail::MakeString(TextOf(text))) {}
    JSONRef(const JSONBytes& bytes) requires std::same_as<T, JSONNode>
        : JSONRef(detail::MakeBinary(bytes)) {}

    [[nodiscard]] T* get() const noexcept { return m_Ptr.get(); }
    [[nodiscard]] const std::shared_ptr<T>& Shared() const noexcept { return m_Ptr; }
    [[nodiscard]] long use_count() const noexcept { return m_Ptr.use_count(); }
    explicit operator bool() const noexcept { return m_Ptr != nullptr; }
    T* operator->() const {
        if (!m_Ptr) {
            detail::ThrowNullNode();
        }
        return m_Ptr.get();
    }
    T& operator*() const { return *operator->(); }
    void reset() noexcept { m_Ptr.reset(); }

    // Type test: the node as a U when it is one, else null. Never modifies the document.
    template <class U>
    [[nodiscard]] JSONRef<U> As() const {
        return JSONRef<U>(std::dynamic_pointer_cast<U>(m_Ptr));
    }
    template <class U>
    [[nodiscard]] bool Is() const {
        return dynamic_cast<const U*>(m_Ptr.get()) != nullptr;
    }

    JSONSlot operator[](std::string_view aKey) const;
    JSONSlot operator[](int aIndex) const;

    const JSONRef& Resolve() const noexcept { return *this; }

  private:
    template <class U>
    friend class JSONRef;

    template <class S>
    static std::string TextOf(const S& text) {
        if constexpr (std::is_array_v<S>) {
            return std::string(std::string_view(text));
        } else if constexpr (std::is_pointer_v<S>) {
            return text ? std::string(text) : std::string();
        } else {
            return std::string(std::string_view(text));
        }
    }

    std::shared_ptr<T> m_Ptr;
};

// What `operator[]` yields: a node and a key or index, read through the node's indexer and
// assigned through its indexer set. Reads through a null node give null (and the defaults).
class JSONSlot : public JSONReading<JSONSlot> {
  public:
    JSONSlot(JSONNodeRef aNode, std::string_view aKey);
    JSONSlot(JSONNodeRef aNode, int aIndex);
    JSONSlot(const JSONSlot&) = default;

    // The node the slot stands for: the member or element, a placeholder, or null.
    [[nodiscard]] JSONNodeRef Get() const;
    operator JSONNodeRef() const { return Get(); }
    JSONNodeRef operator->() const;
    JSONNodeRef Resolve() const { return Get(); }

    JSONSlot& operator=(const JSONNodeRef& aValue);
    JSONSlot& operator=(const JSONSlot& aOther) { return *this = aOther.Get(); }
    template <class V>
    requires std::constructible_from<JSONNodeRef, const V&> JSONSlot& operator=(const V& aValue) {
        return *this = JSONNodeRef(aValue);
    }

    JSONSlot operator[](std::string_view aKey) const { return JSONSlot(Get(), aKey); }
    JSONSlot operator[](int aIndex) const { return JSONSlot(Get(), aIndex); }

    // The node's typed accessors; a null node gives the defaults and ignores the sets.
    [[nodiscard]] std::string Value() const;
    void SetValue(std::string_view aValue) const;
    [[nodiscard]] int Count() const;
    double AsDouble() const;
    int AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    std::string AsString() const;
    bool AsBool() const;
    JSONArrayRef AsArray() const;
    JSONObjectRef AsObject() const;
    JSONBytes AsBytes() const;
    void SetAsDouble(double aValue) const;
    void SetAsInt(int aValue) const;
    void SetAsLong(std::int64_t aValue) const;
    void SetAsFloat(float aValue) const;
    void SetAsString(std::string_view aValue) const;
    void SetAsBool(bool aValue) const;

  private:
    JSONNodeRef m_Node;
    std::string m_Key;
    int m_Index = 0;
    bool m_ByKey = true;
};

class JSONNode : public std::enable_shared_from_this<JSONNode> {
  public:
    JSONNode(const JSONNode&) = delete;
    JSONNode& operator=(const JSONNode&) = delete;
    virtual ~JSONNode() = default;

    // Indexers; `operator[]` on a handle reaches these through JSONSlot.
    virtual JSONNodeRef Get(int aIndex);
    virtual void Set(int aIndex, const JSONNodeRef& aValue);
    virtual JSONNodeRef Get(std::string_view aKey);
    virtual void Set(std::string_view aKey, const JSONNodeRef& aValue);

    [[nodiscard]] virtual std::string Value() const;
    virtual void SetValue(std::string_view aValue);
    [[nodiscard]] virtual int Count() const;
    [[nodiscard]] std::string Stringified() const { return Value(); }

    [[nodiscard]] bool IsNumber() const { return m_Kind == Kind::Number; }
    [[nodiscard]] bool IsString() const { return m_Kind == Kind::String; }
    [[nodiscard]] bool IsBoolean() const { return m_Kind == Kind::Boolean; }
    [[nodiscard]] bool IsNull() const { return m_Kind == Kind::NullValue; }
    [[nodiscard]] bool IsArray() const { return m_Kind == Kind::Array; }
    [[nodiscard]] bool IsObject() const { return m_Kind == Kind::Object; }
    [[nodiscard]] bool IsBinary() const { return m_Kind == Kind::Binary; }

    virtual void Add(std::string_view aKey, const JSONNodeRef& aItem);
    virtual void Add(const JSONNodeRef& aItem);
    virtual JSONNodeRef Accumulate(std::string_view aKey, const JSONNodeRef& aItem);
    virtual JSONNodeRef SafeAccumulate(std::string_view aKey, const JSONNodeRef& aItem);
    virtual JSONNodeRef Remove(std::string_view aKey);
    virtual JSONNodeRef Remove(int aIndex);
    virtual JSONNodeRef Remove(const JSONNodeRef& aNode);
    JSONNodeRef Remove(const char* aKey) { return Remove(std::string_view(aKey ? aKey : "")); }
    JSONNodeRef Remove(const std::string& aKey) { return Remove(std::string_view(aKey)); }
    [[nodiscard]] virtual std::vector<JSONNodeRef> Children() const;

    // Compact text; `ToString(n)` indents by n blanks per level.
    [[nodiscard]] virtual std::string ToString() const;
    [[nodiscard]] std::string ToString(int aIndent) const;
    // Appends this node's text to a caller's buffer at the given indent, increment and mode.
    void WriteToStringBuilder(std::string& aStringBuilder, int aIndent, int aIndentInc,
                              JSON_TEXTMODE aMode) const;
    [[nodiscard]] JSONNODE_TYPE Tag() const;

    // Typed accessors. On a placeholder the getters (but AsString) attach their default.
    virtual double AsDouble();
    virtual void SetAsDouble(double aValue);
    virtual int AsInt();
    virtual void SetAsInt(int aValue);
    virtual std::int64_t AsLong();
    virtual void SetAsLong(std::int64_t aValue);
    virtual float AsFloat();
    virtual void SetAsFloat(float aValue);
    virtual std::string AsString();
    virtual void SetAsString(std::string_view aValue);
    virtual bool AsBool();
    virtual void SetAsBool(bool aValue);
    virtual JSONArrayRef AsArray();
    virtual JSONObjectRef AsObject();
    virtual JSONBytes AsBytes();

    // The text with the writer's seven escapes applied, no quotes around it.
    [[nodiscard]] static std::string Escape(std::string_view aText);
    [[nodiscard]] static JSONNodeRef Parse(std::string_view aJSON);

    // A node from a plain value, by its exact static type: a record gives its ToJSON(), any other
    // node itself, int / int64 / float / double a number, text a string, bool a bool; null and
    // every other type give null.
    template <class V>
    [[nodiscard]] static JSONNodeRef FromObject(const V& aValue);

    // The model's equality (see the handle model): same node or both null-like, else a's rule.
    [[nodiscard]] static bool Equals(const JSONNode* a, const JSONNode* b) {
        return detail::Equals(a, b);
    }

  protected:
    enum class Kind : std::uint8_t {
        Array,
        Object,
        String,
        Number,
        NullValue,
        Boolean,
        None,
        Binary,
        Record,
    };
    explicit JSONNode(Kind aKind) noexcept : m_Kind(aKind) {}

    // This node as a handle; null when the node is not owned by a std::shared_ptr.
    [[nodiscard]] JSONNodeRef Self() const;

    // Moves the nodes this one owns into `aOut` so that destruction stays iterative.
    virtual void TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept;
    // Destroys every node of `aPending` and of the trees they alone own, without recursion.
    static void ReleaseAll(std::vector<JSONNodeRef>& aPending) noexcept;
    // An empty list for ReleaseAll, with the storage the thread's last one had (destroying many
    // small documents then allocates nothing for it); give it back when done.
    [[nodiscard]] static std::vector<JSONNodeRef> SparePending() noexcept;
    static void ReturnPending(std::vector<JSONNodeRef>&& aPending) noexcept;
    // For destructors: moves `aNode` into `aPending` when this is its last owner and it owns
    // nodes in turn; otherwise leaves it to be released in place.
    static void CollectOwned(JSONNodeRef& aNode, std::vector<JSONNodeRef>& aPending) noexcept {
        const JSONNode* const node = aNode.get();
        if (node != nullptr && node->OwnsNodes() && aNode.use_count() == 1) {
            aPending.push_back(std::move(aNode));
        }
    }
    // Releases `aNode` here, or moves it into `aPending` when this is its last owner and it owns
    // nodes in turn.
    static void Release(JSONNodeRef& aNode, std::vector<JSONNodeRef>& aPending) noexcept {
        CollectOwned(aNode, aPending);
        aNode.reset();
    }
    // Whether the node holds other nodes (containers, records and placeholders).
    [[nodiscard]] bool OwnsNodes() const noexcept {
        return m_Kind == Kind::Array || m_Kind == Kind::Object || m_Kind == Kind::None ||
               m_Kind == Kind::Record;
    }

    // Model equality with a node of this kind that is not null-like and not the same object.
    [[nodiscard]] virtual bool EqualsNode(const JSONNode& aOther) const;

    Kind m_Kind;

  private:
    friend class JSONWriter;
    friend bool detail::IsNullLike(const JSONNode*);
    friend bool detail::Equals(const JSONNode*, const JSONNode*);
    friend std::string detail::ToText(JSONNode*);
    friend JSONNodeRef detail::FromNode(const JSONNodeRef&);
    friend class JSONObject;
    friend class JSONArray;
    friend class JSONLazyCreator;
};

template <class T>
JSONSlot JSONRef<T>::operator[](std::string_view aKey) const {
    return JSONSlot(JSONNodeRef(*this), aKey);
}
template <class T>
JSONSlot JSONRef<T>::operator[](int aIndex) const {
    return JSONSlot(JSONNodeRef(*this), aIndex);
}

template <class V>
JSONNodeRef JSONNode::FromObject(const V& aValue) {
    using D = std::remove_cvref_t<V>;
    if constexpr (detail::IsJSONHandle<D>::value) {
        return detail::FromNode(JSONNodeRef(aValue));
    } else if constexpr (std::same_as<D, JSONSlot>) {
        return detail::FromNode(aValue.Get());
    } else if constexpr (std::same_as<D, bool>) {
        return detail::MakeBool(aValue);
    } else if constexpr (std::same_as<D, int> || std::same_as<D, float> ||
                         std::same_as<D, double> ||
                         (std::is_integral_v<D> && std::is_signed_v<D> && sizeof(D) == 8)) {
        return detail::MakeNumber(static_cast<double>(aValue));
    } else if constexpr (std::same_as<D, std::string> || std::same_as<D, std::string_view>) {
        return detail::MakeString(std::string(aValue));
    } else if constexpr (std::is_array_v<D> &&
                         std::same_as<std::remove_cv_t<std::remove_extent_t<D>>, char>) {
        return detail::MakeString(std::string(aValue));
    } else if constexpr (std::same_as<std::decay_t<V>, const char*> ||
                         std::same_as<std::decay_t<V>, char*>) {
        return aValue ? detail::MakeString(std::string(aValue)) : JSONNodeRef();
    } else {
        return JSONNodeRef();
    }
}

// Model equality between handles, slots and plain values; `!=` is its negation.
template <class A, class B>
bool operator==(const JSONRef<A>& a, const JSONRef<B>& b) {
    return detail::Equals(a.get(), b.get());
}
template <class A>
bool operator==(const JSONRef<A>& a, std::nullptr_t) {
    return detail::IsNullLike(a.get());
}
template <class A, JSONPlainNumeric V>
bool operator==(const JSONRef<A>& a, V b) {
    return detail::EqualsNumber(a.get(), static_cast<double>(b));
}
template <class A, class B>
requires std::same_as<B, bool>
bool operator==(const JSONRef<A>& a, B b) {
    return detail::EqualsBool(a.get(), b);
}
template <class A, JSONPlainText S>
bool operator==(const JSONRef<A>& a, const S& b) {
    return detail::EqualsText(a.get(), std::string_view(b));
}
template <class B>
bool operator==(const JSONSlot& a, const JSONRef<B>& b) {
    return a.Get() == b;
}
inline bool operator==(const JSONSlot& a, const JSONSlot& b) {
    return a.Get() == b.Get();
}
inline bool operator==(const JSONSlot& a, std::nullptr_t) {
    return a.Get() == nullptr;
}
template <JSONPlainNumeric V>
bool operator==(const JSONSlot& a, V b) {
    return a.Get() == b;
}
template <class B>
requires std::same_as<B, bool>
bool operator==(const JSONSlot& a, B b) {
    return a.Get() == b;
}
template <JSONPlainText S>
bool operator==(const JSONSlot& a, const S& b) {
    return a.Get() == b;
}

}  // namespace Vorlin::Libs::JSON
