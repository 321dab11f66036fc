#pragma once
// The error of a bad authored file (scene, template, settings asset): names the file, the place
// inside it (a JSON pointer such as "/objects/0/components/1") and what is wrong.
#include <stdexcept>
#include <string>

namespace Engine {

class AssetError : public std::runtime_error {
  public:
    AssetError(std::string file, std::string path, std::string problem)
        : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + problem),
          file_(std::move(file)),
          path_(std::move(path)),
          problem_(std::move(problem)) {}

    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }

  private:
    std::string file_;
    std::string path_;
    std::string problem_;
};

}  // namespace Engine
