// The document model's semantics: placeholders, drop rules, accessors, conversions, equality.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "sdk/toolkit/JSON/JSON.h"

using namespace Vorlin::Libs::JSON;

namespace {

TEST(JSONPlaceholder, TypedReadsAddTheirDefaultPlainConversionsDoNot) {
    auto object = JSONObject::Create();
    // Both handles share one object; this one gives the bracket syntax, and its changes show
    // through the other.
    JSONNodeRef root = object;

    // These reads see a missing member as a default but attach nothing, so the count stays 0.
    EXPECT_EQ(root["m"].ToInt(), 0);
    EXPECT_EQ(root["m"].ToText(), "");
    EXPECT_FALSE(root["m"].ToBool());
    EXPECT_EQ(root["m"].AsString(), "");
    EXPECT_EQ(root["m"].Value(), "");
    EXPECT_EQ(object->Count(), 0);

    // The typed accessors attach their default under the key, so a mere read changes the document.
    // Members appear in the order of the reads.
    EXPECT_EQ(root["n"].AsInt(), 0);
    EXPECT_FALSE(root["f"].AsBool());
    EXPECT_EQ(root["d"].AsDouble(), 0.0);
    // Attaching the object for "y" also creates its missing parent "x".
    root["x"]["y"].AsObject();
    root["list"].AsArray();
    EXPECT_EQ(object->ToString(), R"({"n":0,"f":false,"d":0,"x":{"y":{}},"list":[]})");
}

TEST(JSONPlaceholder, AssignmentsCreateThroughChains) {
    JSONNodeRef root = JSONObject::Create();
    // Nothing exists until the value arrives; the assignment then creates "a" and "b" as objects
    // on the way to "c".
    root["a"]["b"]["c"] = 5;
    // An index turns the missing member into an array. The 3 is not kept as a position: the value
    // is appended, with no nulls filled in before it.
    root["arr"][3] = "v";
    root["typed"].SetAsInt(7);
    root["flag"].SetAsBool(true);
    root["added"]->Add("k", 1.5);
    root["text"].SetAsString("lost");  // text sets create nothing
    root["value"].SetValue("lost");
    EXPECT_EQ(root->ToString(),
              R"({"a":{"b":{"c":5}},"arr":["v"],"typed":7,"flag":true,"added":{"k":1.5}})");

    // The key indexer of a placeholder keeps an empty text; Add drops it.
    root["p"]["q"] = "";
    // The empty text is dropped, but the call has already turned "r" into an object, which is why
    // it reads as {} and not as null below.
    root["r"]->Add("s", "");
    EXPECT_EQ(root["p"]->ToString(), R"({"q":""})");
    EXPECT_EQ(root["r"]->ToString(), "{}");
}

TEST(JSONPlaceholder, ComparesEqualToNullAndAttachesOnce) {
    auto object = JSONObject::Create();
    JSONNodeRef placeholder = JSONNodeRef(object)["n"];
    // A placeholder equals nullptr yet is a real node that can be called. IsNull is false for it,
    // so a missing member has to be detected by comparing with nullptr.
    EXPECT_TRUE(placeholder == nullptr);
    EXPECT_EQ(placeholder->Tag(), JSONNODE_TYPE::None);
    EXPECT_FALSE(placeholder->IsNull());
    EXPECT_EQ(placeholder->ToString(), "null");

    // This read attaches a 0 to the object. The kept handle no longer leads to that member, so a
    // later change has to go through the parent's index again.
    EXPECT_EQ(placeholder->AsInt(), 0);
    placeholder->SetAsInt(9);  // already attached: the parent is forgotten
    EXPECT_EQ(object->ToString(), R"({"n":0})");
}

TEST(JSONArrayNode, OutOfRangeIndexAndKeys) {
    auto array = JSONArray::Create();
    array->Add(1);
    array->Add(2);
    JSONNodeRef node = array;
    // An index outside the range, negative ones included, gives a placeholder and does not throw.
    EXPECT_TRUE(node[5] == nullptr);
    EXPECT_TRUE(node[-1] == nullptr);
    // An index past the end and a text key both append, so 7 and 8 follow the 2. Only the index in
    // range replaces: 1 becomes 10.
    node[5] = 7;
    node["k"] = 8;
    node[0] = 10;
    node[1] = nullptr;  // null-like values are ignored
    EXPECT_EQ(array->ToString(), "[10,2,7,8]");

    node[9].AsInt();  // an index placeholder appends its default
    EXPECT_EQ(array->ToString(), "[10,2,7,8,0]");
    EXPECT_EQ(array->Remove(9), nullptr);
    // A plain int removes by position, while a node removes by value. From [10,2,7,8,0], position
    // 0 takes the 10 and the node 7 then takes the 7, which leaves [2,8,0].
    EXPECT_EQ(array->Remove(0)->AsInt(), 10);
    EXPECT_TRUE(array->Contains(JSONNodeRef(7)));
    EXPECT_EQ(array->Remove(JSONNodeRef(7))->AsInt(), 7);
    EXPECT_FALSE(array->Contains(JSONNodeRef(7)));
    EXPECT_EQ(array->ToString(), "[2,8,0]");
}

TEST(JSONObjectNode, DropRulesOfAddAgainstTheIndexer) {
    auto object = JSONObject::Create();
    // Add silently drops an empty text, an empty key, a null node and empty bytes, so callers get
    // no sign that nothing was stored.
    object->Add("k", "");
    object->Add("", 1);
    object->Add("n", JSONNull::Create());
    object->Add("b", JSONBytes{});
    object->Add(5);  // no key: always dropped
    EXPECT_EQ(object->Count(), 0);

    JSONNodeRef node = object;
    // The indexer differs from Add in keeping an empty text; null values are dropped by both.
    node["k"] = "";
    node["z"] = nullptr;
    node["z"] = JSONNull::Create();
    EXPECT_EQ(object->ToString(), R"({"k":""})");

    // Null-like values never replace an existing member.
    node["k"] = JSONNull::Create();
    object->Add("k", JSONNull::Create());
    EXPECT_EQ(object->ToString(), R"({"k":""})");
}

TEST(JSONObjectNode, MembersKeepOrderThroughReplaceAndRemove) {
    // Enough members to use the hashed lookup as well as the linear one.
    for (int size : {4, 100}) {
        auto object = JSONObject::Create();
        for (int i = 0; i < size; ++i) {
            object->Add("k" + std::to_string(i), i);
        }
        // Replacing keeps the member's position, so "k1" is still found at index 1 and becomes the
        // first key once "k0" is gone.
        object->Add("k1", "replaced");
        EXPECT_EQ(object->Get(1)->Value(), "replaced");
        EXPECT_EQ(object->Remove("k0")->AsInt(), 0);
        EXPECT_EQ(object->Remove("missing"), nullptr);
        EXPECT_EQ(object->Keys().front(), "k1");
        // Removing "k0" shifted the later members down by one. Looking them up by key shows that
        // the lookup does not use stale positions.
        for (int i = 2; i < size; ++i) {
            ASSERT_TRUE(object->Has("k" + std::to_string(i))) << size;
            EXPECT_EQ(JSONNodeRef(object)["k" + std::to_string(i)].AsInt(), i);
        }
        // Remove by value uses the model's equality.
        EXPECT_EQ(object->Remove(JSONNodeRef("replaced"))->Value(), "replaced");
        EXPECT_FALSE(object->Has("k1"));
        EXPECT_EQ(object->Remove(JSONNodeRef("nothing")), nullptr);
        // "k0" and "k1" are gone, so "k2" is now at position 0 and an index of the old size is
        // past the end, which gives null.
        EXPECT_EQ(object->Count(), size - 2);
        EXPECT_EQ(object->Get(0)->AsInt(), 2);
        EXPECT_EQ(object->Get(size), nullptr);
        // Setting by position changes the value and keeps the key: position 0 is still "k2".
        object->Set(0, 42);
        EXPECT_EQ(JSONNodeRef(object)["k2"].AsInt(), 42);
    }
}

TEST(JSONObjectNode, HelpersAndAccumulate) {
    auto object = JSONObject::Create();
    object->Add("t", "yes");
    EXPECT_TRUE(object->GetBool("t", false));
    // The fallback is returned for an absent key but not stored, as the Has check shows.
    EXPECT_TRUE(object->GetBool("absent", true));
    EXPECT_FALSE(object->Has("absent"));

    auto inner = JSONObject::Create();
    inner->Add("x", 1);
    // The value's text is stored as a string, so the inner object's quotes are escaped on writing
    // and 2.5 becomes "2.5". A null adds no member.
    object->AddStringified("s", inner);
    object->AddStringified("n", 2.5);
    object->AddStringified("none", JSONNull::Create());
    EXPECT_EQ(object->ToString(), R"({"t":"yes","s":"{\"x\":1}","n":"2.5"})");

    // Both calls return the object itself, which allows chaining. A null adds nothing, so the four
    // children are "t", "s", "n" and "a".
    EXPECT_EQ(object->Accumulate("a", 1).get(), object.get());
    EXPECT_EQ(object->SafeAccumulate("b", nullptr).get(), object.get());
    EXPECT_FALSE(object->Has("b"));
    EXPECT_EQ(object->Children().size(), 4U);
}

TEST(JSONAccessors, BoolsFromEveryKind) {
    // Numbers are true even at 0, and so is the text "0". Text is false when it is empty or spells
    // false, whatever its case and outer blanks.
    const struct {
        JSONNodeRef node;
        bool expected;
    } cases[] = {
        {JSONNodeRef(0), true},          {JSONNodeRef("0"), true},    {JSONNodeRef(""), false},
        {JSONNodeRef(" FALSE "), false}, {JSONNodeRef("True"), true}, {JSONNodeRef(false), false},
        {JSONObject::Create(), true},    {JSONNull::Create(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->AsBool(), c.expected) << c.node->ToString();
    }
}

TEST(JSONAccessors, NumbersSaturateAndParse) {
    JSONNodeRef big = 3000000000.0;
    // 3000000000 fits 64 bits but not an int, so ToInt stops at the largest int and does not wrap
    // round. Not-a-number gives 0 below.
    EXPECT_EQ(big.ToLong(), 3000000000LL);
    EXPECT_EQ(big.ToInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(JSONNodeRef(-1e300)->AsInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(JSONNodeRef(1e300)->AsLong(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(JSONNodeRef(-1e300)->AsLong(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(JSONNodeRef(std::nan(""))->AsInt(), 0);
    EXPECT_EQ(JSONNodeRef(std::nan(""))->AsLong(), 0);
    // Floats are not clamped: a double beyond their range becomes infinity.
    EXPECT_TRUE(std::isinf(JSONNodeRef(1e300)->AsFloat()));
    EXPECT_EQ(JSONNodeRef(-2.9)->AsInt(), -2);

    // The comma counts as a digit group separator, not as a decimal point, so the result is 15 and
    // not 1.5.
    EXPECT_EQ(JSONNodeRef("1,5")->AsDouble(), 15.0);
    EXPECT_EQ(JSONNodeRef("abc")->AsInt(), 0);
    // A bool has no numeric value: even true reads as 0. An array reads as 0 too, whatever it
    // holds.
    EXPECT_EQ(JSONNodeRef(true)->AsDouble(), 0.0);
    EXPECT_EQ(JSON::Parse("[[5]]")->Get(0)->AsInt(), 0);

    // Value sets read text; unreadable text keeps the old value.
    JSONNodeRef number = 4;
    number->SetValue("x");
    EXPECT_EQ(number->AsInt(), 4);
    number->SetValue(" 2.5 ");
    EXPECT_EQ(number->AsDouble(), 2.5);
    JSONNodeRef flag = false;
    flag->SetValue(" TRUE ");
    EXPECT_TRUE(flag->AsBool());
    flag->SetValue("yes");
    EXPECT_TRUE(flag->AsBool());

    // Typed sets on a string go through its text.
    JSONNodeRef text = "";
    text->SetAsDouble(0.5);
    EXPECT_EQ(text->Value(), "0.5");
    text->SetAsBool(false);
    EXPECT_EQ(text->Value(), "false");
    EXPECT_FALSE(text->AsBool());
}

TEST(JSONAccessors, PlainConversionsOfNullLikeNodes) {
    // The three cases are an empty handle, a stored null node and a placeholder of an empty array.
    // The conversions are called on the handle with a dot, so they work even where no node exists.
    for (const JSONNodeRef& node : {JSONNodeRef(), JSONNodeRef(JSONNull::Create()),
                                    JSONNodeRef(JSONArray::Create())[0].Get()}) {
        EXPECT_EQ(node.ToText(), "");
        EXPECT_EQ(node.ToInt(), 0);
        EXPECT_EQ(node.ToDouble(), 0.0);
        EXPECT_FALSE(node.ToBool());
        EXPECT_TRUE(node.ToBytes().empty());
        EXPECT_TRUE(node.IsNullLike());
    }
    // Containers convert to their compact text, scalars to their Value.
    EXPECT_EQ(JSON::Parse("[1, {a:2}]").ToText(), R"([1,{"a":2}])");
    EXPECT_EQ(JSONNodeRef(true).ToText(), "true");
    // Slots and null handles never dereference null.
    JSONNodeRef scalar = 5;
    // A number has no members, but its slots can still be indexed further and read as 0.
    EXPECT_EQ(scalar["a"]["b"].AsInt(), 0);
    // The assignment is dropped, so the slot still holds no node and the arrow on it throws below.
    scalar["a"] = 1;
    EXPECT_THROW((void)JSONNodeRef()->Count(), JSONException);
    EXPECT_THROW((void)scalar["a"]->Count(), JSONException);
}

TEST(JSONEquality, ModelRules) {
    JSONNodeRef t1 = true;
    JSONNodeRef t2 = true;
    // Two bool nodes are equal only when they are the same node, even if both hold true. Comparing
    // with a plain bool looks at the value.
    EXPECT_FALSE(t1 == t2);
    EXPECT_TRUE(t1 == true);
    EXPECT_TRUE(t1 == t1);
    EXPECT_TRUE(JSONNodeRef(3) == 3);
    EXPECT_TRUE(JSONNodeRef(3) == 3.0F);
    EXPECT_TRUE(JSONNodeRef(3) == std::uint8_t{3});
    EXPECT_TRUE(JSONNodeRef(3) == JSONNodeRef(3.0));
    // Text and numbers are never converted for a comparison, in either direction.
    EXPECT_FALSE(JSONNodeRef(3) == "3");
    EXPECT_FALSE(JSONNodeRef("3") == 3);
    EXPECT_TRUE(JSONNodeRef("a") == "a");
    EXPECT_TRUE(JSONNodeRef("a") == std::string("a"));
    EXPECT_FALSE(JSONNodeRef("a") == "A");
    EXPECT_TRUE(JSONNodeRef("a") == JSONNodeRef("a"));
    EXPECT_TRUE(JSONNodeRef(JSONNull::Create()) == JSONNodeRef(JSONNull::Create()));
    EXPECT_TRUE(JSONNodeRef(JSONNull::Create()) == nullptr);
    EXPECT_FALSE(JSONNodeRef(JSONNull::Create()) == 0);
    EXPECT_FALSE(JSONNodeRef(0) == nullptr);
    // Containers compare by identity, so two separately parsed empty objects differ.
    EXPECT_TRUE(JSON::Parse("{}") != JSON::Parse("{}"));

    JSONNodeRef object = JSON::Parse(R"({"s":"x","n":1})");
    // A slot compares through the node it finds. Strings compare by content, even across two
    // documents.
    EXPECT_TRUE(object["s"] == "x");
    EXPECT_TRUE(object["n"] == 1);
    EXPECT_TRUE(object["missing"] == nullptr);
    EXPECT_TRUE(object["missing"] == JSONNodeRef(JSONNull::Create()));
    EXPECT_TRUE(object["s"] == JSON::Parse(R"(["x"])")[0]);
}

TEST(JSONBinaryNode, HexTextWrittenWithoutQuotes) {
    JSONNodeRef bytes = JSONBytes{0, 15, 255};
    EXPECT_TRUE(bytes->IsBinary());
    EXPECT_EQ(bytes->Value(), "00-0F-FF");
    EXPECT_EQ(bytes.ToBytes(), (JSONBytes{0, 15, 255}));

    auto array = JSONArray::Create();
    array->Add(bytes);
    EXPECT_EQ(array->ToString(), "[00-0F-FF]");
    // Without quotes the parser sees ordinary text, so a byte node comes back as a string and its
    // binary type is lost in the round trip.
    const JSONNodeRef back = JSON::Parse(array->ToString())[0];
    EXPECT_TRUE(back->IsString());
    EXPECT_EQ(back->Value(), "00-0F-FF");
    EXPECT_TRUE(back->AsBytes().empty());  // only byte nodes have bytes

    auto binary = JSONBinary::Create({});
    EXPECT_TRUE(binary->Bytes().empty());
    binary->SetValue("ab-1");
    EXPECT_EQ(binary->Bytes(), (JSONBytes{0xAB, 0x01}));
    // SetValue accepts the bad text without complaint; the exception comes only when the bytes are
    // asked for.
    for (const char* bad : {"zz", "01--02", "-", "012", "01-"}) {
        binary->SetValue(bad);
        EXPECT_THROW((void)binary->Bytes(), JSONException) << bad;
    }
}

struct Point final : JSONBasedClass {
    int x = 0;
    using JSONBasedClass::Init;
    // Overriding one Init would hide the base class's other overloads, which the using line brings
    // back.
    void Init(const JSONObjectRef& json) override { x = JSONNodeRef(json)["x"].AsInt(); }
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        json->Add("x", x);
        return json;
    }
};

TEST(JSONFromObject, ByExactType) {
    auto point = std::make_shared<Point>();
    point->x = 4;
    JSONNodeRef node = JSONNodeRef("n");
    // A record is turned into a plain object through its ToJSON, while a node is passed through as
    // the same node, not copied.
    EXPECT_EQ(JSONNode::FromObject(point)->ToString(), R"({"x":4})");
    EXPECT_TRUE(JSONNode::FromObject(point)->IsObject());
    EXPECT_EQ(JSONNode::FromObject(node).get(), node.get());
    EXPECT_EQ(JSONNode::FromObject(7)->ToString(), "7");
    EXPECT_EQ(JSONNode::FromObject(std::int64_t{1} << 40)->ToString(), "1099511627776");
    EXPECT_EQ(JSONNode::FromObject(0.5F)->ToString(), "0.5");
    EXPECT_EQ(JSONNode::FromObject(2.5)->ToString(), "2.5");
    EXPECT_EQ(JSONNode::FromObject(std::string("s"))->ToString(), "\"s\"");
    EXPECT_EQ(JSONNode::FromObject("c")->ToString(), "\"c\"");
    EXPECT_EQ(JSONNode::FromObject(true)->ToString(), "true");
    EXPECT_EQ(JSONNode::FromObject(nullptr), nullptr);
    EXPECT_EQ(JSONNode::FromObject(JSONNodeRef()), nullptr);
    // The type must match one of the supported ones. A short, an unsigned or a char is not widened
    // to int: the result is null, with no exception.
    EXPECT_EQ(JSONNode::FromObject(short{1}).get(), nullptr);
    EXPECT_EQ(JSONNode::FromObject(1U).get(), nullptr);
    EXPECT_EQ(JSONNode::FromObject('c').get(), nullptr);
}

}  // namespace
