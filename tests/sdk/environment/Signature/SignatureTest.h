#pragma once
// Shared by the signature tests: the test's own key and digit table (never a real one), a
// fixture that starts with no signature settings and no settings in the environment, and the
// server's side of a signature (deciphering it with its own copy of the key).
#include <openssl/evp.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../EnvironmentTest.h"
#include "sdk/environment/Signature/Encryption.h"

namespace SignatureTests {

inline constexpr const char* kTestKey = "test-signature-key-32-bytes-long";
// Digits 1 to 9, then 0: Q W E R T Y U I O, P.
inline constexpr const char* kTestDigits = "QWERTYUIOP";

class SignatureTest : public EnvironmentTests::EnvironmentTest {
  protected:
    void SetUp() override {
        Keep(Vorlin::Services::DevTools::Encryption::KeyVariable, savedKey_);
        Keep(Vorlin::Services::DevTools::Encryption::DigitsVariable, savedDigits_);
        EnvironmentTest::SetUp();
    }
    void TearDown() override {
        EnvironmentTest::TearDown();
        Restore(Vorlin::Services::DevTools::Encryption::KeyVariable, savedKey_);
        Restore(Vorlin::Services::DevTools::Encryption::DigitsVariable, savedDigits_);
    }

  private:
    static void Keep(const char* name, std::optional<std::string>& saved) {
        if (const char* value = std::getenv(name)) {
            saved = value;
        }
        ::unsetenv(name);
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved) {
            ::setenv(name, saved->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> savedKey_;
    std::optional<std::string> savedDigits_;
};

// What the server does with a signature: rebuild the initialisation vector from the time stamp
// text with its own table, decipher with its own key, and hand back the text (none when the
// signature does not decipher).
inline std::optional<std::string> ServerDecipher(const std::string& signature,
                                                 const std::string& timestampText,
                                                 const std::string& key = kTestKey,
                                                 const std::string& digits = kTestDigits) {
    if (timestampText.size() < 8) {
        return std::nullopt;
    }
    std::string half;
    for (const char c : timestampText.substr(timestampText.size() - 8)) {
        half.push_back(c >= '1' && c <= '9' ? digits[c - '1'] : digits[9]);
    }
    const std::string iv = half + half;
    std::vector<unsigned char> cipher(signature.size());
    const int decoded =
        EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(signature.data()),
                        static_cast<int>(signature.size()));
    if (decoded < 0 || signature.size() % 4 != 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock keeps the zero bytes the "=" padding stands for.
    std::size_t size = static_cast<std::size_t>(decoded);
    for (std::size_t i = signature.size(); i > 0 && signature[i - 1] == '='; --i) {
        --size;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    std::vector<unsigned char> plain(size + 16);
    int written = 0;
    int last = 0;
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &written, cipher.data(),
                          static_cast<int>(size)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1) {
        return std::nullopt;
    }
    return std::string(plain.begin(), plain.begin() + written + last);
}

}  // namespace SignatureTests
