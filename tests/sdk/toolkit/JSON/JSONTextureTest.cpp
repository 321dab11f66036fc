/*
 * Checks the conversion between textures and JSON objects that carry a width, a height and a
 * Base64 PNG. The round trip goes from texture to object to text and back, then compares the
 * pixels. The failure cases feed damaged or absent image text to the loader, which answers with
 * null, while a texture that cannot be read makes the writing side throw.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace {

namespace JSONExtensions = Vorlin::Tools::Extensions::JSONExtensions;
using Vorlin::Libs::JSON::JSONNode;
using Vorlin::Libs::JSON::JSONObject;

class JSONTextureTest : public TestHarness::EngineTest {};

TEST_F(JSONTextureTest, TextureRoundTripsThroughBase64Png) {
    // Unequal sides and marks in two opposite corners would reveal swapped axes or a flipped
    // image.
    Engine::Texture2D texture(3, 5);
    texture.SetPixel(0, 0, Engine::Color::red());
    texture.SetPixel(2, 4, Engine::Color(0.0f, 1.0f, 0.0f, 0.5f));
    const auto json = JSONExtensions::ConvertToJSON(texture);
    EXPECT_EQ(json["width"].AsInt(), 3);
    EXPECT_EQ(json["height"].AsInt(), 5);
    const std::string base64 = json["texture"].Value();
    EXPECT_EQ(base64.substr(0, 8), "iVBORw0K");  // the PNG signature

    // Through text and back.
    const auto parsed = JSONNode::Parse(json->ToString())->AsObject();
    const auto loaded = JSONExtensions::ConvertToTexture(parsed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->height(), 5);
    EXPECT_EQ(loaded->GetPixels32(), texture.GetPixels32());
}

TEST_F(JSONTextureTest, WhatIsNotAnImageGivesNull) {
    Engine::Texture2D texture(2, 2);
    const std::string png = JSONExtensions::ConvertToJSON(texture)["texture"].Value();
    // Halving and then rounding down to a multiple of four keeps the truncated text well-formed
    // Base64, so it is the image that fails.
    const std::vector<std::string> texts = {
        "",                                        // missing
        "@@@@",                                    // not Base64
        "aGVsbG8=",                                // "hello"
        png.substr(0, png.size() / 2 / 4 * 4),     // truncated image
        png.substr(0, 10) + "=" + png.substr(11),  // padding inside
    };
    for (const auto& text : texts) {
        auto json = JSONObject::Create();
        json->Add("width", 2);
        json->Add("height", 2);
        // The empty row leaves the member out altogether instead of storing an empty string.
        if (!text.empty()) {
            json->Add("texture", text);
        }
        EXPECT_EQ(JSONExtensions::ConvertToTexture(json), nullptr) << text;
    }
    EXPECT_EQ(JSONExtensions::ConvertToTexture(nullptr), nullptr);

    // A forged size does not matter: the image decides.
    auto forged = JSONObject::Create();
    forged->Add("width", 100000);
    forged->Add("height", -4);
    forged->Add("texture", png);
    const auto loaded = JSONExtensions::ConvertToTexture(forged);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 2);

    Engine::Texture2D unreadable(2, 2, Engine::TextureFormat::RGBA32, false);
    EXPECT_THROW(static_cast<void>(JSONExtensions::ConvertToJSON(unreadable)), std::runtime_error);
}

}  // namespace
