/*
 * Converts between image files and Color32 rows, leaving the formats themselves to the stb
 * libraries. Decode checks the signature, then the size in the header, and only then decodes the
 * pixels; EncodePNG goes the other way through a write callback. Both flip the rows, so a change
 * to the row order in one needs the same change in the other. Failure comes back as an empty
 * optional.
 */
#include "platform/engine/graphics/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

namespace Engine::ImageCodec {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    // The size test must come first, since the comparison reads as many bytes as the prefix has.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

void SetError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// Rows of a decoded or encoded image run from the top; textures hold them from the bottom.
void FlipRows(std::vector<Color32>& pixels, int width, int height) {
    const auto rowLength = static_cast<std::size_t>(width);
    // Swaps rows from the outside in; with an odd height the middle row stays, so height 3 swaps
    // only rows 0 and 2.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowLength),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowLength),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowLength));
    }
}

// Memory from stb_image has to go back through its own free function; the deleter does so on every
// way out of Decode.
struct StbFree {
    void operator()(stbi_uc* data) const { stbi_image_free(data); }
};

}  // namespace

std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSize, std::string* error) {
    // Limits input to these two formats, as stb_image can read others too.
    if (!StartsWith(bytes, kPngSignature) && !StartsWith(bytes, kJpegSignature)) {
        SetError(error, "not a PNG or JPEG image");
        return std::nullopt;
    }
    // stb_image takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        SetError(error, "image data too large");
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size first, so that a forged header cannot make the decoder allocate without bound.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        SetError(error, stbi_failure_reason() != nullptr ? stbi_failure_reason() : "corrupt image");
        return std::nullopt;
    }
    // Bounds the memory for pixels: a maxSize of 4096 allows at most 4096 x 4096 x 4 bytes, 64
    // MiB.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize) {
        SetError(error, "image of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels is larger than " + std::to_string(maxSize));
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; an image without alpha comes out opaque.
    // channels receives the file's own count.
    std::unique_ptr<stbi_uc, StbFree> data(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
    if (!data) {
        SetError(error, stbi_failure_reason() != nullptr ? stbi_failure_reason() : "corrupt image");
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // A plain byte copy works because Color32 is four bytes in the order r, g, b, a.
    std::memcpy(image.pixels.data(), data.get(), image.pixels.size() * sizeof(Color32));
    FlipRows(image.pixels, width, height);
    return image;
}

std::optional<std::vector<std::uint8_t>> EncodePNG(const Image& image) {
    // The encoder reads width x height pixels, so a shorter vector would be read past its end.
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return std::nullopt;
    }
    // Flips a copy, since the caller's image must stay as it is.
    std::vector<Color32> rows = image.pixels;
    FlipRows(rows, image.width, image.height);
    std::vector<std::uint8_t> encoded;
    // The encoder may deliver its output in pieces, so each call appends. The lambda captures
    // nothing, as it must convert to a C function pointer; the vector arrives as the context.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
    };
    if (stbi_write_png_to_func(append, &encoded, image.width, image.height, 4, rows.data(),
                               image.width * 4) == 0) {
        return std::nullopt;
    }
    return encoded;
}

std::vector<Color32> Resample(const std::vector<Color32>& pixels, int width, int height,
                              int newWidth, int newHeight) {
    // An unchanged size returns an exact copy without filtering.
    if (width == newWidth && height == newHeight) {
        return pixels;
    }
    std::vector<Color32> resized(static_cast<std::size_t>(newWidth) *
                                 static_cast<std::size_t>(newHeight));
    // The zeros are row strides and mean tightly packed rows; the 4 is the channel count. The
    // caller must pass width x height pixels.
    stbir_resize_uint8(reinterpret_cast<const unsigned char*>(pixels.data()), width, height, 0,
                       reinterpret_cast<unsigned char*>(resized.data()), newWidth, newHeight, 0, 4);
    return resized;
}

}  // namespace Engine::ImageCodec
