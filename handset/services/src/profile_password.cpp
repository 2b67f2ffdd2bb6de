/*
 * Hashes and checks profile passwords with OpenSSL's PBKDF2-HMAC-SHA256. The stored form is
 * tag$count$salt$digest: a 16-byte salt from getrandom and a 32-byte digest, both as lowercase
 * hex. CheckProfilePassword parses the stored text first. Text that does not parse is compared
 * with the typed password as it stands. Otherwise the typed password is digested with the stored
 * salt and count, and the digests are compared with CRYPTO_memcmp, whose timing does not depend on
 * where they differ.
 */
#include "services/profile_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "quilvane/descriptor.h"

namespace handset {

namespace {

constexpr const char* kPasswordHashTag = "pbkdf2-sha256";
// Records lie in a folder every pupil can write: a larger count would let a crafted line hold a
// handset in its password check for minutes, so it is not the stored form.
constexpr int kMaxPasswordHashIterations = 10000000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
// Eight digits is exactly the length of the 10000000 cap. Any eight-digit value also fits in an
// int, so ParseCount cannot overflow before it checks the cap.
constexpr std::size_t kMaxCountDigits = 8;

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first, so byte 0xA3 becomes "a3".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view text, std::size_t bytes) {
    // The length must be exact. Uppercase digits are refused, so only the form Hex writes parses.
    if (text.size() != bytes * 2) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<unsigned char> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int high = value(text[2 * i]);
        const int low = value(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return out;
}

std::optional<int> ParseCount(std::string_view text) {
    // A leading zero is refused, so each count has one spelling and a count of 0 never parses.
    if (text.empty() || text.size() > kMaxCountDigits || text[0] == '0') return std::nullopt;
    int count = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        count = count * 10 + (c - '0');
    }
    if (count > kMaxPasswordHashIterations) return std::nullopt;
    return count;
}

struct StoredHash {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> digest;
};

std::optional<StoredHash> ParseStored(std::string_view line) {
    const std::string_view tag = kPasswordHashTag;
    // The line must begin with the tag followed directly by '$'.
    if (line.substr(0, tag.size()) != tag || line.size() == tag.size() || line[tag.size()] != '$') return std::nullopt;
    line.remove_prefix(tag.size() + 1);
    const std::size_t first = line.find('$');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = line.find('$', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    StoredHash hash;
    const auto count = ParseCount(line.substr(0, first));
    auto salt = FromHex(line.substr(first + 1, second - first - 1), kSaltBytes);
    // The digest field runs to the end of the line, so an extra '$' there fails the hex check.
    auto digest = FromHex(line.substr(second + 1), kDigestBytes);
    if (!count || !salt || !digest) return std::nullopt;
    hash.iterations = *count;
    hash.salt = std::move(*salt);
    hash.digest = std::move(*digest);
    return hash;
}

std::array<unsigned char, kDigestBytes> Digest(const std::string& password, const unsigned char* salt, int iterations) {
    std::array<unsigned char, kDigestBytes> digest{};
    // OpenSSL reports success as 1; anything else throws rather than returning a zeroed digest.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(kSaltBytes),
                          iterations, EVP_sha256(), static_cast<int>(digest.size()), digest.data()) != 1)
        throw std::runtime_error("The password digest could not be computed");
    return digest;
}

void FillRandom(unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    // getrandom may return fewer bytes than asked, so the loop keeps filling from where it
    // stopped. A negative result throws.
    while (done < size) {
        const ssize_t got = quilvane::Retrying([&] { return getrandom(bytes + done, size - done, 0); });
        if (got < 0) throw std::runtime_error("No random bytes for the password salt");
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace

std::string HashProfilePassword(const std::string& password, int iterations) {
    // Only the lower bound is checked here. ParseStored accepts counts up to
    // kMaxPasswordHashIterations only.
    if (iterations < 1) throw std::invalid_argument("The iteration count must be at least 1");
    std::array<unsigned char, kSaltBytes> salt{};
    FillRandom(salt.data(), salt.size());
    const auto digest = Digest(password, salt.data(), iterations);
    return std::string(kPasswordHashTag) + "$" + std::to_string(iterations) + "$" + Hex(salt.data(), salt.size()) +
           "$" + Hex(digest.data(), digest.size());
}

bool IsPasswordHashForm(const std::string& stored) { return ParseStored(stored).has_value(); }

bool CheckProfilePassword(const std::string& typed, const std::string& stored) {
    const auto hash = ParseStored(stored);
    // Stored text that is not in hash form is compared with the typed password as plain text.
    if (!hash) return typed == stored;
    const auto digest = Digest(typed, hash->salt.data(), hash->iterations);
    return CRYPTO_memcmp(digest.data(), hash->digest.data(), kDigestBytes) == 0;
}

}  // namespace handset
