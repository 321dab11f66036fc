/*
 * Opens an SDL window with a renderer and ties both to the runtime's frame phases. The Input hook
 * drains SDL's events through the translator, which feeds the engine and the overlays; the Draw
 * hook paints the frame with the overlays and presents it. Everything lives in one heap-allocated
 * Impl, whose member order fixes the order of teardown. Screenshot and the size queries work on
 * that same state between frames.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/AdOverlays.h"
#include "platform/window/AudioDevice.h"
#include "platform/window/FrameDrawer.h"
#include "platform/window/InputTranslator.h"

namespace Engine {

namespace {

// The largest width or height ParseSize accepts.
constexpr int kLargestSide = 16384;

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// SDL's video for as long as a window lives.
struct VideoSubsystem {
    // When this throws, the destructor does not run, so a failed start is never matched by a quit.
    VideoSubsystem() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
        }
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    ~VideoSubsystem() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // SDL counts the starts of each subsystem, so zero here means that no other window, sound
        // or other user still holds one.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();  // the last of SDL: its own state goes too
        }
    }
};

// The requested size, shrunk (keeping its shape) to fit the display's usable bounds.
glm::ivec2 FitToDisplay(glm::ivec2 size) {
    // Display 0 is measured, as the window does not exist yet; if its bounds are unknown, the
    // requested size is kept.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return size;
    }
    // The 1.0 keeps a small window from being enlarged. A request of 1000 x 2000 on a usable 1920
    // x 1000 gives min(1, 1.92, 0.5) = 0.5, so 500 x 1000.
    const double scale = std::min(
        {1.0, static_cast<double>(usable.w) / size.x, static_cast<double>(usable.h) / size.y});
    return {std::max(1, static_cast<int>(size.x * scale)),
            std::max(1, static_cast<int>(size.y * scale))};
}

}  // namespace

// Members are destroyed from the last to the first, so their order matters: the drawer goes before
// the renderer it uses, the renderer before its window, and the video after all of them. A new
// member belongs below whatever it depends on.
struct Window::Impl {
    // Held by reference, so the runtime must outlive the window.
    Runtime& runtime;
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<FrameDrawer> drawer;
    Overlays overlays;
    InputTranslator translator;
    Connection inputHook;
    Connection drawHook;
    std::uint64_t framesDrawn = 0;
    // Before the video goes: SDL is quit with the last of its subsystems.
    std::unique_ptr<AudioAttachment> audio;

    explicit Impl(Runtime& owner) : runtime(owner) {}

    void UpdateSizes() {
        int windowW = 0;
        int windowH = 0;
        SDL_GetWindowSize(window.get(), &windowW, &windowH);
        int drawableW = 0;
        int drawableH = 0;
        // The renderer's output is in pixels and can exceed the window's size in points on a HiDPI
        // display; the translator needs both for its scale.
        SDL_GetRendererOutputSize(renderer.get(), &drawableW, &drawableH);
        translator.SetSizes({windowW, windowH}, {drawableW, drawableH});
    }

    void PollEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            translator.Translate(event);
        }
        // Read on every frame, even when no event came, so a resize reaches the translator and the
        // screen's size before this hook ends.
        UpdateSizes();
    }

    void DrawFrame() {
        if (translator.minimised()) {
            return;  // a minimised window has nothing to show
        }
        drawer->Draw(runtime, &overlays);
        SDL_RenderPresent(renderer.get());
        // Counts presented frames only; Screenshot refuses to work while this is 0.
        ++framesDrawn;
    }
};

// Creating Impl starts SDL's video, which the driver query and the window need. A later throw
// destroys Impl with whatever was made so far, so no step needs its own clean-up.
Window::Window(Runtime& runtime, WindowOptions options) : impl_(std::make_unique<Impl>(runtime)) {
    Impl& impl = *impl_;
    // The offscreen driver has no GPU behind it: the software renderer, drawing straight into the
    // window's surface (a GL-backed surface would load the system's GL drivers for nothing).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    if (offscreen) {
        // Has to be set before the software renderer asks for the window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const glm::ivec2 size = FitToDisplay(options.size);
    impl.window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!impl.window) {
        throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    }
    // No vsync: Runtime::Run paces the frames itself.
    if (!offscreen) {
        impl.renderer.reset(SDL_CreateRenderer(impl.window.get(), -1, SDL_RENDERER_ACCELERATED));
    }
    if (!impl.renderer && !offscreen) {
        // Logged before the next attempt, which could replace SDL's error text.
        Debug::Log(std::string("No accelerated renderer (") + SDL_GetError() +
                   "); using the software renderer");
    }
    // Reached without a renderer in two cases: offscreen, where none was tried, and after the
    // accelerated one failed.
    if (!impl.renderer) {
        impl.renderer.reset(SDL_CreateRenderer(impl.window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!impl.renderer) {
        throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    }
    impl.drawer = std::make_unique<FrameDrawer>(*impl.renderer);

    const bool touchDevice = SDL_GetNumTouchDevices() > 0;
    // The assignment replaces the whole translator, so touch mode, overlays and sizes must be set
    // after it.
    impl.translator = InputTranslator(InputTranslator::Handlers{
        .quit = [&runtime] { runtime.RequestQuit(); },
        .focus = [&runtime](bool focused) { runtime.SetFocus(focused); },
        .pause = [&runtime](bool paused) { runtime.SetPause(paused); },
    });
    // A touch device turns touch mode on even when the options do not ask for it.
    impl.translator.SetTouchMode(options.touchMode || touchDevice);
    AddSimulatorOverlays(impl.overlays);
    // The translator keeps this pointer; the overlays are declared before it in Impl and so
    // outlive it.
    impl.translator.SetOverlays(&impl.overlays);
    Input::SetTouchSupported(options.touchMode || touchDevice);

    float dpi = 0.0f;
    // SDL returns a negative index on failure; display 0 is then asked instead.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(impl.window.get()));
    // Written as a negated comparison so that a NaN also counts as unknown.
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) {
        dpi = 0.0f;  // unknown
    }
    Screen::SetDpi(dpi);
    // Sets the screen's size now, so that it is known before the first Input phase.
    impl.UpdateSizes();

    // The hooks hold a reference to Impl, not to the Window, and their connections are stored in
    // Impl itself.
    impl.inputHook = runtime.AddPhaseHook(FramePhase::Input, [&impl] { impl.PollEvents(); });
    impl.drawHook = runtime.AddPhaseHook(FramePhase::Draw, [&impl] { impl.DrawFrame(); });
    impl.audio = std::make_unique<AudioAttachment>(runtime);
}

// Defined here because the unique_ptr can delete Impl only where its type is complete.
Window::~Window() = default;

glm::ivec2 Window::size() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(impl_->window.get(), &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->renderer.get(), &w, &h);
    return {w, h};
}

Overlays& Window::overlays() {
    return impl_->overlays;
}

std::uint64_t Window::framesDrawn() const {
    return impl_->framesDrawn;
}

bool Window::touchMode() const {
    return impl_->translator.touchMode();
}

bool Window::Screenshot(const std::filesystem::path& path) {
    Impl& impl = *impl_;
    if (impl.framesDrawn == 0 || impl.translator.minimised()) {
        Debug::LogError("Screenshot: no frame has been drawn");
        return false;
    }
    // A presented buffer's content is undefined, so the last frame is drawn again (the engine's
    // state has not moved since) and read back before any present.
    impl.drawer->Draw(impl.runtime, &impl.overlays);
    const glm::ivec2 size = drawableSize();
    if (size.x <= 0 || size.y <= 0) {
        Debug::LogError("Screenshot: the window has no pixels");
        return false;
    }
    const auto width = static_cast<std::size_t>(size.x);
    const auto height = static_cast<std::size_t>(size.y);
    std::vector<Color32> topDown(width * height);
    // The row length in bytes assumes a Color32 of four bytes; RGBA32 means the byte order red,
    // green, blue, alpha on any machine.
    if (SDL_RenderReadPixels(impl.renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(),
                             size.x * 4) != 0) {
        Debug::LogError(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    ImageCodec::Image image{size.x, size.y, std::vector<Color32>(width * height)};
    for (std::size_t row = 0; row < height; ++row) {  // the codec's rows run bottom up
        // With 3 rows, row 0 from the top lands in row 2, row 1 stays and row 2 lands in row 0.
        std::copy_n(topDown.begin() + static_cast<std::ptrdiff_t>(row * width), width,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * width));
    }
    // The picture is saved opaque, whatever alpha the drawing left in the buffer.
    for (Color32& pixel : image.pixels) {
        pixel.a = 255;
    }
    const auto png = ImageCodec::EncodePNG(image);
    if (!png) {
        Debug::LogError("Screenshot: the PNG encoder failed");
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
    // Closing flushes, so the check below catches a failed open, a failed write and a failed flush
    // alike.
    file.close();
    if (!file) {
        Debug::LogError("Screenshot: cannot write " + path.string());
        return false;
    }
    return true;
}

// Reads a size such as "1280x720"; on failure the caller's size is left untouched.
bool Window::ParseSize(const std::string& text, glm::ivec2& size) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    auto number = [](const char* first, const char* last, int& value) {
        const auto [end, error] = std::from_chars(first, last, value);
        // The whole side must be digits in range: "1280x" has an empty side, "1x2x3" leaves "x3"
        // unread, "-5" parses but is below 1, and a number too large for an int sets the error.
        return error == std::errc{} && end == last && first != last && value >= 1 &&
               value <= kLargestSide;
    };
    glm::ivec2 parsed{};
    if (!number(text.data(), text.data() + x, parsed.x) ||
        !number(text.data() + x + 1, text.data() + text.size(), parsed.y)) {
        return false;
    }
    size = parsed;
    return true;
}

}  // namespace Engine
