// Every type the shipped scenes and templates name is known once the program's composition root
// has run, and scenes using the SDK's components load through the program's own start.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramTest.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Localisation/LocalizedTextBehaviour.h"
#include "sdk/services/Monetization/Ads/BannerBackgroundBehaviour.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogType;
using Engine::TypeKind;

struct NamedType {
    std::string file;
    std::string type;
    TypeKind kind;
    auto operator<=>(const NamedType&) const = default;
};

// The component types of an object file: the "type" of every entry of every "components" array,
// at any depth (objects, their children, nested templates).
void CollectComponentTypes(const nlohmann::json& node, const std::string& file,
                           std::set<NamedType>& out) {
    if (node.is_object()) {
        for (const auto& [key, member] : node.items()) {
            if (key == "components" && member.is_array()) {
                for (const auto& component : member) {
                    if (component.is_object() && component.contains("type") &&
                        component["type"].is_string()) {
                        out.insert(
                            {file, component["type"].get<std::string>(), TypeKind::Component});
                    }
                }
            }
            CollectComponentTypes(member, file, out);
        }
    } else if (node.is_array()) {
        for (const auto& element : node) {
            CollectComponentTypes(element, file, out);
        }
    }
}

// Every type named by the JSON files under the assets' scenes and templates (components), and
// the settings assets under Resources (their "type").
std::set<NamedType> TypesNamedBy(const fs::path& assets) {
    std::set<NamedType> named;
    for (const char* folder : {"scenes", "templates", "Resources"}) {
        const fs::path root = assets / folder;
        if (!fs::is_directory(root)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") {
                continue;
            }
            const std::string file = fs::relative(entry.path(), assets).generic_string();
            std::ifstream in(entry.path());
            const auto document = nlohmann::json::parse(in, nullptr, false);
            if (document.is_discarded()) {
                ADD_FAILURE() << file << ": not valid JSON";
                continue;
            }
            if (std::string(folder) == "Resources") {
                if (document.is_object() && document.contains("type") &&
                    document["type"].is_string()) {
                    named.insert(
                        {file, document["type"].get<std::string>(), TypeKind::SettingsAsset});
                }
                continue;
            }
            CollectComponentTypes(document, file, named);
        }
    }
    return named;
}

using RegistrationTest = AppTests::ProgramTest;

TEST_F(RegistrationTest, EveryTypeTheShippedFilesNameIsKnownAfterTheProgramStarts) {
    Boot();
    const auto named = TypesNamedBy(runtime().assetsFolder());
    // The walk itself finds what it should: the consent pop-up template names its root component.
    ASSERT_TRUE(
        named.contains({"templates/GDPR/GDPRPopUp.json", "VorlinGDPRPopUp", TypeKind::Component}));
    // Composing again (a restart does) registers nothing twice.
    Dunmere::ComposeProgram();
    EXPECT_EQ(log().Count(LogType::Error), 0u);
    for (const auto& [file, type, kind] : named) {
        const Engine::TypeInfo* info = Engine::TypeRegistry::Global().Find(type);
        const char* what = kind == TypeKind::Component ? "component" : "settings asset";
        if (info == nullptr) {
            ADD_FAILURE() << file << ": unknown " << what << " type \"" << type << "\"";
        } else if (info->kind != kind || !info->create) {
            ADD_FAILURE() << file << ": \"" << type << "\" is not a " << what
                          << " type that can be made";
        }
    }
}

TEST_F(RegistrationTest, ASceneWithLocalisedTextAndABannerBackgroundLoadsInTheProgram) {
    TestHarness::TempFolder assets;
    assets.Write("scenes/build.json", R"({"scenes": ["Shop"]})");
    assets.Write("scenes/Shop.json", R"({
      "name": "Shop",
      "objects": [
        {"name": "Title", "components": [
          {"type": "Text", "fields": {"text": "", "fontSize": 24}},
          {"type": "LocalizedTextBehaviour", "fields": {
            "LocalizedKey": "SHOP_TITLE", "DefaultValue": "Shop"}}]},
        {"name": "Banner", "components": [
          {"type": "BannerBackgroundBehaviour", "fields": {"Background": {"ref": 2}}}],
         "children": [
          {"name": "Backdrop", "components": [{"type": "Image", "id": 2}]}]}
      ]
    })");
    Boot(assets.path());
    Step();
    EXPECT_EQ(log().Count(LogType::Error), 0u);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
    EXPECT_NE(Engine::FindObjectOfType<Vorlin::Services::Localization::LocalizedTextBehaviour>(),
              nullptr);
    auto* banner = Vorlin::Services::Monetization::Ads::BannerBackgroundBehaviour::Instance();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->Background);
    EXPECT_EQ(banner->Background->gameObject()->name(), "Backdrop");
}

}  // namespace
