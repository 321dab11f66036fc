/*
 * Checks textures, render textures and sprites at the pixel level: image decoding and encoding,
 * resizing, block access, blitting and the limits on sizes and rectangles. Most tests build a
 * small texture with known colours, apply one operation and compare exact values, or confirm that
 * a refused operation changed nothing. The active render target and the count of temporaries are
 * static state, which the fixture resets around each test. Refusals come in two forms, exceptions
 * for misuse in code and a false or null result for bad image data, resizes and sprites.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/graphics/JpegFixture.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture.h"

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Texture2D;

class TextureTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears the active target and the temporaries, so a test can rely on starting with
        // neither.
        Engine::RenderTexture::ResetState();
    }
    void TearDown() override {
        Engine::RenderTexture::ResetState();
        EngineTest::TearDown();
    }

    // Each pixel distinct: red from x, green from y.
    static std::unique_ptr<Texture2D> Gradient(int width, int height) {
        // Dividing by 255 maps each coordinate to the byte of the same value, so x = 4 is stored
        // as red 4 and survives an exact comparison.
        auto texture = std::make_unique<Texture2D>(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                texture->SetPixel(x, y,
                                  Color(static_cast<float>(x) / 255.0f,
                                        static_cast<float>(y) / 255.0f, 0.5f, 1.0f));
            }
        }
        return texture;
    }
};

TEST_F(TextureTest, PngRoundTripKeepsSizeAndPixels) {
    const auto original = Gradient(5, 3);
    const auto png = original->EncodeToPNG();
    ASSERT_TRUE(png.has_value());
    // A PNG starts with an 8-byte signature whose second to fourth bytes spell PNG.
    ASSERT_GE(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');

    // Starts at another size, so the checks below prove that loading resizes the texture.
    Texture2D loaded(2, 2);
    ASSERT_TRUE(loaded.LoadImage(*png));
    EXPECT_EQ(loaded.width(), 5);
    EXPECT_EQ(loaded.height(), 3);
    EXPECT_EQ(loaded.GetPixels32(), original->GetPixels32());
}

TEST_F(TextureTest, JpegDecodesWithItsTopRowsAtTheTop) {
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(GraphicsTests::kRedOverBlueJpeg));
    ASSERT_EQ(texture.width(), 8);
    ASSERT_EQ(texture.height(), 4);
    // Texture rows run from the bottom: row 0 is the image's last row.
    const Color bottom = texture.GetPixel(4, 0);
    const Color top = texture.GetPixel(4, 3);
    // JPEG is lossy, so the colours are compared with wide margins and not exactly.
    EXPECT_GT(bottom.b, 0.8f);
    EXPECT_LT(bottom.r, 0.2f);
    EXPECT_GT(top.r, 0.8f);
    EXPECT_LT(top.b, 0.2f);
}

TEST_F(TextureTest, BadImageBytesLeaveTheTextureAsItWas) {
    const auto png = *Gradient(4, 4)->EncodeToPNG();
    std::vector<std::uint8_t> truncated(png.begin(),
                                        png.begin() + static_cast<long>(png.size() / 2));
    // A PNG header that claims 20000 x 20000 pixels.
    std::vector<std::uint8_t> huge(png.begin(), png.begin() + 33);
    // The header chunk stores width at bytes 16 to 19 and height at bytes 20 to 23, high byte
    // first, and 0x4E20 is 20000. The 33 bytes kept are the signature (8) and the whole header
    // chunk (25).
    huge[16] = 0x00, huge[17] = 0x00, huge[18] = 0x4E, huge[19] = 0x20;
    huge[20] = 0x00, huge[21] = 0x00, huge[22] = 0x4E, huge[23] = 0x20;
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    // A correct signature followed by nonsense gets past a check of the first bytes and has to
    // fail in the decoding itself.
    std::vector<std::uint8_t> garbage(png.begin(), png.begin() + 8);
    garbage.insert(garbage.end(), 40, 0xAB);

    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"gif", gif},
        {"garbage after signature", garbage},
        {"truncated", truncated},
        {"oversized header", huge}};
    for (const auto& [label, bytes] : cases) {
        Texture2D texture(3, 2);
        // A marked pixel shows whether a failed load touched the contents as well as the size.
        texture.SetPixel(1, 1, Color::red());
        EXPECT_FALSE(texture.LoadImage(bytes)) << label;
        EXPECT_EQ(texture.width(), 3) << label;
        EXPECT_EQ(texture.height(), 2) << label;
        EXPECT_EQ(texture.GetPixel(1, 1), Color::red()) << label;
    }
}

TEST_F(TextureTest, ResizeResamplesThePixels) {
    Texture2D uniform(2, 2);
    // Blending equal colours gives the same colour, so the result must be exact whatever the
    // weights.
    uniform.SetPixels(std::vector<Color>(4, Color(0.2f, 0.4f, 0.6f, 1.0f)));
    ASSERT_TRUE(uniform.Resize(5, 7));
    EXPECT_EQ(uniform.width(), 5);
    EXPECT_EQ(uniform.height(), 7);
    for (const Color32& pixel : uniform.GetPixels32()) {
        EXPECT_EQ(pixel, Color32::From(Color(0.2f, 0.4f, 0.6f, 1.0f)));
    }

    // Left half red, right half blue: the halves stay where they were.
    Texture2D halves(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            halves.SetPixel(x, y, x < 2 ? Color::red() : Color::blue());
        }
    }
    ASSERT_TRUE(halves.Resize(8, 4));
    // The outermost columns are compared because those near the seam may be blends of red and
    // blue.
    EXPECT_EQ(halves.GetPixel(0, 2), Color::red());
    EXPECT_EQ(halves.GetPixel(7, 2), Color::blue());

    // A zero, a negative and an oversized dimension. Resize answers false and keeps the 8 x 4
    // size, where the constructor would throw.
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{0, 4}, {4, -1}, {Engine::Texture::MaxSize + 1, 1}}) {
        EXPECT_FALSE(halves.Resize(width, height));
        EXPECT_EQ(halves.width(), 8);
        EXPECT_EQ(halves.height(), 4);
    }
}

TEST_F(TextureTest, SizesOutsideTheLimitsAreRefused) {
    EXPECT_THROW(Texture2D(0, 1), std::invalid_argument);
    EXPECT_THROW(Texture2D(1, -3), std::invalid_argument);
    EXPECT_THROW(Texture2D(Engine::Texture::MaxSize + 1, 1), std::invalid_argument);
    EXPECT_THROW(Engine::RenderTexture(1, 0), std::invalid_argument);
}

TEST_F(TextureTest, PixelBlocksOutsideTheTextureThrow) {
    Texture2D texture(4, 4);
    // The block would end at column 2 + 3 = 5 of a texture 4 wide. The cast discards the result
    // explicitly.
    EXPECT_THROW(static_cast<void>(texture.GetPixels(2, 2, 3, 1)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(texture.GetPixels(-1, 0, 1, 1)), std::out_of_range);
    // Here the block fits but the data does not: 3 colours for 4 pixels, and below 15 for 16. That
    // is a bad argument and not a range error.
    EXPECT_THROW(texture.SetPixels(0, 0, 2, 2, std::vector<Color>(3)), std::invalid_argument);
    EXPECT_THROW(texture.SetPixels32(std::vector<Color32>(15)), std::invalid_argument);
}

TEST_F(TextureTest, CompressedOrUnreadableTexturesHideTheirPixelsButStillBlit) {
    Texture2D compressed(2, 2, Engine::TextureFormat::PVRTC_RGBA4);
    // The last argument makes the texture unreadable although its format is uncompressed, so both
    // reasons for hidden pixels are covered.
    Texture2D unreadable(2, 2, Engine::TextureFormat::RGBA32, false);
    for (Texture2D* texture : {&compressed, &unreadable}) {
        EXPECT_FALSE(texture->isReadable());
        EXPECT_THROW(static_cast<void>(texture->GetPixels()), std::runtime_error);
        EXPECT_THROW(texture->SetPixel(0, 0, Color::red()), std::runtime_error);
        // Cleared for each texture, so the error found below cannot be left over from the one
        // before.
        log().Clear();
        EXPECT_FALSE(texture->EncodeToPNG().has_value());
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "EncodeToPNG failed"));
    }
    // Loading an image makes a texture readable again.
    ASSERT_TRUE(compressed.LoadImage(*Gradient(3, 3)->EncodeToPNG()));
    EXPECT_TRUE(compressed.isReadable());
    // The decoded pixels are uncompressed, so the format changes along with readability.
    EXPECT_EQ(compressed.format(), Engine::TextureFormat::RGBA32);

    // Blit reads what code may not: the copy holds the pixels.
    const auto hidden = Gradient(3, 3);
    // Taken while the texture is still readable, since direct access is refused after the next
    // line.
    const auto expected = hidden->GetPixels32();
    hidden->SetReadable(false);
    Engine::RenderTexture target(3, 3);
    Engine::Graphics::Blit(*hidden, target);
    // Blit leaves its target active, and the ReadPixels below depends on that.
    EXPECT_EQ(Engine::RenderTexture::active(), &target);
    Texture2D copy(3, 3);
    copy.ReadPixels(Engine::Rect(0, 0, 3, 3), 0, 0);
    EXPECT_EQ(copy.GetPixels32(), expected);
}

TEST_F(TextureTest, ReadPixelsNeedsAnActiveTargetAndABlockInsideBoth) {
    Texture2D copy(2, 2);
    // No target is active yet, which is a state error and so has its own exception type.
    EXPECT_THROW(copy.ReadPixels(Engine::Rect(0, 0, 2, 2), 0, 0), std::runtime_error);
    {
        Engine::RenderTexture target(4, 4);
        Engine::RenderTexture::SetActive(&target);
        // The source block would reach 3 + 2 = 5 in a target of 4. In the next check the source
        // fits, but the destination would reach 1 + 2 = 3 in a copy of 2.
        EXPECT_THROW(copy.ReadPixels(Engine::Rect(3, 3, 2, 2), 0, 0), std::out_of_range);
        EXPECT_THROW(copy.ReadPixels(Engine::Rect(0, 0, 2, 2), 1, 0), std::out_of_range);
        // Converting such values to int is undefined in C++, so the range has to be tested while
        // they are still floats.
        for (const float bad : {std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e20f}) {
            EXPECT_THROW(copy.ReadPixels(Engine::Rect(bad, 0, 2, 2), 0, 0), std::out_of_range);
            EXPECT_THROW(copy.ReadPixels(Engine::Rect(0, 0, 2, bad), 0, 0), std::out_of_range);
        }
        // A block that ends exactly on the border, 2 + 2 = 4, is accepted.
        EXPECT_NO_THROW(copy.ReadPixels(Engine::Rect(2, 2, 2, 2), 0, 0));
    }
    // A destroyed render texture is no longer active.
    EXPECT_EQ(Engine::RenderTexture::active(), nullptr);
}

TEST_F(TextureTest, TemporariesAreHeldUntilReleased) {
    auto first = Engine::RenderTexture::GetTemporary(8, 8);
    auto second = Engine::RenderTexture::GetTemporary(8, 8);
    EXPECT_EQ(Engine::RenderTexture::temporaryCount(), 2);
    Engine::RenderTexture::ReleaseTemporary(first);
    // Neither a second release of the same texture nor a null one may lower the count again, so it
    // goes from 2 to 1.
    Engine::RenderTexture::ReleaseTemporary(first);
    Engine::RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(Engine::RenderTexture::temporaryCount(), 1);
}

TEST_F(TextureTest, SpritesMustLieInsideTheirTexture) {
    auto texture = std::make_shared<Texture2D>(16, 8);
    auto sprite = Engine::Sprite::Create(texture, Engine::Rect(4, 0, 8, 8), {0.5f, 0.5f});
    ASSERT_NE(sprite, nullptr);
    // The pivot is passed as a fraction and stored in pixels from the corner of the sprite's
    // rectangle: 0.5 * 8 = 4, without the rectangle's own x offset of 4.
    EXPECT_EQ(sprite->pivot(), glm::vec2(4.0f, 4.0f));
    EXPECT_EQ(sprite->texture(), texture);

    // The first rectangle ends at 10 + 8 = 18 in a texture 16 wide, the second starts below zero
    // and the third has no width.
    for (const auto& rect :
         {Engine::Rect(10, 0, 8, 8), Engine::Rect(0, -1, 4, 4), Engine::Rect(0, 0, 0, 4)}) {
        log().Clear();
        EXPECT_EQ(Engine::Sprite::Create(texture, rect, {0.5f, 0.5f}), nullptr);
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Could not create sprite"));
    }
    // Without a texture, creation also returns null.
    EXPECT_EQ(Engine::Sprite::Create(nullptr, Engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}), nullptr);
}

}  // namespace
