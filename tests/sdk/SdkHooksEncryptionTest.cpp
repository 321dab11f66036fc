/*
 * Takes one text through encryption while the pass phrase setting goes from unset to one phrase
 * and then to another. The steps build on each other: the hooks are installed first, and the
 * ciphertext made under the first phrase is kept for the last check.
 */
#include <string>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "sdk/SdkHooks.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/toolkit/Encryption/VorlinEncryption.h"

namespace {

using Shell::Tools::Encryption::VorlinEncryption;
using Shell::Tools::Encryption::VorlinEncryptionError;
using Vorlin::Environment::ServiceSettings;

using SdkHooksEncryptionTest = TestHarness::SdkTest;

// The start-up wiring reads the cipher's pass phrase from the service settings at each use.
TEST_F(SdkHooksEncryptionTest, ThePassPhraseIsAServiceSetting) {
    Vorlin::InstallSdkHooks();
    try {
        (void)VorlinEncryption::Encrypt("text");
        // FAIL leaves the test body at once, so the round trip below runs only after the expected
        // exception.
        FAIL() << "encrypted without a pass phrase";
    } catch (const VorlinEncryptionError& error) {
        EXPECT_NE(std::string(error.what()).find("VORLIN_ENCRYPTION_PASS_PHRASE"),
                  std::string::npos)
            << error.what();
    }

    ServiceSettings::Set("encryption_pass_phrase", "Pass-phrase-for-the-wiring-test!");
    const std::string stored = VorlinEncryption::Encrypt("relic");
    EXPECT_EQ(VorlinEncryption::Decrypt(stored), "relic");

    // Both phrases are 32 characters long, so the length cannot be what makes this decryption
    // fail.
    ServiceSettings::Set("encryption_pass_phrase", "Another-phrase-of-32-characters!");
    EXPECT_THROW((void)VorlinEncryption::Decrypt(stored), VorlinEncryptionError);
}

}  // namespace
