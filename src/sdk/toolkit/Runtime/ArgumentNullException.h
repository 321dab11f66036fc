#pragma once
// Thrown when an operation is handed an empty callable or object where it needs one; names the
// parameter.
#include <stdexcept>
#include <string>

namespace Vorlin::Tools::Runtime {

class ArgumentNullException : public std::invalid_argument {
  public:
    explicit ArgumentNullException(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
          paramName_(paramName) {}

    [[nodiscard]] const std::string& ParamName() const { return paramName_; }

  private:
    std::string paramName_;
};

}  // namespace Vorlin::Tools::Runtime
