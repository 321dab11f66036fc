#pragma once
// Window: the program's SDL window over a runtime. It opens a portrait window (shrunk to fit the
// display's usable bounds) with a renderer (accelerated, else software), hooks the runtime's Input
// phase (SDL's events through the InputTranslator) and Draw phase (the FrameDrawer, then present;
// nothing while minimised), and keeps the screen's size and dpi in step with the window. Its
// overlays (Overlay.h) start with the simulators' stand-ins; more can be added.
// Sound goes to an SDL audio device when one can be had (AudioDevice.h).
// Pacing stays with Runtime::Run, which sleeps out each frame's period.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace Engine {

class Runtime;
class Overlays;

struct WindowOptions {
    std::string title = "Dunmere";
    glm::ivec2 size{540, 960};
    // The mouse acts as finger 0.
    bool touchMode = false;
};

class Window {
  public:
    // Throws std::runtime_error when SDL's video, the window or a renderer cannot be had. The
    // runtime must outlive the window.
    Window(Runtime& runtime, WindowOptions options = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // The last drawn frame as a PNG file; false, with the reason logged, when there is no frame
    // or the file cannot be written.
    bool Screenshot(const std::filesystem::path& path);
    // The window's size in points, and its drawable size in pixels.
    [[nodiscard]] glm::ivec2 size() const;
    [[nodiscard]] glm::ivec2 drawableSize() const;
    [[nodiscard]] bool touchMode() const;
    // Frames drawn and presented so far (none while minimised).
    [[nodiscard]] std::uint64_t framesDrawn() const;
    // Drawn over the game, offered the pointer before it.
    [[nodiscard]] Overlays& overlays();

    // "WxH" as a size, for the command line; false for anything else (a size must be 1–16384).
    [[nodiscard]] static bool ParseSize(const std::string& text, glm::ivec2& size);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
