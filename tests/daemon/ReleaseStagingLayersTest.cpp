// The Linux layers behind staging and activation: unpacking, bundle signatures, the launcher.

#include "fixtures/release/ReleaseArchive.h"
#include "fixtures/release/ReleaseFixtures.h"
#include "release/BundleSignature.h"
#include "release/Commands.h"
#include "release/Digest.h"
#include "release/Launcher.h"
#include "release/StageArchive.h"
#include "release/Unpack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>

using namespace tarvikd::release;
using namespace release_test;

namespace {

using Kind = ZipEntry::Kind;

// Each case is unpacked into its own empty folder, so nothing left by one archive can change how
// the links of the next one resolve.
TEST(ReleaseUnpack, KeepsEverythingInsideTheDestination) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        std::string error; // empty: unpacks
    };
    // An entry gives name, content, kind, link target and mode, in that order. A link target
    // counts from the folder that holds the link: "../a/b.txt" in a/ goes up to the destination
    // and back down, while "../../x" ends above it. In the case that stays inside, a/b/l leads to
    // a, its parent is the destination, and m ends at b there. Nothing has that name, but as with
    // the dangling link a missing target is no fault. A link to itself never resolves and is
    // reported as leaving.
    const Case cases[] = {
        {"plain tree",
         {{"a/", "", Kind::Dir},
          {"a/b.txt", "b"},
          {"a/link", "", Kind::Symlink, "b.txt"},
          {"a/up", "", Kind::Symlink, "../a/b.txt"}},
         ""},
        {"set-id bits dropped", {{"tool", "#!/bin/sh\n", Kind::File, "", 04755}}, ""},
        {"dot-dot", {{"a/../../x", "x"}}, "path leaves the destination: a/../../x"},
        {"absolute path", {{"/tmp/x", "x"}}, "absolute path in archive: /tmp/x"},
        {"link out of the folder",
         {{"a/l", "", Kind::Symlink, "../../x"}},
         "link leaves the destination: a/l"},
        {"absolute link", {{"l", "", Kind::Symlink, "/etc/passwd"}}, "link leaves the destination: l"},
        // Each text stays inside on its own; followed through a/l, m leads to the folder's parent.
        {"link out through another link",
         {{"a/", "", Kind::Dir}, {"a/l", "", Kind::Symlink, "."}, {"m", "", Kind::Symlink, "a/l/../.."}},
         "link leaves the destination: m"},
        {"link through a link that stays inside",
         {{"a/b/", "", Kind::Dir},
          {"a/b/l", "", Kind::Symlink, ".."},
          {"m", "", Kind::Symlink, "a/b/l/../b"}},
         ""},
        {"dangling link inside", {{"a/gone", "", Kind::Symlink, "missing/file"}}, ""},
        {"link to itself", {{"s", "", Kind::Symlink, "s"}}, "link leaves the destination: s"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string zip = dir / "in.zip";
        write_file(zip, make_zip(c.entries));
        fs::create_directories(dir / "out");
        const auto r = unpack_zip(zip, dir / "out");
        if (c.error.empty()) {
            EXPECT_TRUE(r.ok()) << c.name << ": " << r.error();
        } else {
            // The message names the archive first, then the entry at fault. An archive that
            // unpacks against expectation compares as an empty string.
            EXPECT_EQ(r.ok() ? "" : r.error(), "unpack " + zip + ": " + c.error) << c.name;
        }
    }

    // The table above looks at success or failure alone; from here on the unpacked files
    // themselves are examined.
    TempDir dir;
    write_file(dir / "in.zip", make_zip({{"a/b.txt", "b"},
                                         {"a/link", "", Kind::Symlink, "b.txt"},
                                         {"tool", "x", Kind::File, "", 06755}}));
    fs::create_directories(dir / "out");
    ASSERT_TRUE(unpack_zip(dir / "in.zip", dir / "out").ok());
    EXPECT_EQ(read_file(dir / "out/a/link"), "b");
    // Both bits were set in the archive, 06755 being set-user-id 04000 and set-group-id 02000 on
    // top of 0755.
    EXPECT_EQ(fs::status(dir / "out/tool").permissions() & (fs::perms::set_uid | fs::perms::set_gid),
              fs::perms::none);

    // Modes come out masked, whatever the archive says: a world-writable AppRun is 0755.
    const std::pair<ZipEntry, fs::perms> modes[] = {
        {{"m/AppRun", "#!/bin/sh\n", Kind::File, "", 0777}, static_cast<fs::perms>(0755)},
        {{"m/tool", "x", Kind::File, "", 0700}, static_cast<fs::perms>(0755)},
        {{"m/data", "x", Kind::File, "", 0666}, static_cast<fs::perms>(0644)},
        {{"m/secret", "x", Kind::File, "", 0600}, static_cast<fs::perms>(0644)},
        {{"m/open/", "", Kind::Dir, "", 0777}, static_cast<fs::perms>(0755)},
    };
    // In these rows the folder and the files their owner may execute come out as 0755, the other
    // files as 0644. So bits are added as well as removed: 0600 gains reading for group and
    // others, 0666 loses their writing.
    for (const auto& [entry, expected] : modes) {
        TempDir modeDir;
        // The archive holds this one entry and none for m/, so unpacking has to create the parent
        // folder as well.
        write_file(modeDir / "in.zip", make_zip({entry}));
        fs::create_directories(modeDir / "out");
        ASSERT_TRUE(unpack_zip(modeDir / "in.zip", modeDir / "out").ok()) << entry.name;
        EXPECT_EQ(fs::status(modeDir / ("out/" + entry.name)).permissions(), expected) << entry.name;
    }

    // A link that points into the folder cannot be used to write outside it.
    TempDir outside;
    // x leads to the destination itself, so "x/../../escape" would land two levels above it.
    write_file(dir / "trick.zip", make_zip({{"x", "", Kind::Symlink, "."}, {"x/../../escape", "e"}}));
    EXPECT_FALSE(unpack_zip(dir / "trick.zip", dir / "out").ok());
    // The space after \x04 matters: a "b" directly behind it is a hexadecimal digit and would
    // become part of the escape.
    write_file(dir / "corrupt.zip", "PK\x03\x04 broken");
    // Only the start of the message is fixed: the archive must be named, whatever the reason that
    // follows.
    EXPECT_EQ(unpack_zip(dir / "corrupt.zip", dir / "out")
                  .error()
                  .rfind("unpack " + (dir / "corrupt.zip") + ": ", 0),
              0u);
}

// The check of links walks through ".." beneath the destination, which the kernel calls busy
// while anything on the machine is renamed (a build, a cache): that is no reason to refuse the
// archive.
TEST(ReleaseUnpack, LinksThroughParentFoldersUnpackWhileFilesAreRenamedElsewhere) {
    TempDir dir;
    write_file(dir / "in.zip", make_zip({{"a/b/", "", Kind::Dir},
                                         {"a/b/l", "", Kind::Symlink, ".."},
                                         {"m", "", Kind::Symlink, "a/b/l/../b"}}));
    // The renames happen in a folder that has nothing to do with the archive or its destination,
    // so they must not affect the result.
    TempDir elsewhere;
    write_file(elsewhere / "x", "x");
    std::atomic<bool> stop{false};
    std::thread renamer([&] {
        const std::string x = elsewhere / "x", y = elsewhere / "y";
        // Each round ends with the file back under the name x, so the next one can start the same
        // way. Relaxed order is enough for the flag, since it guards no other data and join() does
        // the synchronising.
        while (!stop.load(std::memory_order_relaxed)) {
            std::rename(x.c_str(), y.c_str());
            std::rename(y.c_str(), x.c_str());
        }
    });
    int failed = 0;
    std::string error;
    // Whether a rename falls into the check of a link is a matter of timing, so one attempt would
    // prove little. Each attempt gets a new folder, so that it has to create and check the links
    // afresh.
    for (int i = 0; i < 300; ++i) {
        const std::string out = dir / ("out" + std::to_string(i));
        fs::create_directories(out);
        const auto r = unpack_zip(dir / "in.zip", out);
        // Failures are counted, not asserted: a fatal assertion would leave the test while the
        // thread is still joinable, and destroying such a thread ends the program.
        if (!r.ok()) {
            ++failed;
            error = r.error();
        }
    }
    // The flag has to be set before join(), which would otherwise wait forever.
    stop = true;
    renamer.join();
    EXPECT_EQ(failed, 0) << error;
}

// Gives each test a small unsigned bundle with a file at the top, a nested file, a file in between
// and a link, plus a key to sign it. Tests sign and change the bundle freely, since every test
// gets its own.
class BundleLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        bundle = dir / "Tarvik.app";
        fs::create_directories(bundle + "/lib/deep");
        write_file(bundle + "/AppRun", "#!/bin/sh\n");
        write_file(bundle + "/lib/deep/z", "z");
        write_file(bundle + "/lib/a", "a");
        // The target is relative to the bundle, so the link still works after the bundle has been
        // zipped and unpacked somewhere else.
        fs::create_symlink("lib/a", bundle + "/alias");
    }
    TempDir dir;
    TestKey key;
    std::string bundle;
};

TEST_F(BundleLayer, ListingIsSortedAndCoversFilesAndLinks) {
    const auto listing = bundle_listing(bundle);
    ASSERT_TRUE(listing.ok()) << listing.error();
    std::vector<std::string> paths;
    std::stringstream ss(*listing);
    // A line is the kind, a space, 64 hexadecimal digits of SHA-256, a space and the path. The
    // path therefore starts at 1 + 1 + 64 + 1 = 67.
    for (std::string line; std::getline(ss, line);)
        paths.push_back(line.substr(0, 1) + ":" + line.substr(67));
    // The order goes by path, not by kind, which puts the link between files; capitals come first,
    // as in byte order. The folders lib and lib/deep have no lines of their own.
    EXPECT_EQ(paths, (std::vector<std::string>{"f:AppRun", "l:alias", "f:lib/a", "f:lib/deep/z"}));
    // The digest of a file is taken over its content, here the single letter a.
    EXPECT_NE(listing->find("f " + hex_encode(sha256_digest("a")) + " lib/a\n"), std::string::npos);
}

TEST_F(BundleLayer, VerifiesContentKeyAndExactTeam) {
    ASSERT_TRUE(sign_bundle(bundle, key.open(), "TEAM123456").ok());
    EXPECT_TRUE(verify_bundle(bundle, key.public_base64, "TEAM123456").ok());
    // One character less and one character more are both refused, so the team has to match as a
    // whole and not just as a prefix.
    EXPECT_EQ(verify_bundle(bundle, key.public_base64, "TEAM12345").error(),
              "staged app is not signed by our team");
    EXPECT_EQ(verify_bundle(bundle, key.public_base64, "TEAM1234567").error(),
              "staged app is not signed by our team");

    TestKey other;
    EXPECT_NE(verify_bundle(bundle, other.public_base64, "TEAM123456").error().find("Signature key id"),
              std::string::npos);

    // One change of each sort: content, an added file, a link pointing elsewhere, a removed file.
    // The third leaves alias on lib/deep/z and the fourth removes that file, so the link is
    // dangling by then; this must still end in a failed signature, not in an error from reading
    // through the link.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { write_file(bundle + "/lib/a", "A"); },
             [&] { write_file(bundle + "/added", ""); },
             [&] {
                 fs::remove(bundle + "/alias");
                 fs::create_symlink("lib/deep/z", bundle + "/alias");
             },
             [&] { fs::remove(bundle + "/lib/deep/z"); },
         }) {
        // The changes pile up from round to round. Signing again first makes the bundle valid as
        // it stands, so the failure below comes from the latest change alone.
        ASSERT_TRUE(sign_bundle(bundle, key.open(), "TEAM123456").ok());
        change();
        EXPECT_EQ(verify_bundle(bundle, key.public_base64, "TEAM123456").error(),
                  "verify " + bundle + ": manifest signature invalid: Signature verification failed");
    }
    fs::remove(bundle + "/" + kBundleSignatureName);
    // The last round also left the bundle without lib/deep/z, yet the missing signature is what
    // gets reported.
    EXPECT_EQ(verify_bundle(bundle, key.public_base64, "TEAM123456").error(),
              "verify " + bundle + ": no signature: No such file or directory (os error 2)");
}

TEST_F(BundleLayer, StageArchivePicksTheFirstAppAndRemovesTheArchive) {
    auto context = context_for(key.public_base64);
    context.team_id = "TEAM123456";
    ASSERT_TRUE(sign_bundle(bundle, key.open(), "TEAM123456").ok());
    // Zipping the folder above the bundle puts Tarvik.app at the top of the archive, where staging
    // is expected to find it. The bytes are kept in memory because the first staging removes its
    // archive and the second needs the same one.
    const std::string zip = zip_tree(dir.path());
    TempDir staging;
    write_file(staging / "artifact.zip", zip);
    const auto r = stage_archive(staging / "artifact.zip", staging.path().string(), context);
    ASSERT_TRUE(r.ok()) << r.error();
    // The result is the path of the unpacked app inside the staging folder.
    EXPECT_EQ(*r, staging / "Tarvik.app");
    EXPECT_FALSE(fs::exists(staging / "artifact.zip"));

    // A failed team check leaves the archive in place.
    context.team_id = "OTHER00000";
    // A new folder, so that the app staged above cannot be mistaken for a result of this attempt.
    TempDir again;
    write_file(again / "artifact.zip", zip);
    EXPECT_EQ(stage_archive(again / "artifact.zip", again.path().string(), context).error(),
              "staged app is not signed by our team");
    EXPECT_TRUE(fs::exists(again / "artifact.zip"));
}

// The team reaches the signature through the --team flag. The context gets its team after signing,
// as the one that staging then demands.
TEST_F(BundleLayer, BundleSignToolWritesWhatStagingAccepts) {
    auto context = context_for(key.public_base64);
    const auto r = run_bundle_sign(
        parse_flags({"--bundle", bundle, "--secret-key", key.secret_path, "--team", "TEAM123456"}), context);
    ASSERT_TRUE(r.ok()) << r.error();
    // The whole text is compared, so the names of the members and their order are part of what
    // callers can rely on.
    EXPECT_EQ(JsonValue(*r).dump(), "{\"bundle\":\"" + bundle + "\",\"signature\":\"" + bundle +
                                        "/bundle.minisig\",\"team\":\"TEAM123456\"}");

    const std::string zip = zip_tree(dir.path());
    context.team_id = "TEAM123456";
    TempDir staging;
    write_file(staging / "artifact.zip", zip);
    const auto staged = stage_archive(staging / "artifact.zip", staging.path().string(), context);
    ASSERT_TRUE(staged.ok()) << staged.error();
    EXPECT_EQ(*staged, staging / "Tarvik.app");

    // The same archive meets a different expected team, which shows that staging compares the
    // signed team with its context and does not take over what the bundle says.
    context.team_id = "OTHER00000";
    TempDir again;
    write_file(again / "artifact.zip", zip);
    EXPECT_EQ(stage_archive(again / "artifact.zip", again.path().string(), context).error(),
              "staged app is not signed by our team");
}

TEST_F(BundleLayer, BundleSignToolErrors) {
    const auto context = context_for(key.public_base64);
    TestKey other;
    // The rows follow the work: missing flags, bad team values, the key file, the bundle, then the
    // check of the result. An empty --team is told apart from a missing one. The last row gets
    // through signing with the other key and fails when the new signature is verified against the
    // public key of the context, so its message starts with "verify" and names both ids.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--secret-key", key.secret_path, "--team", "T"}, "--bundle is required"},
        {{"--bundle", bundle, "--team", "T"}, "--secret-key is required"},
        {{"--bundle", bundle, "--secret-key", key.secret_path}, "--team is required"},
        {{"--bundle", bundle, "--secret-key", key.secret_path, "--team", ""}, "--team is empty"},
        {{"--bundle", bundle, "--secret-key", key.secret_path, "--team", "T\nTeamIdentifier=X"},
         "--team holds a control character"},
        {{"--bundle", bundle, "--secret-key", dir / "none", "--team", "T"},
         "read key: No such file or directory (os error 2)"},
        {{"--bundle", dir / "Missing.app", "--secret-key", key.secret_path, "--team", "T"},
         "sign " + (dir / "Missing.app") + ": No such file or directory (os error 2)"},
        {{"--bundle", bundle, "--secret-key", other.secret_path, "--team", "T"},
         "verify " + bundle +
             ": manifest signature invalid: Signature key id: " + key_id_text(other.open().key_id.data()) +
             " is different from public key: " + key_id_text(key.open().key_id.data())},
    };
    for (const auto& c : cases) {
        const auto r = run_bundle_sign(parse_flags(c.args), context);
        // The arguments are printed with a mismatch, as the rows have no names.
        EXPECT_EQ(r.ok() ? "" : r.error(), c.error) << ::testing::PrintToString(c.args);
    }
}

TEST_F(BundleLayer, BundleSignProgramTakesThePasswordFromTheEnvironment) {
    TestKey locked("s3cret");
    // The binary under test comes from a macro set by the build. The password is not among the
    // arguments but goes in through the environment of each run.
    const std::vector<std::string> argv = {TARVIK_BUNDLE_SIGN_BINARY, "--bundle", bundle,      "--secret-key",
                                           locked.secret_path,        "--team",   "TEAM123456"};
    const auto wrong = run_process(argv, {"RELEASE_SIGNING_PASSWORD=wrong"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.out.rfind("{\"error\":\"secret key: ", 0), 0u) << wrong.out;
    // A key that does not open must stop the program before it writes into the bundle.
    EXPECT_FALSE(fs::exists(bundle + "/bundle.minisig"));

    // The key opens; the program then reports that it is not the release key it was built with,
    // and the signature stays written.
    const auto opened = run_process(argv, {"RELEASE_SIGNING_PASSWORD=s3cret"});
    EXPECT_EQ(opened.status, 1);
    // The error is reported as JSON on standard output, and standard error stays empty.
    EXPECT_EQ(opened.err, "");
    // The comparison stops after the id of the signing key. What follows names the key built into
    // the program, which this test does not know.
    EXPECT_EQ(opened.out.rfind(
                  "{\"error\":\"verify " + bundle + ": manifest signature invalid: Signature key id: " +
                      key_id_text(open_secret_key(read_file(locked.secret_path), "s3cret")->key_id.data()),
                  0),
              0u)
        << opened.out;
    // Checked against its own public key, the signature left behind is complete, although the
    // program ended with status 1.
    EXPECT_TRUE(verify_bundle(bundle, locked.public_base64, "TEAM123456").ok());
}

TEST(ReleaseLauncher, StartsDetachedInItsOwnSession) {
    TempDir dir;
    const std::string bundle = dir / "Tarvik.app";
    fs::create_directories(bundle);
    // The launcher records its session and whether its standard streams are /dev/null.
    write_file(bundle + "/AppRun",
               "#!/bin/sh\n"
               "s=$(cut -d' ' -f6 /proc/$$/stat); i=$(readlink /proc/$$/fd/0); o=$(readlink /proc/$$/fd/1)\n"
               "e=$(readlink /proc/$$/fd/2); d=$(dirname \"$0\")\n"
               "echo \"$s $i $o $e\" > \"$d/sid.tmp\"; mv \"$d/sid.tmp\" \"$d/sid\"\n");
    // The script is started as a program, which needs the execute bit.
    fs::permissions(bundle + "/AppRun", fs::perms::owner_all);
    ASSERT_TRUE(launch_bundle(bundle).ok());
    // The launcher does not wait for what it starts, so the test has to. The script writes to
    // sid.tmp and renames it when done, so once sid exists it is complete.
    for (int i = 0; i < 3000 && !fs::exists(bundle + "/sid"); ++i) // up to 30 s on a busy machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream ss(read_file(bundle + "/sid"));
    std::string sid, in, out, err;
    ss >> sid >> in >> out >> err;
    // The script took its session id from the sixth field of its stat file. It has to differ from
    // the session of this test, or the app would still be tied to the session of whoever launched
    // it.
    EXPECT_NE(sid, std::to_string(::getsid(0)));
    EXPECT_EQ(in, "/dev/null");
    EXPECT_EQ(out, "/dev/null");
    EXPECT_EQ(err, "/dev/null");

    // A start that fails comes back to the caller with the path and the system's reason, even
    // though the app runs detached.
    EXPECT_EQ(launch_bundle(dir / "Missing.app").error(),
              (dir / "Missing.app") + "/AppRun: No such file or directory (os error 2)");
}

// Ignored signals and the blocked mask pass through fork and exec, so an app would inherit those
// of the process that launches it unless the launcher resets them.
TEST(ReleaseLauncher, StartsWithDefaultSignalsAndNoneBlocked) {
    TempDir dir;
    const std::string bundle = dir / "Tarvik.app";
    fs::create_directories(bundle);
    // The launcher records its ignored and blocked signal sets (hexadecimal masks, bit n-1 for
    // signal n). It reads its own status with the shell's built-in read: while the shell waits for a
    // command it started, it blocks nearly every signal itself, so a grep could see that mask.
    write_file(bundle + "/AppRun", "#!/bin/sh\n"
                                   "d=${0%/*}\n"
                                   "while read -r key value; do\n"
                                   "  case \"$key\" in SigIgn:|SigBlk:) echo \"$key $value\";; esac\n"
                                   "done < /proc/$$/status > \"$d/sig.tmp\"\n"
                                   "mv \"$d/sig.tmp\" \"$d/sig\"\n");
    fs::permissions(bundle + "/AppRun", fs::perms::owner_all);

    // As in the daemon: SIGPIPE and SIGTERM ignored; here also SIGUSR1 blocked.
    struct sigaction ignore {
    }, old_pipe{}, old_term{};
    // The other fields are zero from the initialiser: no flags and an empty mask.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old_pipe);
    ::sigaction(SIGTERM, &ignore, &old_term);
    sigset_t usr1, old_mask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &old_mask);
    // The result is kept and asserted only after the signal state is restored. A fatal assertion
    // leaves the test at once, and the tests after it would run with SIGPIPE and SIGTERM ignored
    // and SIGUSR1 blocked.
    const auto launched = launch_bundle(bundle);
    ::pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    ::sigaction(SIGTERM, &old_term, nullptr);
    ::sigaction(SIGPIPE, &old_pipe, nullptr);
    ASSERT_TRUE(launched.ok()) << launched.error();

    // The file appears by a rename here too, so its existence means that both lines are in it.
    for (int i = 0; i < 3000 && !fs::exists(bundle + "/sig"); ++i) // up to 30 s on a busy machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream ss(read_file(bundle + "/sig"));
    std::map<std::string, unsigned long long> masks;
    // The names keep their colon, as the kernel writes them, hence the keys "SigIgn:" and
    // "SigBlk:" below.
    for (std::string name, hex; ss >> name >> hex;)
        masks[name] = std::stoull(hex, nullptr, 16);
    // Looking up a missing name in the map would insert a zero and pass the checks below, so both
    // lines must be there first.
    ASSERT_EQ(masks.size(), 2u) << read_file(bundle + "/sig");
    // SIGPIPE is 13 on Linux, so its bit is 1 << 12 = 0x1000; SIGTERM is 15 and gives 0x4000. The
    // constant is 64 bits wide to reach the real-time signals.
    const auto bit = [](int sig) { return 1ull << (sig - 1); };
    // Of the ignored signals just the two set above are tested, since others may have been ignored
    // before the test began. The blocked mask has to be empty as a whole.
    EXPECT_EQ(masks["SigIgn:"] & (bit(SIGPIPE) | bit(SIGTERM)), 0u);
    EXPECT_EQ(masks["SigBlk:"], 0u);
}

} // namespace
