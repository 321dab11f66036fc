#pragma once
// The platform's app-store page opener: shows the store page of an app by its store id. The
// desktop default (StorePageLogger) only logs the id and remembers it; it opens nothing outside
// the process.
//
//   Platform::Vendors::StorePage().OpenStorePage("com.maker.othergame");
//
// Main thread only; a reference from StorePage() is good until the next SetStorePage() or
// ResetStorePage().
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class StorePageOpener {
  public:
    StorePageOpener() = default;
    StorePageOpener(const StorePageOpener&) = delete;
    StorePageOpener& operator=(const StorePageOpener&) = delete;
    virtual ~StorePageOpener() = default;

    virtual void OpenStorePage(const std::string& appId) = 0;
};

class StorePageLogger final : public StorePageOpener {
  public:
    // Logs "Open store page: " + the id.
    void OpenStorePage(const std::string& appId) override;
    // The ids asked for so far, oldest first.
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

namespace Vendors {

// The opener in use (the logger, built on first use).
[[nodiscard]] StorePageOpener& StorePage();
void SetStorePage(std::unique_ptr<StorePageOpener> opener);
void ResetStorePage();

}  // namespace Vendors

}  // namespace Platform
