#pragma once
// A text label: the text, its colour, size and where it sits in its box. With richText set (the
// default), style tags in the text (<b>, <i>, <color=…>, <size=…>, see RichText.h) are drawn as
// styles rather than shown; runs() gives the text as the window draws it.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RichText.h"

namespace Engine::UI {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() : Graphic(Color::black()) {}

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Never below 0.
    [[nodiscard]] int fontSize() const { return fontSize_ > 0 ? fontSize_ : 0; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 0; }
    [[nodiscard]] TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    [[nodiscard]] bool richText() const { return richText_; }
    void SetRichText(bool richText) { richText_ = richText; }

    // The text in runs of one style, from the label's colour and size; without richText one run
    // of the whole text as written.
    [[nodiscard]] std::vector<TextRun> runs() const;
    // What a player reads: the runs' text, without the tags that styled it.
    [[nodiscard]] std::string visibleText() const;

  private:
    friend void RegisterTypes();
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::TextAnchor> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Engine::UI::TextAnchor, const char*>> Names() {
        using enum Engine::UI::TextAnchor;
        return {{UpperLeft, "UpperLeft"},       {UpperCenter, "UpperCenter"},
                {UpperRight, "UpperRight"},     {MiddleLeft, "MiddleLeft"},
                {MiddleCenter, "MiddleCenter"}, {MiddleRight, "MiddleRight"},
                {LowerLeft, "LowerLeft"},       {LowerCenter, "LowerCenter"},
                {LowerRight, "LowerRight"}};
    }
};
