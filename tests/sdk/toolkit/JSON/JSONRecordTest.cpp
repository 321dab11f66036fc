// Records and the conversions between JSON and typed lists and dictionaries of records.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/toolkit/JSON/DictionnaryExtensions.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

using namespace Vorlin::Libs::JSON;
namespace Ext = Vorlin::Tools::Extensions::JSONExtensions;
namespace Dict = Vorlin::Tools::Extensions::DictionnaryExtensions;

namespace {

// Reads "name" as plain text and "count" through the typed accessor, keeps its id.
struct Item final : JSONBasedClass {
    std::string name;
    // Starts at -1 so that a count that was never read differs from the 0 that a missing member
    // gives.
    int count = -1;
    // The marker tells a record that was never given an id from one given an empty id.
    std::string id = "<none>";
    bool initialised = false;

    void Init(const JSONObjectRef& json) override {
        // This handle shares the caller's object, so the default added by the count read below
        // also appears in the caller's JSON. The plain text read of the name adds nothing.
        JSONNodeRef node = json;
        name = node["name"].ToText();
        count = node["count"].AsInt();
        initialised = true;
    }
    void Init(const JSONObjectRef& json, std::string_view anId) override {
        Init(json);
        id = std::string(anId);
    }
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        // Builds a new object from the current fields at each call. Add drops an empty name, so
        // such a record is written with its count alone.
        auto json = JSONObject::Create();
        json->Add("name", name);
        json->Add("count", count);
        return json;
    }
};

TEST(JSONRecord, ReadingAddsTypedDefaultsOnly) {
    auto json = JSONObject::Create();
    auto item = Ext::ConvertInto<Item>(json, "id7");
    EXPECT_TRUE(item->initialised);
    EXPECT_EQ(item->id, "id7");
    EXPECT_EQ(item->name, "");
    EXPECT_EQ(item->count, 0);
    EXPECT_EQ(json->ToString(), R"({"count":0})");
    // Writing drops the empty text.
    EXPECT_EQ(item->ToString(), R"({"count":0})");

    // Null JSON still gives a record, but Init is not called and the fields keep their initial
    // values.
    auto untouched = Ext::ConvertInto<Item>(nullptr);
    EXPECT_FALSE(untouched->initialised);
}

TEST(JSONRecord, AsANodeStandsForItsCurrentContent) {
    auto item = std::make_shared<Item>();
    item->name = "pick";
    item->count = 2;
    JSONNodeRef node = item;
    // The tag says Object, yet the node is not a JSONObject: indexing finds nothing and the count
    // is 0. Code that needs the members has to go through AsObject, which gives the record's
    // content as an object.
    EXPECT_EQ(node->Tag(), JSONNODE_TYPE::Object);
    EXPECT_FALSE(node->IsObject());
    EXPECT_EQ(node["name"].Get(), nullptr);
    EXPECT_EQ(node->Count(), 0);
    EXPECT_EQ(node->AsInt(), 0);
    EXPECT_FALSE(node.ToBool());
    EXPECT_FALSE(node == nullptr);
    EXPECT_EQ(node->AsObject()->ToString(), R"({"name":"pick","count":2})");
    EXPECT_EQ(node.ToText(), R"({"name":"pick","count":2})");
    // Writes through the node do not reach the record: the name is still "pick" when the holder is
    // written below.
    node["name"] = "ignored";
    node->Add("k", 1);
    EXPECT_EQ(node->Accumulate("k", 1), nullptr);
    EXPECT_EQ(node->Remove("name"), nullptr);

    auto holder = JSONObject::Create();
    holder->Add("item", node);
    item->count = 3;  // written as it is at write time
    EXPECT_EQ(holder->ToString(), R"({"item":{"name":"pick","count":3}})");
    EXPECT_EQ(holder->ToString(1),
              "{\n \"item\" : {\n  \"name\" : \"pick\",\n  \"count\" : 3\n }\n}");
    // Item overrides none of these three, so the base class answers: a page index throws, a record
    // is not even the same as itself, and an update reports success.
    EXPECT_THROW((void)item->GetPageIndex("k"), std::logic_error);
    EXPECT_FALSE(item->IsSame(item));
    EXPECT_TRUE(item->Update(item));
}

// Writes text of its own while it is being written: its object holds another node's text.
struct Summary final : JSONBasedClass {
    // Must be set before the record is written, because ToJSON uses it without a check.
    JSONNodeRef of;
    using JSONBasedClass::Init;
    void Init(const JSONObjectRef&) override {}
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        // This starts a second write while the outer one is still in progress, so the two must not
        // disturb each other's text.
        json->Add("text", of->ToString());
        return json;
    }
};

TEST(JSONRecord, WritingTextInsideAWrite) {
    auto summary = std::make_shared<Summary>();
    summary->of = JSON::Parse(R"({"a":[1,2],"b":"some text to write"})");
    auto holder = JSONObject::Create();
    // Members on both sides of the record would show damage to the outer text, whether to the part
    // written before the nested call or to the part written after it.
    holder->Add("before", "written before the record");
    holder->Add("summary", JSONNodeRef(summary));
    holder->Add("after", 3);
    EXPECT_EQ(holder->ToString(),
              R"({"before":"written before the record","summary":)"
              R"({"text":"{\"a\":[1,2],\"b\":\"some text to write\"}"},"after":3})");
}

TEST(JSONRecord, ObjectClassKeepsItsObject) {
    auto raw = std::make_shared<JSONObjectClass>();
    // Null is replaced by an empty object, so Data can be used after Init without a null check.
    raw->Init(nullptr);
    ASSERT_TRUE(raw->Data);
    EXPECT_EQ(raw->Data->Count(), 0);

    JSONObjectRef json = JSON::Parse(R"({"a":[1],"b":"x"})").As<JSONObject>();
    raw->Init(json);
    // The very object passed to Init comes back, not a copy, so changes to one are seen through
    // the other.
    EXPECT_EQ(raw->ToJSON().get(), json.get());
    // This class returns its object's compact text and ignores the key.
    EXPECT_EQ(raw->GetPageIndex("ignored"), R"({"a":[1],"b":"x"})");
}

TEST(JSONExtensionsList, ConvertReplacesElementsWithRecords) {
    JSONArrayRef array = JSON::Parse(R"([{"name":"a","count":1},{"name":"b"},5])").As<JSONArray>();
    // Each element becomes a record and takes the element's place in the array. The 5 is no
    // object, so its record stays uninitialised but still replaces it and is later written as
    // {"count":-1}.
    auto list = Ext::ConvertIntoList<Item>(array);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3U);
    EXPECT_TRUE((*list)[0]->initialised);
    EXPECT_EQ((*list)[1]->count, 0);
    EXPECT_FALSE((*list)[2]->initialised);
    EXPECT_EQ((*list)[0]->id, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(array->Get(i).get(), (*list)[static_cast<std::size_t>(i)].get());
    }
    EXPECT_EQ(array->ToString(), R"([{"name":"a","count":1},{"name":"b","count":0},{"count":-1}])");

    // Collects the records already in the array without creating new ones, so the pointers match
    // those of the first list.
    auto same = Ext::SetIntoList<Item>(array);
    ASSERT_EQ(same.size(), 3U);
    EXPECT_EQ(same[2].get(), (*list)[2].get());

    JSONNodeRef object = JSONObject::Create();
    // A missing member gives no list at all, which callers can tell from the empty list of an
    // empty array.
    EXPECT_FALSE(Ext::ConvertIntoList<Item>(object["missing"]).has_value());
    EXPECT_TRUE(Ext::ConvertIntoList<Item>(JSONArray::Create())->empty());
}

TEST(JSONExtensionsList, BackIntoArrays) {
    std::vector<JSONRef<Item>> items{std::make_shared<Item>(), nullptr, std::make_shared<Item>()};
    items[0]->name = "x";

    // Converting makes plain objects from the records' present content and skips the null entry,
    // so three items give two elements.
    JSONArrayRef fresh = Ext::ConvertIntoJSONArray(items);
    ASSERT_EQ(fresh->Count(), 2);
    EXPECT_TRUE(fresh->Get(0)->IsObject());
    EXPECT_EQ(fresh->ToString(), R"([{"name":"x","count":-1},{"count":-1}])");

    // Setting stores the records themselves, so later changes to them appear when the array is
    // written.
    JSONArrayRef live = Ext::SetIntoJSONArray(items);
    ASSERT_EQ(live->Count(), 2);
    EXPECT_EQ(live->Get(0).get(), items[0].get());

    const std::optional<std::vector<JSONRef<Item>>> none;
    // An absent list converts to an empty array, but setting it gives a null handle that has to be
    // checked before use.
    EXPECT_EQ(Ext::ConvertIntoJSONArray(none)->Count(), 0);
    EXPECT_FALSE(Ext::SetIntoJSONArray(none));
    EXPECT_EQ(Ext::ToJSONSecure(JSONRef<Item>())->ToString(), "{}");
}

TEST(JSONExtensionsDictionary, ConvertAndSet) {
    JSONNodeRef object = JSON::Parse(R"({"a":{"name":"n"},"b":3})");
    auto dictionary = Ext::ConvertIntoDictionary<Item>(object);
    ASSERT_EQ(dictionary.size(), 2U);
    EXPECT_TRUE(dictionary["a"]->initialised);
    // The member's key becomes the record's id. The 3 under "b" is no object, so that record is
    // created but not initialised.
    EXPECT_EQ(dictionary["a"]->id, "a");
    EXPECT_FALSE(dictionary["b"]->initialised);
    // Members are not replaced by the dictionary conversion.
    EXPECT_TRUE(Ext::SetIntoDictionary<Item>(object).empty());
    // Only members that already are records are collected, so the result grows from none to one
    // after this assignment.
    object["r"] = dictionary["a"];
    EXPECT_EQ(Ext::SetIntoDictionary<Item>(object).size(), 1U);

    JSONNodeRef listed = JSON::Parse(R"({"x":[],"y":[{"name":"q"}],"z":1})");
    // The empty list under "x" and the number under "z" are left out, so a key of the input may be
    // absent from the result.
    auto lists = Ext::ConvertIntoListedDictionary<Item>(listed);
    ASSERT_EQ(lists.size(), 1U);
    ASSERT_EQ(lists["y"].size(), 1U);
    EXPECT_EQ(lists["y"][0]->name, "q");
    EXPECT_TRUE(listed["y"][0]->IsObject());  // elements stay in place

    // This puts records into the array under "y"; without it the next call would find only plain
    // objects there.
    Ext::ConvertIntoList<Item>(listed["y"]);
    auto setLists = Ext::SetIntoListedDictionary<Item>(listed);
    ASSERT_EQ(setLists.size(), 1U);
    EXPECT_EQ(setLists["y"].size(), 1U);
}

TEST(JSONExtensionsDictionary, IntoJSON) {
    // The entry with an empty value and the one with an empty key are both dropped, so one of
    // three remains.
    const std::map<std::string, std::string> texts{{"k", ""}, {"", "v"}, {"n", "x"}};
    EXPECT_EQ(Dict::ConvertToJSON(texts)->ToString(), R"({"n":"x"})");

    const std::map<std::string, int> numbers{{"a", 1}, {"b", 2}};
    EXPECT_EQ(Dict::ConvertToJSON(numbers)->ToString(), R"({"a":1,"b":2})");

    auto item = std::make_shared<Item>();
    item->name = "r";
    const std::map<std::string, JSONNodeRef> nodes{
        {"null", JSONNull::Create()}, {"rec", item}, {"s", "t"}};
    EXPECT_EQ(Dict::ConvertToJSON(nodes)->ToString(), R"({"rec":{"name":"r","count":-1},"s":"t"})");

    // An empty list is kept as [], unlike the empty texts and nulls dropped above.
    const std::map<std::string, std::vector<JSONRef<Item>>> listed{{"e", {}}, {"l", {item}}};
    EXPECT_EQ(Dict::ConvertToJSON(listed)->ToString(), R"({"e":[],"l":[{"name":"r","count":-1}]})");

    const std::map<std::string, int>* none = nullptr;
    EXPECT_FALSE(Dict::ConvertToJSON(none));
}

TEST(JSONExtensionsMerge, ObjectsAndArrays) {
    const char* base = R"({"a":[1],"b":1,"o":{"x":1}})";
    const char* incoming = R"({"a":[2],"b":2,"c":3,"o":{"y":2}})";
    const struct {
        bool replace;
        const char* expected;
    } cases[] = {
        {false, R"({"a":[1,2],"b":1,"o":{"x":1,"y":2},"c":3})"},
        {true, R"({"a":[2],"b":2,"o":{"x":1,"y":2},"c":3})"},
    };
    for (const auto& c : cases) {
        JSONObjectRef merged = JSON::Parse(base).As<JSONObject>();
        // Without replace, arrays are joined and existing scalars stay. With it, array elements
        // are overwritten by position and scalars are replaced. Nested objects are merged in both
        // modes, and the new "c" goes to the end. The target itself is changed and returned.
        const JSONObjectRef result =
            Ext::Merge(merged, JSON::Parse(incoming).As<JSONObject>(), c.replace);
        EXPECT_EQ(result.get(), merged.get());
        EXPECT_EQ(merged->ToString(), c.expected) << c.replace;
    }

    JSONArrayRef array = JSON::Parse(R"([{"a":1},5])").As<JSONArray>();
    // Merging goes position by position: the two objects combine, 6 replaces 5, and 7 lies past
    // the end and is appended.
    Ext::Merge(array, JSON::Parse(R"([{"b":2},6,7])").As<JSONArray>(), true);
    EXPECT_EQ(array->ToString(), R"([{"a":1,"b":2},6,7])");
    // The elements to add are those present at the start, otherwise the array would feed its own
    // growth. The object at position 0 is not added again; 6 and 7 are.
    Ext::Merge(array, array, false);  // merging into itself grows once
    EXPECT_EQ(array->ToString(), R"([{"a":1,"b":2},6,7,6,7])");
}

TEST(JSONExtensionsFuse, LaterMembersReplaceInFirstPosition) {
    // The null entry is skipped. The second object appends "c" and overwrites "a" where it stands,
    // so "a" stays first with the value 4.
    const JSONObjectRef fused =
        Ext::Fuse({JSON::Parse(R"({"a":1,"b":2})").As<JSONObject>(), nullptr,
                   JSON::Parse(R"({"c":3,"a":4})").As<JSONObject>()});
    EXPECT_EQ(fused->ToString(), R"({"a":4,"b":2,"c":3})");
}

}  // namespace
