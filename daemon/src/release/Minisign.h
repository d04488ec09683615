#pragma once

#include "release/Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvikd::release {

// Key and signature files in the minisign formats, Ed25519 throughout.

inline constexpr std::string_view kReleaseTrustedComment = "tarvik release manifest";

// An opened (unlocked) secret key: key id and the 64-byte Ed25519 secret (seed, then public key).
struct SecretKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> secret{};
    ~SecretKey();
};

// The two key files of a new key pair, as text.
struct KeyFiles {
    std::string secret_key_text;
    std::string public_key_text;
    std::string public_key_base64;
};

// Scrypt limits written into new secret keys.
inline constexpr std::uint64_t kKeyOpsLimit = 1048576;
inline constexpr std::uint64_t kKeyMemLimit = 33554432;

// A new key pair. A non-empty password encrypts the secret key; an empty one writes the
// unencrypted form (key derivation algorithm of two zero bytes). Fails with "<step>: <message>".
Result<KeyFiles> generate_key_files(const std::string& password);

// Whether the secret key text names the scrypt key derivation (so a password opens it).
bool secret_key_is_encrypted(std::string_view key_text);

// Reads a minisign secret key text and unlocks it. An empty password takes an "Sc" key as
// stored; the checksum decides.
Result<SecretKey> open_secret_key(std::string_view key_text, const std::string& password);

// The signature file text for `data`: algorithm "ED" (BLAKE2b-512 prehash), hedged Ed25519
// signatures, each checked before it is returned.
Result<std::string> sign_manifest(const SecretKey& key, std::string_view data,
                                  std::string_view trusted_comment = kReleaseTrustedComment);

// Checks a signature file over `data` against the public key given as its 56-character Base64
// text. Returns the authenticated trusted comment (surrounding white space removed).
Result<std::string> verify_minisign_with(std::string_view public_key_base64, std::string_view data,
                                         std::string_view signature);

// Checks a signature file against the release public key built into the program.
Result<Done> verify_minisign(std::string_view data, std::string_view signature);

// Upper-case hexadecimal key id (the 8 bytes read as a little-endian number).
std::string key_id_text(const std::uint8_t* id);

} // namespace tarvikd::release
