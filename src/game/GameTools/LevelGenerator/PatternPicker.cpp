/*
 * Turns a request for a deck and perhaps a position into one pattern, drawing at random what the
 * request leaves open. A list of names is first cut down to one, GetDeck finds that deck, and the
 * position is then drawn or clamped. The choice also goes back through output, so that a caller
 * can record it.
 */
#include "game/GameTools/LevelGenerator/PatternPicker.h"

#include <algorithm>
#include <cctype>

#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"
#include "sdk/toolkit/Extensions/IEnumerableExtensions.h"
#include "sdk/toolkit/Extensions/ListExtension.h"

namespace Vorlin::Services::GameTools::LevelGenerator {
namespace {

const char* const kRandom = "RANDOM";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Every part between commas, blanks kept.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // After the last comma the count is npos minus start, which substr cuts to the rest of the
        // text. Empty text gives one empty part, so the result is never empty.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

}  // namespace

void PatternPicker::Init(LevelGeneratorBehaviour& instance) {
    levelGeneratorInstance = &instance;
}

const DeckDescritption* DeckPicker::GetDeck(const std::optional<std::string>& requested) const {
    if (!requested) {
        return Decks.empty() ? nullptr
                             : &::Vorlin::Tools::Extensions::ListExtension::RandomElement(Decks);
    }
    for (const DeckDescritption& deck : Decks) {
        if (SameIgnoringCase(deck.Name, *requested)) {
            return &deck;
        }
    }
    return nullptr;
}

PatternDescriptor* DeckPicker::GetPattern(const Data& data, Data& output) {
    // Emptied before data is read, so the two must not be the same object.
    output = Data{};
    const std::string& name = TextOf(data, "name");
    const int index = data.contains("index") ? IntOf(data, "index") : -1;
    if (Decks.empty()) {
        throw LevelGeneratorError("DeckPicker", *this, "Decks is empty");
    }
    std::optional<std::string> requested;
    // The whole name must be exactly RANDOM, in capitals; inside a list it is looked up as a deck
    // name.
    if (name != kRandom) {
        const std::vector<std::string> names = SplitAtCommas(name);
        requested = ::Vorlin::Tools::Extensions::ListExtension::RandomElement(names);
        output["name"] = *requested;
    }
    const DeckDescritption* deck = GetDeck(requested);
    if (deck == nullptr) {
        throw std::runtime_error("Name doesn't exists");
    }
    if (deck->Patterns.empty()) {
        throw LevelGeneratorError("DeckPicker", *this,
                                  "deck \"" + deck->Name + "\" has no pattern");
    }
    const int count = static_cast<int>(deck->Patterns.size());
    // A negative index also means a draw; one past the end gives the last pattern, so 9 in a deck
    // of 4 gives position 3.
    const int position =
        index < 0
            ? ::Vorlin::Tools::Extensions::IEnumerableExtensions::GetRandomIndex(deck->Patterns)
            : std::clamp(index, 0, count - 1);
    output["name"] = deck->Name;
    output["index"] = position;
    return deck->Patterns[static_cast<std::size_t>(position)].get();
}

PatternDescriptor* DeckPicker::GetPattern(const Data& data) {
    Data output;
    return GetPattern(data, output);
}

}  // namespace Vorlin::Services::GameTools::LevelGenerator
