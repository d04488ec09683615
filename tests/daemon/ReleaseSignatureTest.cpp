// Signatures and keys: byte compatibility with minisign, the verifier's faults and their order.

#include "fixtures/release/ReleaseFixtures.h"
#include "release/Base64.h"
#include "release/Minisign.h"

#include <gtest/gtest.h>

using namespace tarvikd::release;
using namespace release_test;

namespace {

// The compatibility tests look at this one path, so a minisign installed elsewhere on PATH counts
// as not installed and they are skipped.
const std::string kMinisign = "/usr/bin/minisign";

// The line feeds are dropped, and a last line counts the same with or without one: "a\nb" and
// "a\nb\n" both give two entries. A carriage return stays in the text of its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line))
        out.push_back(line);
    return out;
}

// The end goes after the last line too. That is why the table of verifier cases has to cut one
// character to get a signature without its final line feed.
std::string join_lines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string out;
    for (const auto& l : lines)
        out += l + end;
    return out;
}

// Signatures and keys cross over in both directions here, so that a mistake shared by our signer
// and our verifier still shows up against an independent program.
class MinisignCompat : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kMinisign))
            GTEST_SKIP() << "minisign is not installed";
    }
    TempDir dir;
};

TEST_F(MinisignCompat, OurSignaturesVerifyWithMinisign) {
    TestKey key;
    const std::string file = dir / "manifest.json";
    write_file(file, "{\"build\":42}\n");
    write_file(dir / "manifest.json.minisig", key.sign(read_file(file)));
    const auto r = run_process(
        {kMinisign, "-V", "-p", key.public_path, "-m", file, "-x", dir / "manifest.json.minisig"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // minisign prints the trusted comment when it verifies a file, so finding our text there shows
    // that this line was read as well as the signature.
    EXPECT_NE(r.out.find("tarvik release manifest"), std::string::npos) << r.out;

    // One digit changes, the length stays and the signature file is left alone, so the changed
    // content is the one reason left for minisign to fail.
    write_file(file, "{\"build\":43}\n");
    const auto tampered = run_process(
        {kMinisign, "-V", "-p", key.public_path, "-m", file, "-x", dir / "manifest.json.minisig"});
    EXPECT_NE(tampered.status, 0);
}

TEST_F(MinisignCompat, MinisignSignsWithOurPasswordlessKey) {
    TestKey key; // empty password: the unencrypted form that minisign opens without asking
    const std::string file = dir / "data.bin";
    // The explicit length is needed because the data starts with a zero byte: without it the
    // string would be empty. The ten bytes are the nine written out plus the literal's own
    // terminating zero.
    write_file(file, std::string("\0\1binary\xff", 10));
    const auto r = run_process({kMinisign, "-S", "-s", key.secret_path, "-m", file, "-x", dir / "data.sig"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto verified =
        verify_minisign_with(key.public_base64, read_file(file), read_file(dir / "data.sig"));
    EXPECT_TRUE(verified.ok()) << verified.error();
}

TEST_F(MinisignCompat, MinisignKeysAndSignaturesAreReadByUs) {
    // -W makes a key without a password; minisign would otherwise stop to ask for one.
    const auto gen = run_process({kMinisign, "-G", "-W", "-p", dir / "m.pub", "-s", dir / "m.key"});
    ASSERT_EQ(gen.status, 0) << gen.err;
    // The key is on the second line, below the untrusted comment. at() throws if the file is
    // shorter, which fails the test instead of reading past the end.
    const std::string pub_base64 = lines_of(read_file(dir / "m.pub")).at(1);
    const std::string file = dir / "data.txt";
    write_file(file, "release notes\n");

    // minisign's own prehashed signature with a trusted comment of its own.
    const auto sig =
        run_process({kMinisign, "-S", "-s", dir / "m.key", "-t", "made by minisign", "-m", file});
    ASSERT_EQ(sig.status, 0) << sig.err;
    // The signing command had no -x, so minisign put the signature beside the data, under the same
    // name with .minisig added.
    const auto verified = verify_minisign_with(pub_base64, read_file(file), read_file(file + ".minisig"));
    ASSERT_TRUE(verified.ok()) << verified.error();
    // On success the verifier hands back the trusted comment without its prefix.
    EXPECT_EQ(*verified, "made by minisign");

    // minisign's secret key opens here and signs what minisign then accepts.
    auto key = open_secret_key(read_file(dir / "m.key"), "");
    ASSERT_TRUE(key.ok()) << key.error();
    auto ours = sign_manifest(*key, read_file(file));
    ASSERT_TRUE(ours.ok());
    write_file(dir / "ours.minisig", *ours);
    const auto check =
        run_process({kMinisign, "-V", "-p", dir / "m.pub", "-m", file, "-x", dir / "ours.minisig"});
    EXPECT_EQ(check.status, 0) << check.err;

    // Legacy (unhashed) signatures are refused even with the right key.
    const auto legacy =
        run_process({kMinisign, "-S", "-l", "-s", dir / "m.key", "-m", file, "-x", dir / "legacy.minisig"});
    // The legacy signature has to be made successfully first, or the refusal below could come from
    // a missing or broken file.
    ASSERT_EQ(legacy.status, 0) << legacy.err;
    const auto refused = verify_minisign_with(pub_base64, read_file(file), read_file(dir / "legacy.minisig"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "manifest signature invalid: Legacy signatures are not accepted");
}

TEST(ReleaseKeys, PasswordProtectsTheSecretKey) {
    TestKey key("correct horse");
    const std::string text = read_file(key.secret_path);
    EXPECT_TRUE(secret_key_is_encrypted(text));
    EXPECT_TRUE(open_secret_key(text, "correct horse").ok());
    const auto wrong = open_secret_key(text, "wrong");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error(), "Wrong password for that key");
    // An empty password is refused like a wrong one; it does not make an encrypted key pass for an
    // unencrypted one.
    EXPECT_FALSE(open_secret_key(text, "").ok());
    // The temporary key lives until the end of the full expression, so its secret file is read
    // before the object goes away.
    EXPECT_FALSE(secret_key_is_encrypted(read_file(TestKey().secret_path)));
}

TEST(ReleaseKeys, KeyFilesHaveTheMinisignLayout) {
    TestKey key;
    const auto pub = lines_of(read_file(key.public_path));
    ASSERT_EQ(pub.size(), 2u);
    const auto record = decode_base64_strict(pub[1]);
    ASSERT_TRUE(record);
    // The record is the two algorithm letters, the eight-byte key id and the 32-byte public key: 2
    // + 8 + 32 = 42. In Base64 that is 42 / 3 * 4 = 56 characters.
    ASSERT_EQ(record->size(), 42u);
    EXPECT_EQ(record->substr(0, 2), "Ed");
    // The id in the comment is made from the bytes after the algorithm letters, so the readable
    // line and the key itself must agree.
    EXPECT_EQ(pub[0], "untrusted comment: minisign public key: " +
                          key_id_text(reinterpret_cast<const std::uint8_t*>(record->data() + 2)));
    const auto sk = lines_of(read_file(key.secret_path));
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_EQ(sk[0], "untrusted comment: tarvik release signing key");
    EXPECT_EQ(decode_base64_strict(sk[1])->size(), 158u);
}

// Plain Ed25519 gives the same signature for the same key and data. Here two signatures of the
// same bytes must differ and still both verify.
TEST(ReleaseSigning, SignaturesAreHedgedAndWellFormed) {
    TestKey key;
    const std::string data = "{\"build\":1}";
    const auto a = lines_of(key.sign(data));
    const auto b = lines_of(key.sign(data));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[2], b[2]);
    EXPECT_EQ(a[2], "trusted comment: tarvik release manifest");
    EXPECT_EQ(a[0].size(), std::string("untrusted comment: ").size() + 31);
    EXPECT_NE(a[1], b[1]);
    EXPECT_NE(a[3], b[3]);
    // Base64 turns each started group of three bytes into four characters: 74 bytes make 25 groups
    // and 100 characters, and the 64 bytes of the global signature make 22 groups and 88.
    EXPECT_EQ(a[1].size(), 100u);
    EXPECT_EQ(a[3].size(), 88u);
    const auto record = decode_base64_strict(a[1]);
    // Two algorithm letters, eight bytes of key id and 64 bytes of signature.
    ASSERT_EQ(record->size(), 74u);
    EXPECT_EQ(record->substr(0, 2), "ED");
    // The id is raw binary and may contain a zero byte, so its length is given.
    EXPECT_EQ(record->substr(2, 8), std::string(reinterpret_cast<const char*>(key.open().key_id.data()), 8));
    for (const auto& sig : {join_lines(a), join_lines(b)})
        EXPECT_TRUE(verify_minisign_with(key.public_base64, data, sig).ok());
    // No bytes at all still make a valid signature.
    EXPECT_TRUE(verify_minisign_with(key.public_base64, "", key.sign("")).ok());
}

// Each fault of the verifier, in the order its checks meet them.
TEST(ReleaseVerification, FaultsAndTheirOrder) {
    TestKey key;
    TestKey other;
    const std::string data = "manifest bytes";
    const auto good = lines_of(key.sign(data));
    // Works on a copy, so each case differs from the good signature in a single line. Indexes
    // count from zero: untrusted comment, signature, trusted comment, global signature.
    const auto with_line = [&](int index, const std::string& text) {
        auto l = good;
        l[static_cast<std::size_t>(index)] = text;
        return join_lines(l);
    };
    std::string sig_record = *decode_base64_strict(good[1]);
    // Swaps the two letters and keeps the key id and the signature bytes, so the algorithm is what
    // the verifier objects to.
    const auto with_algorithm = [&](const std::string& alg) {
        std::string r = sig_record;
        r.replace(0, 2, alg);
        return with_line(1, encode_base64(r));
    };
    const std::string untrusted_fault = "Untrusted comment must start with: untrusted comment: ";

    struct Case {
        const char* name;
        std::string data;
        std::string signature;
        std::string expected; // empty: verifies
    };
    // Faults in the text itself start with "signature: ", faults found when checking it against
    // key and data with "manifest signature invalid: ". Missing lines are reported before bad
    // prefixes: two lines with a bad first prefix still give "Missing trusted comment". "colon
    // without space" cuts the 19 characters of "untrusted comment: " and puts 18 back. The lengths
    // 73 and 63 are one byte short of a record and of a signature; the short global signature is
    // reported as a failed comment signature, not as a length fault.
    const Case cases[] = {
        {"good", data, join_lines(good), ""},
        {"crlf line ends", data, join_lines(good, "\r\n"), ""},
        {"lines after the fourth", data, join_lines(good) + "anything\nelse\n", ""},
        {"no final line feed", data, join_lines(good).substr(0, join_lines(good).size() - 1), ""},
        {"spaces around the trusted comment", data,
         with_line(2, "trusted comment:   tarvik release manifest  "), ""},
        {"spaces around the Base64 lines", data, with_line(1, "  " + good[1] + "\t"), ""},
        {"empty file", data, "", "signature: Missing untrusted comment"},
        {"one line", data, good[0] + "\n", "signature: Missing signature"},
        {"two lines", data, good[0] + "\n" + good[1] + "\n", "signature: Missing trusted comment"},
        {"three lines", data, good[0] + "\n" + good[1] + "\n" + good[2] + "\n",
         "signature: Missing global signature"},
        {"presence before prefixes", data, "untrusted comment:x\n" + good[1] + "\n",
         "signature: Missing trusted comment"},
        {"colon without space", data, with_line(0, "untrusted comment:" + good[0].substr(19)),
         "signature: " + untrusted_fault},
        {"prefix before signature line", data, with_line(0, "x") + "", "signature: " + untrusted_fault},
        {"signature line not Base64", data, with_line(1, "!!!!"),
         "signature: Invalid Base64 data in the signature line"},
        {"signature line too short", data, with_line(1, encode_base64(sig_record.substr(0, 73))),
         "signature: Invalid signature length"},
        {"trusted prefix", data, with_line(2, "trusted comment:tarvik release manifest"),
         "signature: Trusted comment should start with: trusted comment: "},
        {"unknown algorithm", data, with_algorithm("XX"), "signature: Unsupported signature algorithm"},
        {"global line not Base64", data, with_line(3, "not base64"),
         "signature: Invalid Base64 data in the global signature line"},
        {"changed data", data + "!", join_lines(good),
         "manifest signature invalid: Signature verification failed"},
        {"changed trusted comment", data, with_line(2, "trusted comment: tarvik release manifesT"),
         "manifest signature invalid: Comment signature verification failed"},
        {"short global signature", data, with_line(3, encode_base64(std::string(63, 'a'))),
         "manifest signature invalid: Comment signature verification failed"},
        {"legacy with the right key", data, with_algorithm("Ed"),
         "manifest signature invalid: Legacy signatures are not accepted"},
    };
    for (const auto& c : cases) {
        const auto r = verify_minisign_with(key.public_base64, c.data, c.signature);
        // A signature that verifies against expectation compares as an empty string, so it shows
        // up as a mismatch under the name of its case, and the remaining cases still run.
        if (c.expected.empty())
            EXPECT_TRUE(r.ok()) << c.name << ": " << r.error();
        else
            EXPECT_EQ(r.ok() ? "" : r.error(), c.expected) << c.name;
    }

    // Another key's valid signature names both key ids.
    const auto foreign = verify_minisign_with(key.public_base64, data, other.sign(data));
    // Data and signature belong together here, so the key id is the only thing that does not fit.
    ASSERT_FALSE(foreign.ok());
    const std::string their_id = key_id_text(other.open().key_id.data());
    const std::string our_id = key_id_text(key.open().key_id.data());
    EXPECT_EQ(foreign.error(), "manifest signature invalid: Signature key id: " + their_id +
                                   " is different from public key: " + our_id);
    // Two characters for each of the eight bytes of the id.
    EXPECT_EQ(their_id.size(), 16u);

    // A broken public key is reported before the signature is looked at.
    EXPECT_EQ(verify_minisign_with(key.public_base64.substr(1), data, "").error(),
              "pubkey: base64 conversion failed - was an actual public key given?");
    // 56 characters is the right length for a public key, so this one gets as far as the alphabet
    // and the message gains a detail. The key above, one character short, fails without it. The
    // empty signature would have its own fault, which must not appear.
    EXPECT_EQ(verify_minisign_with(std::string(56, '*'), data, "").error(),
              "pubkey: base64 conversion failed - was an actual public key given?: Invalid Base64 data");
}

// verify_minisign takes no key from the caller, so a correct signature by a fresh key has to fail
// on the key id. Only the start of the message is compared, because the ids follow it.
TEST(ReleaseVerification, BuiltInKeyRefusesOtherKeys) {
    TestKey key;
    const auto r = verify_minisign("x", key.sign("x"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("manifest signature invalid: Signature key id: ", 0), 0u) << r.error();
}

// Line ends and "=" are skipped wherever they stand, and padding may be missing; a space, a tab or
// any other foreign character in these cases refuses the whole text. "YWJ" carries 18 bits: 16
// become "ab" and the last two are dropped.
TEST(ReleaseBase64, LenientDecoder) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"YWJj", "abc"},         {"YWJj\n", "abc"},
        {"YW=Jj", "abc"},        {"YWJj====", "abc"},
        {"YWJ", "ab"},           {"", ""},
        {"YW Jj", std::nullopt}, {"YW\tJj", std::nullopt},
        {"Y\r\nWJj", "abc"},     {"YWJj*", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_base64_lenient(c.text), c.expected) << c.text;
}

} // namespace
