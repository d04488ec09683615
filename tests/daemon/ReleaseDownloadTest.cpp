// Downloads, check and stage against a release server on loopback.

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
#include <netinet/in.h>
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
    EXPECT_EQ(check(), "{\"error\":\"GET " + server.base() + kManifestPath + ": HTTP status 404 for url (" +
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
              "GET " + server.base() + "/gone: HTTP status 500 for url (" + server.base() + "/gone)");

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

TEST(ReleaseHttp, RefusesAnUntrustedCertificate) {
    if (!fs::exists("/usr/bin/openssl"))
        GTEST_SKIP() << "openssl is not installed";
    TempDir dir;
    const auto made = run_process({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                   "-keyout", dir / "key.pem", "-out", dir / "cert.pem", "-days", "1",
                                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_EQ(made.status, 0) << made.err;

    // A free port for the TLS server.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(probe);

    const pid_t server = ::fork();
    if (server == 0) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(null_fd, 1);
        ::dup2(null_fd, 2);
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        ::execl("/usr/bin/openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert",
                (dir / "cert.pem").c_str(), "-key", (dir / "key.pem").c_str(), "-www", nullptr);
        ::_exit(127);
    }
    // Wait until it listens.
    for (int i = 0; i < 200; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(s);
        if (up)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    HttpOptions options;
    options.total_timeout = std::chrono::milliseconds(5000);
    const auto r = http_get(url, options);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("GET " + url + ": ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find("certificate"), std::string::npos) << r.error();
}

} // namespace
