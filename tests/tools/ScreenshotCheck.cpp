// The screenshot check of the window's ctest: whether a PNG shows something. It counts the
// image's colours and the pixels that differ from its most common one (the background); a frame
// with one colour, or with less than a thousandth of its pixels off the background, is blank.
//   screenshot_check FILE      exit 0: not blank; 1: blank; 2: not a readable PNG
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/graphics/ImageCodec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: screenshot_check FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::string error;
    const auto image = Engine::ImageCodec::Decode(bytes, 16384, &error);
    if (!file || !image || image->pixels.empty()) {
        std::cerr << argv[1] << ": not a readable image" << (error.empty() ? "" : ": ") << error
                  << "\n";
        return 2;
    }
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (const Engine::Color32& p : image->pixels) {
        ++counts[static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                 p.b];
    }
    std::size_t background = 0;
    for (const auto& [colour, count] : counts) {
        background = std::max(background, count);
    }
    const std::size_t total = image->pixels.size();
    const std::size_t drawn = total - background;
    std::cout << argv[1] << ": " << image->width << "x" << image->height << ", " << counts.size()
              << " colours, " << drawn << " of " << total << " pixels off the background\n";
    if (counts.size() < 2 || drawn * 1000 < total) {
        std::cerr << argv[1] << ": the frame is blank\n";
        return 1;
    }
    return 0;
}
