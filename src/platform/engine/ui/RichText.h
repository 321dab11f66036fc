#pragma once
// Rich text: a label's text with style tags, split into runs of one style each.
//   <b>bold</b>  <i>italic</i>  <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=#RGBA>
//   or <color=red> (a named colour), closed by </color>  <size=40>…</size> (pixels, 0..10000)
// Values may be quoted (<color="#ff0000">); tag names are read in any case. Tags nest and close
// in the reverse order of opening. Anything else is text as written: an unknown tag, a bad
// value, a closing tag without its opening (or out of order), an opening tag never closed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Color.h"

namespace Engine::UI {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    Color color = Color::black();
    int size = 14;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    std::string text;
    TextStyle style;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs of text in order, styled from base; neighbours of one style are merged and empty
// runs left out (an empty text has none).
[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

}  // namespace Engine::UI
