#pragma once
// The process-wide slot of one outside service: it holds the implementation in use and builds
// the default one on first use. Set() puts another in its place; Reset() empties the slot so
// that the next Get() builds a fresh default. Main thread only.
#include <functional>
#include <memory>
#include <utility>

namespace Platform::Vendors {

template <class T>
class VendorSlot {
  public:
    explicit VendorSlot(std::function<std::unique_ptr<T>()> makeDefault)
        : makeDefault_(std::move(makeDefault)) {}

    [[nodiscard]] T& Get() {
        if (!current_) {
            current_ = makeDefault_();
        }
        return *current_;
    }
    // The implementation in use, or null when none was built yet (builds none).
    [[nodiscard]] T* Peek() const { return current_.get(); }
    void Set(std::unique_ptr<T> implementation) { Replace(std::move(implementation)); }
    void Reset() { Replace(nullptr); }

  private:
    // The old one goes after the slot holds the new one, so that whatever it does while it goes
    // sees the new one.
    void Replace(std::unique_ptr<T> implementation) {
        auto old = std::exchange(current_, std::move(implementation));
        old.reset();
    }

    std::function<std::unique_ptr<T>()> makeDefault_;
    std::unique_ptr<T> current_;
};

}  // namespace Platform::Vendors
