#pragma once
// The colliders that physics queries can hit: one list per runtime (in its context), which a
// collider joins when it is enabled on an active object and leaves when it is disabled or
// destroyed, so that a query visits colliders only.
//
//   if (auto* colliders = runtime.FindContext<ColliderSystem>()) {
//       colliders->ForEach([](Collider& collider) { ... });
//   }
#include <cstddef>

#include "platform/engine/MemberList.h"

namespace Engine {

class Collider;

class ColliderSystem {
  public:
    [[nodiscard]] Membership Join(Collider& collider) { return members_.Join(collider); }
    [[nodiscard]] std::size_t size() const { return members_.size(); }

    // Visits the colliders in the order they joined.
    template <class F>
    void ForEach(F&& visit) {
        members_.ForEach(visit);
    }

  private:
    MemberList<Collider> members_;
};

}  // namespace Engine
