// The experience bundle cache against the fake server: what is downloaded, verified and kept.
#include "scene/experience/ExperienceCache.h"
#include "api/APITestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tarvik::scene::experience {
namespace {

using namespace Qt::Literals::StringLiterals;
using api::test::finish;
using api::test::Response;

// Expected digests and sizes are computed from these bytes, so the text can change without
// touching the tests.
const QByteArray kBundle = "<!doctype html><title>To-do</title><p>stand-in</p>";

// A file that cannot be opened reads as a null string, which compares equal to the text of an
// empty file. Tests that need the file to exist must check that separately.
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates the parent folders first and replaces any earlier content. The ASSERT ends just this
// helper, not the calling test; the bytes reach the disk when `f` closes at the end of the scope.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Replacements are not merged: "../x" gives three underscores, one for each of ".", "." and "/".
// Letters of any script stay, and text is not normalized, so "é" keeps whichever of its two
// encodings it came with.
TEST(ExperienceKey, NonLettersAndNumbersBecomeOneUnderscoreEach) {
    const std::pair<QString, QString> cases[] = {
        {u"tarvik/todolist"_s, u"tarvik_todolist"_s},
        {u"a.b c-d"_s, u"a_b_c_d"_s},
        {u"../x"_s, u"___x"_s},
        {u"日本語/ノート"_s, u"日本語_ノート"_s},
        {u"e\u0301t\u00e9"_s, u"e\u0301t\u00e9"_s}, // a letter with its combining mark is one character
        {u"a\u2014\u0301b"_s, u"a_b"_s},            // a dash with a mark is still one "_"
        {u"n°1"_s, u"n_1"_s},
    };
    for (const auto& [id, key] : cases)
        EXPECT_EQ(experienceKey(id), key) << id.toStdString();
}

// The check guards what may become a folder name: 64 lower-case hex digits. Cutting one digit off,
// changing the case or passing a path or a null string must all fail.
TEST(ExperienceKey, OnlyLowerCaseHexDigestsNameFolders) {
    EXPECT_TRUE(isDigestName(sha256Hex(kBundle)));
    EXPECT_FALSE(isDigestName(sha256Hex(kBundle).toUpper()));
    EXPECT_FALSE(isDigestName(u"../../etc"_s));
    EXPECT_FALSE(isDigestName(sha256Hex(kBundle).left(63)));
    EXPECT_FALSE(isDigestName(QString()));
}

// Each test starts with a good version "1" on the server and an empty data folder. Tests then call
// `publish` again, or change `bundle` directly, to alter what the next refresh meets.
class ExperienceCacheTest : public api::test::APIServiceFixture {
  protected:
    void SetUp() override {
        APIServiceFixture::SetUp();
        ASSERT_TRUE(root.isValid());
        publish(u"1"_s, kBundle);
        // The handler reads `bundle` when a request arrives, not when the route is set, so a test
        // can swap the served bytes while the manifest still names the old digest.
        server.route("GET", u"/bundles/:name"_s,
                     [this](const testing::Request&) { return Response::bytes(200, bundle, "text/html"); });
    }
    // The server's manifest of "tarvik/todolist" names `bytes` with their digest (or `digest`).
    void publish(const QString& version, const QByteArray& bytes,
                 std::optional<QString> digest = std::nullopt, const QString& entry = u"index.html"_s) {
        // Sets the served bytes together with the manifest, so the two agree unless `digest` is
        // given. A test that wants other bytes must change `bundle` after this call.
        bundle = bytes;
        manifest = boost::json::object{{"id", "tarvik/todolist"},
                                       {"version", version.toStdString()},
                                       {"entrypoint", entry.toStdString()},
                                       {"bundleUrl", "/bundles/todo.html"},
                                       {"sha256", digest.value_or(sha256Hex(bytes)).toStdString()},
                                       {"bytes", bytes.size()}};
        server.route("GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s,
                     [this](const testing::Request&) { return Response::json(200, manifest); });
    }
    // Counts bundle requests since the start of the test or the last `server.clearRequests()`.
    qsizetype downloads() const { return server.requestsTo("GET", u"/bundles/:name"_s).size(); }
    QString folder() const { return root.filePath(u"AssetExperiences/tarvik_todolist"_s); }

    QTemporaryDir root;
    QByteArray bundle;
    boost::json::object manifest;
};

TEST_F(ExperienceCacheTest, ADownloadIsVerifiedKeptAndFoundWithoutTheNetwork) {
    ExperienceCache cache(*service, root.path());
    EXPECT_FALSE(cache.loadCachedExperience(u"tarvik/todolist"_s));
    // The outcome holds either an error or a bool: true when a bundle was downloaded and put to
    // use, false when the published one was already held.
    auto first = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
    ASSERT_FALSE(first->error);
    EXPECT_TRUE(*first->value);

    // The version folder is named by the digest of the bundle, not by the manifest's version text.
    const QString version = QDir(folder()).filePath(sha256Hex(kBundle));
    const auto found = cache.loadCachedExperience(u"tarvik/todolist"_s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->versionDirectory, version);
    EXPECT_EQ(found->entryFile, version + u"/index.html"_s);
    EXPECT_EQ(read(found->entryFile).toUtf8(), kBundle);
    // Compared as exact text, so key order and the lack of spaces are part of the check.
    EXPECT_EQ(read(folder() + u"/current.json"_s),
              uR"({"id":"tarvik/todolist","version":"1","entrypoint":"index.html","sha256":")"_s +
                  sha256Hex(kBundle) + u"\"}"_s);
    // In Qt's permission flags 0x0070 covers the group and 0x0007 everyone else, so the mask
    // demands that neither has any access to the three folders.
    for (const QString& dir : {root.filePath(u"AssetExperiences"_s), folder(), version})
        EXPECT_EQ(QFileInfo(dir).permissions() & 0x0077, 0) << dir.toStdString() << " is open to others";
    // The download went to the server's own origin with the token.
    const auto sent = server.requestsTo("GET", u"/bundles/:name"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].header("Authorization").value_or(QByteArray()).startsWith("Bearer "));

    // Held: no second download. The same digest under a new version text counts as held too.
    publish(u"2"_s, kBundle);
    auto again = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
    ASSERT_FALSE(again->error);
    EXPECT_FALSE(*again->value);
    EXPECT_EQ(downloads(), 1);
    // Nothing was downloaded, so the record is not rewritten either and still says version 1.
    EXPECT_TRUE(read(folder() + u"/current.json"_s).contains(u"\"version\":\"1\""_s));

    // The entry file gone: downloaded again.
    QFile::remove(found->entryFile);
    // current.json is still there, but a record alone is not enough: the lookup also needs the
    // entry file it points to.
    EXPECT_FALSE(cache.loadCachedExperience(u"tarvik/todolist"_s));
    auto restored = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
    EXPECT_TRUE(restored->value.value_or(false));
    EXPECT_EQ(downloads(), 2);

    // A new bundle: a second version folder, the first stays.
    const QByteArray newer = kBundle + "<p>v3</p>";
    // Other bytes give another digest, so the new version lands beside the old folder instead of
    // overwriting it.
    publish(u"3"_s, newer);
    auto updated = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
    EXPECT_TRUE(updated->value.value_or(false));
    EXPECT_EQ(cache.loadCachedExperience(u"tarvik/todolist"_s)->versionDirectory,
              QDir(folder()).filePath(sha256Hex(newer)));
    EXPECT_TRUE(QFileInfo::exists(version));
}

// Each refusal leaves the cell's bundle in use as it was.
TEST_F(ExperienceCacheTest, RefusedManifestsAndDownloadsChangeNothing) {
    // `code` is the expected error code and `downloads` the fetches made by the refused refresh. A
    // wrong entry name is refused from the manifest alone (code 1, no download); a digest mismatch
    // shows only once the bytes have arrived (code 2, one download).
    struct Case {
        const char* name;
        QString entry;
        bool upperDigest;
        bool wrongBytes;
        int code;
        int downloads;
    };
    const Case cases[] = {
        {"another entry file", u"main.html"_s, false, false, 1, 0},
        {"entry in other case", u"Index.html"_s, false, false, 1, 0},
        {"entry in a folder", u"../index.html"_s, false, false, 1, 0},
        {"upper-case digest", u"index.html"_s, true, false, 2, 1},
        {"bytes not as published", u"index.html"_s, false, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, first filled with a good version 1, so there is a
        // bundle in use that the refusal could damage.
        QTemporaryDir dir;
        ExperienceCache cache(*service, dir.path());
        publish(u"1"_s, kBundle);
        ASSERT_TRUE(finish(cache.ensureCachedExperience(u"tarvik/todolist"_s))->value.value_or(false));
        const auto before = cache.loadCachedExperience(u"tarvik/todolist"_s);
        const QString record = read(dir.filePath(u"AssetExperiences/tarvik_todolist/current.json"_s));
        // Forgets the download of the good bundle, so that `downloads()` counts the refused
        // refresh alone.
        server.clearRequests();

        const QByteArray other = kBundle + "<p>other</p>";
        publish(u"2"_s, other, c.upperDigest ? std::optional(sha256Hex(other).toUpper()) : std::nullopt,
                c.entry);
        // Must follow `publish`, which sets `bundle` itself. The manifest keeps the digest of
        // `other`, while the server now sends eight more bytes.
        if (c.wrongBytes)
            bundle = other + "tampered";
        auto outcome = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
        const auto error = outcome->errorAs<ExperienceCacheError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(downloads(), c.downloads);
        EXPECT_EQ(cache.loadCachedExperience(u"tarvik/todolist"_s), before);
        EXPECT_EQ(read(dir.filePath(u"AssetExperiences/tarvik_todolist/current.json"_s)), record);
        // The refused bundle must leave no version folder under its digest, even when its bytes
        // were fetched.
        EXPECT_FALSE(
            QFileInfo::exists(dir.filePath(u"AssetExperiences/tarvik_todolist/"_s + sha256Hex(other))));
    }
}

// With an empty data path the lookups find nothing, yet a refresh still fetches the bundle once:
// the missing folder is reported only after the download, as `unavailable`.
TEST_F(ExperienceCacheTest, WithoutADataFolderTheVerifiedDownloadHasNowhereToGo) {
    ExperienceCache cache(*service, QString());
    EXPECT_FALSE(cache.experienceCacheDirectory(u"tarvik/todolist"_s));
    EXPECT_FALSE(cache.loadCachedExperience(u"tarvik/todolist"_s));
    auto outcome = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
    const auto error = outcome->errorAs<ExperienceCacheError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ExperienceCacheError::unavailable);
    EXPECT_STREQ(error->what(), "Asset experience cache unavailable");
    EXPECT_EQ(downloads(), 1);
}

// current.json is read strictly: its digest must be the folder name a verified download gets.
TEST_F(ExperienceCacheTest, TheLookupTakesOnlyAWellFormedRecord) {
    ExperienceCache cache(*service, root.path());
    const QString digest = sha256Hex(kBundle);
    // Puts a complete version folder in place by hand, so each case below depends on current.json
    // alone and not on the server.
    write(QDir(folder()).filePath(digest + u"/index.html"_s), kBundle);
    // From the experience's folder "../../outside" leads to this file. Because it exists, the path
    // case can fail only through the digest check, not through a missing entry file.
    write(root.filePath(u"outside/index.html"_s), "<p>not a bundle</p>");
    // Joins the text by hand so that `extra` can add keys after the digest; it must begin with a
    // comma.
    const auto record = [&](const QString& entry, const QString& sha, const char* extra = "") {
        return (uR"({"id":"tarvik/todolist","version":"1","entrypoint":")"_s + entry + uR"(","sha256":")"_s +
                sha + u"\""_s + QString::fromUtf8(extra) + u"}"_s)
            .toUtf8();
    };
    struct Case {
        const char* name;
        QByteArray json;
        bool found;
    };
    const Case cases[] = {
        {"well formed", record(u"index.html"_s, digest), true},
        {"a fifth key", record(u"index.html"_s, digest, R"(,"bytes":12)"), true},
        {"another entry file", record(u"main.html"_s, digest), false},
        {"digest in upper case", record(u"index.html"_s, digest.toUpper()), false},
        {"a path for a digest", record(u"index.html"_s, u"../../outside"_s), false},
        {"no digest", R"({"id":"tarvik/todolist","version":"1","entrypoint":"index.html"})", false},
        {"not JSON", "{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the record of the case before, while the version folder stays the same.
        write(folder() + u"/current.json"_s, c.json);
        EXPECT_EQ(cache.loadCachedExperience(u"tarvik/todolist"_s).has_value(), c.found);
    }
}

// Cells of one experience opened together share one manifest fetch and one download.
TEST_F(ExperienceCacheTest, RefreshesOfOneExperienceShareTheOneInFlight) {
    ExperienceCache cache(*service, root.path());
    std::vector<std::shared_ptr<api::test::OutcomeOf<bool>>> outcomes;
    // All five start before any is waited for, so the later four find the first still running.
    for (int i = 0; i < 5; ++i)
        outcomes.push_back(api::test::start(cache.ensureCachedExperience(u"tarvik/todolist"_s)));
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(api::test::waitFor(outcome));
        // Every caller gets the shared result: all five report true although there was one
        // download.
        EXPECT_TRUE(outcome->value.value_or(false));
    }
    EXPECT_EQ(server.requestsTo("GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s).size(), 1);
    EXPECT_EQ(downloads(), 1);
    // Once it ended, a later refresh asks the server again.
    auto later = finish(cache.ensureCachedExperience(u"tarvik/todolist"_s));
    // The manifest is fetched a second time, but its digest is already held, so the answer is
    // false. `value_or(true)` makes a failed refresh fail the check too.
    EXPECT_FALSE(later->value.value_or(true));
    EXPECT_EQ(server.requestsTo("GET", u"/api/asset-experiences/tarvik/todolist/manifest"_s).size(), 2);
}

} // namespace
} // namespace tarvik::scene::experience
