/*
 * Drives the texture and sprite helpers against the engine's own Texture2D, Sprite and
 * RenderTexture: rescaling, turning a texture into bytes and back, copying the part a sprite
 * shows, copying by way of a render texture, and tinting. Tests build their pictures mostly with
 * Tiles, whose pixel pattern reveals a shifted or mirrored copy, and read the expected region
 * straight from the source with Block. The active render target is static engine state, so the
 * fixture resets it around each test and some tests check that a helper put it back. Failures show
 * up as a null result, an exception or an entry in the fixture's log.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "sdk/toolkit/Extensions/ImageExtensions.h"
#include "sdk/toolkit/ShellLog.h"

namespace {

namespace ImageExtensions = Vorlin::Tools::Extensions::ImageExtensions;
using Engine::Color;
using Engine::RenderTexture;
using Engine::Sprite;
using Engine::Texture2D;
using Vorlin::Tools::Extensions::RESCALE_MODE;

class ImageExtensionsTest : public TestHarness::SdkTest {
  protected:
    // The engine's drawing state is the engine's own, outside the SDK fixture's reset.
    void SetUp() override {
        // The base fixture goes up first and, in TearDown, comes down last, so both resets run
        // while it is in place.
        SdkTest::SetUp();
        RenderTexture::ResetState();
    }
    void TearDown() override {
        RenderTexture::ResetState();
        SdkTest::TearDown();
    }

    // A 4 x 4 texture whose every pixel is distinct.
    static std::shared_ptr<Texture2D> Tiles(int width = 4, int height = 4) {
        auto texture = std::make_shared<Texture2D>(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Red carries the column and green the row, in steps of 40 out of 255, so at 4 x 4
                // each channel is an exact 8-bit level (0, 40, 80, 120) and no rounding blurs
                // which pixel is which. At 40 x 20 red passes 1.0 from column 7 on, so the larger
                // pictures serve for size checks only.
                texture->SetPixel(x, y,
                                  Color(static_cast<float>(x * 40) / 255.0f,
                                        static_cast<float>(y * 40) / 255.0f, 1.0f, 0.5f));
            }
        }
        return texture;
    }
    static std::vector<Color> Block(const Texture2D& texture, int x, int y, int w, int h) {
        return texture.GetPixels(x, y, w, h);
    }
};

// FIT scales by the smaller of the two side ratios and COVER by the larger. For 40 x 20 into 100 x
// 100 the ratios are 2.5 and 5, giving 100 x 50 or 200 x 100; into 30 x 60 they are 0.75 and 3,
// giving 30 x 15 or 120 x 60.
TEST_F(ImageExtensionsTest, RescaleResizesInPlaceByTheFitOrCoverRatio) {
    struct Case {
        int width;
        int height;
        RESCALE_MODE fit;
        int expectedWidth;
        int expectedHeight;
    };
    for (const Case& c : std::vector<Case>{{100, 100, RESCALE_MODE::FIT, 100, 50},
                                           {100, 100, RESCALE_MODE::COVER, 200, 100},
                                           {30, 60, RESCALE_MODE::FIT, 30, 15},
                                           {30, 60, RESCALE_MODE::COVER, 120, 60}}) {
        auto texture = std::make_shared<Texture2D>(40, 20);
        texture->SetPixels(std::vector<Color>(800, Color(0.2f, 0.6f, 1.0f, 1.0f)));
        // The same pointer comes back, so everyone else who holds this texture sees the new size
        // as well.
        EXPECT_EQ(ImageExtensions::Rescale(texture, c.width, c.height, c.fit), texture);
        EXPECT_EQ(texture->width(), c.expectedWidth);
        EXPECT_EQ(texture->height(), c.expectedHeight);
        // The image is resampled, not left undefined.
        EXPECT_EQ(texture->GetPixel(c.expectedWidth - 1, 0), Color(0.2f, 0.6f, 1.0f, 1.0f));
    }
    auto texture = Tiles();
    // A target side of zero leaves the texture as it was instead of shrinking it to nothing.
    ImageExtensions::Rescale(texture, 0, 10);
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(ImageExtensions::Rescale(std::shared_ptr<Texture2D>(), 10, 10), nullptr);
}

TEST_F(ImageExtensionsTest, RescaledSpritesStayInsideTheirTexture) {
    // The ratios are 1.5 and 3, so COVER makes the texture 120 x 60. The sprite's rectangle is
    // then cut to the requested 60 x 60, starting at the texture's origin.
    auto cover = ImageExtensions::Rescale(Sprite::Create(Tiles(40, 20), {0, 0, 40, 20}, {0, 0}), 60,
                                          60, RESCALE_MODE::COVER);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->texture()->width(), 120);
    EXPECT_EQ(cover->rect(), Engine::Rect(0, 0, 60, 60));
    // The pivot is compared with the helper's own constant, not with the one the source sprite was
    // created with.
    EXPECT_EQ(cover->normalizedPivot(), ImageExtensions::PIVOT);

    // FIT leaves the texture 60 x 30: the sprite ends at its top edge.
    auto fit = ImageExtensions::Rescale(Sprite::Create(Tiles(40, 20), {0, 0, 40, 20}, {0, 0}), 60,
                                        60, RESCALE_MODE::FIT);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->rect(), Engine::Rect(0, 0, 60, 30));
    EXPECT_EQ(ImageExtensions::Rescale(std::shared_ptr<Sprite>(), 1, 1), nullptr);
}

TEST_F(ImageExtensionsTest, BytesRoundTripAndBadInput) {
    const auto original = Tiles();
    const auto bytes = ImageExtensions::GetBytes(*original);
    const auto loaded = ImageExtensions::LoadTexture(bytes);
    ASSERT_NE(loaded, nullptr);
    // Compared as 8-bit colours, the precision at which PNG bytes can give the pixels back.
    EXPECT_EQ(loaded->GetPixels32(), original->GetPixels32());

    EXPECT_EQ(ImageExtensions::LoadTexture({}), nullptr);
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ImageExtensions::LoadTexture(junk), nullptr);

    // The last argument makes the texture unreadable. GetBytes then both throws and leaves the
    // engine's error in the log, whereas undecodable bytes above only give null.
    Texture2D unreadable(2, 2, Engine::TextureFormat::RGBA32, false);
    try {
        static_cast<void>(ImageExtensions::GetBytes(unreadable));
        // Reached only if nothing was thrown; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Problem with image. Go to the Console to get details.");
    }
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "EncodeToPNG failed"));
}

TEST_F(ImageExtensionsTest, GetSpecificTextureCopiesOnlyWhatTheSpriteShows) {
    const auto texture = Tiles();
    // A sprite that covers its whole texture gets the texture itself, not a copy, so a caller that
    // edits the result edits the source.
    EXPECT_EQ(ImageExtensions::GetSpecificTexture(Sprite::Create(texture, {0, 0, 4, 4}, {0, 0})),
              texture);
    EXPECT_EQ(ImageExtensions::GetSpecificTexture(nullptr), nullptr);

    // A sprite as wide as its texture but not as high gets its own copy too.
    for (const Engine::Rect& rect : {Engine::Rect(1, 2, 2, 2), Engine::Rect(0, 1, 4, 3)}) {
        const auto copy =
            ImageExtensions::GetSpecificTexture(Sprite::Create(texture, rect, {0.5f, 0.5f}));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, texture);
        EXPECT_EQ(copy->width(), static_cast<int>(rect.width));
        // Comparing whole blocks checks the offset too: a copy taken from (0, 0) would have the
        // right size but the wrong colours.
        EXPECT_EQ(copy->GetPixels(),
                  Block(*texture, static_cast<int>(rect.x), static_cast<int>(rect.y),
                        static_cast<int>(rect.width), static_cast<int>(rect.height)));
    }

    // An unreadable texture: the direct copy fails quietly.
    auto locked = Tiles();
    locked->SetReadable(false);
    // The sprite covers only a quarter of the texture, so the shortcut for whole textures does not
    // apply and a real copy is attempted.
    EXPECT_EQ(ImageExtensions::GetSpecificTexture(Sprite::Create(locked, {0, 0, 2, 2}, {0, 0})),
              nullptr);
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(ImageExtensionsTest, CompressedTexturesAreCopiedThroughARenderTexture) {
    // A recognisable target is made active first, so that the check at the end can tell a restored
    // target from one that was merely cleared.
    RenderTexture previous(1, 1);
    RenderTexture::SetActive(&previous);

    const auto source = Tiles();
    const auto sprite = Sprite::Create(source, {1, 1, 3, 2}, {0.5f, 0.5f});
    // Given the same sprite, this copies only its 3 x 2 rectangle at (1, 1), while
    // DecompressFullTexture2D copies the entire 4 x 4 texture behind it.
    const auto copy = ImageExtensions::DecompressTexture2D(sprite);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPixels(), Block(*source, 1, 1, 3, 2));
    const auto whole = ImageExtensions::DecompressFullTexture2D(sprite);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetPixels32(), source->GetPixels32());

    // A compressed texture hides its pixels from code; its sprite still gets a copy.
    auto compressed = std::make_shared<Texture2D>(4, 4, Engine::TextureFormat::PVRTC_RGBA4);
    const auto fromCompressed =
        ImageExtensions::GetSpecificTexture(Sprite::Create(compressed, {0, 0, 2, 3}, {0, 0}));
    ASSERT_NE(fromCompressed, nullptr);
    EXPECT_EQ(fromCompressed->width(), 2);
    EXPECT_EQ(fromCompressed->height(), 3);
    // The copy can be read although its source cannot, which is what sets this case apart from the
    // locked texture that gives null.
    EXPECT_TRUE(fromCompressed->isReadable());

    EXPECT_EQ(RenderTexture::active(), &previous);
    // A count of zero after the copies above means each temporary target they took was given back;
    // an early return that skips the release would show here.
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    EXPECT_EQ(ImageExtensions::DecompressTexture2D(nullptr), nullptr);
}

TEST_F(ImageExtensionsTest, GetTexture2DReadsTheWholeRenderTexture) {
    const auto source = Tiles();
    RenderTexture target(4, 4);
    Engine::Graphics::Blit(*source, target);
    // Starts from a known active target, so that the null check below shows that reading the
    // pixels left the setting as it was.
    RenderTexture::SetActive(nullptr);
    const auto copy = ImageExtensions::GetTexture2D(&target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPixels32(), source->GetPixels32());
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_EQ(ImageExtensions::GetTexture2D(nullptr), nullptr);
}

TEST_F(ImageExtensionsTest, ColorizeMultipliesColourAndKeepsAlpha) {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixels({Color(1.0f, 1.0f, 1.0f, 0.5f), Color(0.4f, 0.8f, 0.2f, 1.0f)});
    // Colour channels are multiplied and the tint's alpha of 0.1 is ignored: (0.4, 0.8, 0.2) times
    // (0.5, 0, 1) gives (0.2, 0, 0.2), with the pixel's own alpha of 1 kept.
    const auto tinted = ImageExtensions::Colorize(texture, Color(0.5f, 0.0f, 1.0f, 0.1f));
    ASSERT_NE(tinted, texture);
    // Pixels are 8-bit: compare at that precision.
    const auto stored = [](Color color) { return Engine::Color32::From(color).ToColor(); };
    EXPECT_EQ(tinted->GetPixel(0, 0), stored(Color(0.5f, 0.0f, 1.0f, 0.5f)));
    EXPECT_EQ(tinted->GetPixel(1, 0), stored(Color(0.2f, 0.0f, 0.2f, 1.0f)));

    texture->SetReadable(false);
    // On an unreadable texture the source itself comes back with an error logged, so a result that
    // is not null does not prove that a tinted copy was made.
    EXPECT_EQ(ImageExtensions::Colorize(texture, Color::red()), texture);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "not readable"));
    EXPECT_EQ(ImageExtensions::Colorize(nullptr, Color::red()), nullptr);
}

}  // namespace
