#pragma once
#include <string>

namespace handset {

// The stored form of a profile password: one printable-ASCII line
//   pbkdf2-sha256$<iterations>$<salt: 32 hex digits>$<digest: 64 hex digits>
// PBKDF2-HMAC-SHA-256 over the password's UTF-8 bytes with a 16-byte random salt. Each line
// carries its own count, so a later change of the count leaves stored lines valid.
inline constexpr int kPasswordHashIterations = 600000;

// The stored line for a typed password, salted from the system's cryptographic source.
// Throws std::runtime_error when no random bytes or no digest can be had.
std::string HashProfilePassword(const std::string& password, int iterations = kPasswordHashIterations);

// True when the stored line has exactly the shape above (lower-case hex, a count of 1 to
// 10000000 without leading zeros, nothing before or after).
bool IsPasswordHashForm(const std::string& stored);

// Whether the typed password matches the stored line: through the digest (compared in
// constant time) for a line in the stored form, else as an older plain-text password that must
// be equal byte for byte.
bool CheckProfilePassword(const std::string& typed, const std::string& stored);

}  // namespace handset
