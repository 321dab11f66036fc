/*
 * Checks how Encryption signs text with AES-256-CBC under an initialisation vector spelled from
 * the time stamp, and where it gets its key and digit table. Settings are process-wide state:
 * Configure sets them directly, Init loads them from the environment or the data folder, Reset
 * forgets them, and Encrypt loads them itself when nothing has been loaded. The tests therefore
 * reset or configure before each stage. A refused setting must leave nothing to sign with and must
 * not show the key in the log or the error.
 */
#include "sdk/environment/Signature/Encryption.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SignatureTest.h"
#include "platform/engine/Application.h"

namespace {

using SignatureTests::kTestDigits;
using SignatureTests::kTestKey;
using Vorlin::Services::DevTools::Encryption;
using Vorlin::Services::DevTools::EncryptionException;

// 2026-01-01T00:00:00.123Z; its last eight digits 25600123 read W T Y P P Q W E.
constexpr double kStamp = 1767225600123.0;

class EncryptionTest : public SignatureTests::SignatureTest {
  protected:
    // The base fixture runs first because it clears the signature variables from the environment;
    // the known key and table are then set on top.
    void SetUp() override {
        SignatureTest::SetUp();
        Encryption::Configure(kTestKey, kTestDigits);
    }

    // Writes the settings file of the data folder.
    // Writes the settings file of the data folder, private to its owner unless told otherwise.
    void WriteSettings(const std::string& text,
                       std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write) {
        const auto file = Engine::Application::persistentDataPath() / Encryption::SettingsFileName;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        // Set explicitly after the write and replacing all permission bits, so the result does not
        // depend on the umask or on the mode of an earlier file.
        std::filesystem::permissions(file, mode);
    }

    // Whether any log line holds the text.
    bool Logged(std::string_view text) {
        // Searches lines of every log type, unlike Contains, which is given one; this suits checks
        // that a key appears nowhere.
        for (const auto& line : log().lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EncryptionTest, InitialisationVectorSpellsTheLastEightDigitsTwice) {
    // The last eight characters of the decimal text are mapped through the table, whose first
    // letter stands for 1 and whose tenth stands for 0, and the result is doubled to the 16 bytes
    // of an AES block. So 12345678 gives QWERTYUI twice. The text "-1234567" has eight characters
    // with its sign and passes, while "1234567" has seven and gives an empty vector.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {1767225600123, "WTYPPQWEWTYPPQWE"},
        {9999925600123, "WTYPPQWEWTYPPQWE"},  // same last eight digits, same vector
        {1700000000000, "PPPPPPPPPPPPPPPP"},
        {12345678, "QWERTYUIQWERTYUI"},
        {-12345678, "QWERTYUIQWERTYUI"},
        {-1234567, "PQWERTYUPQWERTYU"},  // the sign is no digit: the letter of 0
        {1234567, ""},
    };
    for (const auto& [stamp, iv] : cases) {
        EXPECT_EQ(Encryption::GetIV(stamp), iv) << stamp;
    }
    // 0 stands for now: the wall clock starts at 2026-01-01T00:00:00Z.
    EXPECT_EQ(Encryption::GetIV(0), "WTYPPPPPWTYPPPPP");
    // One millisecond turns the last digit from 0 to 1, so the final letter of both halves goes
    // from P to Q.
    wallClock().Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(Encryption::GetIV(0), "WTYPPPPQWTYPPPPQ");
    EXPECT_EQ(Encryption::GetTimeStamp(), EnvironmentTests::kStartMs + 1);

    // Indexed by digit, so P comes first here although it is last in the table. Values outside 0
    // to 9, here -1 and 10, also give P, and the range test keeps them from indexing this string.
    const std::string letters = "PQWERTYUIOP";
    for (int i = -1; i <= 10; ++i) {
        EXPECT_EQ(Encryption::GetCharFromInt(i), i >= 0 && i <= 9 ? letters[i] : 'P') << i;
    }
}

TEST_F(EncryptionTest, SignsWithAes256CbcAndBase64) {
    // Reference values made with the openssl command-line tool from the same key and vector.
    EXPECT_EQ(Encryption::Encrypt("1767225600123player-7", kStamp),
              "2MvEk5QWDVpakgo1DZxn+IpbHARvskAKlJbsZq6hdZo=");
    // The accented letter is two UTF-8 bytes, so six bytes are encrypted and padded to one block.
    EXPECT_EQ(Encryption::Encrypt("h\xC3\xA9llo", kStamp), "/LDt8tv7SQAy4sSJtVJ8BA==");
    // Empty text still has a signature: the padding alone fills one 16-byte block, which is 24
    // characters in Base64.
    EXPECT_EQ(Encryption::Encrypt("", kStamp), "Ke7kSfpYGTdyLjunPz3KnQ==");
    // The fraction of a time stamp is dropped.
    EXPECT_EQ(Encryption::Encrypt("", kStamp + 0.75), "Ke7kSfpYGTdyLjunPz3KnQ==");

    // Numbers are signed as their decimal text, sign included.
    EXPECT_EQ(Encryption::Encrypt(42, kStamp), Encryption::Encrypt("42", kStamp));
    EXPECT_EQ(Encryption::Encrypt(-7, kStamp), Encryption::Encrypt("-7", kStamp));

    const std::string signature = Encryption::Encrypt("score", kStamp);
    EXPECT_TRUE(Encryption::CheckEncryption("score", signature, kStamp));
    // One millisecond later the stamp ends in 4 instead of 3, so the vector ends in R instead of E
    // and the signature no longer matches.
    EXPECT_FALSE(Encryption::CheckEncryption("score", signature, kStamp + 1));
    EXPECT_FALSE(Encryption::CheckEncryption("Score", signature, kStamp));
    EXPECT_TRUE(Encryption::CheckEncryption(1200, Encryption::Encrypt(1200, kStamp), kStamp));
    EXPECT_FALSE(Encryption::CheckEncryption(1201, Encryption::Encrypt(1200, kStamp), kStamp));
}

TEST_F(EncryptionTest, RefusesTimeStampsWithoutAVector) {
    // The first has seven digits, too few for a vector. The others have no 64-bit integer value:
    // 1e19 lies above the maximum of about 9.22e18. Encrypt throws for them, while CheckEncryption
    // reports false.
    for (const double stamp :
         {1234567.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e19}) {
        EXPECT_THROW((void)Encryption::Encrypt("text", stamp), EncryptionException) << stamp;
        EXPECT_FALSE(Encryption::CheckEncryption("text", "", stamp)) << stamp;
    }
}

TEST_F(EncryptionTest, RefusesKeysThatAreNotExactly32BytesAndBadTables) {
    const std::string key = kTestKey;
    // Keys of 31, 33 and 0 bytes, then tables of nine letters, eleven letters, lower case, and one
    // with a digit among the letters.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {key.substr(0, 31), kTestDigits},
        {key + "x", kTestDigits},
        {"", kTestDigits},
        {key, "QWERTYUIO"},
        {key, "QWERTYUIOPA"},
        {key, "qwertyuiop"},
        {key, "QWERTY1IOP"},
    };
    for (const auto& [badKey, badDigits] : refused) {
        // Valid settings are restored in each round, so the checks after the catch prove that the
        // refused call itself cleared them.
        Encryption::Configure(kTestKey, kTestDigits);
        try {
            Encryption::Configure(badKey, badDigits);
            ADD_FAILURE() << "accepted " << badKey.size() << " / " << badDigits;
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("refused"), std::string::npos) << message;
            // Searching for an empty string succeeds at position 0, so the check would fail for
            // the empty key.
            if (!badKey.empty()) {
                EXPECT_EQ(message.find(badKey), std::string::npos) << "the key is never shown";
            }
        }
        // Nothing is signed under what was there before.
        EXPECT_FALSE(Encryption::IsConfigured());
        EXPECT_THROW((void)Encryption::Encrypt("text", kStamp), EncryptionException);
        EXPECT_FALSE(Encryption::CheckEncryption("text", "", kStamp));
    }
}

TEST_F(EncryptionTest, ReadsSettingsFromTheEnvironmentThenTheDataFolder) {
    // Drops what the fixture configured; with the variables cleared and no file written, no source
    // is left.
    Encryption::Reset();
    // Nothing configured: a clear error naming where settings go, and no signature.
    EXPECT_FALSE(Encryption::Init());
    EXPECT_TRUE(Logged(Encryption::KeyVariable));
    EXPECT_TRUE(Logged(Encryption::SettingsFileName));
    try {
        (void)Encryption::Encrypt("text", kStamp);
        ADD_FAILURE() << "signed without settings";
    } catch (const EncryptionException& error) {
        EXPECT_NE(std::string(error.what()).find("not configured"), std::string::npos);
    }

    // The file in the data folder; the first signature reads it when nobody called Init.
    WriteSettings(std::string(R"({"key": ")") + kTestKey + R"(", "digits": ")" + kTestDigits +
                  R"("})");
    Encryption::Reset();
    // The same value as in the reference test, so both key and table were read correctly from the
    // file.
    EXPECT_EQ(Encryption::Encrypt("", kStamp), "Ke7kSfpYGTdyLjunPz3KnQ==");

    // The same file readable by the group or by anybody is refused, and says why.
    for (const auto extra :
         {std::filesystem::perms::group_read, std::filesystem::perms::others_read}) {
        WriteSettings(
            std::string(R"({"key": ")") + kTestKey + R"(", "digits": ")" + kTestDigits + R"("})",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | extra);
        Encryption::Reset();
        log().Clear();
        EXPECT_FALSE(Encryption::Init());
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "accessible by other users"));
        EXPECT_FALSE(Logged(kTestKey));
        EXPECT_THROW((void)Encryption::Encrypt("", kStamp), EncryptionException);
    }
    // Private again, the same content is accepted, so the refusals above hung on the file mode
    // alone.
    WriteSettings(std::string(R"({"key": ")") + kTestKey + R"(", "digits": ")" + kTestDigits +
                  R"("})");
    Encryption::Reset();
    EXPECT_EQ(Encryption::Encrypt("", kStamp), "Ke7kSfpYGTdyLjunPz3KnQ==");

    // The environment comes first.
    const std::string otherKey = "another-test-key-of-32-bytes-xyz";
    ::setenv(Encryption::KeyVariable, otherKey.c_str(), 1);
    ::setenv(Encryption::DigitsVariable, kTestDigits, 1);
    // Init reads the sources again without a Reset, although the file's settings are already in
    // use.
    EXPECT_TRUE(Encryption::Init());
    // The file holds kTestKey, so deciphering with otherKey proves that the environment's key did
    // the signing.
    EXPECT_EQ(SignatureTests::ServerDecipher(Encryption::Encrypt("abc", kStamp), "1767225600123",
                                             otherKey),
              "abc");

    // Refused values: logged as refused, never shown.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {otherKey.substr(0, 31), kTestDigits},
        {otherKey + "!", kTestDigits},
        {otherKey, "ABC"},
    };
    // The data folder still holds a valid file, yet Init fails: refused environment values do not
    // fall back to it. The log is searched for the first 31 characters because all three keys
    // share them.
    for (const auto& [key, digits] : refused) {
        log().Clear();
        ::setenv(Encryption::KeyVariable, key.c_str(), 1);
        ::setenv(Encryption::DigitsVariable, digits.c_str(), 1);
        EXPECT_FALSE(Encryption::Init()) << key.size();
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "refused"));
        EXPECT_FALSE(Logged(otherKey.substr(0, 31)));
        EXPECT_THROW((void)Encryption::Encrypt("abc", kStamp), EncryptionException);
    }
    ::setenv(Encryption::KeyVariable, otherKey.c_str(), 1);
    ::unsetenv(Encryption::DigitsVariable);
    EXPECT_FALSE(Encryption::Init()) << "both variables are needed";

    // Files that cannot be used.
    ::unsetenv(Encryption::KeyVariable);
    // With both variables gone the file is consulted. The texts are invalid JSON, an object
    // without digits, a 33-byte key, and an array instead of an object; WriteSettings keeps each
    // private, so the content is what gets refused.
    for (const std::string& text :
         {std::string("not json ") + kTestKey, std::string(R"({"key": ")") + kTestKey + R"("})",
          std::string(R"({"key": ")") + kTestKey + R"(x", "digits": "QWERTYUIOP"})",
          std::string(R"(["x"])")}) {
        log().Clear();
        WriteSettings(text);
        EXPECT_FALSE(Encryption::Init()) << text;
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "refused")) << text;
        EXPECT_FALSE(Logged(kTestKey)) << text;
        EXPECT_FALSE(Encryption::IsConfigured());
    }
}

}  // namespace
