#pragma once
// A text placed in the world rather than on the user interface, with the sorting layer it is
// drawn in (it is its own renderer). Like the other widgets, a model of state the window draws.
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Color.h"

namespace Engine::UI {

class TextMesh : public Component {
  public:
    TextMesh() = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Empty: the default layer.
    [[nodiscard]] const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  private:
    friend void RegisterTextMeshType();
    std::string text_;
    Color color_ = Color::white();
    std::string sortingLayerName_;
};

// Registers the type, its fields and its setters callable by name (idempotent).
void RegisterTextMeshType();

}  // namespace Engine::UI
