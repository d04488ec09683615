// activate: the wait, the swap with its rollback, and the relaunch.

#include "fixtures/release/ReleaseFixtures.h"
#include "release/Commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

using namespace tarvikd::release;
using namespace release_test;

namespace {

// Drives the activate command against real folders in a temporary directory, checking the JSON
// text or exit status it returns and what is left on disk. The fixture lays down a staged bundle
// marked "new" and an installed one marked "old", so reading a marker file tells which bundle
// ended up where. A successful swap moves the installed bundle to the aside path, moves the staged
// one in and clears the aside path. That consumes the staged folder, so tests that activate again
// must build it anew. Waiting and renaming go through the shared context, which tests adjust
// before calling the helper.
class Activate : public ::testing::Test {
  protected:
    // The wait is cut to 300 ms in 10 ms steps so that a test on a process that never ends
    // finishes quickly.
    void SetUp() override {
        context.wait_limit = std::chrono::milliseconds(300);
        context.wait_step = std::chrono::milliseconds(10);
        make_bundle(staged, "new");
        make_bundle(target, "old");
    }
    // Also used on a path that already exists: the folder is then kept and its marker file is
    // written again.
    void make_bundle(const std::string& path, const std::string& marker) {
        fs::create_directories(path);
        write_file(path + "/marker", marker);
    }
    // Reads the staged and target members at call time, so a test can point them elsewhere first.
    // Extra arguments go after the fixed ones.
    ToolOutput activate(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"activate", "--staged", staged, "--target", target};
        args.insert(args.end(), extra.begin(), extra.end());
        return run_release(args, context);
    }

    // Must stay the first member: the paths below are built from it during construction, and
    // members are destroyed in reverse order, so the directory outlives them.
    TempDir dir;
    ReleaseContext context = context_for(TestKey().public_base64);
    std::string staged = dir / "staging/7-abc/Tarvik.app";
    std::string target = dir / "apps/Tarvik.app";
    // The place the command derives from the target by replacing its extension: Tarvik.app gives
    // Tarvik.old in the same folder.
    std::string aside = dir / "apps/Tarvik.old";
};

// The leftover aside folder must not block the swap, and it must be gone afterwards together with
// the old bundle that was moved there.
TEST_F(Activate, SwapsAndClearsTheAsidePath) {
    make_bundle(aside, "leftover from an earlier run");
    const auto r = activate();
    EXPECT_EQ(r.text, "{\"activated\":\"" + target + "\",\"relaunched\":false}\n");
    EXPECT_EQ(read_file(target + "/marker"), "new");
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(staged));

    // A target that does not exist yet: the bundle is simply moved in.
    make_bundle(staged, "newer");
    fs::remove_all(target);
    // With no target there is nothing to move aside, yet the aside path is still cleared, here a
    // plain file where the first run met a folder.
    write_file(aside, "a file this time");
    EXPECT_EQ(activate().status, 0);
    EXPECT_EQ(read_file(target + "/marker"), "newer");
    EXPECT_FALSE(fs::exists(aside));
}

// Bad arguments are reported one at a time with nothing moved, so a single pair of bundles can
// serve the whole table.
TEST_F(Activate, RefusesBeforeTouchingAnything) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string missing = dir / "nowhere.app";
    // The process number has to fit a signed 32-bit value: 2147483648 is one above the largest. An
    // empty value and a lone dash count as given but not numeric. A target of "/" or one ending in
    // ".." has no last name from which an aside path could be formed.
    const Case cases[] = {
        {{"activate", "--staged", staged, "--target", target, "--wait-pid", "12a"},
         "--wait-pid must be a number"},
        {{"activate", "--staged", staged, "--target", target, "--wait-pid", ""},
         "--wait-pid must be a number"},
        {{"activate", "--staged", staged, "--target", target, "--wait-pid", "-"},
         "--wait-pid must be a number"},
        {{"activate", "--staged", staged, "--target", target, "--wait-pid", "2147483648"},
         "--wait-pid must be a number"},
        {{"activate", "--staged", missing, "--target", target}, "staged path missing: " + missing},
        {{"activate", "--staged", staged, "--target", "/"}, "/ has no file name to move aside"},
        {{"activate", "--staged", staged, "--target", dir / "apps/.."},
         (dir / "apps/..") + " has no file name to move aside"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run_release(c.args, context).text, "{\"error\":\"" + c.error + "\"}\n") << c.error;
    // Checked once after the loop: a case that moved or deleted anything would show up here as a
    // wrong marker or a missing folder.
    EXPECT_EQ(read_file(target + "/marker"), "old");
    EXPECT_EQ(read_file(staged + "/marker"), "new");
    EXPECT_TRUE(fs::exists(dir / "apps"));
}

TEST_F(Activate, RefusesPathsThatOverlap) {
    // Each combination would let clearing the aside path, or moving the target there, delete one
    // of the bundles. Every bundle below carries its own marker, and all must survive.
    const std::string apps = dir / "apps";
    fs::create_directories(dir / "links");
    // Gives the apps folder a second spelling, so that a comparison of the path texts alone would
    // miss the overlap.
    fs::create_symlink(apps, dir / "links/apps");
    make_bundle(apps + "/Tarvik.old", "aside");
    make_bundle(apps + "/Tarvik.old/Inner.app", "inside aside");
    make_bundle(apps + "/Tarvik.app/Inner.app", "inside target");
    make_bundle(staged + "/Nested.app", "inside staged");
    struct Case {
        const char* label;
        std::string staged, target, error;
    };
    // The command prints resolved paths in these errors, so the expected text is resolved the same
    // way. This also matters when the temporary directory itself is reached through a link.
    const auto canonical = [](const std::string& p) { return fs::weakly_canonical(p).string(); };
    const std::string t = canonical(target), s = canonical(staged), old = canonical(apps + "/Tarvik.old");
    // In the first case the target is Tarvik.old; replacing its extension with .old gives
    // Tarvik.old again, so target and aside path coincide. The later cases leave the target as
    // Tarvik.app and move the staged path around, until the last one puts the target inside the
    // staged bundle.
    const Case cases[] = {
        {"target named like its own aside path", staged, apps + "/Tarvik.old",
         "--target " + old + " is the same path as the aside path " + old},
        {"staged is the aside path", apps + "/Tarvik.old", target,
         "--staged " + old + " is the same path as the aside path " + old},
        {"staged inside the aside path", apps + "/Tarvik.old/Inner.app", target,
         "--staged " + old + "/Inner.app lies inside the aside path " + old},
        {"same path written otherwise", apps + "/./Tarvik.old/", target,
         "--staged " + old + " is the same path as the aside path " + old},
        {"through a symbolic link", dir / "links/apps/Tarvik.old", target,
         "--staged " + old + " is the same path as the aside path " + old},
        {"staged is the target", target, target, "--staged " + t + " is the same path as --target " + t},
        {"staged inside the target", target + "/Inner.app", target,
         "--staged " + t + "/Inner.app lies inside --target " + t},
        {"target inside staged", staged, staged + "/Nested.app",
         "--target " + s + "/Nested.app lies inside --staged " + s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run_release({"activate", "--staged", c.staged, "--target", c.target}, context).text,
                  "{\"error\":\"" + c.error + "\"}\n")
            << c.label;
    // The nested bundles are checked as well as the outer ones, because deleting or moving a
    // parent would take them along without touching any other marker.
    EXPECT_EQ(read_file(target + "/marker"), "old");
    EXPECT_EQ(read_file(staged + "/marker"), "new");
    EXPECT_EQ(read_file(apps + "/Tarvik.old/marker"), "aside");
    EXPECT_EQ(read_file(apps + "/Tarvik.old/Inner.app/marker"), "inside aside");
    EXPECT_EQ(read_file(target + "/Inner.app/marker"), "inside target");
    EXPECT_EQ(read_file(staged + "/Nested.app/marker"), "inside staged");
}

// The link points at a perfectly good bundle and is still refused. Renaming a symbolic link moves
// the link and not the folder behind it, so the target would end up as a pointer into staging.
TEST_F(Activate, StagedBundleMustBeARealFolder) {
    const std::string link = dir / "staging/Link.app";
    fs::create_symlink(staged, link);
    const std::string file = dir / "staging/File.app";
    write_file(file, "not a bundle");
    for (const auto& path : {link, file})
        EXPECT_EQ(run_release({"activate", "--staged", path, "--target", target}, context).text,
                  "{\"error\":\"staged path is not a folder: " + path + "\"}\n");
    EXPECT_EQ(read_file(target + "/marker"), "old");
}

TEST_F(Activate, WaitsForTheOldProcessAndFailsIfItStays) {
    // A process that ends soon: the swap follows.
    const pid_t short_lived = ::fork();
    // The child leaves through _exit so that it runs neither the test framework's exit code nor
    // the destructor that belongs to the parent's temporary directory.
    if (short_lived == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::_exit(0);
    }
    // An ended child keeps its process number until its parent collects it. The parent is busy
    // inside activate, so a second thread has to do the collecting, or the process would still
    // seem to be there.
    std::thread reaper([&] { ::waitpid(short_lived, nullptr, 0); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(activate({"--wait-pid", "+" + std::to_string(short_lived)}).status, 0);
    // The clock starts after the fork, when part of the child's 100 ms may already be over, so the
    // test asks for just 50 ms of waiting.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    reaper.join();
    EXPECT_EQ(read_file(target + "/marker"), "new");

    // Our own process never ends: no swap under a running program.
    make_bundle(staged, "newer");
    // The message counts whole seconds, so the fixture's 300 ms limit is printed as 0 s.
    EXPECT_EQ(activate({"--wait-pid", std::to_string(::getpid())}).text,
              "{\"error\":\"process " + std::to_string(::getpid()) + " is still running after 0 s\"}\n");
    EXPECT_EQ(read_file(target + "/marker"), "new");

    // A process that does not exist ends the wait at once.
    EXPECT_EQ(activate({"--wait-pid", "2147483647"}).status, 0);
}

TEST_F(Activate, RollsBackWhenTheNewBundleCannotMoveIn) {
    // Simulated: the rename of the staged bundle fails as across file systems.
    context.rename = [this](const char* from, const char* to) {
        // Just the move of the staged bundle fails. The target is first moved aside for real,
        // which gives the rollback something to undo.
        if (std::string(from) == staged) {
            errno = EXDEV;
            return -1;
        }
        return std::rename(from, to);
    };
    EXPECT_EQ(activate().text,
              "{\"error\":\"install " + target + ": Invalid cross-device link (os error 18)\"}\n");
    // All three checks are needed: the old bundle is back, the staged one is kept for another try,
    // and nothing remains at the aside path.
    EXPECT_EQ(read_file(target + "/marker"), "old");
    EXPECT_EQ(read_file(staged + "/marker"), "new");
    EXPECT_FALSE(fs::exists(aside));

    // The aside move itself failing leaves the installed bundle in place.
    context.rename = [](const char*, const char*) {
        // Every rename now fails, and the first one tried is the move of the target, hence "move
        // aside" in the message instead of "install".
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(activate().text,
              "{\"error\":\"move aside " + target + ": Permission denied (os error 13)\"}\n");
    EXPECT_EQ(read_file(target + "/marker"), "old");
}

TEST_F(Activate, RollsBackAcrossRealFileSystems) {
    struct stat shm {
    }, tmp{};
    // The same failure without a replaced rename needs two devices. Where /dev/shm is absent or
    // shares the temporary directory's device, a rename would succeed, so the test is skipped.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system";
    TempDir* other = nullptr;
    std::string pattern = "/dev/shm/tarvikd-activate-XXXXXX";
    // mkdtemp replaces the X characters in the string itself, so from here on the variable holds
    // the path of the folder it created.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    (void)other;
    staged = pattern + "/Tarvik.app";
    make_bundle(staged, "new");
    EXPECT_EQ(activate().text,
              "{\"error\":\"install " + target + ": Invalid cross-device link (os error 18)\"}\n");
    EXPECT_EQ(read_file(target + "/marker"), "old");
    EXPECT_FALSE(fs::exists(aside));
    // This folder lies outside the fixture's directory and is not removed with it.
    fs::remove_all(pattern);
}

TEST_F(Activate, RelaunchesTheNewBundle) {
    // The script creates its file next to itself, so finding it under the target proves that the
    // launcher ran from the installed place and not from staging.
    write_file(staged + "/AppRun", "#!/bin/sh\ntouch \"$(dirname \"$0\")/launched\"\n");
    fs::permissions(staged + "/AppRun", fs::perms::owner_all);
    // The flag counts by its presence: even with the value false the bundle is relaunched.
    const auto r = activate({"--relaunch", "false"});
    EXPECT_EQ(r.text, "{\"activated\":\"" + target + "\",\"relaunched\":true}\n");
    // The command can return before the script has done its work, so the file is polled for.
    for (int i = 0; i < 3000 && !fs::exists(target + "/launched"); ++i) // up to 30 s on a busy machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(target + "/launched"));

    // A bundle without a launcher that can start is refused before the swap: the installed bundle
    // and the staged one stay where they are.
    make_bundle(staged, "no launcher");
    const auto missing = activate({"--relaunch"});
    // The path in the message is the staged one, which shows that the launcher is looked for
    // before the bundle is moved.
    EXPECT_EQ(missing.text,
              "{\"error\":\"" + staged + "/AppRun: No such file or directory (os error 2)\"}\n");
    // "new" is the marker from the successful swap at the start of this test, so the refused run
    // changed nothing.
    EXPECT_EQ(read_file(target + "/marker"), "new");
    EXPECT_EQ(read_file(staged + "/marker"), "no launcher");

    write_file(staged + "/AppRun", "#!/bin/sh\n");
    // The file now exists but has no execute bit, which gives a different message from the missing
    // one.
    fs::permissions(staged + "/AppRun", fs::perms::owner_read | fs::perms::owner_write);
    const auto notExecutable = activate({"--relaunch"});
    EXPECT_EQ(notExecutable.text, "{\"error\":\"" + staged + "/AppRun: not an executable file\"}\n");
    EXPECT_EQ(read_file(target + "/marker"), "new");
    EXPECT_FALSE(fs::exists(aside));
}

TEST(ActivateBinary, PrintsTheResultObject) {
    TempDir dir;
    fs::create_directories(dir / "new.app");
    // Runs the built program as a separate process, which shows that the result object is all it
    // writes to standard output and that standard error stays empty.
    const auto r =
        run_release_binary({"activate", "--staged", dir / "new.app", "--target", dir / "Tarvik.app"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "{\"activated\":\"" + (dir / "Tarvik.app") + "\",\"relaunched\":false}\n");
}

} // namespace
