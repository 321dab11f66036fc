#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/util/Base64.h"
#include "sdk/toolkit/Encryption/VorlinEncryption.h"

namespace {

using Shell::Tools::Encryption::VorlinEncryption;
using Shell::Tools::Encryption::VorlinEncryptionError;

// A text stored by another program, made once with these commands:
//   PHRASE='Dunmere:expedition-pass-phrase!1'
//   SALT=$(openssl rand -hex 32)
//   IV=$(openssl rand -hex 32)
//   openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt "pass:$PHRASE" -kdfopt hexsalt:$SALT
//       -kdfopt iter:1000 PBKDF2          (one line; its output, without colons, is kKeyHex)
// The openssl tool has no Rijndael with 256-bit blocks, so the text's UTF-8 bytes, padded to
// whole 32-byte blocks by PKCS#7, were encrypted with that key and IV by a one-off program over
// libmcrypt ("rijndael-256", "cbc"), and salt + IV + encrypted blocks were written out with
// `openssl base64 -A`.
constexpr const char* kPhrase = "Dunmere:expedition-pass-phrase!1";
constexpr const char* kSaltHex = "ce24669aa59febe29f6d9c19a17ced9d328aae84210b076b7ffcaeeef79c0402";
constexpr const char* kKeyHex = "75cd0bafdd7c861cde69ff2ced7bcf990b32e5ee6b90b4e894c294e768462150";
constexpr const char* kPlainText = "Map piece 3 of Dunmere: the well behind the camp — ünïcode ✓";
constexpr const char* kStored =
    "ziRmmqWf6+KfbZwZoXztnTKKroQhCwdrf/yu7vecBAJFR70861Mr/9WB1BxvIqrn1kynbrnmbcVXS8VaY0nDWZoNDkSP"
    "Co8DO0h7OJbEgSBmYYEr53VsAT8vvd7trSDvVMUgaJTWkXxzchJjVYJnOqhOL6sAKmE16geymgp2KFB2FeUFRA8pvXEI"
    "LGmiVLOhIKFWfDaGrKzy95gL5U/z9g==";

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class VorlinEncryptionTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        UsePhrase(kPhrase);
    }
    static void UsePhrase(std::optional<std::string> phrase) {
        VorlinEncryption::SetPassPhraseSource([phrase] { return phrase; },
                                              "the test's pass phrase");
    }
    // The message of the error the call raises; empty when it raises none.
    template <class Call>
    static std::string Refusal(Call call) {
        try {
            (void)call();
        } catch (const VorlinEncryptionError& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(VorlinEncryptionTest, ATextStoredElsewhereDecryptsUnderItsPassPhrase) {
    const auto salt = FromHex(kSaltHex);
    const auto key = VorlinEncryption::DeriveKey(kPhrase, salt);
    EXPECT_EQ(std::vector<std::uint8_t>(key.begin(), key.end()), FromHex(kKeyHex));
    EXPECT_EQ(VorlinEncryption::Decrypt(kStored), kPlainText);
}

TEST_F(VorlinEncryptionTest, EncryptingTwiceGivesTwoTextsThatBothDecrypt) {
    for (const std::string& text :
         {std::string(), std::string("x"), std::string(32, 'b'), std::string(kPlainText)}) {
        SCOPED_TRACE(text.size());
        const std::string first = VorlinEncryption::Encrypt(text);
        const std::string second = VorlinEncryption::Encrypt(text);
        EXPECT_NE(first, second);  // fresh salt and vector
        EXPECT_EQ(VorlinEncryption::Decrypt(first), text);
        EXPECT_EQ(VorlinEncryption::Decrypt(second), text);
        // Salt, vector, and the text padded to whole blocks (a whole block of padding at least).
        const auto bytes = Engine::Base64Decode(first);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), 64 + (text.size() / 32 + 1) * 32);
    }
    EXPECT_EQ(Engine::Base64Decode(VorlinEncryption::Encrypt(""))->size(), 96u);
}

TEST_F(VorlinEncryptionTest, AnotherPassPhraseOrDamagedTextIsRefusedAndLogged) {
    UsePhrase("Another-phrase-of-32-characters!");
    EXPECT_NE(Refusal([] { return VorlinEncryption::Decrypt(kStored); }), "");
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "made under another pass phrase"));

    UsePhrase(kPhrase);
    auto damaged = *Engine::Base64Decode(kStored);
    damaged[damaged.size() - 33] ^= 0xFF;  // flips the padding of the last block
    auto truncated = *Engine::Base64Decode(kStored);
    truncated.pop_back();
    const struct {
        std::string stored;
        const char* says;
    } cases[] = {
        {Engine::Base64Encode(damaged), "damaged"},
        {Engine::Base64Encode(truncated), "not whole blocks"},
        {"not base64 at all!", "not Base64"},
        {Engine::Base64Encode(std::string(95, 'a')), "too short"},
        {"", "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        log().Clear();
        const std::string refusal = Refusal([&c] { return VorlinEncryption::Decrypt(c.stored); });
        EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, c.says));
    }
    EXPECT_NE(Refusal([] { return VorlinEncryption::Encrypt("\xC3("); }).find("not UTF-8"),
              std::string::npos);
}

TEST_F(VorlinEncryptionTest, WithoutAValidPassPhraseNothingIsEncryptedOrDecrypted) {
    const struct {
        std::optional<std::string> phrase;
        const char* says;
    } cases[] = {
        {std::nullopt, "no pass phrase is configured: the test's pass phrase"},
        {std::string(), "no pass phrase is configured"},
        {std::string("short-phrase"), "32 printable ASCII characters (it has 12)"},
        {std::string(31, 'k') + "\n", "32 printable ASCII characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        UsePhrase(c.phrase);
        log().Clear();
        const std::string encrypting = Refusal([] { return VorlinEncryption::Encrypt("text"); });
        const std::string decrypting = Refusal([] { return VorlinEncryption::Decrypt(kStored); });
        EXPECT_NE(encrypting.find(c.says), std::string::npos) << encrypting;
        EXPECT_NE(decrypting.find(c.says), std::string::npos) << decrypting;
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, c.says));
        if (c.phrase && !c.phrase->empty()) {
            EXPECT_FALSE(log().Contains(Engine::LogType::Error, *c.phrase));  // never the value
        }
    }

    // No source at all: the application installed none.
    VorlinEncryption::Reset();
    EXPECT_NE(Refusal([] {
                  return VorlinEncryption::Encrypt("text");
              }).find("no pass phrase is configured: the application sets none"),
              std::string::npos);
}

}  // namespace
