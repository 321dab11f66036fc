/*
 * Reads typed values from the generator's dictionaries and words the errors of its assets.
 */
#include "game/GameTools/LevelGenerator/LevelGeneratorData.h"

#include "platform/engine/Object.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

int IntOf(const Data& data, const std::string& key) {
    // any_cast needs the exact type: a stored long or float is not converted.
    return std::any_cast<int>(data.at(key));
}

const std::string& TextOf(const Data& data, const std::string& key) {
    // The value must be stored as a std::string, as a bare literal is held as const char* and
    // fails. The reference points into data and lasts only as long as that entry.
    return std::any_cast<const std::string&>(data.at(key));
}

namespace {

std::string Describe(std::string_view assetType, const Engine::Object& asset,
                     std::string_view problem) {
    std::string text(assetType);
    text += " \"";
    text += asset.name();
    text += "\": ";
    text += problem;
    return text;
}

}  // namespace

LevelGeneratorError::LevelGeneratorError(std::string_view assetType, const Engine::Object& asset,
                                         std::string_view problem)
    : std::runtime_error(Describe(assetType, asset, problem)) {}

}  // namespace Vorlin::Services::GameTools::LevelGenerator
