/*
 * Implements key generation, signing and verification for release files, along with the loading of
 * a secret key. Each command checks its required flags first, then does its work and passes the
 * first failure up as text. Signing loads the key through read_secret_key, signs the bytes of the
 * input, writes the signature and then checks it with the same verify_minisign_with call and
 * context public key that run_verify uses.
 */
#include "common/Utf8Sequence.h"
#include "release/Base64.h"
#include "release/Commands.h"
#include "release/Minisign.h"
#include "release/PasswordPrompt.h"
#include "release/SystemError.h"

#include <cstdlib>
#include <filesystem>

namespace tarvikd::release {

namespace {

constexpr const char* kPasswordVariable = "RELEASE_SIGNING_PASSWORD";

// The password variable, when it is set and valid text.
std::optional<std::string> password_from_environment() {
    const char* value = std::getenv(kPasswordVariable);
    if (!value || !is_valid_utf8(value))
        return std::nullopt;
    return std::string(value);
}

// Skips leading ASCII whitespace and compares the first 17 characters, the length of "untrusted
// comment"; shorter text simply does not match.
bool begins_with_untrusted_comment(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r' || text.front() == '\f' || text.front() == '\v'))
        text.remove_prefix(1);
    return text.substr(0, 17) == "untrusted comment";
}

// A key file holds the secret key text or the Base64 of it.
std::string choose_key_text(const std::string& read) {
    if (begins_with_untrusted_comment(read))
        return read;
    // Text that does not begin with the comment line is tried as Base64, and the decoded form is
    // used only if it begins with that line. Otherwise the original text is returned unchanged,
    // which leaves the judgement to open_secret_key.
    if (const auto decoded = decode_base64_lenient(trim_ascii(read))) {
        std::string text = utf8_lossy(*decoded);
        if (begins_with_untrusted_comment(text))
            return text;
    }
    return read;
}

} // namespace

Result<JsonObject> run_keygen(const FlagMap& flags, const ReleaseContext& context) {
    auto out_dir = required_flag(flags, "out-dir");
    if (!out_dir)
        return fail(out_dir.error());
    // An empty folder is the current one.
    const std::filesystem::path folder =
        out_dir->empty() ? std::filesystem::path(".") : std::filesystem::path(*out_dir);

    // A password on the command line is visible to other users: the environment variable and a
    // prompt on the terminal are accepted as well.
    std::string password;
    if (const auto it = flags.find("password"); it != flags.end()) {
        password = it->second;
    } else if (auto env = password_from_environment()) {
        password = *env;
    } else {
        std::optional<std::string> typed;
        if (context.allow_prompt)
            typed = prompt_password("Password for the new secret key (empty for none): ");
        // An empty optional means that no answer was obtained, which is an error; an empty string
        // is a valid answer and means no password.
        if (!typed)
            return fail("--password is required");
        // The password is asked for twice because a typing mistake would otherwise lock the key
        // with a password nobody knows; a missing second answer counts as a mismatch.
        const auto again = prompt_password("Password again: ");
        if (!again || *again != *typed)
            return fail("keygen: the passwords do not match");
        password = *typed;
    }

    std::error_code ec;
    // Runs after the password questions, so a mismatch leaves no new folder behind; a folder that
    // already exists is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return fail(os_error_text(ec.value()));

    auto files = generate_key_files(password);
    if (!files)
        return fail(files.error());

    const std::string key_path = (folder / "release.key").string();
    const std::string pub_path = (folder / "release.pub").string();
    std::string error;
    if (!write_whole_file(key_path, files->secret_key_text, error, 0600))
        return fail(error);
    if (!write_whole_file(pub_path, files->public_key_text, error))
        return fail(error);

    JsonObject result;
    result["secret_key"] = key_path;
    result["public_key"] = pub_path;
    result["public_key_base64"] = files->public_key_base64;
    return result;
}

Result<SecretKey> read_secret_key(const std::string& key_file, const FlagMap& flags,
                                  const ReleaseContext& context) {
    std::string read, error;
    if (!read_whole_file(key_file, read, error))
        return fail("read key: " + error);
    if (!is_valid_utf8(read))
        return fail("read key: stream did not contain valid UTF-8");
    const std::string key_text = choose_key_text(read);

    // With neither the flag nor the variable, only an encrypted key leads to a question, and only
    // if prompting is allowed. If nothing is asked or answered, the password stays empty and
    // open_secret_key decides whether that is enough.
    std::string password;
    if (const auto it = flags.find("password"); it != flags.end()) {
        password = it->second;
    } else if (auto env = password_from_environment()) {
        password = *env;
    } else if (context.allow_prompt && secret_key_is_encrypted(key_text)) {
        if (auto typed = prompt_password("Password for " + key_file + ": "))
            password = *typed;
    }

    auto key = open_secret_key(key_text, password);
    if (!key)
        return fail("secret key: " + key.error());
    return key;
}

Result<JsonObject> run_sign(const FlagMap& flags, const ReleaseContext& context) {
    auto key_file = required_flag(flags, "key-file");
    if (!key_file)
        return fail(key_file.error());
    auto in = required_flag(flags, "in");
    if (!in)
        return fail(in.error());
    auto out = required_flag(flags, "out");
    if (!out)
        return fail(out.error());

    // The three flags are checked before this call, since it may stop to ask for a password.
    auto key = read_secret_key(*key_file, flags, context);
    if (!key)
        return fail(key.error());

    std::string data, error;
    if (!read_whole_file(*in, data, error))
        return fail("read " + *in + ": " + error);
    auto signature = sign_manifest(*key, data);
    if (!signature)
        return fail("sign: " + signature.error());
    if (!write_whole_file(*out, *signature, error))
        return fail("write " + *out + ": " + error);
    // Catches a secret key that does not belong to the context's public key: signing would
    // succeed, yet run_verify would reject the result.
    auto verified = verify_minisign_with(context.public_key_base64, data, *signature);
    if (!verified)
        return fail(verified.error());

    JsonObject result;
    result["signed"] = *in;
    result["signature"] = *out;
    return result;
}

Result<JsonObject> run_verify(const FlagMap& flags, const ReleaseContext& context) {
    auto in = required_flag(flags, "in");
    if (!in)
        return fail(in.error());
    auto sig = required_flag(flags, "sig");
    if (!sig)
        return fail(sig.error());
    std::string data, signature, error;
    if (!read_whole_file(*in, data, error))
        return fail("read " + *in + ": " + error);
    if (!read_whole_file(*sig, signature, error))
        return fail("read " + *sig + ": " + error);
    // The public key comes from the context alone; no flag replaces it.
    auto verified = verify_minisign_with(context.public_key_base64, data, signature);
    if (!verified)
        return fail(verified.error());
    JsonObject result;
    result["verified"] = *in;
    return result;
}

} // namespace tarvikd::release
