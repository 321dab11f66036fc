// Deep documents, self-containing trees and concurrent writers.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

using namespace Vorlin::Libs::JSON;
namespace Ext = Vorlin::Tools::Extensions::JSONExtensions;

namespace {

constexpr int kDepth = 1'000'000;
// Deep enough that any recursion per level would exhaust the stack.
constexpr int kChainDepth = 200'000;

std::string Nested(const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    text.reserve((open.size() + close.size()) * kDepth + inner.size());
    for (int i = 0; i < kDepth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < kDepth; ++i) {
        text += close;
    }
    return text;
}

TEST(JSONDepth, MillionLevelsParseWriteAndFree) {
    for (const std::string& text : {Nested("[", "1", "]"), Nested(R"({"a":)", "{}", "}")}) {
        JSONNodeRef root = JSON::Parse(text);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->ToString(), text);
        root.reset();
    }
    // Unterminated: the partial tree is returned and freed as well.
    JSONNodeRef partial = JSON::Parse(std::string(kDepth, '['));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Count(), 1);
    partial.reset();
    // A failed parse frees what it had built.
    EXPECT_THROW((void)JSON::Parse(std::string(kDepth, '[') + "\"open"), JSONException);
}

TEST(JSONDepth, DeepChainsBuiltThroughTheModel) {
    // A chain of placeholders: one assignment creates every level.
    JSONNodeRef root = JSONObject::Create();
    JSONNodeRef cursor = root;
    for (int i = 0; i < kChainDepth; ++i) {
        cursor = cursor["k"].Get();
    }
    cursor->SetAsInt(1);
    cursor.reset();
    JSONNodeRef walk = root;
    int levels = 0;
    while (walk->IsObject()) {
        walk = walk["k"];
        ++levels;
    }
    EXPECT_EQ(levels, kChainDepth);
    EXPECT_EQ(walk->AsInt(), 1);
    walk.reset();

    // Merging two deep trees does not recurse either.
    JSONObjectRef other = JSON::Parse(root->ToString()).As<JSONObject>();
    ASSERT_TRUE(other);
    Ext::Merge(root.As<JSONObject>(), other, true);
    EXPECT_EQ(root->ToString().size(), other->ToString().size());
}

TEST(JSONDepth, TreesContainingThemselves) {
    auto object = JSONObject::Create();
    JSONNodeRef node = object;
    node["inner"]["back"] = node;
    EXPECT_THROW((void)object->ToString(), JSONException);
    EXPECT_THROW((void)object->ToString(2), JSONException);
    // Merging the tree into itself ends.
    EXPECT_EQ(Ext::Merge(object, object, false).get(), object.get());
    object->Remove("inner");  // breaks the cycle so that it can be freed
    EXPECT_EQ(object->ToString(), "{}");

    // Sharing one node in several places is fine.
    auto shared = JSONArray::Create();
    shared->Add(1);
    auto holder = JSONArray::Create();
    for (int i = 0; i < 300; ++i) {
        holder->Add(shared);
    }
    EXPECT_EQ(holder->Count(), 300);
    EXPECT_EQ(holder->ToString().size(), 300 * 3 + 299 + 2);
}

TEST(JSONDepth, WritersOnSeveralThreads) {
    JSONNodeRef document =
        JSON::Parse(R"({"a":[1,2.5,"x\"\n"],"b":{"c":true,"d":"\u00e9"},"e":1E-05})");
    const std::string compact = document->ToString();
    const std::string indented = document->ToString(4);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (document->ToString() != compact || document->ToString(4) != indented ||
                    JSONNode::Escape("q\"\n") != "q\\\"\\n") {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
                JSONNodeRef own = JSON::Parse(compact);
                if (own->ToString() != compact) {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// The nodes of one parse share their memory; releasing them on several threads at once frees it
// once, when the last of them goes.
TEST(JSONDepth, NodesOfOneParseReleasedOnSeveralThreads) {
    constexpr int kElements = 20000;
    std::string text = "[";
    for (int i = 0; i < kElements; ++i) {
        text += (i > 0 ? "," : "") + std::string(R"({"n":)") + std::to_string(i) +
                R"(,"s":"a text too long for a short string"})";
    }
    text += "]";
    JSONNodeRef document = JSON::Parse(text);
    ASSERT_TRUE(document);
    std::vector<std::vector<JSONNodeRef>> parts(4);
    for (int i = 0; i < document->Count(); ++i) {
        parts[static_cast<std::size_t>(i % 4)].push_back(document[i]);
    }
    document.reset();
    std::vector<long> sums(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < parts.size(); ++t) {
        threads.emplace_back([&, t] {
            for (const JSONNodeRef& element : parts[t]) {
                sums[t] += element["n"].ToInt() + static_cast<long>(element["s"].ToText().size());
            }
            parts[t].clear();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const long strings = static_cast<long>(kElements) * 34;
    EXPECT_EQ(sums[0] + sums[1] + sums[2] + sums[3],
              static_cast<long>(kElements) * (kElements - 1) / 2 + strings);
}

}  // namespace
