#pragma once
// The members of one of the runtime's passes (the behaviours with an Update, the animators, ...),
// in the order they joined. A member holds its Membership and leaves when it resets it or lets it
// go. A pass visits the members that were there when it began: one that leaves meanwhile is not
// visited, one that joins waits for the next pass. Joining and leaving take constant time; the
// list closes the gaps left behind after a pass, once there are many. Main thread only.
//
//   class Agent : public Behaviour { Membership pass_; ... };
//   pass_ = agents.Join(*this);           // in OnEnable
//   pass_.Leave();                        // in OnDisable (or on destruction)
//   agents.ForEach([](Agent& agent) { agent.Move(); });
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

class MemberListBase;

// A member's place in a list; leaves the list when reset, reassigned or destroyed.
class Membership {
  public:
    Membership() = default;
    Membership(const Membership&) = delete;
    Membership& operator=(const Membership&) = delete;
    Membership(Membership&& other) noexcept;
    Membership& operator=(Membership&& other) noexcept;
    ~Membership() { Leave(); }

    void Leave();
    [[nodiscard]] bool joined() const { return list_ != nullptr; }

  private:
    friend class MemberListBase;
    MemberListBase* list_ = nullptr;
    std::size_t slot_ = 0;
};

// The part of a list that does not depend on the members' type.
class MemberListBase {
  public:
    MemberListBase() = default;
    MemberListBase(const MemberListBase&) = delete;
    MemberListBase& operator=(const MemberListBase&) = delete;
    // Members still in the list keep a membership that has left.
    ~MemberListBase();

    // Members in the list now (those that left during a running pass no longer count).
    [[nodiscard]] std::size_t size() const { return members_.size() - gaps_; }
    [[nodiscard]] bool empty() const { return size() == 0; }

  protected:
    [[nodiscard]] Membership JoinMember(void* member);
    // Visits the members present at the start (see the header).
    template <class F>
    void Visit(F&& visit) {
        const std::size_t count = members_.size();
        ++passes_;
        struct EndPass {
            MemberListBase& list;
            ~EndPass() {
                // Gaps cost a pass little; closing them rewrites every later member's place, so
                // they are closed once they make up a quarter of the list.
                if (--list.passes_ == 0 && list.gaps_ * 4 >= list.members_.size()) {
                    list.CloseGaps();
                }
            }
        } end{*this};
        for (std::size_t i = 0; i < count; ++i) {
            if (void* member = members_[i]) {
                visit(member);
            }
        }
    }

  private:
    friend class Membership;
    void Remove(std::size_t slot);
    void Moved(std::size_t slot, Membership* to) { owners_[slot] = to; }
    void CloseGaps();

    // Kept apart so that a pass reads the members only.
    std::vector<void*> members_;
    std::vector<Membership*> owners_;
    std::size_t gaps_ = 0;
    int passes_ = 0;
};

template <class T>
class MemberList final : public MemberListBase {
  public:
    // The member must stay where it is while it is in the list (components do).
    [[nodiscard]] Membership Join(T& member) { return JoinMember(&member); }

    template <class F>
    void ForEach(F&& visit) {
        Visit([&visit](void* member) { visit(*static_cast<T*>(member)); });
    }
};

inline Membership::Membership(Membership&& other) noexcept
    : list_(std::exchange(other.list_, nullptr)), slot_(other.slot_) {
    if (list_ != nullptr) {
        list_->Moved(slot_, this);
    }
}

inline Membership& Membership::operator=(Membership&& other) noexcept {
    if (this != &other) {
        Leave();
        list_ = std::exchange(other.list_, nullptr);
        slot_ = other.slot_;
        if (list_ != nullptr) {
            list_->Moved(slot_, this);
        }
    }
    return *this;
}

inline void Membership::Leave() {
    if (list_ != nullptr) {
        std::exchange(list_, nullptr)->Remove(slot_);
    }
}

}  // namespace Engine
