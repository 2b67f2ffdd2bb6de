/*
 * Checks the hashed form stored for profile passwords, pbkdf2-sha256$count$salt$digest with a
 * 32-hex-digit salt and a 64-hex-digit digest, and how CheckProfilePassword treats such lines and
 * any other line. A line of exactly that shape is checked by deriving the digest again with the
 * line's own count and salt. Any other line is taken as an older plain-text password and must
 * match byte for byte.
 */
#include "services/profile_password.h"

#include <gtest/gtest.h>

namespace {

using handset::CheckProfilePassword;
using handset::HashProfilePassword;
using handset::IsPasswordHashForm;

// Digests computed independently (Python's hashlib.pbkdf2_hmac) for the salt 00 01 .. 0f.
constexpr const char* kJapaneseAt1000 =
    "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
    "958e4a77f08fff298b6beb323df58c2741fa48fb0275fc4df98bc4d3632630eb";
constexpr const char* kSecretAt1 =
    "pbkdf2-sha256$1$000102030405060708090a0b0c0d0e0f$e403438ce59488371493165357e8532d5c0de1eb2d4b3d0ae56c3e7bd8d58c85";

TEST(ProfilePassword, HashRoundTripAtTheStoredCount) {
    const std::string line = HashProfilePassword("ひみつ123");
    // Without a count, HashProfilePassword writes 600000 iterations, and the length check pins the
    // salt at 32 hex digits and the digest at 64.
    EXPECT_EQ(line.rfind("pbkdf2-sha256$600000$", 0), 0u) << line;
    EXPECT_EQ(line.size(), std::string("pbkdf2-sha256$600000$").size() + 32 + 1 + 64);
    EXPECT_TRUE(IsPasswordHashForm(line));
    EXPECT_TRUE(CheckProfilePassword("ひみつ123", line));
    EXPECT_FALSE(CheckProfilePassword("ひみつ124", line));
    // The stored line itself is not accepted as the password, since a hashed-form line is never
    // compared as plain text.
    EXPECT_FALSE(CheckProfilePassword(line, line));
}

TEST(ProfilePassword, EachHashHasItsOwnSalt) {
    // Equal password and count still give different lines, so a new salt is drawn for each call.
    EXPECT_NE(HashProfilePassword("same", 1), HashProfilePassword("same", 1));
}

TEST(ProfilePassword, LinesOfOtherCountsStillCheck) {
    // The count is read from the line, so lines made at 1000 or 1 iterations check as well as
    // those at the default.
    EXPECT_TRUE(CheckProfilePassword("パスワード", kJapaneseAt1000));
    EXPECT_FALSE(CheckProfilePassword("パスワー", kJapaneseAt1000));
    EXPECT_TRUE(CheckProfilePassword("Secret", kSecretAt1));
    EXPECT_FALSE(CheckProfilePassword("secret", kSecretAt1));
    const std::string cheap = HashProfilePassword("abc", 3);
    EXPECT_EQ(cheap.rfind("pbkdf2-sha256$3$", 0), 0u);
    EXPECT_TRUE(CheckProfilePassword("abc", cheap));
}

TEST(ProfilePassword, PlainTextPasswordsOfOlderRecordsMatchExactly) {
    // Equality is exact: case, a trailing space and emptiness all matter, and an empty password
    // matches an empty stored line.
    EXPECT_TRUE(CheckProfilePassword("Tanaka", "Tanaka"));
    EXPECT_FALSE(CheckProfilePassword("tanaka", "Tanaka"));
    EXPECT_FALSE(CheckProfilePassword("Tanaka ", "Tanaka"));
    EXPECT_FALSE(CheckProfilePassword("", "Tanaka"));
    EXPECT_TRUE(CheckProfilePassword("", ""));
}

TEST(ProfilePassword, OnlyTheExactShapeIsTheHashedForm) {
    const std::string salt = "000102030405060708090a0b0c0d0e0f";
    const std::string digest = "e403438ce59488371493165357e8532d5c0de1eb2d4b3d0ae56c3e7bd8d58c85";
    // Counts must be positive, without leading zeros and below 10000001. The salt must be 32 hex
    // digits and the digest 64 lowercase hex digits, the scheme must be sha256, nothing may come
    // before or after, and every separator must be present.
    const std::string notHashed[] = {
        "pbkdf2-sha256$0$" + salt + "$" + digest,   // count 0
        "pbkdf2-sha256$01$" + salt + "$" + digest,  // leading zero
        "pbkdf2-sha256$-1$" + salt + "$" + digest,
        "pbkdf2-sha256$1000000000$" + salt + "$" + digest,   // more digits than a count has
        "pbkdf2-sha256$10000001$" + salt + "$" + digest,     // a count that would stall the check
        "pbkdf2-sha256$1$" + salt.substr(2) + "$" + digest,  // salt of 15 bytes
        "pbkdf2-sha256$1$" + salt + "$" + digest + "0",      // something after
        " pbkdf2-sha256$1$" + salt + "$" + digest,           // something before
        "pbkdf2-sha256$1$" + salt + "$" + "E403438CE59488371493165357E8532D5C0DE1EB2D4B3D0AE56C3E7BD8D58C85",
        "pbkdf2-sha512$1$" + salt + "$" + digest,
        "pbkdf2-sha256$1$" + salt + digest,
        "pbkdf2-sha256",
    };
    for (const std::string& line : notHashed) {
        EXPECT_FALSE(IsPasswordHashForm(line)) << line;
        // Such a line is an older plain-text password: only itself matches it.
        EXPECT_TRUE(CheckProfilePassword(line, line)) << line;
        EXPECT_FALSE(CheckProfilePassword("Secret", line)) << line;
    }
    EXPECT_TRUE(IsPasswordHashForm(kSecretAt1));
}

}  // namespace
