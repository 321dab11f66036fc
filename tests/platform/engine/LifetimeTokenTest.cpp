/*
 * Checks that an observer taken with Watch reads true only while its token exists, and that
 * copying or assigning a token never shares it. Owners sit in an optional or a unique_ptr, so a
 * test can end one at a chosen point and query the observers left behind.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/engine/LifetimeToken.h"

namespace {

using Engine::LifetimeToken;

TEST(LifetimeTokenTest, AnObserverTellsWhetherItsOwnerStillLives) {
    EXPECT_FALSE(LifetimeToken::Observer{}) << "watching nothing";

    auto owner = std::make_optional<LifetimeToken>();
    const auto alive = owner->Watch();
    const auto copied = alive;
    EXPECT_TRUE(alive);
    EXPECT_TRUE(copied.Alive());
    owner.reset();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(copied.Alive());
}

TEST(LifetimeTokenTest, EveryOwnerHasATokenOfItsOwn) {
    auto original = std::make_unique<LifetimeToken>();
    const auto watchingOriginal = original->Watch();

    auto copy = std::make_unique<LifetimeToken>(*original);
    const auto watchingCopy = copy->Watch();
    copy.reset();
    EXPECT_FALSE(watchingCopy);
    EXPECT_TRUE(watchingOriginal) << "the copy's end is not the original's";

    LifetimeToken target;
    const auto watchingTarget = target.Watch();
    // Must leave the target's token in place, or the observer taken just above would lose its
    // owner.
    target = *original;
    original.reset();
    EXPECT_FALSE(watchingOriginal);
    EXPECT_TRUE(watchingTarget) << "an assigned-to owner keeps its own token";
}

}  // namespace
