#include "platform/engine/MemberList.h"

namespace Engine {

MemberListBase::~MemberListBase() {
    for (Membership* owner : owners_) {
        if (owner != nullptr) {
            owner->list_ = nullptr;
        }
    }
}

Membership MemberListBase::JoinMember(void* member) {
    // Outside a pass, many gaps are closed at once rather than carried along.
    if (passes_ == 0 && gaps_ > 0 && gaps_ * 2 >= members_.size()) {
        CloseGaps();
    }
    Membership membership;
    membership.list_ = this;
    membership.slot_ = members_.size();
    members_.push_back(member);
    owners_.push_back(&membership);
    return membership;  // moved out: the move tells the list where it went
}

void MemberListBase::Remove(std::size_t slot) {
    members_[slot] = nullptr;
    owners_[slot] = nullptr;
    ++gaps_;
    if (passes_ == 0 && slot + 1 == members_.size()) {
        // The last one leaves without a gap.
        members_.pop_back();
        owners_.pop_back();
        --gaps_;
    }
}

void MemberListBase::CloseGaps() {
    if (gaps_ == 0) {
        return;
    }
    // Those before the first gap stay where they are.
    std::size_t kept = 0;
    while (kept < members_.size() && members_[kept] != nullptr) {
        ++kept;
    }
    for (std::size_t i = kept; i < members_.size(); ++i) {
        if (members_[i] == nullptr) {
            continue;
        }
        members_[kept] = members_[i];
        owners_[kept] = owners_[i];
        owners_[kept]->slot_ = kept;
        ++kept;
    }
    members_.resize(kept);
    owners_.resize(kept);
    gaps_ = 0;
}

}  // namespace Engine
