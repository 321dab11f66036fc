/*
 * Builds a label's runs afresh on each call from its current text, colour and size; visibleText
 * joins those same runs.
 */
#include "platform/engine/ui/Text.h"

namespace Engine::UI {

std::vector<TextRun> Text::runs() const {
    const TextStyle base{false, false, color(), fontSize()};
    if (richText_) {
        return ParseRichText(text_, base);
    }
    // Keeps plain text in line with ParseRichText, which gives no runs for empty text.
    if (text_.empty()) {
        return {};
    }
    return {TextRun{text_, base}};
}

std::string Text::visibleText() const {
    std::string visible;
    for (const TextRun& run : runs()) {
        visible += run.text;
    }
    return visible;
}

}  // namespace Engine::UI
