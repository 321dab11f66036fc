#pragma once
// TextCache: the fonts (DejaVu Sans, regular and bold, opened per pixel size) and the textures of
// rendered texts for one SDL renderer. Texts are rendered white and tinted when drawn, so that a
// colour or alpha change costs no new texture. A font that cannot be opened is logged once; its
// texts then report no texture and the caller draws them as boxes.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

// The font files, regular and bold.
struct TextFonts {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class TextCache {
  public:
    struct Rendered {
        SDL_Texture* texture = nullptr;  // null: no font (draw a box of width x height)
        int width = 0;
        int height = 0;
    };

    using Fonts = TextFonts;

    explicit TextCache(SDL_Renderer& renderer, Fonts fonts = {});
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // The text at a pixel size (clamped to 1..512); cached until unused for a while.
    [[nodiscard]] Rendered Get(const std::string& text, bool bold, int pixelSize);
    // The width the text would take at a pixel size, without rendering it.
    [[nodiscard]] int Width(const std::string& text, bool bold, int pixelSize);
    // The line height of the font at a pixel size.
    [[nodiscard]] int LineHeight(bool bold, int pixelSize);
    // Drops what was not used since the last few calls (one per frame).
    void EndFrame();

  private:
    TTF_Font* Font(bool bold, int pixelSize);

    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::string fontPaths_[2];
    bool ttfStarted_ = false;
    bool fontMissing_[2] = {false, false};
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::map<std::tuple<bool, int, std::string>, Entry> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace Engine
