// Drawing cost of a frame by the software renderer at 540 x 960 (no GPU): 200 renderers (boxes,
// spheres, cylinders and quads under a tilted orthographic camera), 100 labels and 80 UI
// elements (images, some filled, and buttons). The peer is a bare clear of the same surface, the
// floor any frame pays. The budget is 10 ms a frame.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchRuntime.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/FrameDrawer.h"

namespace {

// Used for the drawing surface and for the engine's screen size. BuildScene repeats the same
// numbers as the canvas's reference resolution, so change them together to keep the UI at its
// reference size.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A surface with a software renderer over it.
struct Target {
    // Either creation can fail and leave its pointer null. A missing surface also leaves the
    // renderer null, so callers need to test only the renderer.
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    // Not copyable, since two copies would free the same surface and renderer.
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    ~Target() {
        // The renderer goes before the surface, because a software renderer draws into that
        // surface's pixels.
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Fills the current scene with the whole fixed workload. Positions, meshes and states follow from
// the loop index alone, so each run draws the same picture.
void BuildScene() {
    using Engine::GameObject;
    auto* eye = GameObject::Create("Camera");
    // Equal height and distance from the origin tilt the view down by 45 degrees.
    eye->transform()->SetPosition({0.0f, 20.0f, -20.0f});
    eye->transform()->LookAt({0.0f, 0.0f, 0.0f});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 12.0f;
    const Engine::PrimitiveType meshes[] = {
        Engine::PrimitiveType::Box, Engine::PrimitiveType::Sphere, Engine::PrimitiveType::Cylinder,
        Engine::PrimitiveType::Quad};
    for (int i = 0; i < 200; ++i) {
        auto* object = GameObject::Create("Renderer");
        // A grid of 20 columns and 10 rows: x runs from -10 to 9 and z from -10 to 8. The row is
        // an integer division made before the cast, so i = 45 gives x = 5 - 10 = -5 and z = 2 * 2
        // - 10 = -6.
        object->transform()->SetPosition(
            {static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 2.0f - 10.0f});
        object->AddComponent<Engine::MeshRenderer>()->mesh = meshes[i % 4];
    }

    auto* root = GameObject::Create("Canvas");
    auto* canvasArea = root->AddComponent<Engine::RectTransform>();
    root->AddComponent<Engine::UI::Canvas>()->SetReferenceResolution({540.0f, 960.0f});
    // Creates a child of the canvas in a grid of five columns, 100 apart, with rows 45 apart. For
    // example, i = 7 is column 2, row 1: x = 200 - 200 = 0 and y = 45 - 440 = -395.
    const auto child = [canvasArea](const char* name, int i, glm::vec2 size) {
        auto* object = GameObject::Create(name);
        object->transform()->SetParent(canvasArea->transform(), false);
        auto* area = object->AddComponent<Engine::RectTransform>();
        area->SetSizeDelta(size);
        area->SetAnchoredPosition({static_cast<float>(i % 5) * 100.0f - 200.0f,
                                   static_cast<float>(i / 5) * 45.0f - 440.0f});
        return object;
    };
    for (int i = 0; i < 80; ++i) {
        // The index wraps at 20, so the 80 elements lie four deep on 20 places. With an alpha of
        // 0.8 the stacked images have to be blended over each other.
        auto* object = child("Element", i % 20, {90.0f, 40.0f});
        auto* image = object->AddComponent<Engine::UI::Image>();
        image->SetColor(Engine::Color(0.2f, 0.5f, 0.9f, 0.8f));
        // Of every four elements, number 1 is a partly filled image, number 2 carries a button and
        // the other two are plain images.
        if (i % 4 == 1) {
            image->SetType(Engine::UI::ImageType::Filled);
            image->SetFillMethod(Engine::UI::FillMethod::Horizontal);
            image->SetFillAmount(0.6f);
        }
        if (i % 4 == 2) {
            // Half of the 20 buttons are interactable: i = 2, 10, 18 and so on are, while i = 6,
            // 14, 22 and so on are not.
            object->AddComponent<Engine::UI::Button>()->SetInteractable(i % 8 == 2);
        }
    }
    // The labels take 20 rows, y from -440 to 415, and the first 20 share their places with the
    // elements. Each text is different, so no two labels can share one rendered string.
    for (int i = 0; i < 100; ++i) {
        auto* text = child("Label", i, {90.0f, 40.0f})->AddComponent<Engine::UI::Text>();
        text->SetText("Label " + std::to_string(i));
        text->SetFontSize(18);
        text->SetColor(Engine::Color::white());
        text->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    }
}

// Times drawing alone: the scene is built and stepped once before the loop, and no engine frame
// runs inside it.
void BM_DrawFrame(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Engine::Debug::SetStandardErrorEnabled(false);
    {
        BenchSupport::BenchRuntime bench("draw");
        Engine::Runtime& runtime = bench.runtime();
        // Set before the step below, so that the canvas is laid out for the size of the surface
        // drawn to.
        Engine::Screen::SetSize(kWidth, kHeight);
        BuildScene();
        runtime.Step();  // lays the canvas out
        Target target;
        // Reports the benchmark as failed with SDL's message instead of giving a time, and returns
        // before the null renderer is dereferenced.
        if (target.renderer == nullptr) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        // Holds on to a target declared before it, so the drawer is destroyed first, then the
        // target, then the runtime.
        Engine::FrameDrawer drawer(*target.renderer);
        drawer.Draw(runtime);  // renders and caches the texts once
        for (auto _ : state) {
            drawer.Draw(runtime);
            // SDL may queue draw commands until the present, so it belongs inside the timed loop;
            // otherwise part of the drawing could go uncounted.
            SDL_RenderPresent(target.renderer);
            benchmark::DoNotOptimize(target.surface->pixels);
        }
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// Needs no runtime or scene. It uses the same kind of target and the same present as BM_DrawFrame,
// so the difference between the two times is what drawing the scene adds.
void BM_DrawFrame_Peer_BareClear(benchmark::State& state) {
    Target target;
    if (target.renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer, 48, 77, 120, 255);
        SDL_RenderClear(target.renderer);
        SDL_RenderPresent(target.renderer);
        benchmark::DoNotOptimize(target.surface->pixels);
    }
}
BENCHMARK(BM_DrawFrame_Peer_BareClear)->Unit(benchmark::kMillisecond);

}  // namespace
