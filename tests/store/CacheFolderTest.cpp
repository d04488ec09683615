// The cache folder's rules: where ids land, age limits, discarding invalid files, whole-file writes,
// the start-up listing and clearing.

#include "StoreFixture.h"

#include "store/cache/CacheIds.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>

using namespace tarvik;
using namespace tarvik::store;
using namespace tarvik::store::testing;

using ::testing::ElementsAre;

namespace {

// Joins id and name, so a comparison shows which of several assets with the same id was kept.
QStringList ids(const std::vector<model::Asset>& assets) {
    QStringList out;
    for (const auto& a : assets)
        out << a.id + QLatin1Char('=') + a.name;
    return out;
}

// Canonical paths have links and ".." resolved, so a path that climbs out can't pass as inside.
// The added slash keeps a sibling such as "cache2" from matching "cache". The answer is a text, so
// that a failed test prints the offending path.
QString pathInside(const QString& folder, const QString& path) {
    return QFileInfo(path).canonicalFilePath().startsWith(QFileInfo(folder).canonicalFilePath() +
                                                          QLatin1Char('/'))
               ? q("inside")
               : q("outside: ") + path;
}

} // namespace

// --- ids in file names ---------------------------------------------------------------------------

TEST_F(CacheTest, IdsNeverLeaveTheFolderOrCollide) {
    const auto f = folder();
    // "a/b", "a_b" and "a%2Fb" stand together because a scheme that replaces or escapes the slash
    // could give two of them the same file name.
    const char* hostile[] = {"/",      "..",      ".", "../../escape", "a/b",         "a_b",   "a%2Fb", "~",
                             "日本/é", "e\u0301", "",  "with space",   "line\nbreak", "org_x", "C:\\x"};
    // All ids are saved before any is read back. If two shared a file, the later save would
    // overwrite the earlier one and the second loop would find the wrong id.
    for (const char* id : hostile) {
        f.saveSceneFull(scene(id, id), std::nullopt, {asset("c1", id)}, std::nullopt, q(id));
        f.saveOrganizationFull(scene(id, id), {}, {});
        f.saveConversation(conversation(id));
    }
    ASSERT_TRUE(log->messages(model::LogLevel::error).empty());
    // The walk starts at the home folder, not at the cache folder, so a file that landed a few
    // levels too high is found as well.
    for (const QString& file : filesBelow(home.path()))
        EXPECT_EQ(pathInside(directory, home.path() + QLatin1Char('/') + file), q("inside"));
    for (const char* id : hostile) {
        SCOPED_TRACE(id);
        const auto s = f.loadSceneFull(q(id));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->scene.id, q(id));
        EXPECT_EQ(s->assets.front().name, q(id));
        // The id was also passed as the scene's hash, so this shows that each head belongs to its
        // own scene.
        EXPECT_EQ(f.cachedHead(q(id)), q(id));
        const auto w = f.loadOrganizationFull(q(id));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->organization.id, q(id));
        const auto c = f.loadConversation(q(id));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->id, q(id));
    }
    // Texts that differ only in their Unicode form are different ids.
    EXPECT_NE(f.sceneFolder(q("é")), f.sceneFolder(q("e\u0301")));
    // One world for each id: had two ids shared a folder, the listing would be shorter.
    EXPECT_EQ(f.loadAllOrganizations().size(), std::size(hostile));
}

// The name is the id's UTF-8 in the URL form of Base64 without padding, an alphabet that has
// neither "/" nor ".". For "..", the bytes 2E 2E split into the six-bit values 11, 34 and 56,
// which are the letters L, i and 4.
TEST(CacheIds, NameFormIsReversibleAndPathFree) {
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"", ""},
        {"/", "Lw"},
        {"..", "Li4"},
        {"s1", "czE"},
        {"\xff\xfe", "77-977-9"}, // not UTF-8: each bad byte becomes U+FFFD first
        {"ü/?", "w7wvPw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(cacheNameForId(q(c.id)), q(c.name));
    }
}

// Ids that differ only in surrogates without a partner are different ids with different names,
// in the reversible form and in the digest alike; a whole pair keeps its UTF-8 name.
TEST(CacheIds, LoneSurrogatesKeepIdsApart) {
    using namespace Qt::Literals::StringLiterals;
    // One character outside the basic plane, stored as two UTF-16 units that belong together.
    const QString pair = u"\U0001F600"_s;
    const QString ids[] = {
        u"a"_s + QChar(0xd800),
        u"a"_s + QChar(0xd801),
        u"a"_s + QChar(0xdc00),
        u"a"_s + QChar(0xdc00) + QChar(0xd800), // reversed: two lone units
        u"a?"_s,
        u"a\ufffd"_s,
        u"a"_s,
        u"a"_s + pair,
    };
    QSet<QString> names, digests;
    for (const QString& id : ids) {
        names.insert(cacheNameForId(id));
        // The 200 extra characters push the id past the length that fits the reversible form, so
        // the same endings are tried on the digest.
        digests.insert(cacheNameForId(QString(200, u'x') + id));
    }
    // A set drops repeats, so a full count means that no two ids got the same name.
    EXPECT_EQ(names.size(), qsizetype(std::size(ids)));
    EXPECT_EQ(digests.size(), qsizetype(std::size(ids)));
    EXPECT_EQ(
        cacheNameForId(u"a"_s + pair),
        QString::fromLatin1((u"a"_s + pair)
                                .toUtf8()
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
    // A reversible name has no dot, so it can't be mistaken for a digest name, which starts with
    // "h.".
    for (const QString& name : names)
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'.')) << name.toStdString();
}

TEST_F(CacheTest, LongIdsAreCachedUnderADigestName) {
    const auto f = folder();
    // 186 bytes still fit the reversible form; past that the name is a digest.
    const struct {
        // Base64 turns three bytes into four characters: 186 bytes give 62 groups and so 248
        // characters, while 187 would need 250. The limit counts bytes, not characters, so 93
        // two-byte letters still fit and 94 don't.
        QString id;
        bool digest;
    } cases[] = {
        {QString(186, u'a'), false},    {QString(187, u'a'), true},
        {QString(187, u'b'), true},     {QString(93, u'\u00e9'), false}, // 186 bytes of UTF-8
        {QString(94, u'\u00e9'), true}, {QString(2000, u'x') + QStringLiteral("/../end"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.size());
        const QString name = cacheNameForId(c.id);
        EXPECT_EQ(name.startsWith(u"h."), c.digest) << name.toStdString();
        EXPECT_LE(name.size(), kMaxReversibleName);
        // The same long id goes through each kind of file, as scenes, agents, worlds and
        // conversations each build a path from it. Reading waits until all are saved, so a shared
        // name would show.
        f.saveSceneFull(scene(c.id.toUtf8().constData(), "S"), std::nullopt, {asset("c1", "cell")},
                        std::nullopt, q("hash"));
        f.saveAgents({agent("a1")}, std::nullopt, std::nullopt, c.id);
        f.saveOrganizationFull(scene(c.id.toUtf8().constData(), "W"), {}, {});
        f.saveConversation(conversation(c.id.toUtf8().constData()));
    }
    ASSERT_TRUE(log->messages(model::LogLevel::error).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.size());
        const auto s = f.loadSceneFull(c.id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->scene.id, c.id);
        EXPECT_EQ(f.cachedHead(c.id), q("hash"));
        EXPECT_TRUE(f.loadAgents(c.id));
        const auto w = f.loadOrganizationFull(c.id);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->organization.id, c.id);
        const auto conv = f.loadConversation(c.id);
        ASSERT_TRUE(conv);
        EXPECT_EQ(conv->id, c.id);
    }
    EXPECT_EQ(f.loadAllOrganizations().size(), std::size(cases));
    // A digest has a fixed length, so a path stops growing with its id.
    EXPECT_EQ(f.sceneFolder(QString(187, u'a')).length(), f.sceneFolder(QString(5000, u'a')).length());

    // A digest-named file read for another id (it was copied there) is a miss.
    const QString one = QString(300, u'1');
    const QString other = QString(300, u'2');
    f.saveConversation(conversation(one.toUtf8().constData()));
    // `QFile::copy` doesn't overwrite, so the target is cleared first. Removing a file that isn't
    // there does no harm.
    QFile::remove(f.conversationPath(other));
    ASSERT_TRUE(QFile::copy(f.conversationPath(one), f.conversationPath(other)));
    // A digest can't be turned back into an id, so the loader has to go by the id inside the
    // record.
    EXPECT_FALSE(f.loadConversation(other));
}

TEST_F(CacheTest, FilesAreWrittenForTheUserAlone) {
    const auto f = folder();
    // An earlier file readable to others is replaced by a private one.
    QDir().mkpath(f.sceneFolder(q("s1")));
    QFile old(f.sceneFolder(q("s1")) + q("/full.json"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // The mode is set outright, because the one a new file gets depends on the process's umask.
    ASSERT_EQ(::chmod(QFile::encodeName(old.fileName()).constData(), 0644), 0);

    f.saveSceneFull(scene("s1"), std::nullopt, {asset("c1")}, std::nullopt, q("h"));
    f.saveConversation(conversation("c1"));
    f.saveOrganizations({scene("w1")});
    for (const QString& file : filesBelow(directory)) {
        SCOPED_TRACE(file.toStdString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(directory + QLatin1Char('/') + file).constData(), &info), 0);
        // The mask drops the file type bits. The test is for exactly 0600, so a missing owner
        // permission fails as well.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

// --- de-duplication and the id test ------------------------------------------------------------------

TEST(CacheIds, UniqueAssetsKeepTheLastOfEachTrimmedId) {
    // Trimmed, the ids are x, y, x and two blanks. The last x wins and keeps its own place, so the
    // result is y and then the second x, whose id is still written with its spaces. Blank ids are
    // dropped.
    const std::vector<model::Asset> input{asset("x", "first x"), asset("y", "y"), asset(" x\n", "second x"),
                                          asset("", "empty"), asset(" \t", "blank")};
    EXPECT_THAT(ids(uniqueAssets(input)), ElementsAre(q("y=y"), q(" x\n=second x")));
    EXPECT_TRUE(uniqueAssets({}).empty());
    const std::vector<model::Asset> distinct{asset("b", "1"), asset("a", "2"), asset("c", "3")};
    EXPECT_THAT(ids(uniqueAssets(distinct)), ElementsAre(q("b=1"), q("a=2"), q("c=3")));

    // Shared cells, the same way.
    for (const auto* list : {&input, &distinct}) {
        // The store also holds cells as shared values, and `uniqueCells` has to give the same
        // choice and order for them as `uniqueAssets`.
        std::vector<SharedValue<model::Asset>> cells(list->begin(), list->end());
        std::vector<model::Asset> kept;
        for (const auto& cell : uniqueCells(std::move(cells)))
            kept.push_back(*cell);
        EXPECT_EQ(ids(kept), ids(uniqueAssets(*list)));
    }
}

// A list passes when its ids, once trimmed, are neither blank nor repeated. Case counts, so "A"
// and "a" are two ids, and a list without entries passes. Unlike `uniqueAssets`, this test repairs
// nothing.
TEST(CacheIds, IdTest) {
    const struct {
        std::vector<const char*> ids;
        bool valid;
    } cases[] = {
        {{}, true},         {{"a", "b"}, true}, {{"a", " a"}, false}, {{"a", "a\n"}, false},
        {{"a", ""}, false}, {{"  "}, false},    {{"A", "a"}, true},
    };
    for (const auto& c : cases) {
        std::vector<model::Asset> assets;
        for (const char* id : c.ids)
            assets.push_back(asset(id));
        EXPECT_EQ(idsAreValid(assets), c.valid) << ::testing::PrintToString(c.ids);
    }
}

TEST_F(CacheTest, SavedSceneHoldsOnlyUniqueCells) {
    const auto f = folder();
    // Repeats are dropped while saving, with the last one kept: x=1 gives way to x=3, which comes
    // after y=2. In the enriched file a repeat would otherwise make the next fresh load discard
    // the whole file.
    f.saveSceneFull(scene("s1"), std::nullopt,
                    {asset("x", "1"), asset("y", "2"), asset("x", "3"), asset("", "4")}, std::nullopt,
                    std::nullopt);
    f.saveEnrichedAssets({asset("x", "1"), asset("y", "2"), asset("x", "3"), asset("", "4")}, q("s1"));
    const auto loaded = f.loadSceneFull(q("s1"));
    ASSERT_TRUE(loaded);
    EXPECT_THAT(ids(loaded->assets), ElementsAre(q("y=2"), q("x=3")));
    const auto enriched = f.loadEnrichedAssets(q("s1"));
    ASSERT_TRUE(enriched);
    EXPECT_THAT(ids(*enriched), ElementsAre(q("y=2"), q("x=3")));
}

TEST_F(CacheTest, ASceneCopyOfSharedCellsIsTheCopyOfTheCells) {
    const auto f = folder();
    const std::vector<model::Asset> cells{asset("x", "1"), asset("y", "2"), asset("x", "3")};
    const std::vector<model::SceneMember> members{member("m1")};
    const std::vector<model::Job> jobs{job("j1")};
    // Saves the same scene through one of the two entry points and returns the raw bytes of the
    // file. Both write to the same path, so the first result is held in a string before the second
    // save.
    auto written = [&](bool shared) {
        if (shared)
            f.saveSceneFullShared(scene("s1"), members,
                                  std::vector<SharedValue<model::Asset>>(cells.begin(), cells.end()), jobs,
                                  q("h1"));
        else
            f.saveSceneFull(scene("s1"), members, cells, jobs, q("h1"));
        QFile file(f.sceneFolder(q("s1")) + q("/full.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    };
    const std::string fromCells = written(false);
    // Equal to the byte, including the time of saving, because the clock isn't moved between the
    // two saves.
    EXPECT_EQ(written(true), fromCells);
    const auto loaded = f.loadSceneFull(q("s1"));
    ASSERT_TRUE(loaded);
    EXPECT_THAT(ids(loaded->assets), ElementsAre(q("y=2"), q("x=3")));
    EXPECT_EQ(loaded->members.size(), 1u);
    EXPECT_EQ(loaded->jobs.size(), 1u);
}

TEST_F(CacheTest, APagesSharedCellsAreWrittenAsTheRecordThatReadsThemBack) {
    const auto f = folder();
    const std::vector<model::Asset> cells{asset("x", "1"), asset("y", "2")};
    f.saveEnrichedAssetsShared(SharedValue<std::vector<model::Asset>>(cells), q("s1"));
    QFile file(f.sceneFolder(q("s1")) + q("/enriched.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The shared save must write what encoding the plain record gives, since the loader decodes
    // that record. `clock.now()` matches the stamp in the file because the clock has stood still
    // since the save.
    EXPECT_EQ(file.readAll().toStdString(),
              model::sharedJSONEncoder().encode(CachedEnrichedAssets{cells, clock.now()}).toStdString());
    const auto loaded = f.loadEnrichedAssets(q("s1"));
    ASSERT_TRUE(loaded);
    EXPECT_THAT(ids(*loaded), ElementsAre(q("x=1"), q("y=2")));
}

// --- age limits -----------------------------------------------------------------------------------------

TEST_F(CacheTest, AgentsCountForUnderTwoMinutes) {
    const auto f = folder();
    const QString path = f.sceneFolder(q("s1")) + q("/agents.json");
    const struct {
        double age;
        bool fresh;
    } cases[] = {{0, true}, {119, true}, {119.999, true}, {120, false}, {86'400, false}, {-3600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        const auto saved = model::TKDate::fromReference(800000000);
        // Back to the same start for each case, so the save is stamped with this time and `age` is
        // the only difference.
        clock.setNow(saved);
        f.saveAgents({agent("a1")}, std::nullopt, std::nullopt, q("s1"));
        clock.setNow(saved.addingSeconds(c.age));
        EXPECT_EQ(f.loadAgents(q("s1")).has_value(), c.fresh);
        // A file that is too old is a miss but isn't deleted. The next save replaces it.
        EXPECT_TRUE(QFile::exists(path));
    }
}

// The same rule as for agents with a limit of 86,400 seconds: one second less is fresh, exactly a
// day is not.
TEST_F(CacheTest, EnrichedCellsCountForUnderADay) {
    const auto f = folder();
    const QString path = f.sceneFolder(q("s1")) + q("/enriched.json");
    const struct {
        double age;
        bool fresh;
    } cases[] = {{0, true}, {86'399, true}, {86'400, false}, {200'000, false}, {-60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        const auto saved = model::TKDate::fromReference(800000000);
        clock.setNow(saved);
        f.saveEnrichedAssets({asset("c1")}, q("s1"));
        clock.setNow(saved.addingSeconds(c.age));
        EXPECT_EQ(f.loadEnrichedAssets(q("s1")).has_value(), c.fresh);
        EXPECT_TRUE(QFile::exists(path));
    }
    // Being too old is normal, so it isn't reported as an invalid file would be.
    EXPECT_TRUE(log->messages(model::LogLevel::warn).empty());
}

TEST_F(CacheTest, OtherFilesHaveNoAgeLimit) {
    const auto f = folder();
    clock.setNow(model::TKDate::fromReference(100));
    f.saveOrganizations({scene("w1")});
    f.saveOrganizationFull(scene("w1"), {}, {});
    f.saveSceneFull(scene("s1"), std::nullopt, {}, std::nullopt, q("h"));
    f.saveConversation(conversation("c1"));
    // About 28 years after the saves, far beyond both limits tested above.
    clock.setNow(model::TKDate::fromReference(900000000));
    EXPECT_TRUE(f.loadOrganizations());
    EXPECT_TRUE(f.loadOrganizationFull(q("w1")));
    EXPECT_TRUE(f.loadSceneFull(q("s1")));
    EXPECT_EQ(f.cachedHead(q("s1")), q("h"));
    EXPECT_TRUE(f.loadConversation(q("c1")));
}

// --- invalid files --------------------------------------------------------------------------------------

TEST_F(CacheTest, InvalidSceneRecordIsDiscarded) {
    const auto f = folder();
    const QString dir = f.sceneFolder(q("s1"));
    const struct {
        const char* name;
        std::vector<model::SceneMember> members;
        std::vector<model::Job> jobs;
    } cases[] = {
        {"members differing by spaces", {member("m1"), member(" m1 ")}, {}},
        {"blank member id", {member(" ")}, {}},
        {"repeated job ids", {}, {job("j1"), job("j1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one warning, so the one from the case before has to go.
        log->clear();
        f.saveSceneFull(scene("s1"), c.members, {asset("c1")}, c.jobs, q("h1"));
        f.saveEnrichedAssets({asset("c1")}, q("s1"));
        EXPECT_FALSE(f.loadSceneFull(q("s1")));
        EXPECT_FALSE(QFile::exists(dir + q("/full.json")));
        // The head goes with the record. If it stayed, `cachedHead` would still answer "h1" for a
        // scene whose contents are no longer cached.
        EXPECT_FALSE(QFile::exists(dir + q("/head.json")));
        EXPECT_TRUE(QFile::exists(dir + q("/enriched.json")));
        EXPECT_THAT(log->messages(model::LogLevel::warn),
                    ElementsAre(q("[CacheService] Discarded invalid scene cache for s1")));
    }
}

TEST_F(CacheTest, HeadFallbackTestsOnlyTheCells) {
    const auto f = folder();
    const QString dir = f.sceneFolder(q("s1"));
    // Repeated job ids do not stop the fallback, and nothing is removed.
    f.saveSceneFull(scene("s1"), std::nullopt, {asset("c1")}, std::vector<model::Job>{job("j"), job("j")},
                    q("h1"));
    // The hash is kept in head.json and in full.json as well. With the first gone, `cachedHead`
    // has to take it from the second.
    QFile::remove(dir + q("/head.json"));
    EXPECT_EQ(f.cachedHead(q("s1")), q("h1"));
    EXPECT_TRUE(QFile::exists(dir + q("/full.json")));

    // Cells that fail the id test do.
    auto record = f.read<CachedSceneFull>(dir + q("/full.json"));
    ASSERT_TRUE(record);
    record->assets = {asset("c1"), asset("c1 ")};
    // Written directly, because `saveSceneFull` would drop the earlier of the two cells, whose ids
    // are the same once trimmed, and the file would be valid again.
    f.write(dir + q("/full.json"), *record);
    EXPECT_EQ(f.cachedHead(q("s1")), std::nullopt);
    // Asking for the head doesn't discard anything, whatever it finds. Removing an invalid record
    // is left to `loadSceneFull`.
    EXPECT_TRUE(QFile::exists(dir + q("/full.json")));
    EXPECT_TRUE(log->messages(model::LogLevel::warn).empty());
}

TEST_F(CacheTest, InvalidFreshEnrichedCellsAreDiscarded) {
    const auto f = folder();
    const QString path = f.sceneFolder(q("s1")) + q("/enriched.json");
    f.saveEnrichedAssets({asset("c1")}, q("s1")); // makes the folder
    // A direct write again, as the normal save would have removed the repeated id. The time is
    // now, so the file is fresh and its ids do get tested.
    f.write(path, CachedEnrichedAssets{{asset("c1"), asset(" c1")}, clock.now()});
    log->clear();
    EXPECT_FALSE(f.loadEnrichedAssets(q("s1")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THAT(log->messages(model::LogLevel::warn),
                ElementsAre(q("[CacheService] Discarded invalid enriched asset cache for s1")));

    // Too old to count: ignored before it is tested, and left in place.
    log->clear();
    // Exactly a day old, so the age test turns it away before the ids are looked at: no warning
    // and no removal, although the cells are the same invalid pair.
    f.write(path, CachedEnrichedAssets{{asset("c1"), asset(" c1")}, clock.now().addingSeconds(-86'400)});
    EXPECT_FALSE(f.loadEnrichedAssets(q("s1")));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(log->messages(model::LogLevel::warn).empty());
}

// A file that can't be decoded is treated differently from one that decodes but breaks the id
// rules: it is a plain miss, stays where it is and leaves nothing in the log. A file that was
// never saved gives the same answer.
TEST_F(CacheTest, UndecodableFilesAreMissesLeftInPlace) {
    const auto f = folder();
    const QString full = f.sceneFolder(q("s1")) + q("/full.json");
    writeFile(full, R"({"scene":{"id":"s1"},"members":[],"assets":[],"jobs":[],"cached_at":1})");
    writeFile(f.organizationsPath(), "[]");
    writeFile(f.conversationPath(q("c1")), "\x00\x01");
    EXPECT_FALSE(f.loadSceneFull(q("s1")));
    EXPECT_FALSE(f.loadOrganizations());
    EXPECT_FALSE(f.loadConversation(q("c1")));
    EXPECT_FALSE(f.loadOrganizationFull(q("never saved")));
    EXPECT_TRUE(QFile::exists(full));
    EXPECT_TRUE(log->entries().empty());
}

// --- writing ---------------------------------------------------------------------------------------------

TEST_F(CacheTest, InterruptedWriteLeavesTheEarlierFileWhole) {
    // `folder()` is called anew for each step, so what is read back comes from the disk and not
    // from an object that remembers the save.
    folder().saveOrganizations({scene("w1", "Before")});
    const QByteArray before = readFile(folder().organizationsPath());
    ASSERT_FALSE(before.isEmpty());
    log->clear();

    // The writer dies half-way through the bytes.
    const auto broken = folder([](QIODevice& device, const QByteArray& bytes) {
        // Half of the bytes do reach the device, and the return value then reports the failure.
        // The save must not put the unfinished file in place of the earlier one.
        device.write(bytes.left(bytes.size() / 2));
        return false;
    });
    broken.saveOrganizations({scene("w1", "After"), scene("w2")});

    EXPECT_EQ(readFile(folder().organizationsPath()), before);
    const auto loaded = folder().loadOrganizations();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ(loaded->front().name, q("Before"));
    EXPECT_EQ(filesBelow(directory), QStringList{q("orgs.json")}); // no temporary file left behind
    EXPECT_THAT(log->messages(model::LogLevel::error),
                ElementsAre(q("[CacheService] Write failed: The file could not be written.")));
    // The "Wrote" line is logged for a finished write, so a failed one must not leave it.
    EXPECT_TRUE(log->messages(model::LogLevel::debug).empty());
}

TEST_F(CacheTest, UnencodableRecordWritesNothing) {
    const auto f = folder();
    f.saveConversation(conversation("c1"));
    const QByteArray before = readFile(f.conversationPath(q("c1")));
    log->clear();
    auto bad = conversation("c1");
    // JSON has no way to write NaN, so encoding fails and the file saved before stays as it was.
    bad.tokenUsage->estimatedCost = std::numeric_limits<double>::quiet_NaN();
    f.saveConversation(bad);
    EXPECT_EQ(readFile(f.conversationPath(q("c1"))), before);
    const auto errors = log->messages(model::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    // Just the beginning is compared, as the rest is the encoder's own explanation.
    EXPECT_TRUE(errors.front().startsWith(q("[CacheService] Write failed: ")));
}

TEST_F(CacheTest, SuccessfulWritesLogTheFileName) {
    const auto f = folder();
    f.saveSceneFull(scene("s1"), std::nullopt, {}, std::nullopt, q("h"));
    // An empty list is still a record worth saving: it writes a file and logs it like any other.
    f.saveOrganizations({});
    // The scene's record is written before its head, and the log keeps that order.
    EXPECT_THAT(log->messages(model::LogLevel::debug),
                ElementsAre(q("[CacheService] Wrote full.json"), q("[CacheService] Wrote head.json"),
                            q("[CacheService] Wrote orgs.json")));
    for (const auto& e : log->entries()) {
        EXPECT_EQ(e.source, q("CacheService"));
        EXPECT_TRUE(e.metadata.empty());
        EXPECT_FALSE(e.error);
    }
}

// orgs.json and icons.json lie directly in the cache folder, and their saves don't create it.
// Saving something that needs a sub-folder makes the whole path, which brings the cache folder
// back, and the top-level saves work again after that.
TEST_F(CacheTest, DeletedFolderIsMadeAgainOnlyBySavesWithSubFolders) {
    const auto f = folder();
    ASSERT_TRUE(QDir(directory).removeRecursively());

    // Neither call throws or returns an error. The failure shows in the log and in the missing
    // file.
    f.saveOrganizations({scene("w1")});
    f.saveIcons(std::nullopt, std::nullopt, {});
    EXPECT_FALSE(QFile::exists(f.organizationsPath()));
    EXPECT_FALSE(QFile::exists(f.iconsPath()));
    const auto errors = log->messages(model::LogLevel::error);
    ASSERT_EQ(errors.size(), 2u);
    for (const QString& error : errors) {
        EXPECT_TRUE(error.startsWith(q("[CacheService] Write failed: ")));
        // Longer than the bare prefix, so the message does give a reason.
        EXPECT_GT(error.size(), q("[CacheService] Write failed: ").size());
    }

    f.saveAgents({agent("a1")}, std::nullopt, std::nullopt, q("s1"));
    EXPECT_TRUE(f.loadAgents(q("s1")));
    f.saveOrganizations({scene("w1")});
    EXPECT_TRUE(f.loadOrganizations());
}

TEST_F(CacheTest, FoldersAreTheUsersAlone) {
    // Folders left readable to others by an earlier run are tightened.
    for (const QString& dir : QStringList{directory, directory + q("/conversations")}) {
        // Both folders exist with mode 0755 before the cache is set up, so the cache has to
        // correct their mode and can't rely on having made them itself.
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    }
    // Its parent is not the cache's to change: set here as a fresh start would have made it.
    ASSERT_EQ(::chmod(QFile::encodeName(home.path() + q("/tarvik")).constData(), 0700), 0);
    const auto f = folder();
    f.saveConversation(conversation("c1"));
    // This scene's folder doesn't exist yet, so the check below covers a newly made folder beside
    // the two that were already there.
    f.saveAgents({}, std::nullopt, std::nullopt, q("s1"));
    for (const QString& dir : QStringList{home.path() + q("/tarvik"), directory,
                                          directory + q("/conversations"), f.sceneFolder(q("s1"))}) {
        SCOPED_TRACE(dir.toStdString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &info), 0);
        // Exactly 0700: folders need the execute bit to be entered, where files get 0600.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

// --- listing and clearing ----------------------------------------------------------------------------------

TEST_F(CacheTest, StartUpListingReadsOnlyWorldFolders) {
    const auto f = folder();
    f.saveOrganizations({scene("w1"), scene("w2")});
    f.saveOrganizationFull(scene("w1", "One"), {scene("s1")}, {member("m1")});
    f.saveOrganizationFull(scene("w2", "Two"), {}, {});
    f.saveSceneFull(scene("s1"), std::nullopt, {}, std::nullopt, std::nullopt);
    f.saveConversation(conversation("c1"));
    QDir().mkpath(f.organizationFolder(q("w3")));                                       // no full.json
    writeFile(f.organizationFolder(q("w4")) + q("/full.json"), "{\"organization\":1}"); // does not decode
    writeFile(directory + q("/org_file.json"), "{}");

    QStringList names;
    for (const auto& w : f.loadAllOrganizations())
        names << w.organization.name;
    // Sorted, because the order in which folders are listed isn't part of the rule.
    names.sort();
    EXPECT_EQ(names, (QStringList{q("One"), q("Two")}));

    // A cache folder that was never made gives an empty list, as on a first start.
    EXPECT_TRUE(CacheFolder(home.path() + q("/missing"), clock).loadAllOrganizations().empty());
}

TEST_F(CacheTest, ClearAllEmptiesOnlyTheCacheFolder) {
    const auto f = folder();
    writeFile(home.path() + q("/tarvik/sibling.txt"), "keep");
    f.saveOrganizations({scene("w1")});
    f.saveSceneFull(scene("s1"), std::nullopt, {}, std::nullopt, q("h"));
    f.saveConversation(conversation("c1"));

    f.clearAll();
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_TRUE(filesBelow(directory).isEmpty());
    // `filesBelow` looks for files, so this second check also makes sure that no empty sub-folders
    // are left.
    EXPECT_TRUE(QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(readFile(home.path() + q("/tarvik/sibling.txt")), "keep");
    EXPECT_THAT(log->messages(model::LogLevel::info), ElementsAre(q("[CacheService] Cache cleared")));

    // The folder itself has to outlast the clearing: saving icons makes no folders, so it would
    // fail if `clearAll` had removed this one too.
    f.saveIcons(std::nullopt, std::nullopt, {Tint{q("#000"), q("Black")}});
    EXPECT_TRUE(f.loadIcons());
    f.saveOrganizations({scene("w2")});
    EXPECT_TRUE(f.loadOrganizations());
}

TEST_F(CacheTest, NoCacheLocationMeansNoCache) {
    // A null path stands for a system that names no cache location. Appending to it as usual would
    // give "/orgs.json" and the like, which is why the path methods return an empty text instead.
    const CacheFolder none(QString(), clock);
    // No path at all, so nothing can land at the top of the file system.
    for (const QString& path : {none.organizationsPath(), none.iconsPath(), none.organizationFolder(q("w1")),
                                none.sceneFolder(q("s1")), none.conversationPath(q("c1"))})
        ASSERT_TRUE(path.isEmpty()) << path.toStdString();
    EXPECT_FALSE(none.create());
    // Without a location the saves do nothing and the loads are misses, so callers need no special
    // case for it.
    none.saveOrganizations({scene("w1")});
    none.saveSceneFull(scene("s1"), std::nullopt, {}, std::nullopt, q("h"));
    none.saveConversation(conversation("c1"));
    none.saveIcons(std::nullopt, std::nullopt, {});
    none.clearAll();
    EXPECT_FALSE(none.loadOrganizations());
    EXPECT_FALSE(none.loadSceneFull(q("s1")));
    EXPECT_FALSE(none.cachedHead(q("s1")));
    EXPECT_TRUE(none.loadAllOrganizations().empty());
    for (const char* path : {"/orgs.json", "/icons.json", "/full.json", "/head.json", "/conversations"})
        EXPECT_FALSE(QFile::exists(q(path))) << path;
    // Not even an error for the saves or the "Cache cleared" line: having no cache is a state, not
    // a failure.
    EXPECT_TRUE(log->entries().empty());
}
