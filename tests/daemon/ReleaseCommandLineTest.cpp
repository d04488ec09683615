// The release tool's command line, its output, the key subcommands and the program entry.

#include "fixtures/release/ReleaseFixtures.h"
#include "release/Base64.h"
#include "release/Commands.h"
#include "release/Digest.h"
#include "release/Flags.h"
#include "release/Numbers.h"
#include "release/PathRules.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace tarvikd::release;
using namespace release_test;

namespace {

// Checks the release tool at three levels: the parsing and path helpers called directly, the
// commands run in this process with a chosen public key, and the built binary started as a child.
// Expected output is compared as text, usually the whole JSON line, so key order, wording and the
// final newline are part of what is tested. Signing tests must pair the key file with a context
// made from the same key, because sign also checks its own result. The password variable is shared
// by the whole process, so the test that sets it removes it again.
const std::string kUsage =
    R"({"error":"usage: tarvikd release <check|stage|activate|sign|verify|keygen> [--flags]"})"
    "\n";

// Pins the small rules that the commands depend on, since the parser itself reports no errors: odd
// input still yields a map.
TEST(ReleaseFlags, ParsesLikeTheCommandLineRules) {
    struct Case {
        std::vector<std::string> args;
        FlagMap expected;
    };
    // A later value replaces an earlier one. A flag followed by another "--" word, or by nothing,
    // gets "true", so "--in --out x" gives in=true and out=x. A single dash does not start a flag,
    // so "-" and "-x" are values. Words that follow no flag are dropped, and a bare "--" is a flag
    // with an empty name.
    const Case cases[] = {
        {{"--product", "a", "--product", "b"}, {{"product", "b"}}},
        {{"--in", "--out", "x"}, {{"in", "true"}, {"out", "x"}}},
        {{"--channel", "-"}, {{"channel", "-"}}},
        {{"--base", ""}, {{"base", ""}}},
        {{"--password", "--out-dir", "d"}, {{"password", "true"}, {"out-dir", "d"}}},
        {{"--in", "a", "b", "c"}, {{"in", "a"}}},
        {{"stray", "--", "x"}, {{"", "x"}}},
        {{"--relaunch"}, {{"relaunch", "true"}}},
        {{"--a", "-", "--b", "-x"}, {{"a", "-"}, {"b", "-x"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_flags(c.args), c.expected) << ::testing::PrintToString(c.args);
    // The value is ignored and the name has to match in full, so "false" still turns it on and
    // "relaunched" does not.
    EXPECT_TRUE(has_relaunch_flag({{"relaunch", "false"}}));
    EXPECT_FALSE(has_relaunch_flag({{"relaunched", "true"}}));
    EXPECT_EQ(required_flag({}, "product").error(), "--product is required");
}

// Both parsers take a leading plus and refuse spaces, empty text and trailing characters. They
// differ in range and in whether a minus is allowed.
TEST(ReleaseNumbers, BuildAndProcessNumbers) {
    // 18446744073709551616 is one more than an unsigned 64-bit number can hold. It must be
    // refused, not wrapped round to 0, which would pass for a very old build.
    for (const char* bad : {"-1", "", "4.1", " 41", "41 ", "+", "18446744073709551616", "true", "0x10"})
        EXPECT_FALSE(parse_build_number(bad)) << bad;
    EXPECT_EQ(parse_build_number("+41"), 41u);
    EXPECT_EQ(parse_build_number("18446744073709551615"), UINT64_MAX);
    // The two long values lie just outside the signed 32-bit range, one on each side.
    for (const char* bad : {"12a", "", "-", "+", "2147483648", "-2147483649", " 1"})
        EXPECT_FALSE(parse_pid(bad)) << bad;
    EXPECT_EQ(parse_pid("+12"), 12);
    // Zero and negative numbers are valid here: the parser checks the form and the range, not
    // whether such a process can exist.
    EXPECT_EQ(parse_pid("-2147483648"), INT32_MIN);
    EXPECT_EQ(parse_pid("0"), 0);
}

TEST(ReleasePaths, BackupPathAndHex) {
    // The last extension is replaced, so b.tar.gz becomes b.tar.old. A leading dot does not begin
    // an extension, so .hidden becomes .hidden.old, and a trailing slash is dropped before the
    // name is taken.
    const std::pair<const char*, const char*> cases[] = {
        {"/Applications/Example.app", "/Applications/Example.old"},
        {"/opt/tool", "/opt/tool.old"},
        {"/a/b.tar.gz", "/a/b.tar.old"},
        {"/home/.hidden", "/home/.hidden.old"},
        {"/opt/tarvik/", "/opt/tarvik.old"},
        {"rel/x.app", "rel/x.old"},
        {"x", "x.old"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(*backup_path(in), out) << in;
    // None of these ends in a real name, so there is nothing to build a sibling path from and an
    // error comes back.
    for (const char* bad : {"/", "///", ".", "..", "/a/..", "a/.", ""})
        EXPECT_FALSE(backup_path(bad).ok()) << bad;
    // The length is passed because the first byte is zero; without it the string would end there
    // and be empty.
    EXPECT_EQ(hex_encode(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
    EXPECT_EQ(hex_encode(std::string()), "");
}

TEST(ReleaseCommandLine, UsageFailures) {
    // Subcommand names must match exactly, including case, and a flag in that position is no
    // subcommand. All of these give the same usage object.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"Check"}, {"checks"}, {"--product", "x"}}) {
        const auto r = run_release_binary(args);
        EXPECT_EQ(r.status, 1) << ::testing::PrintToString(args);
        // Usage errors go to standard output like other results, so a caller has one stream to
        // parse.
        EXPECT_EQ(r.out, kUsage);
        EXPECT_EQ(r.err, "");
    }
    // Help goes to standard error; the output is still the one usage error object.
    for (const std::string flag : {"--help", "-h"}) {
        const auto help = run_release_binary({flag});
        EXPECT_EQ(help.status, 1) << flag;
        EXPECT_EQ(help.out, kUsage) << flag;
        EXPECT_EQ(help.err, release_help_text()) << flag;
    }
}

TEST(ReleaseCommandLine, RequiredFlagsInLookupOrder) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Each row fits more than one possible complaint or sits at a turning point of the order. In
    // the stage row with 4.1 both the number and --dest are wrong, and the number is reported, so
    // it is parsed before --dest is looked up. A --current-build without a value becomes "true"
    // and fails as a number, not as a missing flag.
    const Case cases[] = {
        {{"check"}, "--product is required"},
        {{"check", "--product", "p"}, "--channel is required"},
        {{"check", "--product", "p", "--channel", "c"}, "--current-build is required"},
        {{"check", "--product", "p", "--channel", "c", "--current-build"},
         "--current-build must be a number"},
        {{"check", "--product", "p", "--channel", "c", "--current-build", "-1"},
         "--current-build must be a number"},
        {{"stage", "--product", "p", "--channel", "c", "--current-build", "4.1"},
         "--current-build must be a number"},
        {{"stage", "--product", "p", "--channel", "c", "--current-build", "4"}, "--dest is required"},
        {{"activate"}, "--staged is required"},
        {{"activate", "--staged", "s"}, "--target is required"},
        {{"keygen"}, "--out-dir is required"},
        {{"sign", "--in", "a", "--out", "b"}, "--key-file is required"},
        {{"sign", "--key-file", "k"}, "--in is required"},
        {{"sign", "--key-file", "k", "--in", "a"}, "--out is required"},
        {{"verify", "--sig", "s"}, "--in is required"},
        {{"verify", "--in", "a"}, "--sig is required"},
    };
    // The key has no influence here, since every row fails on its flags; run_release just needs a
    // context.
    const auto context = context_for(TestKey().public_base64);
    for (const auto& c : cases) {
        const auto r = run_release(c.args, context);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.text, "{\"error\":\"" + c.error + "\"}\n") << ::testing::PrintToString(c.args);
    }
}

TEST(ReleaseKeygen, WritesKeyFilesAndPrintsSortedPaths) {
    TempDir dir;
    // Neither folder level exists yet, so keygen has to create both.
    const std::string out_dir = dir / "keys/nested";
    const auto r = run_release_binary({"keygen", "--out-dir", out_dir, "--password", ""});
    // An empty password on the command line counts as given, so the tool neither looks further nor
    // asks.
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
    const std::string pub = read_file(out_dir + "/release.pub");
    // The public key file has a comment line and then the key. The key is 42 bytes, and Base64
    // turns each 3 bytes into 4 characters, so 42 / 3 * 4 = 56 characters are taken.
    const std::string pub_b64 = pub.substr(pub.find('\n') + 1, 56);
    EXPECT_EQ(r.out, "{\"public_key\":\"" + out_dir + "/release.pub\",\"public_key_base64\":\"" + pub_b64 +
                         "\",\"secret_key\":\"" + out_dir + "/release.key\"}\n");
    // Masking with all permission bits makes this an exact comparison: the owner may read and
    // write, and nobody else has any access.
    EXPECT_EQ(fs::status(out_dir + "/release.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(open_secret_key(read_file(out_dir + "/release.key"), "").ok());

    // No password from anywhere and no terminal to ask on.
    const auto missing = run_release_binary({"keygen", "--out-dir", out_dir});
    EXPECT_EQ(missing.out, "{\"error\":\"--password is required\"}\n");
    // The environment variable keeps the password off the command line.
    const auto from_env =
        run_release_binary({"keygen", "--out-dir", dir / "env"}, {"RELEASE_SIGNING_PASSWORD=s3cret"}, {});
    // Stops the test here on failure, because the next line reads a file that would not exist.
    ASSERT_EQ(from_env.status, 0) << from_env.out;
    EXPECT_TRUE(open_secret_key(read_file(dir / "env/release.key"), "s3cret").ok());

    // A plain file stands where a parent folder is needed, so creating the folder below it fails
    // with error 20.
    write_file(dir / "file", "x");
    const auto blocked = run_release_binary({"keygen", "--out-dir", dir / "file/sub", "--password", ""});
    EXPECT_EQ(blocked.out, "{\"error\":\"Not a directory (os error 20)\"}\n");

    // An empty folder is the current one.
    fs::create_directories(dir / "here");
    // The shell receives the folder as $0 and the program as $1, so neither path has to be quoted
    // inside the script. exec replaces the shell, so the status and output are the tool's own.
    const auto here =
        run_process({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" release keygen --out-dir '' --password ''",
                     dir / "here", TARVIKD_BINARY});
    ASSERT_EQ(here.status, 0) << here.out;
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test. The paths begin with "./" and not "/", so an empty folder name does not turn into the
    // root folder.
    EXPECT_EQ(here.out.rfind("{\"public_key\":\"./release.pub\",", 0), 0u) << here.out;
    EXPECT_NE(here.out.find(",\"secret_key\":\"./release.key\"}"), std::string::npos) << here.out;
    EXPECT_TRUE(open_secret_key(read_file(dir / "here/release.key"), "").ok());
}

TEST(ReleaseSign, PasswordSourcesAndKeyForms) {
    TempDir dir;
    TestKey key("pw-flag");
    const auto context = context_for(key.public_base64);
    write_file(dir / "in", "payload");
    const std::string sig = dir / "in.minisig";

    // The flag wins over the environment.
    ::setenv("RELEASE_SIGNING_PASSWORD", "pw-env", 1);
    // The environment holds a wrong password at this point, so success proves that the flag was
    // used.
    auto r = run_release(
        {"sign", "--key-file", key.secret_path, "--in", dir / "in", "--out", sig, "--password", "pw-flag"},
        context);
    EXPECT_EQ(r.text, "{\"signature\":\"" + sig + "\",\"signed\":\"" + (dir / "in") + "\"}\n");
    // The same command without the flag now takes the wrong password from the environment, and the
    // failure leaves no signature file behind.
    r = run_release({"sign", "--key-file", key.secret_path, "--in", dir / "in", "--out", dir / "env.minisig"},
                    context);
    EXPECT_EQ(r.text, "{\"error\":\"secret key: Wrong password for that key\"}\n");
    EXPECT_FALSE(fs::exists(dir / "env.minisig"));
    ::setenv("RELEASE_SIGNING_PASSWORD", "pw-flag", 1);
    // With the variable corrected the same command succeeds, so the earlier failure came from the
    // password and not from the file paths.
    EXPECT_EQ(
        run_release({"sign", "--key-file", key.secret_path, "--in", dir / "in", "--out", dir / "env.minisig"},
                    context)
            .status,
        0);
    ::unsetenv("RELEASE_SIGNING_PASSWORD");

    // Wrong password: fails before the input is read, writes nothing.
    r = run_release({"sign", "--key-file", key.secret_path, "--in", dir / "missing", "--out",
                     dir / "x.minisig", "--password", "no"},
                    context);
    // The input file does not exist either. Had it been read first, the message would be a read
    // error.
    EXPECT_EQ(r.text, "{\"error\":\"secret key: Wrong password for that key\"}\n");

    // A passwordless key signs with no password at all; the Base64 of the key text, on one line or
    // wrapped, signs like the text.
    TestKey plain;
    // A second context is needed because the first holds the other key, and sign fails when its
    // signature does not match the context's public key.
    const auto plain_context = context_for(plain.public_base64);
    const std::string text = read_file(plain.secret_path);
    std::string wrapped = encode_base64(text);
    // The first break goes in at index 64. Each further step is 65, made of 64 characters and the
    // newline just added, so the next break lands at 129 and every full line has 64 characters.
    for (std::size_t i = 64; i < wrapped.size(); i += 65)
        wrapped.insert(i, "\n");
    for (const std::string& form : {text, encode_base64(text), wrapped}) {
        write_file(dir / "key", form);
        const auto s =
            run_release({"sign", "--key-file", dir / "key", "--in", dir / "in", "--out", sig}, plain_context);
        EXPECT_EQ(s.status, 0) << s.text;
    }
    // Text that is neither form is reported as a key file without a key line, not as a Base64
    // error.
    write_file(dir / "key", "neither a key nor Base64 of one");
    EXPECT_EQ(
        run_release({"sign", "--key-file", dir / "key", "--in", dir / "in", "--out", sig}, plain_context)
            .text,
        "{\"error\":\"secret key: the secret key file has no key line\"}\n");

    // An unreadable key file is reported as "read key" without its path, while the input and
    // output errors below name theirs.
    EXPECT_EQ(
        run_release({"sign", "--key-file", dir / "nokey", "--in", dir / "in", "--out", sig}, plain_context)
            .text,
        "{\"error\":\"read key: No such file or directory (os error 2)\"}\n");
    EXPECT_EQ(run_release({"sign", "--key-file", plain.secret_path, "--in", dir / "nope", "--out", sig},
                          plain_context)
                  .text,
              "{\"error\":\"read " + (dir / "nope") + ": No such file or directory (os error 2)\"}\n");
    // The parent folder "no" does not exist, and unlike keygen, sign does not create it.
    EXPECT_EQ(
        run_release({"sign", "--key-file", plain.secret_path, "--in", dir / "in", "--out", dir / "no/dir"},
                    plain_context)
            .text,
        "{\"error\":\"write " + (dir / "no/dir") + ": No such file or directory (os error 2)\"}\n");
}

// The binary checks against its own release key, which a freshly made test key does not match.
// Signing therefore works, and the check that follows it fails.
TEST(ReleaseSign, BinaryWithAKeyThatIsNotTheReleaseKey) {
    TempDir dir;
    TestKey key;
    write_file(dir / "in", "payload");
    const auto r =
        run_release_binary({"sign", "--key-file", key.secret_path, "--in", dir / "in", "--out", dir / "sig"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // Just the start of the message is compared, up to the public key's id, so the test does not
    // depend on which release key the binary carries.
    EXPECT_EQ(r.out.rfind("{\"error\":\"manifest signature invalid: Signature key id: " +
                              key_id_text(key.open().key_id.data()) + " is different from public key: ",
                          0),
              0u)
        << r.out;
    EXPECT_TRUE(fs::exists(dir / "sig")) << "the signature stays written";

    const auto v = run_release_binary({"verify", "--in", dir / "in", "--sig", dir / "sig"});
    EXPECT_EQ(v.status, 1);
    // Checking the written file separately gives the very same line, so sign and verify report a
    // mismatch alike.
    EXPECT_EQ(r.out, v.out);
}

TEST(ReleaseVerify, OutcomesAndReadErrors) {
    TempDir dir;
    TestKey key;
    const auto context = context_for(key.public_base64);
    write_file(dir / "in", "payload");
    write_file(dir / "sig", key.sign("payload"));
    EXPECT_EQ(run_release({"verify", "--in", dir / "in", "--sig", dir / "sig"}, context).text,
              "{\"verified\":\"" + (dir / "in") + "\"}\n");
    // Both files are missing and the input is the one named, so the input is read before the
    // signature.
    EXPECT_EQ(run_release({"verify", "--in", dir / "none", "--sig", dir / "none2"}, context).text,
              "{\"error\":\"read " + (dir / "none") + ": No such file or directory (os error 2)\"}\n");
    EXPECT_EQ(run_release({"verify", "--in", dir / "in", "--sig", dir / "none2"}, context).text,
              "{\"error\":\"read " + (dir / "none2") + ": No such file or directory (os error 2)\"}\n");
    // The signature still carries the right key id, so this reaches the cryptographic check and
    // fails there, not at the comparison of ids.
    write_file(dir / "in", "changed");
    EXPECT_EQ(run_release({"verify", "--in", dir / "in", "--sig", dir / "sig"}, context).text,
              "{\"error\":\"manifest signature invalid: Signature verification failed\"}\n");
}

TEST(DaemonEntry, ProcessStart) {
    // Arguments must be UTF-8.
    const auto bad = run_process({TARVIKD_BINARY, "release", "verify", "--in", "\xff"});
    // The process stops before any command runs: it has its own exit status and prints no JSON
    // object.
    EXPECT_EQ(bad.status, 101);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("not valid UTF-8"), std::string::npos);

    // Writing to a closed pipe reports an error instead of killing the process.
    int fds[2];
    // The read end is closed before the fork, so no process holds it when the child writes. That
    // write then raises SIGPIPE, which by default ends a process.
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const pid_t pid = ::fork();
    // With "release" alone the tool has the usage object to print, so it is certain to write to
    // the broken pipe.
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::execl(TARVIKD_BINARY, TARVIKD_BINARY, "release", nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by SIGPIPE would make this check fail and print the signal number.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // Status 1 is the tool's own failure; 127 would mean that the program could not be started.
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // Closed standard descriptors are reopened on /dev/null before anything else is opened. The
    // tool is held in the wait of `activate` while its descriptors are looked at.
    const pid_t sleeper = ::fork();
    // Sleeps until the parent kills it, which keeps the tool waiting for as long as the parent
    // needs.
    if (sleeper == 0) {
        ::pause();
        ::_exit(0);
    }
    TempDir dir;
    fs::create_directories(dir / "new.app");
    const std::string wait_pid = std::to_string(sleeper);
    const pid_t tool = ::fork();
    // All three standard descriptors are closed before the program starts. Without the reopening,
    // the next file it opened would get number 0, 1 or 2 and could receive its output.
    if (tool == 0) {
        ::close(0);
        ::close(1);
        ::close(2);
        ::execl(TARVIKD_BINARY, TARVIKD_BINARY, "release", "activate", "--staged", (dir / "new.app").c_str(),
                "--target", (dir / "Tarvik.app").c_str(), "--wait-pid", wait_pid.c_str(), nullptr);
        ::_exit(127);
    }
    std::vector<std::string> targets(3);
    // The child may not have started the program or reopened its descriptors yet, so they are
    // polled every 5 ms, for about 2 seconds at most.
    for (int i = 0; i < 400; ++i) {
        for (int fd = 0; fd < 3; ++fd) {
            // A descriptor that is not open has no link under /proc. With an error code the read
            // then gives an empty path and the loop goes on, where the other form would throw.
            std::error_code ec;
            targets[static_cast<std::size_t>(fd)] =
                fs::read_symlink("/proc/" + std::to_string(tool) + "/fd/" + std::to_string(fd), ec).string();
        }
        if (targets[0] == "/dev/null" && targets[1] == "/dev/null" && targets[2] == "/dev/null")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Compared as a whole, so a failure prints all three targets and shows which descriptor was
    // not reopened.
    EXPECT_EQ(targets, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
    ::waitpid(tool, &status, 0); // the wait ends once the sleeper is gone
    // A normal end with status 0 shows that the tool finished its work even though its output went
    // to /dev/null.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The target exists, so the swap did follow the wait.
    EXPECT_TRUE(fs::exists(dir / "Tarvik.app"));
}

} // namespace
