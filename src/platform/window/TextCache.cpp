/*
 * Caches opened fonts and rendered texts, keyed by weight, clamped pixel size and, for texts, the
 * string. Get stamps an entry with the current frame number, and EndFrame advances that number and
 * destroys entries left unused too long. The cache owns the textures: a caller borrows one and
 * must not keep it across EndFrame calls. Without a usable font, sizes are estimated from the
 * text's byte count.
 */
#include "platform/window/TextCache.h"

#include <algorithm>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/Log.h"

namespace Engine {

namespace {

// Frames a rendered text stays cached without being drawn.
constexpr std::uint64_t KeepFrames = 120;

}  // namespace

TextCache::TextCache(SDL_Renderer& renderer, Fonts fonts)
    : renderer_(&renderer), fontPaths_{std::move(fonts.regular), std::move(fonts.bold)} {
    // The font library counts its starts: each cache starts it and quits it once.
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("Cannot start the font renderer: ") + TTF_GetError() +
                        "; texts are drawn as boxes");
        // With both styles marked missing, Font returns null before it reaches the library that
        // did not start.
        fontMissing_[0] = fontMissing_[1] = true;
        return;
    }
    ttfStarted_ = true;
}

TextCache::~TextCache() {
    // The textures belong to the renderer, so the cache has to be destroyed before it.
    for (auto& [key, entry] : texts_) {
        if (entry.rendered.texture != nullptr) {
            SDL_DestroyTexture(entry.rendered.texture);
        }
    }
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
    // Fonts must be closed before the library quits, and a start that failed must not be paired
    // with a quit.
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    const int style = bold ? 1 : 0;
    if (fontMissing_[style]) {
        return nullptr;
    }
    // One failed open marks the whole style as missing, so other sizes are not tried and the error
    // is logged once.
    auto [it, added] = fonts_.try_emplace({bold, pixelSize}, nullptr);
    if (added) {
        it->second = TTF_OpenFont(fontPaths_[style].c_str(), pixelSize);
        if (it->second == nullptr) {
            fontMissing_[style] = true;
            Debug::LogError("Cannot open the font \"" + fontPaths_[style] +
                            "\": " + TTF_GetError() + "; texts are drawn as boxes");
        }
    }
    return it->second;
}

int TextCache::LineHeight(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    TTF_Font* font = Font(bold, pixelSize);
    // Without a font, a line is about a sixth taller than the text: 24 gives 28.
    return font != nullptr ? TTF_FontLineSkip(font) : pixelSize + pixelSize / 6;
}

int TextCache::Width(const std::string& text, bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (text.empty()) {
        return 0;
    }
    // Measuring does not refresh lastUsed, so only Get keeps a texture alive.
    if (auto it = texts_.find({bold, pixelSize, text}); it != texts_.end()) {
        return it->second.rendered.width;
    }
    TTF_Font* font = Font(bold, pixelSize);
    int width = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &width, nullptr) != 0) {
        // Estimates 0.55 of the pixel size per byte: 10 bytes at size 20 give 110.
        width = static_cast<int>(text.size()) * pixelSize * 11 / 20;
    }
    return width;
}

TextCache::Rendered TextCache::Get(const std::string& text, bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto [it, added] = texts_.try_emplace({bold, pixelSize, text});
    Entry& entry = it->second;
    // Stamped before the early return, so a cache hit also extends the entry's life.
    entry.lastUsed = frame_;
    if (!added) {
        return entry.rendered;
    }
    TTF_Font* font = Font(bold, pixelSize);
    if (font == nullptr || text.empty()) {
        // A box about as large as the text would be.
        entry.rendered.width = static_cast<int>(text.size()) * pixelSize * 11 / 20;
        entry.rendered.height = pixelSize;
        return entry.rendered;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        entry.rendered.width = static_cast<int>(text.size()) * pixelSize * 11 / 20;
        entry.rendered.height = pixelSize;
        return entry.rendered;
    }
    // If this fails, the texture stays null but the true size is kept, so the caller's box fits
    // the text.
    entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.rendered.width = surface->w;
    entry.rendered.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.rendered.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
    }
    return entry.rendered;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 10 survives while frame_ is up to 130 and goes at 131.
        if (frame_ - it->second.lastUsed > KeepFrames) {
            if (it->second.rendered.texture != nullptr) {
                SDL_DestroyTexture(it->second.rendered.texture);
            }
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
