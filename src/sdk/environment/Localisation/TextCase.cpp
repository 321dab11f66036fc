#include "sdk/environment/Localisation/TextCase.h"

#include <array>

#include "platform/engine/util/Utf8.h"

namespace Vorlin::Services::Localization {
namespace {

// Ranges of letter pairs where each capital is followed by its small letter.
struct PairRange {
    char32_t first;
    char32_t last;
};
constexpr std::array<PairRange, 9> kPairs{{
    {0x0100, 0x012F},
    {0x0132, 0x0137},
    {0x0139, 0x0148},
    {0x014A, 0x0177},
    {0x0179, 0x017E},
    {0x0460, 0x0481},
    {0x048A, 0x04BF},
    {0x04C1, 0x04CE},
    {0x04D0, 0x052F},
}};

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c < 0x80) {
        return c;
    }
    if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) ||
        (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) || (c >= 0x0430 && c <= 0x044F)) {
        return c - 0x20;
    }
    switch (c) {
        case 0x00FF:
            return 0x0178;
        case 0x0131:
            return U'I';
        case 0x017F:
            return U'S';
        case 0x03C2:
            return 0x03A3;
        case 0x03AC:
            return 0x0386;
        case 0x03CC:
            return 0x038C;
        case 0x04CF:
            return 0x04C0;
        default:
            break;
    }
    if (c >= 0x03AD && c <= 0x03AF) {
        return c - 0x25;
    }
    if (c >= 0x03CD && c <= 0x03CE) {
        return c - 0x3F;
    }
    if (c >= 0x0450 && c <= 0x045F) {
        return c - 0x50;
    }
    for (const PairRange& range : kPairs) {
        if (c >= range.first && c <= range.last) {
            return (c - range.first) % 2 == 1 ? c - 1 : c;
        }
    }
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if (c < 0x80) {
        return c;
    }
    if ((c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) ||
        (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F)) {
        return c + 0x20;
    }
    switch (c) {
        case 0x0178:
            return 0x00FF;
        case 0x0130:
            return U'i';
        case 0x0386:
            return 0x03AC;
        case 0x038C:
            return 0x03CC;
        case 0x04C0:
            return 0x04CF;
        default:
            break;
    }
    if (c >= 0x0388 && c <= 0x038A) {
        return c + 0x25;
    }
    if (c >= 0x038E && c <= 0x038F) {
        return c + 0x3F;
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return c + 0x50;
    }
    for (const PairRange& range : kPairs) {
        if (c >= range.first && c <= range.last) {
            return (c - range.first) % 2 == 0 ? c + 1 : c;
        }
    }
    return c;
}

template <class Map>
std::string MapLetters(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [code, length] = Engine::DecodeUtf8(text, at);
        if (length == 0) {
            out += text[at++];
            continue;
        }
        Engine::AppendUtf8(out, map(code));
        at += length;
    }
    return out;
}

}  // namespace

std::string ToUpperText(std::string_view text) {
    return MapLetters(text, Upper);
}

std::string ToLowerText(std::string_view text) {
    return MapLetters(text, Lower);
}

std::string ApplyTextCase(std::string_view text, TEXTCASE_TYPE caseType) {
    switch (caseType) {
        case TEXTCASE_TYPE::UPPER_CASE:
            return ToUpperText(text);
        case TEXTCASE_TYPE::LOWER_CASE:
            return ToLowerText(text);
        case TEXTCASE_TYPE::ORIGINAL_CASE:
            break;
    }
    return std::string(text);
}

}  // namespace Vorlin::Services::Localization
