#pragma once
// IProgressor: what a progress bar reads of the thing whose progress it shows.
namespace Vorlin::Services::UI::Model {

class IProgressor {
  public:
    virtual ~IProgressor() = default;
    [[nodiscard]] virtual int Progress() const = 0;
    [[nodiscard]] virtual int Max() const = 0;
    [[nodiscard]] virtual float Ratio() const = 0;
    [[nodiscard]] virtual bool IsComplete() const = 0;
};

}  // namespace Vorlin::Services::UI::Model
