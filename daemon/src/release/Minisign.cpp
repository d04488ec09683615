/*
 * Creates signing keys, signs manifests and verifies signatures in minisign's text formats, with
 * libsodium doing the cryptography. A secret key travels as one fixed 158-byte record:
 * generate_key_files fills it, checksums it and then masks it with the password, and
 * open_secret_key undoes these steps in reverse. Signing hashes the data, signs the hash, then
 * signs that signature together with the trusted comment; verification checks both signatures in
 * the same order. The public functions that use libsodium call sodium_ready first, and the helpers
 * rely on that. Failures come back as Result texts.
 */
#include "release/Minisign.h"

#include "common/Utf8Sequence.h"
#include "release/Base64.h"
#include "release/ReleaseSettings.h"
#include "release/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sodium.h>
#include <unistd.h>
#include <vector>

namespace tarvikd::release {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kSignatureComment = "signature by tarvikd secret key";
// Stops the build when an edit changes the length of the comment.
static_assert(kSignatureComment.size() == 31);
constexpr std::string_view kSecretKeyComment = "tarvik release signing key";

// Secret key record layout.
constexpr std::size_t kSkRecord = 158;
// Byte offsets: algorithm 0, key derivation 2, checksum kind 4, salt 6 to 37, then two 64-bit
// limits. The protected part runs from 54 to the end, 54 + 104 = 158.
constexpr std::size_t kOffKdf = 2, kOffChk = 4, kOffSalt = 6, kOffOps = 38, kOffMem = 46, kOffProtected = 54;
// 8 + 64 + 32 bytes, so inside this part the secret key starts at 8 and the checksum at 72.
constexpr std::size_t kProtected = 104; // key id, secret key, checksum

bool sodium_ready() {
    // The static makes initialisation run once, even when threads arrive together. sodium_init
    // returns 1 if the library was already started, so only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* u8(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Writes the lowest byte first whatever the byte order of the machine: 0x0102 becomes 02 01
// followed by six zero bytes.
void store_le64(unsigned char* out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t load_le64(const unsigned char* in) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | in[i];
    return v;
}

// Fresh bytes from the system's entropy source.
bool entropy(unsigned char* out, std::size_t len, std::string& error) {
    while (len > 0) {
        // getentropy refuses requests above 256 bytes, so longer buffers are filled in pieces.
        const std::size_t n = len > 256 ? 256 : len;
        if (::getentropy(out, n) != 0) {
            error = os_error_text(errno);
            return false;
        }
        out += n;
        len -= n;
    }
    return true;
}

// BLAKE2b-256 over algorithm, key id and secret key: the record's checksum.
void key_checksum(unsigned char* out, const unsigned char* record_alg, const unsigned char* key_id,
                  const unsigned char* secret) {
    // The fields must be in the clear: compute this before the password mask is applied, and
    // compare it only after the mask is removed.
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, 32);
    crypto_generichash_update(&st, record_alg, 2);
    crypto_generichash_update(&st, key_id, 8);
    crypto_generichash_update(&st, secret, 64);
    crypto_generichash_final(&st, out, 32);
}

// XORs the protected part with the scrypt stream of the password.
bool apply_kdf(unsigned char* record, const std::string& password, std::string& error) {
    // XOR with the same stream undoes itself, so this one function both locks and unlocks. Salt
    // and limits are read from the record, so they must be filled in before the call; they lie
    // outside the masked part and stay readable. If derivation fails, for example for lack of
    // memory, the record is unchanged.
    unsigned char stream[kProtected];
    const std::uint64_t ops = load_le64(record + kOffOps);
    const std::uint64_t mem = load_le64(record + kOffMem);
    if (crypto_pwhash_scryptsalsa208sha256(stream, sizeof stream, password.data(), password.size(),
                                           record + kOffSalt, ops, static_cast<std::size_t>(mem)) != 0) {
        error = "key derivation failed";
        return false;
    }
    for (std::size_t i = 0; i < kProtected; ++i)
        record[kOffProtected + i] ^= stream[i];
    sodium_memzero(stream, sizeof stream);
    return true;
}

// Ed25519 with hedged nonces: 64 fresh random bytes go into the nonce hash together with the
// key's nonce prefix and the message, so two signatures of one message differ while each still
// verifies as a plain Ed25519 signature. Each result is verified before it is returned.
Result<std::array<unsigned char, 64>> hedged_sign(const SecretKey& key, std::string_view message) {
    std::string error;
    unsigned char noise[64];
    if (!entropy(noise, sizeof noise, error))
        return fail(error);
    unsigned char az[64];
    // The first 32 bytes of the secret key are the seed and the last 32 the public key. Of the
    // seed's hash, the first half becomes the secret scalar and the second half the nonce prefix.
    crypto_hash_sha512(az, key.secret.data(), 32);

    unsigned char nonce_hash[64];
    crypto_hash_sha512_state st;
    crypto_hash_sha512_init(&st);
    crypto_hash_sha512_update(&st, noise, sizeof noise);
    crypto_hash_sha512_update(&st, az + 32, 32);
    crypto_hash_sha512_update(&st, u8(message), message.size());
    crypto_hash_sha512_final(&st, nonce_hash);
    unsigned char r[32];
    // Brings the 64-byte hash below the group order. This r is used twice, for the point below and
    // in the final sum, and both uses must see the same value.
    crypto_core_ed25519_scalar_reduce(r, nonce_hash);

    std::array<unsigned char, 64> sig{};
    // The first half of the signature is the point r·B. The noclamp variant is needed because
    // clamping would change r here but not in the sum, and the signature would not verify. The
    // call fails for a zero scalar.
    if (crypto_scalarmult_ed25519_base_noclamp(sig.data(), r) != 0) {
        sodium_memzero(az, sizeof az);
        return fail("nonce derivation failed");
    }

    unsigned char hram_hash[64];
    // The challenge hash covers the point, the public key and the message, in the order that a
    // verifier uses.
    crypto_hash_sha512_init(&st);
    crypto_hash_sha512_update(&st, sig.data(), 32);
    crypto_hash_sha512_update(&st, key.secret.data() + 32, 32);
    crypto_hash_sha512_update(&st, u8(message), message.size());
    crypto_hash_sha512_final(&st, hram_hash);
    unsigned char k[32];
    crypto_core_ed25519_scalar_reduce(k, hram_hash);

    // The usual Ed25519 clamping, which must match what was done when the public key was derived
    // from the seed.
    az[0] &= 248;
    az[31] &= 127;
    az[31] |= 64;
    // The reduce function takes 64 bytes, so the 32-byte scalar is padded with zeros at its high
    // end. Reducing it does not change the public key it belongs to, because the base point has
    // exactly that order.
    unsigned char wide[64] = {};
    std::memcpy(wide, az, 32);
    unsigned char a[32];
    crypto_core_ed25519_scalar_reduce(a, wide);
    unsigned char ka[32];
    crypto_core_ed25519_scalar_mul(ka, k, a);
    // The second half of the signature is k·a + r modulo the group order.
    crypto_core_ed25519_scalar_add(sig.data() + 32, ka, r);

    sodium_memzero(az, sizeof az);
    sodium_memzero(wide, sizeof wide);
    sodium_memzero(a, sizeof a);
    sodium_memzero(r, sizeof r);
    sodium_memzero(nonce_hash, sizeof nonce_hash);

    if (crypto_sign_verify_detached(sig.data(), u8(message), message.size(), key.secret.data() + 32) != 0)
        return fail("signature self-check failed");
    return sig;
}

// Lines of a text: split at line feeds, a carriage return before the line feed dropped; a final
// line feed does not start another line.
std::vector<std::string_view> split_lines(std::string_view text) {
    // The lines are views into the text, which must outlive them. Empty text gives no lines, and
    // "a\r\nb\n" gives "a" and "b".
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = nl == std::string_view::npos ? text : text.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::array<unsigned char, 64> blake2b512(std::string_view data) {
    std::array<unsigned char, 64> out{};
    crypto_generichash_state st;
    // No key and a 64-byte output. The output length is part of the hash's parameters, so this is
    // not an extension of the 32-byte checksum hash.
    crypto_generichash_init(&st, nullptr, 0, 64);
    constexpr std::size_t kPiece = 65536;
    // Feeding the data in pieces gives the same digest as one call; empty data skips the loop and
    // still gives a valid digest.
    for (std::size_t off = 0; off < data.size(); off += kPiece) {
        const std::size_t n = std::min(kPiece, data.size() - off);
        crypto_generichash_update(&st, u8(data) + off, n);
    }
    crypto_generichash_final(&st, out.data(), out.size());
    return out;
}

} // namespace

SecretKey::~SecretKey() {
    // Uses sodium_memzero because an ordinary fill just before destruction may be optimised away.
    // Each copy of a key wipes its own bytes.
    sodium_memzero(secret.data(), secret.size());
}

std::string key_id_text(const std::uint8_t* id) {
    // 16 hex digits and the terminating zero. The id is read as a little-endian number, so the
    // bytes 01 02 ... 08 print as 0807060504030201.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llX", static_cast<unsigned long long>(load_le64(id)));
    return buffer;
}

Result<KeyFiles> generate_key_files(const std::string& password) {
    if (!sodium_ready())
        return fail("keygen: the crypto library could not start");
    std::string error;
    unsigned char seed[32];
    unsigned char record[kSkRecord] = {};
    if (!entropy(seed, sizeof seed, error) || !entropy(record + kOffProtected, 8, error) ||
        !entropy(record + kOffSalt, 32, error))
        return fail("keygen: " + error);
    unsigned char pk[32];
    // Both pointers lead into the record, so the key pair call writes the secret straight into its
    // place.
    unsigned char* key_id = record + kOffProtected;
    unsigned char* secret = record + kOffProtected + 8;
    crypto_sign_seed_keypair(pk, secret, seed);
    sodium_memzero(seed, sizeof seed);

    std::memcpy(record, "Ed", 2);
    // An empty password means an unencrypted key, marked by two zero bytes. Salt and limits are
    // stored in that case too, but not used.
    std::memcpy(record + kOffKdf, password.empty() ? std::string_view("\0\0", 2).data() : "Sc", 2);
    std::memcpy(record + kOffChk, "B2", 2);
    store_le64(record + kOffOps, kKeyOpsLimit);
    store_le64(record + kOffMem, kKeyMemLimit);
    key_checksum(record + kOffProtected + 72, record, key_id, secret);

    KeyFiles files;
    // 2 bytes of algorithm, 8 of key id and 32 of key make 42 bytes, which is 56 Base64
    // characters, the length that verify_minisign_with insists on. It has to be built before the
    // mask is applied, since that also covers the key id in the record.
    unsigned char pub_record[42];
    std::memcpy(pub_record, "Ed", 2);
    std::memcpy(pub_record + 2, key_id, 8);
    std::memcpy(pub_record + 10, pk, 32);
    files.public_key_base64 =
        encode_base64(std::string_view(reinterpret_cast<char*>(pub_record), sizeof pub_record));
    files.public_key_text = std::string(kUntrustedPrefix) + "minisign public key: " + key_id_text(key_id) +
                            "\n" + files.public_key_base64 + "\n";

    if (!password.empty() && !apply_kdf(record, password, error)) {
        sodium_memzero(record, sizeof record);
        return fail("keygen: " + error);
    }
    files.secret_key_text = std::string(kUntrustedPrefix) + std::string(kSecretKeyComment) + "\n" +
                            encode_base64(std::string_view(reinterpret_cast<char*>(record), sizeof record)) +
                            "\n";
    sodium_memzero(record, sizeof record);
    return files;
}

namespace {

// Returns the decoded record, still masked if it has a password. Only its length is checked here,
// so callers can use the fixed offsets, but they must check the algorithm fields themselves. Lines
// after the second are ignored.
Result<std::string> secret_key_record(std::string_view key_text) {
    const auto lines = split_lines(key_text);
    if (lines.size() < 2)
        return fail("the secret key file has no key line");
    if (lines[0].substr(0, kUntrustedPrefix.size()) != kUntrustedPrefix)
        return fail("the secret key file does not begin with an untrusted comment");
    auto decoded = decode_base64_strict(trim_ascii(lines[1]));
    if (!decoded)
        return fail("the secret key is not valid Base64");
    if (decoded->size() != kSkRecord)
        return fail("the secret key has the wrong length");
    return *decoded;
}

} // namespace

bool secret_key_is_encrypted(std::string_view key_text) {
    // Also false when the text cannot be read as a key at all; open_secret_key then gives the
    // reason.
    const auto record = secret_key_record(key_text);
    return record.ok() && record->compare(kOffKdf, 2, "Sc") == 0;
}

Result<SecretKey> open_secret_key(std::string_view key_text, const std::string& password) {
    if (!sodium_ready())
        return fail("the crypto library could not start");
    auto record_text = secret_key_record(key_text);
    if (!record_text)
        return fail(record_text.error());
    // A reference and not a copy, so wiping through `record` clears the only buffer this function
    // holds. Each return after this point wipes it first.
    std::string& bytes = *record_text;
    auto* record = reinterpret_cast<unsigned char*>(bytes.data());
    if (std::memcmp(record, "Ed", 2) != 0) {
        sodium_memzero(record, kSkRecord);
        return fail("Unsupported signature algorithm");
    }
    if (std::memcmp(record + kOffChk, "B2", 2) != 0) {
        sodium_memzero(record, kSkRecord);
        return fail("Unsupported checksum function");
    }
    const bool scrypt = std::memcmp(record + kOffKdf, "Sc", 2) == 0;
    const bool plain = record[kOffKdf] == 0 && record[kOffKdf + 1] == 0;
    if (!scrypt && !plain) {
        sodium_memzero(record, kSkRecord);
        return fail("Unsupported key derivation function");
    }
    // An encrypted key opened with an empty password skips this step; the checksum is then taken
    // over masked bytes and ends in the wrong-password error. A plain key ignores the password
    // given.
    if (scrypt && !password.empty()) {
        std::string error;
        if (!apply_kdf(record, password, error)) {
            sodium_memzero(record, kSkRecord);
            return fail(error);
        }
    }
    unsigned char chk[32];
    key_checksum(chk, record, record + kOffProtected, record + kOffProtected + 8);
    // The checksum was masked together with the key, so a wrong password garbles both and shows up
    // here as a mismatch.
    bool good = sodium_memcmp(chk, record + kOffProtected + 72, 32) == 0;
    if (!good && plain && sodium_is_zero(record + kOffProtected + 72, 32)) {
        // minisign leaves the checksum of an unencrypted key empty: check instead that the
        // public half belongs to the seed.
        unsigned char pk[32], sk[64];
        crypto_sign_seed_keypair(pk, sk, record + kOffProtected + 8);
        good = sodium_memcmp(sk, record + kOffProtected + 8, 64) == 0;
        sodium_memzero(sk, sizeof sk);
    }
    // Filled before the result is judged, so that the record can be wiped in one place. On failure
    // the destructor clears this copy.
    SecretKey key;
    std::memcpy(key.key_id.data(), record + kOffProtected, 8);
    std::memcpy(key.secret.data(), record + kOffProtected + 8, 64);
    sodium_memzero(record, kSkRecord);
    if (!good)
        return fail("Wrong password for that key");
    return key;
}

Result<std::string> sign_manifest(const SecretKey& key, std::string_view data,
                                  std::string_view trusted_comment) {
    if (!sodium_ready())
        return fail("the crypto library could not start");
    // The signature is made over the 64-byte digest and not the data, which is what the "ED" mark
    // in the record tells a verifier.
    const auto digest = blake2b512(data);
    auto signature =
        hedged_sign(key, std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
    if (!signature)
        return fail(signature.error());
    // Binds the comment to this signature: neither can be exchanged without breaking the second
    // signature. The comment must be a single line with no blanks at its ends, because
    // verification takes it from one line and trims it before rebuilding this input.
    std::string global_input(reinterpret_cast<const char*>(signature->data()), 64);
    global_input += trusted_comment;
    auto global = hedged_sign(key, global_input);
    if (!global)
        return fail(global.error());

    // 2 + 8 + 64 = 74 bytes, the length that verification requires.
    std::string sig_record = "ED";
    sig_record.append(reinterpret_cast<const char*>(key.key_id.data()), 8);
    sig_record.append(reinterpret_cast<const char*>(signature->data()), 64);
    std::string text;
    text += kUntrustedPrefix;
    text += kSignatureComment;
    text += '\n';
    text += encode_base64(sig_record);
    text += '\n';
    text += kTrustedPrefix;
    text += trusted_comment;
    text += '\n';
    text += encode_base64(std::string_view(reinterpret_cast<const char*>(global->data()), 64));
    text += '\n';
    return text;
}

Result<std::string> verify_minisign_with(std::string_view public_key_base64, std::string_view data,
                                         std::string_view signature) {
    // The prefix of an error tells the stage: "pubkey: " for the key, "signature: " for the form
    // of the signature file, "manifest signature invalid: " for a well-formed file that does not
    // match. On success the trusted comment is returned.
    if (!sodium_ready())
        return fail("pubkey: the crypto library could not start");
    // Public key.
    const std::string_view key_text = trim_ascii(public_key_base64);
    constexpr std::string_view kKeyFault = "base64 conversion failed - was an actual public key given?";
    if (key_text.size() != 56)
        return fail("pubkey: " + std::string(kKeyFault));
    const auto key = decode_base64_strict(key_text);
    if (!key || key->size() != 42)
        return fail("pubkey: " + std::string(kKeyFault) + ": Invalid Base64 data");
    const auto* key_bytes = reinterpret_cast<const unsigned char*>(key->data());

    // Signature file.
    const std::string text = utf8_lossy(signature);
    const auto lines = split_lines(text);
    const auto sig_fault = [](std::string_view fault) { return fail("signature: " + std::string(fault)); };
    // The checks go from fewest lines to most, so the message names the first missing line. After
    // them the indexes 0 to 3 are valid, and further lines are ignored.
    if (lines.size() < 1)
        return sig_fault("Missing untrusted comment");
    if (lines.size() < 2)
        return sig_fault("Missing signature");
    if (lines.size() < 3)
        return sig_fault("Missing trusted comment");
    if (lines.size() < 4)
        return sig_fault("Missing global signature");
    if (lines[0].substr(0, kUntrustedPrefix.size()) != kUntrustedPrefix)
        return sig_fault("Untrusted comment must start with: " + std::string(kUntrustedPrefix));
    const auto sig_record = decode_base64_strict(trim_ascii(lines[1]));
    if (!sig_record)
        return sig_fault("Invalid Base64 data in the signature line");
    if (sig_record->size() != 74)
        return sig_fault("Invalid signature length");
    if (lines[2].substr(0, kTrustedPrefix.size()) != kTrustedPrefix)
        return sig_fault("Trusted comment should start with: " + std::string(kTrustedPrefix));
    const std::string_view algorithm = std::string_view(*sig_record).substr(0, 2);
    if (algorithm != "ED" && algorithm != "Ed")
        return sig_fault("Unsupported signature algorithm");
    const auto global = decode_base64_strict(trim_ascii(lines[3]));
    if (!global)
        return sig_fault("Invalid Base64 data in the global signature line");

    // Verification.
    const auto invalid = [](std::string_view fault) {
        return fail("manifest signature invalid: " + std::string(fault));
    };
    const auto* sig_bytes = reinterpret_cast<const unsigned char*>(sig_record->data());
    std::array<unsigned char, 64> digest{};
    if (algorithm == "ED")
        digest = blake2b512(data);
    // The key id only helps to explain a mismatch; it proves nothing about the signature. It is
    // compared before the algorithm, so a signature by another key is reported as such even when
    // it is also a legacy one.
    if (std::memcmp(sig_bytes + 2, key_bytes + 2, 8) != 0)
        return invalid("Signature key id: " + key_id_text(sig_bytes + 2) +
                       " is different from public key: " + key_id_text(key_bytes + 2));
    if (algorithm == "Ed")
        return invalid("Legacy signatures are not accepted");
    // Offset 10 skips the algorithm and key id in both records: the signature starts there in one,
    // the public key in the other.
    if (crypto_sign_verify_detached(sig_bytes + 10, digest.data(), digest.size(), key_bytes + 10) != 0)
        return invalid("Signature verification failed");
    const std::string trusted(trim_ascii(lines[2].substr(kTrustedPrefix.size())));
    std::string global_input(reinterpret_cast<const char*>(sig_bytes + 10), 64);
    global_input += trusted;
    // The length is tested first because the verify call reads 64 bytes from the pointer without
    // knowing its size.
    if (global->size() != 64 ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()), u8(global_input),
                                    global_input.size(), key_bytes + 10) != 0)
        return invalid("Comment signature verification failed");
    return trusted;
}

Result<Done> verify_minisign(std::string_view data, std::string_view signature) {
    // Checks against the release key and drops the trusted comment, so callers that need the
    // comment use verify_minisign_with.
    auto verified = verify_minisign_with(release_public_key_text(), data, signature);
    if (!verified)
        return fail(verified.error());
    return Done{};
}

} // namespace tarvikd::release
