#pragma once
// LifetimeToken: tells a callback that may arrive after its owner has gone whether the owner
// still lives. The owner holds the token as a member; a callback captures a Watch() observer
// (a weak reference, cheap to copy) and checks it before it touches the owner.
//
//   Engine::LifetimeToken lifetime_;                       // a member of the owner
//   promise.Done([this, alive = lifetime_.Watch()] {
//       if (!alive) return;                                // the owner has gone
//       ...
//   });
//
// Every owner has a token of its own: a copy or a moved-to object gets a fresh one, and the
// observers of the original follow the original. Checking from any thread is safe; the answer
// stays true only while the owner's own thread keeps it alive.
#include <memory>
#include <utility>

namespace Engine {

class LifetimeToken {
  public:
    // Whether the token it was taken from still exists.
    class Observer {
      public:
        // Watches nothing: never alive.
        Observer() = default;
        [[nodiscard]] bool Alive() const { return !life_.expired(); }
        explicit operator bool() const { return Alive(); }

      private:
        friend class LifetimeToken;
        explicit Observer(std::weak_ptr<const char> life) : life_(std::move(life)) {}
        std::weak_ptr<const char> life_;
    };

    LifetimeToken() = default;
    LifetimeToken(const LifetimeToken& /*other*/) : LifetimeToken() {}
    LifetimeToken& operator=(const LifetimeToken& /*other*/) { return *this; }
    ~LifetimeToken() = default;

    [[nodiscard]] Observer Watch() const { return Observer(life_); }

  private:
    std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

}  // namespace Engine
