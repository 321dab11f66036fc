/*
 * Pins the texts of shared service enumerators, read through EnumName and ToLogText, so that
 * renaming one of them fails here.
 */
#include <gtest/gtest.h>

#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/LogText.h"

namespace {

TEST(SharedEnums, NamesAreTheStoredTexts) {
    using namespace Vorlin::Services;
    EXPECT_EQ(EnumName(Monetization::AdType::AD_TYPE::CROSS_PROMO), "CROSS_PROMO");
    EXPECT_EQ(EnumName(ExternalServices::GDPR::CONSENT_TARGET::ALREADY_READ), "ALREADY_READ");
    EXPECT_EQ(EnumName(ExternalServices::Analytics::PROVIDERS::GAME_ANALYTICS), "GAME_ANALYTICS");
    EXPECT_EQ(Vorlin::Tools::ToLogText(ExternalServices::GDPR::CONSENT_TYPE::DENIED), "DENIED");
    // The number is pinned too: a change to the value of ADJUST fails here.
    EXPECT_EQ(static_cast<int>(ExternalServices::Analytics::PROVIDERS::ADJUST), 11);
}

}  // namespace
