#include <exception>
#include <string>

#include <gtest/gtest.h>

#include "../EnvironmentTest.h"
#include "sdk/environment/Loader/DataLoader.h"

namespace EnvironmentTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::DevTools::DataLoader;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;

class Item final : public JSONBasedClass {
  public:
    using JSONBasedClass::Init;
    void Init(const JSONObjectRef& json) override {
        id = json["id"].ToText();
        value = json["value"].ToInt();
    }
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        json->Add("id", JSONNodeRef(id));
        json->Add("value", JSONNodeRef(value));
        return json;
    }
    [[nodiscard]] bool IsSame(const JSONRef<JSONBasedClass>& other) const override {
        const auto item = other.As<Item>();
        return item && item->id == id;
    }
    bool Update(const JSONRef<JSONBasedClass>& other) override {
        value = other.As<Item>()->value;
        return true;
    }
    std::string id;
    int value = 0;
};

class DataLoaderTest : public EnvironmentTest {};

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST_F(DataLoaderTest, RefusedRoutesNeverLeaveTheDevice) {
    std::string list;
    std::string map;
    DataLoader::GetList<Item>("/items/get", "items", nullptr, std::nullopt, false, std::nullopt,
                              false, false, false, false, nullptr, 3, TIME_UNIT::Hours)
        .Catch([&](const std::exception_ptr& e) { list = MessageOf(e); });
    DataLoader::GetMap<Item>("/items/get", "items", nullptr, std::nullopt, false, std::nullopt,
                             false, false, false, false, 3, TIME_UNIT::Hours)
        .Catch([&](const std::exception_ptr& e) { map = MessageOf(e); });
    DataLoader::GetOne<Item>("/items/get", "items", nullptr, std::nullopt, false, std::nullopt,
                             false, false, false, false, nullptr, 3, TIME_UNIT::Hours)
        .Catch([](const std::exception_ptr&) {});
    EXPECT_EQ(list, "OFFLINE SELECTED");
    EXPECT_EQ(map, "SETUP NO INTERNET");
}

}  // namespace
}  // namespace EnvironmentTests
