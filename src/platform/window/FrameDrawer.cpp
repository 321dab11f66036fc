/*
 * Draws one frame of the running scene through an SDL renderer: the enabled cameras in depth
 * order, then the root canvases, then the overlays. There is no depth buffer, so what is drawn
 * later covers what came before. Triangles collect in one batch, which goes out when the texture
 * changes, before a direct copy or read-back, and at the end of the frame; that keeps the painting
 * order. Positions become screen pixels with the origin at the bottom-left, then output pixels
 * with y down through ToOutput. Sprite textures are uploaded once and kept between frames.
 */
#include "platform/window/FrameDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/Color32.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextMesh.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/ImageEffect.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/Overlay.h"
#include "platform/window/TextCache.h"

namespace Engine {

namespace {

// The fixed light of the world: from above, a little from the front left.
const glm::vec3 LightTowards = glm::normalize(glm::vec3(0.35f, 1.0f, -0.55f));
// Pixels a particle travels over its system's duration, and its square's side.
constexpr float ParticleSpread = 60.0f;
constexpr float ParticleSide = 4.0f;
// What a pressed button's colour is multiplied by.
constexpr float PressedShade = 0.7f;
// World texts' pixel size.
constexpr int WorldTextSize = 22;

SDL_Color ToSdl(const Color& color) {
    const Color32 c = Color32::From(color);
    return {c.r, c.g, c.b, c.a};
}

// Alpha is left as it is, so a lit or pressed shape covers as much as before.
Color Shaded(Color color, float light) {
    return {color.r * light, color.g * light, color.b * light, color.a};
}

// The 2D convex hull (counter-clockwise, Andrew's monotone chain).
std::vector<SDL_FPoint> Hull(std::vector<SDL_FPoint> points) {
    // With no points, points.size() - 1 below would wrap round. One or two points have no area,
    // and the fans in Polygon and Skinned make no triangle of them.
    if (points.size() < 3) {
        return points;
    }
    std::sort(points.begin(), points.end(), [](const SDL_FPoint& a, const SDL_FPoint& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Twice the signed area of the triangle o, a, b, positive when it turns counter-clockwise with
    // y up: (0, 0), (1, 0), (0, 1) gives 1 * 1 - 0 * 0 = 1.
    const auto cross = [](const SDL_FPoint& o, const SDL_FPoint& a, const SDL_FPoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<SDL_FPoint> hull(points.size() * 2);
    std::size_t k = 0;
    for (const SDL_FPoint& p : points) {
        // Zero is dropped along with the wrong turns, so points in the middle of a straight side
        // and repeated points do not stay in the hull.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) {
            --k;
        }
        hull[k++] = p;
    }
    // The way back starts at the last point but one, as the last already ends the first chain. The
    // bound lower keeps this loop from removing points of that first chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The way back ends on the first point again, so the repeat is cut off.
    hull.resize(k - 1);
    return hull;
}

// Where a ray from a point of the unit square leaves it.
glm::vec2 ExitOfUnitSquare(glm::vec2 from, float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // Takes the nearest side the ray moves towards: from (0.5, 0.5) at angle 0, t is 0.5 and the
    // exit (1, 0.5). The threshold matters for a point on a side: the float cosine of pi / 2 is
    // about -4e-8, and without it a ray running up the left side would count as leaving at once,
    // with t = 0.
    if (d.x > 1e-6f) {
        t = std::min(t, (1.0f - from.x) / d.x);
    } else if (d.x < -1e-6f) {
        t = std::min(t, -from.x / d.x);
    }
    if (d.y > 1e-6f) {
        t = std::min(t, (1.0f - from.y) / d.y);
    } else if (d.y < -1e-6f) {
        t = std::min(t, -from.y / d.y);
    }
    return glm::clamp(from + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

}  // namespace

// Keeps what lasts between frames (sprite textures, the text cache, the flags for errors already
// logged) beside the state of the frame being drawn, and is itself the painter handed to the
// overlays. It owns its SDL textures but only borrows the renderer, which must outlive it because
// the destructor still destroys textures.
struct FrameDrawer::Impl final : OverlayPainter {
    Impl(SDL_Renderer& target, TextCache::Fonts fonts)
        : renderer(&target), texts(target, std::move(fonts)) {
        // When the query fails the renderer counts as not software, and the special handling in
        // Flush and Sprite stays off.
        SDL_RendererInfo info{};
        software =
            SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() override {
        if (effectTexture != nullptr) {
            SDL_DestroyTexture(effectTexture);
        }
        for (auto& [path, sprite] : sprites) {
            if (sprite.texture != nullptr) {
                SDL_DestroyTexture(sprite.texture);
            }
        }
    }

    // What drawing needs to know of one uploaded sprite. The u and v values are fractions of the
    // picture without any padding: a part 50 pixels wide that starts at 100 in a picture 200 wide
    // has u0 = 0.5 and u1 = 0.75.
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;                    // null: missing, drawn as a tinted box
        float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;  // the sprite's part, SDL's y down
        glm::vec2 size{1.0f, 1.0f};                        // the sprite's rectangle in pixels
        glm::vec4 border{0.0f};                            // left, bottom, right, top in pixels
        float pixelsPerUnit = 100.0f;
        glm::ivec2 texels{1, 1};  // the picture's size (the texture may be larger, see Sprite)
    };

    SDL_Renderer* renderer;
    TextCache texts;
    // Entries are not erased while the drawer lives, and std::map does not move them when others
    // are added, so the references and pointers the drawing methods hold stay valid while more
    // sprites load.
    std::map<std::string, SpriteTexture> sprites;
    // The batch of triangles waiting for one SDL_RenderGeometry call, and its texture.
    std::vector<SDL_Vertex> batch;
    // Null means plain coloured triangles. Change it through UseTexture only: triangles still
    // waiting would otherwise be drawn with the new texture.
    SDL_Texture* batchTexture = nullptr;
    bool geometryFailed = false;
    // What a camera's image effects made of its frame, uploaded to be shown instead.
    SDL_Texture* effectTexture = nullptr;
    // The size effectTexture was made for; an output of another size needs a new texture.
    int effectWidth = 0;
    int effectHeight = 0;
    // Set when the read-back failure has been logged, so that it is not logged again every frame.
    bool readBackFailed = false;
    bool software = false;
    int outputWidth = 0;
    int outputHeight = 0;
    // Screen pixels (origin bottom-left) to output pixels.
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    // Scales each axis on its own and turns y over. With an output 1440 high and scaleY 2, screen
    // y 720 lands at 0 and screen y 0 at 1440.
    [[nodiscard]] SDL_FPoint ToOutput(glm::vec2 screen) const {
        return {screen.x * scaleX, static_cast<float>(outputHeight) - screen.y * scaleY};
    }

    // Sends the waiting triangles in the order they were added. Call it before any direct SDL copy
    // or read-back, or the shapes waiting here would land on top of the copy or be absent from the
    // read. The batch is emptied even when SDL refuses it, so a failing renderer does not make it
    // grow.
    void Flush() {
        if (!batch.empty()) {
            if (batchTexture != nullptr) {
                // SDL refuses the whole call when one texture coordinate is outside 0..1, and
                // sums of float steps land a hair beyond 1.
                for (SDL_Vertex& vertex : batch) {
                    vertex.tex_coord.x = std::clamp(vertex.tex_coord.x, 0.0f, 1.0f);
                    vertex.tex_coord.y = std::clamp(vertex.tex_coord.y, 0.0f, 1.0f);
                }
                if (software) {
                    // SDL's software renderer takes two triangles that make an upright
                    // rectangle of one colour for a copy of a rectangle of the texture: that
                    // drops the corners' own texture coordinates and measures the rectangle on
                    // the whole (here padded, see Sprite) texture. Moving each triangle's last
                    // corner by 1/1024 pixel keeps them triangles; the rasteriser works in whole
                    // pixels and never shows it.
                    for (std::size_t i = 2; i < batch.size(); i += 3) {
                        batch[i].position.x += 1.0f / 1024.0f;
                    }
                }
            }
            if (SDL_RenderGeometry(renderer, batchTexture, batch.data(),
                                   static_cast<int>(batch.size()), nullptr, 0) != 0 &&
                !geometryFailed) {
                geometryFailed = true;  // said once: it would repeat every frame
                Debug::LogError(std::string("Drawing triangles failed: ") + SDL_GetError());
            }
            batch.clear();
        }
    }
    // Must be called before vertices are pushed into the batch directly. Neighbouring shapes with
    // the same texture then share one SDL call.
    void UseTexture(SDL_Texture* texture) {
        if (texture != batchTexture) {
            Flush();
            batchTexture = texture;
        }
    }
    void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
        UseTexture(nullptr);
        batch.push_back({a, color, {0, 0}});
        batch.push_back({b, color, {0, 0}});
        batch.push_back({c, color, {0, 0}});
    }
    // A convex polygon as a fan.
    void Polygon(const std::vector<SDL_FPoint>& points, SDL_Color color) {
        // All triangles share points[0]: four points give (0, 1, 2) and (0, 2, 3). Comparing i + 1
        // with the size, rather than i with size - 1, keeps an empty list from wrapping round.
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            Triangle(points[0], points[i], points[i + 1], color);
        }
    }
    // A convex polygon showing a sprite's texture: uv per point in the sprite's unit square (y
    // up), or, when none are given, the sprite stretched over the polygon's bounds.
    void Skinned(const std::vector<SDL_FPoint>& points, std::vector<glm::vec2> uv, SDL_Color color,
                 const SpriteTexture* skin) {
        // Without a usable texture the shape still appears, in its flat colour.
        if (skin == nullptr || skin->texture == nullptr) {
            Polygon(points, color);
            return;
        }
        // Output y runs down and the sprite's y runs up, hence the 1 minus: a point halfway along
        // the top of the bounds gets (0.5, 1). The minimum of 1e-3 avoids a division by zero for a
        // shape seen edge-on.
        if (uv.size() != points.size()) {
            SDL_FPoint low = points.empty() ? SDL_FPoint{0, 0} : points.front();
            SDL_FPoint high = low;
            for (const SDL_FPoint& p : points) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
            const float w = std::max(high.x - low.x, 1e-3f);
            const float h = std::max(high.y - low.y, 1e-3f);
            uv.clear();
            for (const SDL_FPoint& p : points) {
                uv.emplace_back((p.x - low.x) / w, 1.0f - (p.y - low.y) / h);
            }
        }
        UseTexture(skin->texture);
        // Maps the sprite's unit square to its part of the texture and turns y over: 1, the
        // sprite's top, becomes v0, and 0 becomes v1.
        const auto at = [&](std::size_t i) {
            return SDL_Vertex{points[i],
                              color,
                              {skin->u0 + (skin->u1 - skin->u0) * uv[i].x,
                               skin->v1 - (skin->v1 - skin->v0) * uv[i].y}};
        };
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            batch.insert(batch.end(), {at(0), at(i), at(i + 1)});
        }
    }
    // Works in output pixels with y down, unlike the painter's Box, which takes a Rect in screen
    // pixels.
    void Box(float x, float y, float w, float h, SDL_Color color) {
        Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
    }

    void Draw(Runtime& runtime, const Overlays* overlays);
    void DrawCamera(Runtime& runtime, const Camera& camera, bool first);
    void ApplyImageEffects(const Camera& camera);
    void DrawRenderer(const Camera& camera, const MeshRenderer& renderer);
    void DrawParticles(const Camera& camera, const ParticleSystem& system);
    void DrawUI(Runtime& runtime);
    void DrawUIObject(const GameObject& object, const UI::Canvas& canvas);
    void DrawImage(const UI::Image& image, const RectTransform& area, Color tint);
    void DrawText(const std::vector<UI::TextRun>& runs, UI::TextAnchor alignment,
                  const std::array<glm::vec3, 4>& corners, float scale, float alpha);
    void DrawTexture(SDL_Texture* texture, SDL_FRect place, SDL_Color tint);
    SpriteTexture& Sprite(const std::string& path);

    // --- the overlays' painter, in screen pixels ---
    [[nodiscard]] glm::vec2 screenSize() const override {
        // Undoes the scales that Draw has set, so overlays lay themselves out in Screen's pixels:
        // an output 1440 high at scaleY 2 is 720.
        return {static_cast<float>(outputWidth) / scaleX,
                static_cast<float>(outputHeight) / scaleY};
    }
    void Box(const Rect& area, Color color) override {
        // The area's top-left with y up is the box's origin with y down; starting there makes the
        // width and height come out positive.
        const SDL_FPoint a = ToOutput({area.xMin(), area.yMax()});
        const SDL_FPoint b = ToOutput({area.xMax(), area.yMin()});
        Box(a.x, a.y, b.x - a.x, b.y - a.y, ToSdl(color));
    }
    void Label(const std::string& text, const Rect& area, float pixelSize, Color color,
               bool bold) override {
        if (text.empty()) {
            return;
        }
        // The text is rendered at its final output size and copied one to one, not stretched: size
        // 20 at scaleY 1.5 asks for 30. It is centred without being cut, so a label wider than its
        // area spills over evenly on both sides.
        const TextCache::Rendered rendered =
            texts.Get(text, bold, std::max(1, static_cast<int>(std::lround(pixelSize * scaleY))));
        const SDL_FPoint centre =
            ToOutput(glm::vec2(area.x + area.width / 2.0f, area.y + area.height / 2.0f));
        DrawTexture(rendered.texture,
                    {centre.x - static_cast<float>(rendered.width) / 2.0f,
                     centre.y - static_cast<float>(rendered.height) / 2.0f,
                     static_cast<float>(rendered.width), static_cast<float>(rendered.height)},
                    ToSdl(color));
    }
};

// The order matters. The scales come first because every later step converts with them, the
// canvases are laid out before DrawUI reads their corners, and the last Flush leaves nothing
// waiting for the next frame. The text cache is told that the frame has ended only after its last
// texture has been used.
void FrameDrawer::Impl::Draw(Runtime& runtime, const Overlays* overlays) {
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 ||
        outputHeight <= 0) {
        return;  // a minimised window: nothing to draw on
    }
    // The lower limit of 1 prevents a division by zero. The axes are scaled apart, so an output of
    // another aspect ratio stretches the picture instead of leaving bars.
    scaleX = static_cast<float>(outputWidth) / static_cast<float>(std::max(1, Screen::width()));
    scaleY = static_cast<float>(outputHeight) / static_cast<float>(std::max(1, Screen::height()));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Canvases made during this frame's updates are laid out before they are first drawn.
    UI::Canvas::UpdateCanvases(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});

    std::vector<Camera*> cameras;
    for (Camera* camera : runtime.FindObjectsOfType<Camera>()) {
        if (camera->enabled()) {
            cameras.push_back(camera);
        }
    }
    // Cameras of greater depth draw later and so on top; equal depths keep the order in which they
    // were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The first camera does the clearing, so without any camera the previous picture would stay
    // under the interface.
    if (cameras.empty()) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        DrawCamera(runtime, *cameras[i], i == 0);
        // The effects work on everything drawn so far, the earlier cameras' output included. Later
        // cameras and the interface are drawn over the result and stay untouched by it.
        if (HasImageEffects(*cameras[i])) {
            ApplyImageEffects(*cameras[i]);
        }
    }
    DrawUI(runtime);
    if (overlays != nullptr) {
        overlays->Draw(*this);
    }
    Flush();
    texts.EndFrame();
}

// Sorts meshes, particle systems and world texts together by the distance of their transforms and
// paints them in that order. Each item is drawn whole, so of two objects that cut through each
// other one covers the other completely.
void FrameDrawer::Impl::DrawCamera(Runtime& runtime, const Camera& camera, bool first) {
    Color background = camera.backgroundColor;
    if (first) {
        // The first camera clears everything: its background is opaque over nothing.
        background.a = 1.0f;
        const SDL_Color c = ToSdl(background);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer);
    } else if (background.a > 0.0f) {
        // A later camera lays its background over the picture as a blended box: half transparent
        // dims what is there, and an alpha of 0 leaves it alone.
        Box(0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight),
            ToSdl(background));
    }

    // Back to front by distance along the camera's view.
    const glm::mat4 toCamera = camera.worldToCameraMatrix();
    // One thing to draw: a single one of the three pointers is set, and it decides which branch of
    // the loop below draws it.
    struct Item {
        float distance;
        const MeshRenderer* mesh;
        const ParticleSystem* particles;
        const UI::TextMesh* text;
    };
    std::vector<Item> items;
    const auto distanceOf = [&toCamera](const Component& component) {
        // The sort below relies on z growing away from the viewer in this matrix; with the
        // opposite sign, near things would be painted first and then covered.
        return (toCamera * glm::vec4(component.transform()->position(), 1.0f)).z;
    };
    for (const MeshRenderer* mesh : runtime.FindObjectsOfType<MeshRenderer>()) {
        if (mesh->enabled() && camera.DrawsLayer(mesh->layer())) {
            items.push_back({distanceOf(*mesh), mesh, nullptr, nullptr});
        }
    }
    for (const ParticleSystem* system : runtime.FindObjectsOfType<ParticleSystem>()) {
        if (system->enabled() && system->isPlaying() &&
            camera.DrawsLayer(system->gameObject()->layer())) {
            items.push_back({distanceOf(*system), nullptr, system, nullptr});
        }
    }
    for (const UI::TextMesh* text : runtime.FindObjectsOfType<UI::TextMesh>()) {
        if (!text->text().empty() && camera.DrawsLayer(text->gameObject()->layer())) {
            items.push_back({distanceOf(*text), nullptr, nullptr, text});
        }
    }
    // Stable, so at equal distance meshes come first, then particles, then texts, as they were
    // collected.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& item : items) {
        if (item.mesh != nullptr) {
            DrawRenderer(camera, *item.mesh);
        } else if (item.particles != nullptr) {
            DrawParticles(camera, *item.particles);
        } else {
            const glm::vec3 at = camera.WorldToScreenPoint(item.text->transform()->position());
            // Unlike the near-plane tests for meshes and particles, this one applies to
            // orthographic cameras too.
            if (at.z <= 0.0f) {
                continue;
            }
            // The size does not depend on the distance, so a far text is as large as a near one:
            // at scaleY 1.5 it is 33 output pixels.
            TextCache::Rendered rendered =
                texts.Get(item.text->text(), false, static_cast<int>(WorldTextSize * scaleY));
            const SDL_FPoint centre = ToOutput(at);
            const SDL_FRect place{centre.x - static_cast<float>(rendered.width) / 2.0f,
                                  centre.y - static_cast<float>(rendered.height) / 2.0f,
                                  static_cast<float>(rendered.width),
                                  static_cast<float>(rendered.height)};
            DrawTexture(rendered.texture, place, ToSdl(item.text->color()));
        }
    }
}

// Reads what has been drawn so far back into RGBA (only for a camera with an image hook), hands
// it to the camera's effects and shows their output over the whole frame.
void FrameDrawer::Impl::ApplyImageEffects(const Camera& camera) {
    // Triangles still waiting in the batch would be missing from the pixels read back.
    Flush();
    const int width = outputWidth;
    const int height = outputHeight;
    // The pitch and the direct read into the vector need Color32 to be four bytes in the order r,
    // g, b, a, as the RGBA32 format lays them out.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(Color32);
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             static_cast<int>(rowBytes)) != 0) {
        // On failure the frame stays as drawn, without effects, and the warning appears once.
        if (!readBackFailed) {
            readBackFailed = true;
            Debug::LogWarning(std::string("Cannot read the frame back for image effects: ") +
                              SDL_GetError());
        }
        return;
    }
    // SDL's rows run from the top, the engine's from the bottom.
    const auto flip = [&pixels, width, height] {
        // Swaps the rows in pairs from the outside in. With 5 rows, 0 changes with 4 and 1 with 3,
        // while row 2 stays in place; running it twice restores the order.
        for (int y = 0; y < height / 2; ++y) {
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
        }
    };
    flip();
    Texture2D frame(width, height);
    frame.SetPixels32(pixels);
    RenderTexture output(width, height);
    RenderImageEffects(camera, frame, output);
    // ReadPixels takes its pixels from the active render texture, so the output is made active for
    // this one call and the former one is put back. The texture that held the input is reused to
    // receive the result.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(&output);
    frame.ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    RenderTexture::SetActive(previous);
    pixels = frame.GetPixels32();
    flip();
    // The null test also covers an earlier failed creation: the size is recorded by then, but with
    // no texture the next call tries again.
    if (effectTexture == nullptr || effectWidth != width || effectHeight != height) {
        if (effectTexture != nullptr) {
            SDL_DestroyTexture(effectTexture);
        }
        effectTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
        effectWidth = width;
        effectHeight = height;
        if (effectTexture == nullptr) {
            return;
        }
        // The result replaces the frame. With blending, places of low alpha would show the picture
        // from before the effects.
        SDL_SetTextureBlendMode(effectTexture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(effectTexture, nullptr, pixels.data(), static_cast<int>(rowBytes));
    SDL_RenderCopy(renderer, effectTexture, nullptr, nullptr);
}

// Turns one primitive into convex polygons, each with one flat shade. Nothing is clipped at the
// near plane: under a perspective camera a face with a single corner too near is left out whole.
// For a box only the faces turned to the viewer are drawn; as these never overlap on a convex
// body, they need no sorting among themselves.
void FrameDrawer::Impl::DrawRenderer(const Camera& camera, const MeshRenderer& mesh) {
    const Transform& place = *mesh.transform();
    const glm::mat4 model = place.localToWorldMatrix();
    const Color color = mesh.material ? mesh.material->color : Color::white();
    // The material's texture, tinted by its colour and the light; a missing one is logged once
    // (by the loader) and leaves the colour alone.
    const SpriteTexture* skin = nullptr;
    if (mesh.material && !mesh.material->mainTexture.empty()) {
        const SpriteTexture& loaded = Sprite(mesh.material->mainTexture);
        skin = loaded.texture != nullptr ? &loaded : nullptr;
    }
    // The sprite's corners in the order bottom-left, top-left, top-right, bottom-right. The corner
    // lists below follow the same order; changing one of them would turn or mirror its picture.
    const std::vector<glm::vec2> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const bool perspective = !camera.orthographic;
    const glm::vec3 eye = camera.transform()->position();
    const glm::vec3 forward = camera.transform()->forward();

    // Projects local points; false when one lies behind a perspective camera's near plane.
    const auto project = [&](std::initializer_list<glm::vec3> local, std::vector<SDL_FPoint>& out) {
        out.clear();
        for (const glm::vec3& point : local) {
            const glm::vec3 screen =
                camera.WorldToScreenPoint(glm::vec3(model * glm::vec4(point, 1)));
            if (perspective && screen.z < camera.nearClipPlane) {
                return false;
            }
            out.push_back(ToOutput(screen));
        }
        return true;
    };
    // Whether a face (world centre and normal) looks towards the camera.
    const auto facing = [&](glm::vec3 centre, glm::vec3 normal) {
        // Under a perspective camera the line of sight differs from face to face, so it runs from
        // the eye to the face's centre. An orthographic camera looks along forward everywhere.
        const glm::vec3 view = perspective ? centre - eye : forward;
        return glm::dot(normal, view) < 0.0f;
    };
    // A share of 0.45 reaches every surface, and up to 0.55 is added by the angle to the light:
    // 1.0 facing it, 0.725 where the dot product is 0.5, and 0.45 when turned away.
    const auto lit = [&](glm::vec3 normal) {
        const float light = 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, LightTowards));
        return ToSdl(Shaded(color, light));
    };
    // The inverse transpose keeps normals at right angles to their faces when the object is scaled
    // unevenly. It changes their length, so they are normalised before use.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
    std::vector<SDL_FPoint> points;

    switch (mesh.mesh) {
        case PrimitiveType::Box: {
            const float h = 0.5f;
            struct Face {
                glm::vec3 normal;
                std::array<glm::vec3, 4> corners;
            };
            const std::array<Face, 6> faces{{
                {{1, 0, 0}, {{{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}}},
                {{-1, 0, 0}, {{{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}}},
                {{0, 1, 0}, {{{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}}},
                {{0, -1, 0}, {{{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}}},
                {{0, 0, 1}, {{{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}}},
                {{0, 0, -1}, {{{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}}},
            }};
            for (const Face& face : faces) {
                const glm::vec3 normal = glm::normalize(normals * face.normal);
                // The unit box reaches half a unit from its middle, so its normal times h is the
                // centre of the face.
                const glm::vec3 centre = glm::vec3(model * glm::vec4(face.normal * h, 1));
                if (!facing(centre, normal)) {
                    continue;
                }
                if (project({face.corners[0], face.corners[1], face.corners[2], face.corners[3]},
                            points)) {
                    Skinned(points, square, lit(normal), skin);
                }
            }
            break;
        }
        case PrimitiveType::Sphere: {
            // The ball is drawn as a disc. Its radius comes from the largest scale, so a scale of
            // (1, 2, 1) gives 0.5 * 2 = 1. Projecting a point that far up from the centre, as the
            // camera sees up, tells how many screen pixels the radius takes at this depth.
            const glm::vec3 centre = place.position();
            const glm::vec3 scale = glm::abs(place.lossyScale());
            const float radius = 0.5f * std::max({scale.x, scale.y, scale.z});
            const glm::vec3 screen = camera.WorldToScreenPoint(centre);
            if (perspective && screen.z < camera.nearClipPlane) {
                break;
            }
            const glm::vec3 rim =
                camera.WorldToScreenPoint(centre + camera.transform()->up() * radius);
            const float r = glm::length(glm::vec2(rim) - glm::vec2(screen));
            const SDL_FPoint c = ToOutput(screen);
            // About one segment for every two output pixels of radius: 80 pixels give 40. The
            // limits keep small discs round and large ones cheap.
            const int segments = std::clamp(static_cast<int>(r * scaleY / 2.0f), 12, 48);
            // Shaded as a surface that looks straight at the camera, so the shade changes with the
            // camera's direction and not with the ball's own rotation.
            const SDL_Color fill = lit(-forward);
            points.clear();
            for (int i = 0; i < segments; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(segments);
                points.push_back({c.x + std::cos(a) * r * scaleX, c.y + std::sin(a) * r * scaleY});
            }
            // With no coordinates given, Skinned stretches the picture over the disc's bounds.
            Skinned(points, {}, fill, skin);
            break;
        }
        case PrimitiveType::Cylinder: {
            // Two rings of the unit cylinder (one across, two high), filled as their outline.
            std::vector<SDL_FPoint> all;
            constexpr int segments = 16;
            // The outline of a convex body is the hull of its projected points, so the 32 rim
            // points are enough to fill the silhouette without sorting side faces. One point
            // nearer than the near plane drops the whole cylinder, since a hull of the rest would
            // have a wrong shape.
            bool visible = true;
            for (int i = 0; i < segments && visible; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(segments);
                const float x = 0.5f * std::cos(a);
                const float z = 0.5f * std::sin(a);
                visible = project({{x, -1.0f, z}, {x, 1.0f, z}}, points);
                all.insert(all.end(), points.begin(), points.end());
            }
            if (visible) {
                Skinned(Hull(std::move(all)), {}, lit(glm::normalize(-forward)), skin);
            }
            break;
        }
        case PrimitiveType::Plane:
        case PrimitiveType::Quad: {
            // The plane is 10 by 10 units lying flat with its normal up; the quad is 1 by 1,
            // standing, with its normal along -z.
            const bool plane = mesh.mesh == PrimitiveType::Plane;
            const glm::vec3 normal =
                glm::normalize(normals * (plane ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1)));
            const bool ok =
                plane
                    ? project({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, points)
                    : project(
                          {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
                          points);
            if (ok) {
                // Both sides are drawn. Seen from behind, the normal is turned round so that the
                // shade belongs to the side in view.
                Skinned(points, square, lit(facing(place.position(), normal) ? normal : -normal),
                        skin);
            }
            break;
        }
    }
}

// No particle keeps any state: its place follows from its index and the share of the duration that
// has passed, so the same time gives the same picture. Halfway through, alpha is down to half. A
// duration of zero or less counts as finished, which makes the particles fully transparent.
void FrameDrawer::Impl::DrawParticles(const Camera& camera, const ParticleSystem& system) {
    const glm::vec3 at = camera.WorldToScreenPoint(system.transform()->position());
    if (!camera.orthographic && at.z < camera.nearClipPlane) {
        return;
    }
    const float progress =
        system.duration > 0.0f ? std::clamp(system.time() / system.duration, 0.0f, 1.0f) : 1.0f;
    Color color = system.startColor;
    color.a *= 1.0f - progress;
    const SDL_Color fill = ToSdl(color);
    const SDL_FPoint centre = ToOutput(at);
    const float side = ParticleSide * scaleY;
    // Each particle on its own ray (golden-angle spacing) at its own speed, all deterministic.
    for (int i = 0; i < std::max(0, system.burstCount); ++i) {
        // The fraction of i * 0.618034 spreads the speeds over 0.4 to 1: particle 0 gets 0.4 and
        // particle 1 about 0.77. At half the duration, particle 0 has travelled 60 * 0.5 * 0.4 =
        // 12 screen pixels.
        const float angle = static_cast<float>(i) * 2.39996323f;
        const float speed = 0.4f + 0.6f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        const float reach = ParticleSpread * progress * speed;
        Box(centre.x + std::cos(angle) * reach * scaleX - side / 2.0f,
            centre.y + std::sin(angle) * reach * scaleY - side / 2.0f, side, side, fill);
    }
}

// Walks down from the root canvases only, because a nested canvas is reached as a child in that
// walk and would otherwise be painted twice. A higher sortingOrder is drawn later and lies on top;
// equal orders keep the order in which they were found.
void FrameDrawer::Impl::DrawUI(Runtime& runtime) {
    std::vector<UI::Canvas*> roots;
    for (UI::Canvas* canvas : runtime.FindObjectsOfType<UI::Canvas>()) {
        if (canvas->enabled() && canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const UI::Canvas* a, const UI::Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (const UI::Canvas* canvas : roots) {
        DrawUIObject(*canvas->gameObject(), *canvas);
    }
}

// Draws the object's image, then its text, then its children, so children cover their parent and
// later siblings cover earlier ones. An inactive object ends the walk for everything below it. A
// fully transparent group only skips the object's own drawing; the children are still visited and
// ask for their own group alpha.
void FrameDrawer::Impl::DrawUIObject(const GameObject& object, const UI::Canvas& canvas) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const RectTransform* area = object.GetComponent<RectTransform>();
    const auto* image = object.GetComponent<UI::Image>();
    const auto* text = object.GetComponent<UI::Text>();
    if (area != nullptr &&
        ((image != nullptr && image->enabled()) || (text != nullptr && text->enabled()))) {
        const float groupAlpha = UI::GroupEffectOn(object).alpha;
        const auto* control = object.GetComponent<UI::Selectable>();
        const bool greyed = control != nullptr && !control->IsInteractable();
        const bool pressed = !greyed && control != nullptr && control->IsPressed();
        // Greyed wins over pressed. An alpha of 0.8 in a group of 0.5 becomes 0.4, and 0.2 when
        // the control is greyed as well.
        const auto tintOf = [&](Color color) {
            color.a *= groupAlpha;
            if (greyed) {
                color = {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a * 0.5f};
            } else if (pressed) {
                color = Shaded(color, PressedShade);
            }
            return color;
        };
        if (groupAlpha > 0.0f) {
            if (image != nullptr && image->enabled()) {
                DrawImage(*image, *area, tintOf(image->color()));
            }
            if (text != nullptr && text->enabled()) {
                // The runs bring their own colours and only the tint's alpha is passed on, so the
                // text of a greyed control fades to half while that of a pressed one does not
                // darken.
                DrawText(text->runs(), text->alignment(), area->GetWorldCorners(),
                         canvas.scaleFactor(), tintOf(Color::white()).a);
            }
        }
    }
    for (const Transform* child : object.transform()->children()) {
        DrawUIObject(*child->gameObject(), canvas);
    }
}

// Puts the entry into the map before loading, so a path that fails keeps its default entry with a
// null texture and is not tried again. A loaded sprite is uploaded once; later changes to its
// Texture2D do not reach the screen.
FrameDrawer::Impl::SpriteTexture& FrameDrawer::Impl::Sprite(const std::string& path) {
    auto [it, added] = sprites.try_emplace(path);
    if (!added) {
        return it->second;
    }
    // Looked up once: a missing sprite is one logged error (by the loader), then a tinted box.
    const Engine::Sprite* sprite = Resources::LoadSprite(path);
    if (sprite == nullptr || !sprite->texture()) {
        return it->second;
    }
    const Texture2D& texture = *sprite->texture();
    std::vector<Color32> pixels;
    try {
        pixels = texture.GetPixels32();
    } catch (const std::exception& error) {
        Debug::LogError("Cannot draw the sprite \"" + path + "\": " + error.what());
        return it->second;
    }
    const int w = texture.width();
    const int h = texture.height();
    // Rows top-down for SDL. SDL's software rasteriser reads a texture coordinate u as texel
    // floor(u * (width - 1)), so a texture's last column and row would show only at u = 1 (a
    // two-texel picture drawn as its first texel alone). For it the texture gets one more column
    // and row, copies of the last: u * width then lands on the right texel, and the copies are
    // what 1 reads. Rectangle copies use the picture's own size (SpriteTexture::texels).
    const int pad = software ? 1 : 0;
    const int stride = w + pad;
    std::vector<Color32> flipped(static_cast<std::size_t>(stride) *
                                 static_cast<std::size_t>(h + pad));
    for (int y = 0; y < h + pad; ++y) {
        // Turns the rows over: with 4 rows, y 0 reads row 3 and y 3 reads row 0. The padding row,
        // y 4, would read row -1; the limit of 0 makes it repeat the bottom row.
        const int source = std::max(0, h - 1 - y);
        Color32* row = flipped.data() + static_cast<std::ptrdiff_t>(y) * stride;
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(source) * w, w, row);
        if (pad != 0) {
            row[w] = row[w - 1];
        }
    }
    SDL_Texture* uploaded = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, stride, h + pad);
    if (uploaded == nullptr) {
        Debug::LogError("Cannot draw the sprite \"" + path + "\": " + SDL_GetError());
        return it->second;
    }
    // The pitch is in bytes, four a texel, and includes the padding column.
    SDL_UpdateTexture(uploaded, nullptr, flipped.data(), stride * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    const Rect& part = sprite->rect();
    // The values follow the order of SpriteTexture's fields. SDL's v runs down from the top, so a
    // part whose yMax is 60 in a picture 100 high starts at v0 = 0.4. Dividing by w and h, not by
    // the padded size, keeps the fractions about the picture alone.
    it->second = {uploaded,
                  part.xMin() / static_cast<float>(w),
                  1.0f - part.yMax() / static_cast<float>(h),
                  part.xMax() / static_cast<float>(w),
                  1.0f - part.yMin() / static_cast<float>(h),
                  part.size(),
                  sprite->border(),
                  sprite->pixelsPerUnit() > 0.0f ? sprite->pixelsPerUnit() : 100.0f,
                  {w, h}};
    return it->second;
}

// Works in unit coordinates of the rectangle, which vertex maps along its across and up sides, so
// rotation needs no case of its own. Sliced and Tiled images with a texture push their own quads
// and return, and a partial radial fill pushes a fan. All else becomes a four-cornered shape,
// copied directly when it is upright and textured and batched otherwise; so a Sliced image without
// its texture is a plain tinted rectangle.
void FrameDrawer::Impl::DrawImage(const UI::Image& image, const RectTransform& area, Color tint) {
    // Written as a negation so that a NaN ends here too; the amount is tested the same way below.
    if (!(tint.a > 0.0f)) {
        return;
    }
    const SpriteTexture* sprite = image.sprite().empty() ? nullptr : &Sprite(image.sprite());
    SDL_Texture* texture = sprite != nullptr ? sprite->texture : nullptr;
    const auto corners = area.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const glm::vec2 origin(corners[0]);
    const glm::vec2 across = glm::vec2(corners[3]) - origin;
    const glm::vec2 up = glm::vec2(corners[1]) - origin;
    const SDL_Color color = ToSdl(tint);
    // A point of the rectangle in unit coordinates (0, 0) bottom-left.
    const auto vertex = [&](glm::vec2 unit) {
        SDL_Vertex v{ToOutput(origin + across * unit.x + up * unit.y), color, {0, 0}};
        if (sprite != nullptr) {
            v.tex_coord = {sprite->u0 + (sprite->u1 - sprite->u0) * unit.x,
                           sprite->v1 - (sprite->v1 - sprite->v0) * unit.y};
        }
        return v;
    };
    std::vector<glm::vec2> shape;  // a convex polygon in unit coordinates
    const float amount = image.shownAmount();
    if (!(amount > 0.0f)) {
        return;
    }
    if (texture != nullptr &&
        (image.type() == UI::ImageType::Sliced || image.type() == UI::ImageType::Tiled)) {
        // A quad of the rectangle (unit coordinates) showing a part of the sprite (its own unit
        // coordinates, y up).
        const auto quad = [&](glm::vec2 low, glm::vec2 high, glm::vec2 from, glm::vec2 to) {
            // A slice without a border has no width or height, and is left out here.
            if (!(high.x > low.x) || !(high.y > low.y)) {
                return;
            }
            const auto at = [&](glm::vec2 unit, glm::vec2 part) {
                SDL_Vertex v = vertex(unit);
                v.tex_coord = {sprite->u0 + (sprite->u1 - sprite->u0) * part.x,
                               sprite->v1 - (sprite->v1 - sprite->v0) * part.y};
                return v;
            };
            const SDL_Vertex a = at(low, from);
            const SDL_Vertex b = at({low.x, high.y}, {from.x, to.y});
            const SDL_Vertex c = at(high, to);
            const SDL_Vertex d = at({high.x, low.y}, {to.x, from.y});
            batch.insert(batch.end(), {a, b, c, a, c, d});
        };
        // The rectangle's size in its own units; a sprite pixel is 100 / pixelsPerUnit of them.
        const glm::vec2 size = area.rect().size();
        const float unitsPerPixel = 100.0f / sprite->pixelsPerUnit;
        if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
            return;
        }
        // Must come before the first quad, which pushes straight into the batch.
        UseTexture(texture);
        if (image.type() == UI::ImageType::Sliced) {
            // Nine parts: the corners unstretched, the edges stretched along, the middle both
            // ways. Borders wider than the rectangle shrink in proportion.
            const glm::vec4 b = sprite->border;
            const auto cuts = [&](float low, float high, float extent, float pixels) {
                // Borders of 10 and 20 on a rectangle 100 wide, at one unit a pixel and with a
                // sprite 40 wide, cut the rectangle at 0.1 and 0.8 and the sprite at 0.25 and 0.5.
                // On a rectangle 20 wide they come to 0.5 and 1, more than the whole, and shrink
                // to 1/3 and 2/3, which leaves the middle empty.
                float a = low * unitsPerPixel / extent;
                float z = high * unitsPerPixel / extent;
                if (a + z > 1.0f) {
                    const float shrink = 1.0f / (a + z);
                    a *= shrink;
                    z *= shrink;
                }
                return std::array<std::array<float, 4>, 2>{
                    {{0.0f, a, 1.0f - z, 1.0f}, {0.0f, low / pixels, 1.0f - high / pixels, 1.0f}}};
            };
            // The border holds left, bottom, right, top: x and z cut the width, y and w the
            // height.
            const auto xs = cuts(b.x, b.z, size.x, sprite->size.x);
            const auto ys = cuts(b.y, b.w, size.y, sprite->size.y);
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    quad({xs[0][i], ys[0][j]}, {xs[0][i + 1], ys[0][j + 1]}, {xs[1][i], ys[1][j]},
                         {xs[1][i + 1], ys[1][j + 1]});
                }
            }
            return;
        }
        // Tiled: the sprite at its own size from the bottom-left, the last row and column cut.
        // At most 64 tiles a side: beyond that the tiles grow.
        glm::vec2 tile = sprite->size * unitsPerPixel / size;  // a tile in unit coordinates
        tile = glm::max(tile, glm::vec2(1.0f / 64.0f));
        // Stopping a little before 1 keeps the rounding of the repeated sum from starting one
        // more, hair-thin row at the edge.
        for (float y = 0.0f; y < 1.0f - 1e-6f; y += tile.y) {
            const float top = std::min(1.0f, y + tile.y);
            for (float x = 0.0f; x < 1.0f - 1e-6f; x += tile.x) {
                const float right = std::min(1.0f, x + tile.x);
                // A cut tile shows the matching part of the sprite, not a squeezed whole. With
                // tiles 0.32 wide the fourth starts at 0.96, is 0.04 wide and shows the first
                // eighth of the sprite, 0.04 / 0.32.
                quad({x, y}, {right, top}, {0.0f, 0.0f},
                     {(right - x) / tile.x, (top - y) / tile.y});
            }
        }
        return;
    }
    if (image.type() != UI::ImageType::Filled || amount >= 1.0f) {
        // Keep the order bottom-left, top-left, top-right, bottom-right in this and the two linear
        // fills: the direct copy below takes the low corner from shape[0] and the high one from
        // shape[2].
        shape = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    } else {
        const int fillFrom = image.fillOrigin();
        switch (image.fillMethod()) {
            case UI::FillMethod::Horizontal: {
                // Origin 1 fills from the far side: an amount of 0.3 shows 0.7 to 1 there, and 0
                // to 0.3 from any other origin. The vertical fill does the same upwards.
                const float a = fillFrom == 1 ? 1.0f - amount : 0.0f;
                shape = {{a, 0}, {a, 1}, {a + amount, 1}, {a + amount, 0}};
                break;
            }
            case UI::FillMethod::Vertical: {
                const float a = fillFrom == 1 ? 1.0f - amount : 0.0f;
                shape = {{0, a}, {0, a + amount}, {1, a + amount}, {1, a}};
                break;
            }
            default: {
                // A sector about a corner, an edge's middle or the centre, sweeping clockwise
                // (decreasing angle) from its origin's side, or back the other way.
                const float pi = std::numbers::pi_v<float>;
                // The origin picks the pivot and the starting angle together, and must be 0 to 3
                // here because it indexes the tables.
                glm::vec2 pivot;
                float start = 0.0f;
                float sweep = 0.0f;
                if (image.fillMethod() == UI::FillMethod::Radial90) {
                    static const glm::vec2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                    pivot = pivots[fillFrom];
                    // Each further origin turns the start a quarter clockwise. Origin 0, the
                    // bottom-left corner, begins at pi / 2, up the left side, and ends at 0 along
                    // the bottom; origin 1, the top-left corner, goes from 0 to -pi / 2.
                    start = pi / 2.0f - static_cast<float>(fillFrom) * pi / 2.0f;
                    sweep = pi / 2.0f;
                } else if (image.fillMethod() == UI::FillMethod::Radial180) {
                    static const glm::vec2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                    pivot = pivots[fillFrom];
                    // Origin 0, the middle of the bottom, starts at pi, to its left, and sweeps
                    // over the top to 0.
                    start = pi - static_cast<float>(fillFrom) * pi / 2.0f;
                    sweep = pi;
                } else {
                    pivot = {0.5f, 0.5f};
                    // Bottom, left, top, right.
                    start = -pi / 2.0f - static_cast<float>(fillFrom) * pi / 2.0f;
                    sweep = 2.0f * pi;
                }
                // The other direction begins where the clockwise sweep would end. For Radial90
                // from origin 0 with an amount of 0.25, clockwise covers pi / 2 down to 3 pi / 8,
                // and the other way covers 0 up to pi / 8.
                float from = start;
                float step = -sweep * amount;
                if (!image.fillClockwise()) {
                    from = start - sweep;
                    step = sweep * amount;
                }
                // A fan from the pivot over angles close enough, with the square's corners
                // among them, so that each triangle ends on one edge.
                const float low = std::min(from, from + step);
                const float high = std::max(from, from + step);
                std::vector<float> angles;
                constexpr int steps = 32;
                for (int i = 0; i <= steps; ++i) {
                    angles.push_back(low + (high - low) * static_cast<float>(i) / steps);
                }
                for (const glm::vec2 corner :
                     {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
                    // The pivot has no direction to itself, and its corner is in every triangle
                    // anyway.
                    if (corner == pivot) {
                        continue;
                    }
                    // Whole turns bring the corner's angle to low or just below, then each value a
                    // turn higher that lies inside the sweep is added. With low -2.5 pi and high
                    // -0.5 pi, the corner at pi / 4 goes down to -3.75 pi and is added at -1.75
                    // pi. Without these angles a triangle reaching across a corner would cut it
                    // off.
                    float angle = std::atan2(corner.y - pivot.y, corner.x - pivot.x);
                    while (angle > low) {
                        angle -= 2.0f * pi;
                    }
                    for (angle += 2.0f * pi; angle < high; angle += 2.0f * pi) {
                        angles.push_back(angle);
                    }
                }
                // The corners were added after the even steps; sorted, each neighbouring pair of
                // angles bounds one triangle.
                std::sort(angles.begin(), angles.end());
                UseTexture(texture);
                for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
                    batch.push_back(vertex(pivot));
                    batch.push_back(vertex(ExitOfUnitSquare(pivot, angles[i])));
                    batch.push_back(vertex(ExitOfUnitSquare(pivot, angles[i + 1])));
                }
                return;
            }
        }
    }
    if (texture != nullptr && across.y == 0.0f && up.x == 0.0f) {
        // An upright sprite: a copy of the shown part of its texture.
        const int w = sprite->texels.x;
        const int h = sprite->texels.y;
        const glm::vec2 low = shape[0];
        const glm::vec2 high = shape[2];
        const SDL_FPoint a = ToOutput(origin + across * low.x + up * high.y);
        const SDL_FPoint b = ToOutput(origin + across * high.x + up * low.y);
        // The shape is y up and v runs down, so its high edge gives v0. A horizontal fill of 0.3
        // from the left, over a sprite filling a picture 100 texels wide, copies 30 texels from
        // column 0.
        const float u0 = sprite->u0 + (sprite->u1 - sprite->u0) * low.x;
        const float u1 = sprite->u0 + (sprite->u1 - sprite->u0) * high.x;
        const float v0 = sprite->v1 - (sprite->v1 - sprite->v0) * high.y;
        const float v1 = sprite->v1 - (sprite->v1 - sprite->v0) * low.y;
        // At least one texel each way, so that a very thin fill does not round to an empty source.
        const SDL_Rect source{
            static_cast<int>(std::lround(u0 * static_cast<float>(w))),
            static_cast<int>(std::lround(v0 * static_cast<float>(h))),
            std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(w)))),
            std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(h))))};
        // The copy goes past the batch, so what waits there must be drawn first to stay
        // underneath. The colour and alpha set on the texture remain after the copy and are
        // therefore set anew each time; SDL_RenderGeometry ignores them and uses the vertices'
        // colours.
        Flush();
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        const SDL_FRect place{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                              std::abs(b.y - a.y)};
        SDL_RenderCopyF(renderer, texture, &source, &place);
        return;
    }
    // Reached by rotated rectangles and by images without a texture; for the latter this selects
    // plain colour.
    UseTexture(texture);
    for (std::size_t i = 1; i + 1 < shape.size(); ++i) {
        batch.push_back(vertex(shape[0]));
        batch.push_back(vertex(shape[i]));
        batch.push_back(vertex(shape[i + 1]));
    }
}

void FrameDrawer::Impl::DrawTexture(SDL_Texture* texture, SDL_FRect place, SDL_Color tint) {
    // Tested before the flush, so an invisible texture does not split the batch.
    if (tint.a == 0) {
        return;
    }
    if (texture == nullptr) {
        Box(place.x, place.y, place.w, place.h, tint);  // no font: a box where the text would be
        return;
    }
    Flush();
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(renderer, texture, nullptr, &place);
}

// Works in two passes, because alignment needs the width of every line and the height of all of
// them: the runs are first broken into lines and measured in output pixels, then the lines are
// placed and drawn. Only the top-left and bottom-right corners are used, so the text itself is
// always upright, and nothing is cut at the box's edge.
void FrameDrawer::Impl::DrawText(const std::vector<UI::TextRun>& runs, UI::TextAnchor alignment,
                                 const std::array<glm::vec3, 4>& corners, float scale,
                                 float alpha) {
    if (runs.empty() || !(alpha > 0.0f)) {
        return;
    }
    // Pieces of one style laid out in lines (a new line at each line break).
    struct Piece {
        TextCache::Rendered rendered;
        Color color;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int height = 0;
    };
    // One line exists from the start, so lines.back() is valid for the first piece.
    std::vector<Line> lines(1);
    const float pixels = scale * scaleY;
    const SDL_FPoint topLeft = ToOutput(glm::vec2(corners[1]));
    const SDL_FPoint bottomRight = ToOutput(glm::vec2(corners[3]));
    const float boxWidth = bottomRight.x - topLeft.x;
    const float boxHeight = bottomRight.y - topLeft.y;
    for (const UI::TextRun& run : runs) {
        const bool bold = run.style.bold;
        // A run of size 20 on a canvas scaled by 1.5, with scaleY 2, is rendered at 60 output
        // pixels.
        const int size = std::max(1, static_cast<int>(std::lround(run.style.size * pixels)));
        const int lineHeight = texts.LineHeight(bold, size);
        const auto place = [&](const std::string& piece) {
            Line& line = lines.back();
            // Done for an empty piece as well, which is how a blank line between two line breaks
            // gets its height.
            line.height = std::max(line.height, lineHeight);
            if (!piece.empty()) {
                const TextCache::Rendered rendered = texts.Get(piece, bold, size);
                line.pieces.push_back({rendered, run.style.color});
                line.width += rendered.width;
            }
        };
        // Counts what already stands on the line, so a run goes on where the one before it
        // stopped.
        const auto fits = [&](const std::string& piece) {
            return static_cast<float>(lines.back().width + texts.Width(piece, bold, size)) <=
                   boxWidth;
        };
        std::size_t begin = 0;
        // The comparison includes the end of the text, so a text ending in a line break still gets
        // its last, empty line: "a\n" gives "a" and then an empty segment.
        while (begin <= run.text.size()) {
            const std::size_t end = std::min(run.text.find('\n', begin), run.text.size());
            const std::string segment = run.text.substr(begin, end - begin);
            if (fits(segment)) {
                place(segment);
            } else {
                // Wrapped at spaces: words are kept whole (a word wider than the box overflows).
                std::string current;
                std::size_t from = 0;
                while (from < segment.size()) {
                    const std::size_t space = segment.find(' ', from);
                    // A word takes its following space along: "ab cd" splits into "ab " and "cd".
                    const std::size_t to = space == std::string::npos ? segment.size() : space + 1;
                    const std::string word = segment.substr(from, to - from);
                    std::string candidate = current + word;
                    // Spaces at the end do not count, so a word that just fits is not moved down
                    // because of the space behind it.
                    while (!candidate.empty() && candidate.back() == ' ') {
                        candidate.pop_back();
                    }
                    // The words gathered so far fill the line: they are placed without their last
                    // spaces and this word starts the next line. With letters 10 wide and a box of
                    // 50, "one two" needs 70 and becomes "one" above "two". The next branch does
                    // the same when only an earlier run's pieces stand on the line.
                    if (!current.empty() && !fits(candidate)) {
                        while (!current.empty() && current.back() == ' ') {
                            current.pop_back();
                        }
                        place(current);
                        lines.emplace_back();
                        current = word;
                    } else if (current.empty() && !lines.back().pieces.empty() &&
                               !fits(candidate)) {
                        lines.emplace_back();  // the word starts the next line
                        current = word;
                    } else {
                        // Also taken by a too wide word on an empty line, where a further break
                        // would gain nothing.
                        current += word;
                    }
                    from = to;
                }
                place(current);
            }
            if (end == run.text.size()) {
                break;
            }
            lines.emplace_back();
            begin = end + 1;
        }
    }
    int total = 0;
    for (const Line& line : lines) {
        total += line.height;
    }
    // Relies on the anchors being numbered from left to right, row after row: 5 gives column 2 and
    // row 1, the middle right.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // The free height is shared by row: 40 pixels of lines in a box of 100 start 0, 30 or 60 down.
    // When the text is taller than the box the free height is negative, so upper text spills out
    // below, lower text above and middle text both ways.
    float y = topLeft.y + (boxHeight - static_cast<float>(total)) * static_cast<float>(row) / 2.0f;
    for (const Line& line : lines) {
        float x = topLeft.x +
                  (boxWidth - static_cast<float>(line.width)) * static_cast<float>(column) / 2.0f;
        for (const Piece& piece : line.pieces) {
            Color tint = piece.color;
            tint.a *= alpha;
            const float h = static_cast<float>(piece.rendered.height);
            // Pieces stand on the bottom of their line, so a small run beside a large one is
            // lowered by the difference in height.
            DrawTexture(piece.rendered.texture,
                        {x, y + static_cast<float>(line.height) - h,
                         static_cast<float>(piece.rendered.width), h},
                        ToSdl(tint));
            x += static_cast<float>(piece.rendered.width);
        }
        y += static_cast<float>(line.height);
    }
}

FrameDrawer::FrameDrawer(SDL_Renderer& renderer, TextCache::Fonts fonts)
    : impl_(std::make_unique<Impl>(renderer, std::move(fonts))) {}

// Defined where Impl is complete, as the unique_ptr must be able to delete it.
FrameDrawer::~FrameDrawer() = default;

void FrameDrawer::Draw(Runtime& runtime, const Overlays* overlays) {
    impl_->Draw(runtime, overlays);
}

}  // namespace Engine
