#pragma once
// What the level generator's roles pass each other: the request and answer dictionaries (text
// keys to values of any type) and the failure of an asset set up with an empty list.
//
// Keys: "level" (int, the level being built), "index" (int, the position in the level or in a
// deck), "score" (int, the player's score), "name" (std::string, "RANDOM", a deck name or several
// separated by commas). A missing key fails with std::out_of_range, a value of another type with
// std::bad_any_cast.
#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {
class Object;
}

namespace Vorlin::Services::GameTools::LevelGenerator {

using Data = std::map<std::string, std::any>;

// The int under key; std::out_of_range when absent, std::bad_any_cast when not an int.
[[nodiscard]] int IntOf(const Data& data, const std::string& key);
[[nodiscard]] const std::string& TextOf(const Data& data, const std::string& key);

// An asset whose list is empty where the generator needs an entry.
class LevelGeneratorError : public std::runtime_error {
  public:
    LevelGeneratorError(std::string_view assetType, const Engine::Object& asset,
                        std::string_view problem);
};

}  // namespace Vorlin::Services::GameTools::LevelGenerator
