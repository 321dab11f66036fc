#pragma once
// The services a runtime holds one of (the web transport, the vendors' frame queues, the
// animation system, ...): each is made on first use and lives until the runtime goes, after its
// objects, when the services go in the reverse order they were made. A service that uses another
// while it is made is made after that one, and so goes before it.
//
//   auto& transport = runtime.Context<WebTransport>();
//
// A service type is made with its runtime when it takes one (T(Runtime&)), else by default.
// Main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {

class Runtime;

class RuntimeContext {
  public:
    explicit RuntimeContext(Runtime& runtime) : runtime_(runtime) {}
    RuntimeContext(const RuntimeContext&) = delete;
    RuntimeContext& operator=(const RuntimeContext&) = delete;
    ~RuntimeContext() { Clear(); }

    // The runtime's service of type T, made now if it has none.
    template <class T>
    [[nodiscard]] T& Get() {
        if (T* found = Find<T>()) {
            return *found;
        }
        const std::type_index key(typeid(T));
        for (const auto& making : making_) {
            if (making == key) {
                throw std::logic_error(std::string("a runtime service needs itself to be made: ") +
                                       typeid(T).name());
            }
        }
        making_.push_back(key);
        std::unique_ptr<T> made;
        try {
            if constexpr (requires(Runtime & runtime) { new T(runtime); }) {
                made.reset(new T(runtime_));
            } else {
                made.reset(new T());
            }
        } catch (...) {
            making_.pop_back();
            throw;
        }
        making_.pop_back();
        T& service = *made;
        entries_.push_back(
            Entry{key, Holder(made.release(), [](void* p) { delete static_cast<T*>(p); })});
        return service;
    }

    // The service of type T when it has been made, else null.
    template <class T>
    [[nodiscard]] T* Find() const {
        const std::type_index key(typeid(T));
        for (const auto& entry : entries_) {
            if (entry.key == key) {
                return static_cast<T*>(entry.service.get());
            }
        }
        return nullptr;
    }

    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    // Destroys every service, the last made first (also those made meanwhile).
    void Clear() {
        while (!entries_.empty()) {
            Holder last = std::move(entries_.back().service);
            entries_.pop_back();
            last.reset();
        }
    }

  private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    struct Entry {
        std::type_index key;
        Holder service;
    };

    Runtime& runtime_;
    std::vector<Entry> entries_;
    std::vector<std::type_index> making_;
};

}  // namespace Engine
