/*
 * Turns tagged text into styled runs in three passes. Tokenize cuts the text into literals and
 * tags that are well formed on their own, MatchTags marks the tags that pair up, and ParseRichText
 * walks the tokens with a stack of styles. Each token keeps its source as written, which is how a
 * tag left unpaired comes out as plain text. Tokens only view the caller's text, so it must stay
 * alive during the parse; the finished runs own copies.
 */
#include "platform/engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <utility>

namespace Engine::UI {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

// One piece of the input. color and size carry a value only on an opening tag of that kind, and
// matched stays false until MatchTags finds the partner.
struct Token {
    enum class Type { Literal, Open, Close } type = Type::Literal;
    std::string_view source;  // as written
    TagKind kind = TagKind::Bold;
    Color color;
    int size = 0;
    bool matched = false;
};

// Also bounds the arithmetic in ParseSize, which checks it after every digit.
constexpr int kMaxSize = 10000;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which bytes of non-ASCII text can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::optional<TagKind> KindNamed(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "b") {
        return TagKind::Bold;
    }
    if (lower == "i") {
        return TagKind::Italic;
    }
    if (lower == "color") {
        return TagKind::Color;
    }
    if (lower == "size") {
        return TagKind::Size;
    }
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Takes the digits without '#': 3 or 4 give one digit a channel, 6 or 8 give two. With 3 or 6 the
// loop ends before alpha, which keeps its initial 1.
std::optional<Color> ParseHexColor(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    const bool shortForm = n <= 4;
    std::array<float, 4> channels = {0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t width = shortForm ? 1 : 2;
    for (std::size_t i = 0; i * width < n; ++i) {
        int value = 0;
        for (std::size_t j = 0; j < width; ++j) {
            const int digit = HexDigit(digits[i * width + j]);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        // Multiplying by 17 doubles a single digit, as 8 * 17 = 136 = 0x88, so "#f80" equals
        // "#ff8800".
        channels[i] = static_cast<float>(shortForm ? value * 17 : value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// Hex needs its '#': a bare "ff0000" is looked up as a name and refused. Names match in any case.
std::optional<Color> ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        return ParseHexColor(value.substr(1));
    }
    struct Named {
        const char* name;
        const char* hex;
    };
    static constexpr std::array<Named, 23> kNames = {{
        {"aqua", "00ffff"},    {"black", "000000"},     {"blue", "0000ff"},
        {"brown", "a52a2a"},   {"cyan", "00ffff"},      {"darkblue", "0000a0"},
        {"fuchsia", "ff00ff"}, {"green", "008000"},     {"grey", "808080"},
        {"gray", "808080"},    {"lightblue", "add8e6"}, {"lime", "00ff00"},
        {"magenta", "ff00ff"}, {"maroon", "800000"},    {"navy", "000080"},
        {"olive", "808000"},   {"orange", "ffa500"},    {"purple", "800080"},
        {"red", "ff0000"},     {"silver", "c0c0c0"},    {"teal", "008080"},
        {"white", "ffffff"},   {"yellow", "ffff00"},
    }};
    const std::string lower = Lower(value);
    for (const Named& named : kNames) {
        if (lower == named.name) {
            return ParseHexColor(named.hex);
        }
    }
    return std::nullopt;
}

// Accepts decimal digits only, so a sign, a space or a unit makes the whole tag plain text.
std::optional<int> ParseSize(std::string_view value) {
    if (value.empty()) {
        return std::nullopt;
    }
    int size = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        size = size * 10 + (c - '0');
        // Checked inside the loop so that a long digit string cannot overflow: size is at most
        // 10000 before each step, hence at most 100009 after it.
        if (size > kMaxSize) {
            return std::nullopt;
        }
    }
    return size;
}

// The tag written between '<' and '>' (exclusive), or nothing when it is not a tag.
std::optional<Token> ParseTag(std::string_view inner) {
    Token token;
    if (!inner.empty() && inner.front() == '/') {
        // Everything after the slash must be the name, so "</color=red>" is no closing tag.
        const auto kind = KindNamed(inner.substr(1));
        if (!kind) {
            return std::nullopt;
        }
        token.type = Token::Type::Close;
        token.kind = *kind;
        return token;
    }
    const std::size_t equals = inner.find('=');
    // Without '=' equals is npos, and substr then takes the whole of inner as the name.
    const auto kind = KindNamed(inner.substr(0, equals));
    if (!kind) {
        return std::nullopt;
    }
    token.type = Token::Type::Open;
    token.kind = *kind;
    const bool takesValue = *kind == TagKind::Color || *kind == TagKind::Size;
    // A bare "<b>" is complete, while a bare "<color>" lacks its value and stays text.
    if (equals == std::string_view::npos) {
        return takesValue ? std::nullopt : std::optional<Token>(token);
    }
    if (!takesValue) {
        return std::nullopt;
    }
    std::string_view value = inner.substr(equals + 1);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (*kind == TagKind::Color) {
        const auto color = ParseColor(value);
        if (!color) {
            return std::nullopt;
        }
        token.color = *color;
    } else {
        const auto size = ParseSize(value);
        if (!size) {
            return std::nullopt;
        }
        token.size = *size;
    }
    return token;
}

// literalStart marks the beginning of text not yet emitted. A '<' that fails to form a tag just
// stays in that stretch, so "a<b>c" gives literal "a", tag "<b>", literal "c", and the sources
// joined in order always give back the input.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t end) {
        if (end > literalStart) {
            Token literal;
            literal.source = text.substr(literalStart, end - literalStart);
            tokens.push_back(literal);
        }
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        // Stopping at a second '<' as well lets a later tag be found: in "<<b>" the first '<'
        // becomes text and the scan then reads "<b>".
        const std::size_t close = text.find_first_of("<>", at + 1);
        if (close == std::string_view::npos || text[close] != '>') {
            ++at;  // a '<' that opens no tag is text
            continue;
        }
        auto tag = ParseTag(text.substr(at + 1, close - at - 1));
        if (!tag) {
            ++at;
            continue;
        }
        // The pending literal goes out before the tag to keep the tokens in text order.
        flushLiteral(at);
        tag->source = text.substr(at, close + 1 - at);
        tokens.push_back(*tag);
        at = close + 1;
        literalStart = at;
    }
    flushLiteral(text.size());
    return tokens;
}

// Pairs each closing tag with the innermost open tag when it is of the same kind; tags left
// unpaired are text.
void MatchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a partner, innermost last. In "<b><i>x</b></i>"
    // the "</b>" meets "<i>" on top and stays unmatched, then "</i>" pairs with "<i>"; the result
    // is a plain "<b>" followed by an italic "x</b>".
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.type == Token::Type::Open) {
            open.push_back(i);
        } else if (token.type == Token::Type::Close && !open.empty() &&
                   tokens[open.back()].kind == token.kind) {
            token.matched = true;
            tokens[open.back()].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);

    std::vector<TextRun> runs;
    // The base style sits at the bottom and is never popped, since every matched closing tag comes
    // after its matched opening tag; back() is therefore always valid.
    std::vector<TextStyle> styles{base};
    auto append = [&runs](std::string_view piece, const TextStyle& style) {
        if (piece.empty()) {
            return;
        }
        // Merging here covers tags around nothing too: "a<b></b>c" gives the single run "ac".
        if (!runs.empty() && runs.back().style == style) {
            runs.back().text.append(piece);
        } else {
            runs.push_back(TextRun{std::string(piece), style});
        }
    };
    for (const Token& token : tokens) {
        if (token.type == Token::Type::Literal || !token.matched) {
            append(token.source, styles.back());
        } else if (token.type == Token::Type::Close) {
            styles.pop_back();
        } else {
            // Starts from a copy of the enclosing style, so nested tags add to it and the pop at
            // the closing tag restores it.
            TextStyle style = styles.back();
            switch (token.kind) {
                case TagKind::Bold:
                    style.bold = true;
                    break;
                case TagKind::Italic:
                    style.italic = true;
                    break;
                case TagKind::Color:
                    style.color = token.color;
                    break;
                case TagKind::Size:
                    style.size = token.size;
                    break;
            }
            styles.push_back(style);
        }
    }
    return runs;
}

}  // namespace Engine::UI
