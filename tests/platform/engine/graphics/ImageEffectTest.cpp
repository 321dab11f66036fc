/*
 * Runs full-screen shaders over a known picture on the CPU and compares the resulting pixels. A
 * test sets parameters on a Material, Run blits the fixture's source through it into a fresh
 * render texture, and PixelsOf reads that back through the active render target. The later tests
 * attach effects to a camera and check how they are chained, and how a Material stores its
 * parameters. Reading pixels back changes the global active target, so checks on that target have
 * to come first.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/ImageEffect.h"

namespace {

using Engine::Color32;
using Engine::Graphics;
using Engine::Material;
using Engine::RenderTexture;
using Engine::Shader;
using Engine::Texture2D;

constexpr int kWidth = 48;
constexpr int kHeight = 64;

// A picture with detail everywhere, so that any displacement shows.
std::vector<Color32> Picture() {
    // Pixels are stored row by row, so pixel (x, y) is at y * kWidth + x. Red peaks at 47 * 5 =
    // 235 and green at 63 * 4 = 252, so neither wraps; the third channel wraps on purpose through
    // the modulo.
    std::vector<Color32> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels.emplace_back(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 4),
                                static_cast<std::uint8_t>((x * 7 + y * 13) % 256), 255);
        }
    }
    return pixels;
}

// A mask of stripes and noise over the whole range of its channels.
std::shared_ptr<Texture2D> Mask() {
    auto mask = std::make_shared<Texture2D>(16, 16);
    std::vector<Color32> pixels;
    for (int i = 0; i < 16 * 16; ++i) {
        // 37 is odd and so shares no factor with 256, which means the 256 steps visit each byte
        // value exactly once. Steps 0, 1 and 7 give 0, 37 and 259 % 256 = 3.
        const auto v = static_cast<std::uint8_t>((i * 37) % 256);
        pixels.emplace_back(v, static_cast<std::uint8_t>(255 - v), v, 255);
    }
    mask->SetPixels32(pixels);
    return mask;
}

// ReadPixels takes its data from the active render target, so the texture is made active first. It
// stays active afterwards; a caller that needs the former target must save and restore it.
std::vector<Color32> PixelsOf(RenderTexture& texture) {
    Texture2D copy(texture.width(), texture.height());
    RenderTexture::SetActive(&texture);
    copy.ReadPixels(
        {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())}, 0, 0);
    return copy.GetPixels32();
}

class ImageEffectTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
        source_.SetPixels32(Picture());
    }

    // The pixels are copied out before the local destination is destroyed, so the result does not
    // depend on it.
    std::vector<Color32> Run(Material& material) {
        RenderTexture destination(kWidth, kHeight);
        Graphics::Blit(source_, destination, material);
        return PixelsOf(destination);
    }

    Texture2D source_{kWidth, kHeight};
    // Materials are given a raw pointer to this mask, so the fixture keeps it alive for as long as
    // a test draws with it.
    std::shared_ptr<Texture2D> mask_ = Mask();
};

TEST_F(ImageEffectTest, EachBuiltInShaderKeepsItsInputAtProgressZeroAndChangesItAbove) {
    struct Case {
        const char* shader;
        // The amount used for the "changed" half of the check. Its scale differs by shader: the
        // blur takes 60 where the others take a fraction.
        float progress;
    };
    const Case cases[] = {
        {"Effects/DirectionalBlur", 60.0f},
        {"Effects/Deform", 0.8f},
        {"Effects/ShockWave", 0.5f},
        {"Effects/Dissolve", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        auto shader = Shader::Find(c.shader);
        ASSERT_NE(shader, nullptr);
        ASSERT_TRUE(shader->isSupported());
        Material material(shader);
        // One set of parameters serves all four shaders, so a case needs no more than its name and
        // progress.
        material.SetVector("_Center", {0.3f, 0.6f, 0, 0});
        material.SetVector("_Origin", {0.5f, 0.5f, 0, 0});
        material.SetVector("_Scale", {1, 1, 0, 0});
        material.SetFloat("_Force", 0.1f);
        material.SetFloat("_Width", 0.2f);
        material.SetFloat("_Gradient", 1.0f);
        material.SetTexture("_DeformTexture", mask_.get());
        material.SetTexture("_Mask", mask_.get());
        material.SetColor("_DissolveColor", Engine::Color::red());

        // Zero progress must reproduce the input byte for byte, so even a rounding difference in a
        // shader would fail here.
        material.SetFloat("_Progress", 0.0f);
        EXPECT_EQ(Run(material), Picture());
        material.SetFloat("_Progress", c.progress);
        EXPECT_NE(Run(material), Picture());
    }
    EXPECT_EQ(Shader::Find("Effects/NoSuchShader"), nullptr);
}

TEST_F(ImageEffectTest, TheBlurReadsOnlyInsideThePictureWhereverItsCentreIs) {
    Material material(Shader::Find("Effects/DirectionalBlur"));
    // Far above the 60 of the first test, to push the samples well past the borders.
    material.SetFloat("_Progress", 500.0f);
    // Two opposite corners, a point far outside the picture and the middle.
    const glm::vec4 centres[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {-5, 3, 0, 0}, {0.5f, 0.5f, 0, 0}};
    for (const glm::vec4& centre : centres) {
        material.SetVector("_Center", centre);
        const std::vector<Color32> out = Run(material);
        EXPECT_NE(out, Picture()) << centre.x << ", " << centre.y;
        // Every pixel is a mean of opaque pixels.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](Color32 c) { return c.a == 255; }));
    }
}

// With a flat mask of 128 / 255 = 0.502, progress alone decides between cut, edge colour and
// untouched picture.
TEST_F(ImageEffectTest, DissolveCutsBelowProgressAndColoursTheEdge) {
    Material material(Shader::Find("Effects/Dissolve"));
    material.SetVector("_Scale", {1, 1, 0, 0});
    material.SetFloat("_Gradient", 1.0f);
    material.SetColor("_DissolveColor", Engine::Color::red());
    auto flat = std::make_shared<Texture2D>(1, 1);
    flat->SetPixels32({Color32(128, 0, 0, 255)});  // 0.502 everywhere
    material.SetTexture("_Mask", flat.get());
    struct Case {
        float progress;
        Color32 expected;  // at pixel 0
    };
    // At 0.6 the mask value lies below progress, so the pixel is cut. At 0.45 it is 0.052 above,
    // inside the 0.08 edge, and turns red. At 0.3 it is 0.202 above, past the edge, and the
    // picture shows.
    const Case cases[] = {
        {0.6f, Color32()},                 // cut
        {0.45f, Color32(255, 0, 0, 255)},  // within the edge (0.08 wide)
        {0.3f, Picture()[0]},              // untouched
    };
    for (const Case& c : cases) {
        material.SetFloat("_Progress", c.progress);
        // The mask is the same everywhere, so looking at one pixel is enough.
        EXPECT_EQ(Run(material)[0], c.expected) << c.progress;
    }
}

TEST_F(ImageEffectTest, AnUnsupportedOrMissingShaderLeavesTheDestinationAsItWas) {
    int runs = 0;
    // The last argument marks the shader as unsupported. The callback counts its calls through a
    // reference to runs, which must stay at zero.
    auto unsupported = std::make_shared<const Shader>(
        "Test/Unsupported", [&runs](const Engine::ShaderPass&) { ++runs; }, false);
    Material withUnsupported(unsupported);
    // A material made without any shader must behave like the unsupported one.
    Material colourOnly;
    for (Material* material : {&withUnsupported, &colourOnly}) {
        RenderTexture destination(kWidth, kHeight);
        Graphics::Blit(source_, destination, *material);
        // Blit still makes the destination active although nothing is drawn. This has to be
        // checked before PixelsOf, which sets the active target itself.
        EXPECT_EQ(RenderTexture::active(), &destination);
        EXPECT_EQ(PixelsOf(destination), std::vector<Color32>(kWidth * kHeight));
    }
    EXPECT_EQ(runs, 0);
}

// A test effect: replaces each pixel's red with a fixed value, or inverts the green.
class ChannelEffect final : public Engine::Behaviour, public Engine::ImageEffect {
  public:
    bool invertGreen = false;
    int calls = 0;
    void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        // Copied to a local so that the lambda captures the value and not this.
        const bool invert = invertGreen;
        Material material(std::make_shared<const Shader>(
            "Test/Channel", [invert](const Engine::ShaderPass& pass) {
                // Both sides are widened before multiplying, so the product is computed in size_t
                // and not in int.
                const std::size_t count = static_cast<std::size_t>(pass.source.width) *
                                          static_cast<std::size_t>(pass.source.height);
                for (std::size_t i = 0; i < count; ++i) {
                    Color32 c = pass.source.pixels[i];
                    if (invert) {
                        c.g = static_cast<std::uint8_t>(255 - c.g);
                    } else {
                        c.r = 7;
                    }
                    pass.destination[i] = c;
                }
            }));
        Graphics::Blit(source, destination, material);
    }
};

// Red and green are changed by different components, so finding both changes in one pixel shows
// that the second effect read the first one's output.
TEST_F(ImageEffectTest, ACamerasEffectsRunInComponentOrderThroughTemporaries) {
    auto* object = Engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<Engine::Camera>();
    // A camera alone does not count as having effects; the same question is asked again once
    // effects are attached.
    EXPECT_FALSE(Engine::HasImageEffects(*camera));

    auto* red = object->AddComponent<ChannelEffect>();
    auto* invert = object->AddComponent<ChannelEffect>();
    invert->invertGreen = true;
    auto* skipped = object->AddComponent<ChannelEffect>();
    // If this disabled effect ran, it would invert green a second time and restore the original
    // value, so the pixel check would catch it as well as the call count.
    skipped->invertGreen = true;
    skipped->SetEnabled(false);
    EXPECT_TRUE(Engine::HasImageEffects(*camera));

    // A larger output is filled with the effects' result resampled; here the same size.
    RenderTexture output(kWidth, kHeight);
    // PixelsOf makes output active below, so the former target is kept here and put back at the
    // end.
    RenderTexture* before = RenderTexture::active();
    Engine::RenderImageEffects(*camera, source_, output);
    const std::vector<Color32> result = PixelsOf(output);
    // This is pixel (5, 3), whose colour is (25, 12, 74, 255). After both effects it must be (7,
    // 243, 74, 255).
    const Color32 original = Picture()[kWidth * 3 + 5];
    EXPECT_EQ(result[kWidth * 3 + 5],
              Color32(7, static_cast<std::uint8_t>(255 - original.g), original.b, original.a));
    EXPECT_EQ(red->calls, 1);
    EXPECT_EQ(invert->calls, 1);
    EXPECT_EQ(skipped->calls, 0);
    // The intermediate textures of the chain must all have been released.
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    RenderTexture::SetActive(before);
}

TEST_F(ImageEffectTest, MaterialParametersAreReadableByName) {
    Material material(Shader::Find("Effects/ShockWave"));
    material.SetVector("_Origin", {0.25f, 0.75f, 0, 0});
    material.SetTexture("_Mask", mask_.get());
    EXPECT_TRUE(material.HasProperty("_Origin"));
    EXPECT_TRUE(material.HasProperty("_Mask"));
    // HasProperty reports what was set on this material. A parameter that was not set reads as
    // zeros instead of failing.
    EXPECT_FALSE(material.HasProperty("_Width"));
    EXPECT_EQ(material.GetVector("_Origin"), glm::vec4(0.25f, 0.75f, 0, 0));
    EXPECT_EQ(material.GetVector("_Width"), glm::vec4(0.0f));
    EXPECT_EQ(material.GetTexture("_Mask"), mask_.get());
    mask_.reset();  // a destroyed texture reads as none
    EXPECT_EQ(material.GetTexture("_Mask"), nullptr);
}

}  // namespace
