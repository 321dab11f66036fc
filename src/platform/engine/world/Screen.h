#pragma once
// The screen the game draws on: its size in pixels and its density, kept with the running
// runtime's application facts (ApplicationInfo). The window sets it when it opens or is resized,
// a test when it wants another shape. With no runtime it reads the defaults and ignores changes.
namespace Engine {

class Screen {
  public:
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    // Dots per inch; 0 when unknown.
    [[nodiscard]] static float dpi();
    // A zero or negative size (a minimised window) keeps the last size, with a warning.
    static void SetSize(int width, int height);
    // A negative or non-finite density is refused (kept), with a warning.
    static void SetDpi(float dpi);
};

}  // namespace Engine
