// Downloads, check and stage against a release server on loopback.

#include "common/Locale.h"
#include "fixtures/release/ReleaseArchive.h"
#include "fixtures/release/ReleaseFixtures.h"
#include "fixtures/release/ReleaseServer.h"
#include "release/BundleSignature.h"
#include "release/Commands.h"
#include "release/Digest.h"
#include "release/HttpGet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>

using namespace tarvikd::release;
using namespace release_test;

namespace {

constexpr const char* kManifestPath = "/channels/tarvik-linux/stable.json";

std::string manifest_json(std::uint64_t build, const std::string& url, const std::string& sha,
                          const std::string& product = "tarvik-linux",
                          const std::string& channel = "stable") {
    return R"({"product":")" + product + R"(","channel":")" + channel + R"(","version":"2.0.)" +
           std::to_string(build) + R"(","build":)" + std::to_string(build) +
           R"(,"notes_url":"https://example.test/notes","artifacts":{"linux-x86_64":{"url":")" + url +
           R"(","sha256":")" + sha + R"(","size":10}}})";
}

// A release server with a signing key, and a context that trusts that key.
class ReleaseFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        context.manifest_http.total_timeout = std::chrono::milliseconds(5000);
        context.archive_http.total_timeout = std::chrono::milliseconds(5000);
        context.archive_http.max_body = 1u << 24;
    }

    void publish(const std::string& manifest) {
        server.put(kManifestPath, manifest);
        server.put(std::string(kManifestPath) + ".minisig", key.sign(manifest));
    }

    // A signed bundle "Tarvik.app" zipped with a text file beside it.
    std::string bundle_zip(const std::string& team, bool tamper_after_signing = false) {
        const fs::path root = work.path() / ("tree-" + std::to_string(++trees));
        const fs::path app = root / "Tarvik.app";
        fs::create_directories(app / "lib");
        write_file((app / "AppRun").string(), "#!/bin/sh\nexit 0\n");
        fs::permissions(app / "AppRun",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        write_file((app / "lib/data.txt").string(), "data");
        fs::create_symlink("lib", app / "current");
        write_file((root / "README.txt").string(), "read me");
        const auto signed_ok = sign_bundle(app.string(), key.open(), team);
        if (!signed_ok)
            throw std::runtime_error(signed_ok.error());
        if (tamper_after_signing)
            write_file((app / "lib/data.txt").string(), "DATA");
        return zip_tree(root);
    }

    ToolOutput stage(std::uint64_t current, const std::string& dest) {
        return run_release({"stage", "--product", "tarvik-linux", "--channel", "stable", "--current-build",
                            std::to_string(current), "--dest", dest, "--base", server.base(), "--platform",
                            "linux-x86_64"},
                           context);
    }

    TestKey key;
    ReleaseServer server;
    ReleaseContext context = context_for(key.public_base64);
    TempDir work;
    int trees = 0;
};

TEST_F(ReleaseFlow, CheckComparesBuilds) {
    publish(manifest_json(42, "http://x/a.zip", std::string(64, 'a')));
    struct Case {
        const char* current;
        bool update;
    };
    for (const auto& c : {Case{"41", true}, Case{"42", false}, Case{"43", false}}) {
        const auto r =
            run_release({"check", "--product", "tarvik-linux", "--channel", "stable", "--current-build",
                         c.current, "--base", server.base() + "//", "--platform", "linux-x86_64"},
                        context);
        ASSERT_EQ(r.status, 0) << r.text;
        EXPECT_EQ(
            r.text,
            std::string(R"({"artifact":{"sha256":")") + std::string(64, 'a') +
                R"(","size":10,"url":"http://x/a.zip"},"build":42,"channel":"stable","current_build":)" +
                c.current + R"(,"min_build":null,"notes_url":"https://example.test/notes",)" +
                R"("platform":"linux-x86_64","product":"tarvik-linux","update_available":)" +
                (c.update ? "true" : "false") + R"(,"version":"2.0.42"})" + "\n");
    }
}

TEST_F(ReleaseFlow, ManifestMustBeAuthenticAndForWhatWasAsked) {
    const auto check = [&] {
        return run_release({"check", "--product", "tarvik-linux", "--channel", "stable", "--current-build",
                            "1", "--base", server.base()},
                           context)
            .text;
    };
    // Missing manifest: its error, and the signature is never asked for.
    EXPECT_EQ(check(), "{\"error\":\"GET " + server.base() + kManifestPath + ": status code 404 for url (" +
                           server.base() + kManifestPath + ")\"}\n");
    EXPECT_EQ(server.hits(std::string(kManifestPath) + ".minisig"), 0);

    // Bad signature over text that is not even JSON: the signature error, not a parse error.
    server.put(kManifestPath, "not json");
    server.put(std::string(kManifestPath) + ".minisig", key.sign("something else"));
    EXPECT_EQ(check(), "{\"error\":\"manifest signature invalid: Signature verification failed\"}\n");

    // Signed by another key.
    TestKey other;
    const std::string manifest = manifest_json(5, "http://x/a.zip", std::string(64, 'a'));
    server.put(kManifestPath, manifest);
    server.put(std::string(kManifestPath) + ".minisig", other.sign(manifest));
    EXPECT_NE(check().find("Signature key id: "), std::string::npos);

    // Signed but not readable.
    publish(R"({"product":"tarvik-linux","channel":"stable","version":"v","build":12.0,"artifacts":{}})");
    EXPECT_EQ(
        check().rfind(
            "{\"error\":\"manifest parse: invalid type: floating point `12.0`, expected u64 at line 1", 0),
        0u);

    // A genuine manifest of another channel served at this address.
    publish(manifest_json(5, "http://x/a.zip", std::string(64, 'a'), "tarvik-linux", "beta"));
    EXPECT_EQ(check(), "{\"error\":\"manifest is for tarvik-linux/beta, not tarvik-linux/stable\"}\n");
}

TEST_F(ReleaseFlow, StagesAVerifiedBundle) {
    const std::string zip = bundle_zip(context.team_id);
    const std::string sha = hex_encode(sha256_digest(zip));
    std::string upper = sha;
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    server.put("/a.zip", zip);
    publish(manifest_json(7, server.base() + "/a.zip", upper));
    const std::string dest = work / "staging";
    fs::create_directories(dest + "/6-older");

    for (int run = 0; run < 2; ++run) { // a second run rebuilds the same folder
        const auto r = stage(6, dest);
        ASSERT_EQ(r.status, 0) << r.text;
        const std::string dir = dest + "/7-" + upper.substr(0, 12);
        EXPECT_EQ(
            r.text,
            "{\"build\":7,\"notes_url\":\"https://example.test/notes\",\"staged\":true,\"staged_path\":\"" +
                dir + "/Tarvik.app\",\"version\":\"2.0.7\"}\n");
        EXPECT_FALSE(fs::exists(dir + "/artifact.zip"));
        EXPECT_TRUE(fs::exists(dir + "/README.txt"));
        EXPECT_EQ(read_file(dir + "/Tarvik.app/current/data.txt"), "data");
        EXPECT_TRUE((fs::status(dir + "/Tarvik.app/AppRun").permissions() & fs::perms::owner_exec) !=
                    fs::perms::none);
        if (run == 1) {
            EXPECT_FALSE(fs::exists(dir + "/leftover")) << "the first run's files are removed first";
        }
        write_file(dir + "/leftover", "x");
    }
    EXPECT_TRUE(fs::exists(dest + "/6-older"));

    // Up to date: nothing is touched.
    const auto same = stage(7, work / "untouched");
    EXPECT_EQ(same.text, "{\"build\":7,\"reason\":\"up to date\",\"staged\":false}\n");
    EXPECT_FALSE(fs::exists(work / "untouched"));
}

TEST_F(ReleaseFlow, StageRefusesBadDownloads) {
    const std::string good = bundle_zip(context.team_id);
    const std::string good_sha = hex_encode(sha256_digest(good));
    const std::string dest = work / "staging";
    struct Case {
        const char* name;
        std::string archive;
        std::string manifest_sha; // empty: the archive's own digest
        std::string expected_prefix;
    };
    const std::string tampered = good.substr(0, good.size() - 1) + "!";
    const Case cases[] = {
        {"tampered archive", tampered, good_sha,
         "sha256 mismatch: manifest " + good_sha + " vs download " + hex_encode(sha256_digest(tampered))},
        {"bundle changed after signing", bundle_zip(context.team_id, true), "", "verify " + dest + "/8-"},
        {"other team", bundle_zip("OTHERTEAM1"), "", "staged app is not signed by our team"},
        {"team as a prefix only", bundle_zip(context.team_id + "X"), "",
         "staged app is not signed by our team"},
        {"no bundle", make_zip({{"Tarvik.APP/AppRun", "x"}, {".app", "x"}}), "", "archive contained no .app"},
        {"dot-dot entry", make_zip({{"../escaped.txt", "x"}}), "", "unpack "},
        {"symlink escape",
         make_zip({{"Tarvik.app/", "", ZipEntry::Kind::Dir},
                   {"Tarvik.app/out", "", ZipEntry::Kind::Symlink, "../../.."}}),
         "", "unpack "},
        {"absolute symlink", make_zip({{"Tarvik.app/etc", "", ZipEntry::Kind::Symlink, "/etc"}}), "",
         "unpack "},
        {"bundle is a link",
         make_zip({{"Real/", "", ZipEntry::Kind::Dir}, {"Tarvik.app", "", ZipEntry::Kind::Symlink, "Real"}}),
         "", "staged app is not a folder: Tarvik.app"},
        {"not an archive", "plain text", "", "unpack "},
        {"short digest", good, "abc", "artifact sha256 is not 64 hexadecimal digits: abc"},
        {"digest with a path", good, "../../" + good_sha.substr(6),
         "artifact sha256 is not 64 hexadecimal digits"},
    };
    for (const auto& c : cases) {
        server.put("/a.zip", c.archive);
        publish(
            manifest_json(8, server.base() + "/a.zip",
                          c.manifest_sha.empty() ? hex_encode(sha256_digest(c.archive)) : c.manifest_sha));
        const auto r = stage(1, dest);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.text.rfind("{\"error\":\"" + c.expected_prefix, 0), 0u) << c.name << "\n" << r.text;
        // Nothing of a failed run stays in its staging folder.
        const std::string sha =
            c.manifest_sha.empty() ? hex_encode(sha256_digest(c.archive)) : c.manifest_sha;
        const std::string staging = dest + "/8-" + sha.substr(0, 12);
        if (fs::exists(staging)) {
            EXPECT_TRUE(fs::is_empty(staging)) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(dest + "/escaped.txt"));

    // No artifact for the platform fails even when the installed build is current.
    publish(manifest_json(8, server.base() + "/a.zip", good_sha));
    const auto none =
        run_release({"stage", "--product", "tarvik-linux", "--channel", "stable", "--current-build", "9",
                     "--dest", dest, "--base", server.base(), "--platform", "linux-riscv"},
                    context);
    EXPECT_EQ(none.text, "{\"error\":\"no artifact for linux-riscv\"}\n");
}

TEST_F(ReleaseFlow, StageCapsTheArchiveBody) {
    const std::string zip = bundle_zip(context.team_id);
    server.put("/a.zip", zip);
    publish(manifest_json(8, server.base() + "/a.zip", hex_encode(sha256_digest(zip))));
    context.archive_http.max_body = zip.size() - 1;
    const auto r = stage(1, work / "staging");
    EXPECT_EQ(r.text, "{\"error\":\"read " + server.base() + "/a.zip: the body is larger than " +
                          std::to_string(zip.size() - 1) + " bytes\"}\n");
    EXPECT_TRUE(fs::is_empty(work / ("staging/8-" + hex_encode(sha256_digest(zip)).substr(0, 12))));
}

TEST_F(ReleaseFlow, StageBoundsWhatAnArchiveUnpacksTo) {
    context.unpack_limits.max_bytes = 1u << 20;
    context.unpack_limits.max_entries = 50;
    struct Case {
        const char* name;
        std::string archive;
        std::string error;
    };
    // Ten megabytes of zeros compress to a few kilobytes.
    std::vector<ZipEntry> many;
    for (int i = 0; i < 51; ++i)
        many.push_back({"Tarvik.app/f" + std::to_string(i), "x"});
    const Case cases[] = {
        {"one large file",
         make_zip(
             {{"Tarvik.app/", "", ZipEntry::Kind::Dir}, {"Tarvik.app/zeros", std::string(10u << 20, '\0')}}),
         "the unpacked files pass 1048576 bytes"},
        {"files adding up",
         make_zip({{"a", std::string(600u << 10, '\0')}, {"b", std::string(600u << 10, '\0')}}),
         "the unpacked files pass 1048576 bytes"},
        {"many entries", make_zip(many), "the archive holds more than 50 entries"},
    };
    const std::string dest = work / "staging";
    for (const auto& c : cases) {
        ASSERT_LT(c.archive.size(), 200u << 10) << c.name;
        const std::string sha = hex_encode(sha256_digest(c.archive));
        server.put("/a.zip", c.archive);
        publish(manifest_json(8, server.base() + "/a.zip", sha));
        const auto r = stage(1, dest);
        const std::string staging = dest + "/8-" + sha.substr(0, 12);
        EXPECT_EQ(r.text, "{\"error\":\"unpack " + staging + "/artifact.zip: " + c.error + "\"}\n") << c.name;
        EXPECT_TRUE(fs::is_empty(staging)) << c.name;
    }
}

TEST_F(ReleaseFlow, StagesABundleWithNamesBeyondAscii) {
    // The daemon switches to a UTF-8 locale at start; without it the archive library has no name
    // for these entries.
    ASSERT_TRUE(tarvikd::use_utf8_locale());
    const fs::path root = work.path() / "tree";
    const fs::path app = root / "Tarvik.app";
    fs::create_directories(app / "Ressourcen/Übersetzungen");
    write_file((app / "Ressourcen/Übersetzungen/Grüße — 日本語.txt").string(), "hallo");
    write_file((app / "AppRun").string(), "#!/bin/sh\n");
    ASSERT_TRUE(sign_bundle(app.string(), key.open(), context.team_id).ok());
    const std::string zip = zip_tree(root);
    const std::string sha = hex_encode(sha256_digest(zip));
    server.put("/a.zip", zip);
    publish(manifest_json(9, server.base() + "/a.zip", sha));
    const auto r = stage(1, work / "staging");
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(read_file(work / ("staging/9-" + sha.substr(0, 12) +
                                "/Tarvik.app/Ressourcen/Übersetzungen/Grüße — 日本語.txt")),
              "hallo");
}

TEST(ReleaseHttp, StatusRedirectsCapsAndTimeouts) {
    ReleaseServer server;
    HttpOptions options;
    options.total_timeout = std::chrono::milliseconds(5000);

    EXPECT_EQ(*http_get(server.base() + "/redirect/5", options), "arrived");
    const auto six = http_get(server.base() + "/redirect/6", options);
    ASSERT_FALSE(six.ok());
    EXPECT_EQ(six.error().rfind("GET " + server.base() + "/redirect/6: ", 0), 0u) << six.error();

    server.put("/big", std::string(2000, 'x'));
    options.max_body = 1000;
    EXPECT_EQ(http_get(server.base() + "/big", options).error(),
              "read " + server.base() + "/big: the body is larger than 1000 bytes");
    options.max_body = 2000;
    EXPECT_EQ(http_get(server.base() + "/big", options)->size(), 2000u);

    server.put("/gone", "nothing", 500);
    EXPECT_EQ(http_get(server.base() + "/gone", options).error(),
              "GET " + server.base() + "/gone: status code 500 for url (" + server.base() + "/gone)");

    options.total_timeout = std::chrono::milliseconds(300);
    const auto slow = http_get(server.base() + "/drip", options);
    ASSERT_FALSE(slow.ok());
    EXPECT_EQ(slow.error().rfind("read " + server.base() + "/drip: ", 0), 0u) << slow.error();

    for (const char* bad : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url"})
        EXPECT_EQ(http_get(bad, options).error().rfind(std::string("GET ") + bad + ": ", 0), 0u) << bad;

    // Proxies from the environment are not used.
    ::setenv("http_proxy", "http://127.0.0.1:1", 1);
    ::setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    options.total_timeout = std::chrono::milliseconds(5000);
    EXPECT_TRUE(http_get(server.base() + "/redirect/0", options).ok());
    ::unsetenv("http_proxy");
    ::unsetenv("ALL_PROXY");
}

// A private authority, a certificate it issued for 127.0.0.1, and a TLS server presenting it.
class PrivateAuthority : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/openssl"))
            GTEST_SKIP() << "openssl is not installed";
        const auto openssl = [](std::vector<std::string> args) {
            args.insert(args.begin(), "/usr/bin/openssl");
            const auto made = run_process(args);
            ASSERT_EQ(made.status, 0) << made.err;
        };
        const std::string ec = "ec_paramgen_curve:P-256";
        fs::create_directories(dir / "roots");
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", dir / "ca.key", "-out",
                 dir / "roots/private.crt", "-days", "2", "-subj", "/CN=Tarvik Test Private Authority",
                 "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
        openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", ec, "-nodes", "-keyout", dir / "server.key",
                 "-out", dir / "server.csr", "-subj", "/CN=127.0.0.1"});
        write_file(dir / "server.ext", "subjectAltName=IP:127.0.0.1\n");
        openssl({"x509", "-req", "-in", dir / "server.csr", "-CA", dir / "roots/private.crt", "-CAkey",
                 dir / "ca.key", "-CAcreateserial", "-out", dir / "server.crt", "-days", "1", "-extfile",
                 dir / "server.ext"});

        // The server binds a port of the system's choice and names it on its first lines.
        int out[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        server = ::fork();
        if (server == 0) {
            ::dup2(out[1], 1);
            const int null_fd = ::open("/dev/null", O_RDWR);
            ::dup2(null_fd, 0);
            ::dup2(null_fd, 2);
            ::execl("/usr/bin/openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert",
                    (dir / "server.crt").c_str(), "-key", (dir / "server.key").c_str(), "-www", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        char buffer[256];
        const std::string key = "ACCEPT 127.0.0.1:";
        for (;;) {
            const auto line = text.find(key);
            if (line != std::string::npos && text.find('\n', line) != std::string::npos)
                break;
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << text;
        url = "https://127.0.0.1:" + std::to_string(std::atoi(text.c_str() + at + key.size())) + "/";
        options.total_timeout = std::chrono::milliseconds(10000);
    }

    void TearDown() override {
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    }

    void expect_refused(const Result<std::string>& r) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().rfind("GET " + url + ": ", 0), 0u) << r.error();
        EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();
    }

    TempDir dir;
    pid_t server = -1;
    std::string url;
    HttpOptions options;
};

TEST_F(PrivateAuthority, TrustComesFromTheRootsFolderAlone) {
    // With the authority among the roots the server is reached: the server and the folder work.
    options.trusted_roots = dir / "roots";
    const auto trusted = http_get(url, options);
    ASSERT_TRUE(trusted.ok()) << trusted.error();
    EXPECT_FALSE(trusted->empty());

    // The public roots do not hold it; neither does an empty or missing folder.
    options.trusted_roots = kPublicRootsFolder;
    expect_refused(http_get(url, options));
    for (const std::string& folder : {dir / "empty", dir / "missing"}) {
        fs::create_directories(dir / "empty");
        options.trusted_roots = folder;
        expect_refused(http_get(url, options));
    }
}

TEST_F(PrivateAuthority, AnAuthorityAddedToTheSystemStoreIsRefused) {
    // The authority goes into the system's store inside a mount namespace of a child process of
    // its own, so the machine's store is never changed: the namespace ends with the child.
    const std::string system_bundle = "/etc/ssl/certs/ca-certificates.crt";
    if (!fs::exists(system_bundle))
        GTEST_SKIP() << "no system certificate store";
    write_file(dir / "system.crt", read_file(system_bundle) + "\n" + read_file(dir / "roots/private.crt"));
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((dir / "system.crt").c_str(), system_bundle.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        // A client with the system's trust now reaches the server...
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(
            curl, CURLOPT_WRITEFUNCTION,
            +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
        const CURLcode system_trust = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        if (system_trust != CURLE_OK)
            ::_exit(2);
        // ...and the release download does not.
        const auto r = http_get(url, options);
        ::_exit(!r.ok() && r.error().find("certificate") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for this user";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the authority did not reach the system store";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the release download trusted the system store";
}

} // namespace
