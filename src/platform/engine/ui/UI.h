#pragma once
// The engine's user interface, headless models of state for code and tests to read and the
// window to draw: canvases and canvas groups, Text, Image, Button and Toggle (with their bases
// Graphic and Selectable), and the frame pass that lays canvases out and turns the pointer into
// clicks (UISystem.h).
//
// Engine::RegisterEngineTypes registers them before the first scene; scene files use them like
// this:
//   {"type": "Button", "fields": {"interactable": true,
//      "onClick": [{"target": {"ref": 4}, "method": "SetActive", "argument": false}]}}
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PersistentEvent.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UISystem.h"

namespace Engine::UI {

// Registers the widget types, their fields and their setters callable by name (idempotent).
void RegisterTypes();

}  // namespace Engine::UI
