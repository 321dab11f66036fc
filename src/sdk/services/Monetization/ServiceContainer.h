#pragma once
// ServiceContainer<T>: one service of the monetization front and whether it initialised.
//
//   ServiceContainer<GDPRManager> consent(&GDPRManager::Instance());   // shared, not owned
//   ServiceContainer<IMonetizationAds> ads(MakeAds());                  // owned
//   if (ads.IsCorrectlyInit()) ads.Service()->DisplayBanner();
//
// The state is 0 until the start-up has tried the service, then 1 (initialised) or -1 (failed).
// The slot may be empty (no service supplied); Service() is then null.
#include <cstdint>
#include <memory>

namespace Vorlin::Services::Monetization {

template <class T>
class ServiceContainer {
  public:
    // A new T made with its parameterless constructor.
    ServiceContainer() requires std::is_default_constructible_v<T> : owned_(std::make_unique<T>()),
                                                                     service_(owned_.get()) {}
    // Owns the given service; the slot stays empty when none is given.
    explicit ServiceContainer(std::unique_ptr<T> service)
        : owned_(std::move(service)), service_(owned_.get()) {}
    // A service owned elsewhere (a process-wide singleton), which must outlive the container.
    explicit ServiceContainer(T* shared) : service_(shared) {}

    // 0 not initialised yet, 1 initialised, -1 initialisation failed.
    std::int32_t CorrectlyInit = 0;

    [[nodiscard]] T* Service() const { return service_; }
    [[nodiscard]] bool IsCorrectlyInit() const { return CorrectlyInit > 0; }

  private:
    std::unique_ptr<T> owned_;
    T* service_ = nullptr;
};

}  // namespace Vorlin::Services::Monetization
