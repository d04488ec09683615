/*
 * Exercises Settings against real ini files in temporary folders. Values are written through one
 * object and read back from the same object, from a second object on a copy of the file
 * (freshCopy), or from the raw bytes on disk. writeFile and writeFileUnseen play another program
 * that rewrites the file behind the object's back, the latter with length and modification time
 * unchanged. The tests cover file permissions, keys and values that are hard to store, change
 * signals and their thread, and which writes replace the file.
 */
#include "model/core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>

using tarvik::model::Settings;

// gtest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace, where QString is declared, and not in the unnamed one below.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Copies the file to a folder this process has never opened, so that reading it there parses the
// bytes on disk instead of the process's in-memory copy.
Settings* freshCopy(const Settings& from, const QTemporaryDir& dir, QObject* parent) {
    const QString folder = dir.filePath(QStringLiteral("copy"));
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a copy left by an earlier call with the same folder has
    // to go first.
    QFile::remove(QDir(folder).filePath(Settings::fileName(from.kind())));
    EXPECT_TRUE(QFile::copy(from.filePath(), QDir(folder).filePath(Settings::fileName(from.kind()))));
    // The parent owns the new object. Callers declare that parent after the temporary folder, so
    // the copy is destroyed while its folder still exists.
    return new Settings(folder, from.kind(), parent);
}

// Truncates and writes the existing file, so its inode stays the same. A failed ASSERT leaves only
// this function, not the test that called it.
void writeFile(const QString& path, const QByteArray& contents) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

// Another program's rewrite in place that leaves the file as long as it was and its modification
// time as it was, as a write within the same tick of the file system's clock does.
void writeFileUnseen(const QString& path, const QByteArray& contents) {
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    // Only the bytes may differ. Contents of another length would give the rewrite away by size,
    // and the test would no longer prove what it is for.
    ASSERT_EQ(qint64(before.st_size), contents.size()) << "the same length: " << QFile(path).size();
    writeFile(path, contents);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // Has to come after the write, which itself moves the modification time. The array holds the
    // access time first, then the modification time.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

TEST(Settings, FilesLiveInTheGivenFolder) {
    QTemporaryDir dir;
    Settings shared(dir.path(), Settings::Kind::shared);
    Settings app(dir.path(), Settings::Kind::app);
    // The same key goes into both kinds with different values, so a shared file or a mixed-up name
    // would show in the reads below.
    shared.setText(QStringLiteral("k"), QStringLiteral("s"));
    app.setText(QStringLiteral("k"), QStringLiteral("a"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("shared.ini"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("tarvik.ini"))));
    EXPECT_EQ(shared.text(QStringLiteral("k")), QStringLiteral("s"));
    EXPECT_EQ(app.text(QStringLiteral("k")), QStringLiteral("a"));
    EXPECT_TRUE(Settings::defaultFolder().endsWith(QStringLiteral("/tarvik")));
}

TEST(Settings, TheFolderAndFilesAreTheUsersAlone) {
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
        // stat the zeroed struct yields mode 0.
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        // Drops the file type bits and keeps the permission bits, so a folder and a file can both
        // be compared with plain octal modes.
        return info.st_mode & 07777;
    };
    // Each case: the folder's and the files' modes before the objects are made (0: missing).
    struct Case {
        const char* name;
        mode_t folder;
        mode_t files;
    };
    const Case cases[] = {
        {"nothing there yet", 0, 0},
        {"a folder readable to others", 0755, 0},
        {"files readable to others", 0755, 0644},
        {"already private", 0700, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("tarvik"));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkdir(folder));
            // The mode is set by chmod because the one mkdir gives depends on the process's umask.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
        }
        // The files are laid down before any Settings object exists, so a tightened mode seen
        // later is the constructor's doing.
        for (const auto kind : {Settings::Kind::shared, Settings::Kind::app}) {
            const QString file = QDir(folder).filePath(Settings::fileName(kind));
            if (c.files) {
                writeFile(file, "[General]\nk=v\n");
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.files), 0);
            }
        }
        Settings shared(folder, Settings::Kind::shared);
        Settings app(folder, Settings::Kind::app);
        if (c.folder)
            EXPECT_EQ(modeOf(folder), 0700u) << "tightened before any write";
        else
            EXPECT_FALSE(QFileInfo::exists(folder)) << "made by the first write, not by the constructor";
        if (c.files) {
            EXPECT_EQ(modeOf(shared.filePath()), 0600u) << "tightened before any write";
            EXPECT_EQ(modeOf(app.filePath()), 0600u);
        }
        shared.setText(QStringLiteral("k"), QStringLiteral("s"));
        app.setText(QStringLiteral("push"), QStringLiteral("token"));
        // Checked again after the writes: a write puts a new file in place, and the new file has
        // to be private too, not just the one the constructor found.
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(shared.filePath()), 0600u);
        EXPECT_EQ(modeOf(app.filePath()), 0600u);
    }
}

TEST(Settings, KeysAndTextsSurviveTheFileUnchanged) {
    struct Case {
        const char* key;
        const char* value;
    };
    // In the ini format of QSettings a slash starts a group, a percent sign starts an escape, a
    // comma separates list entries and a leading @ marks a typed value. Keys and texts that
    // contain these have to come back as plain strings, as do keys that differ only in case.
    const Case cases[] = {
        {"tarvik_active_server_url", "https://work.example.org:8443/base"},
        {"a/b", "slash key is not a group"},
        {"a\\b", "backslash key is not a group"},
        {"Mixed_Case", "upper"},
        {"mixed_case", "lower"},
        {"%2F", "an escape-looking key"},
        {"with space=and;semicolon", "x"},
        {"unicode_\xc3\xbc", "\xe2\x9c\x93 text"},
        {"commas", "a, b, c"},
        {"query", "https://x.example/p?a=1&b=two#frag"},
        {"at", "@ByteArray(not data)"},
        {"padded", "  spaced  "},
        {"lines", "one\ntwo"},
        {"empty", ""},
    };
    QTemporaryDir dir;
    Settings settings(dir.path(), Settings::Kind::shared);
    for (const auto& c : cases)
        settings.setText(QString::fromUtf8(c.key), QString::fromUtf8(c.value));

    QObject owner;
    Settings* copy = freshCopy(settings, dir, &owner);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(copy->text(QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
    }
    // Both lists are sorted because the order of keys is not under test. Equal lists also show
    // that no key was merged with another, lost or added.
    QStringList keys = copy->keys();
    keys.sort();
    QStringList expected;
    for (const auto& c : cases)
        expected.append(QString::fromUtf8(c.key));
    expected.sort();
    EXPECT_EQ(keys, expected);

    // The system's own keys are written plainly, so the other program finds them by name.
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The leading newline pins the key to the start of a line, so a prefixed or escaped name would
    // not match.
    EXPECT_TRUE(file.readAll().contains("\ntarvik_active_server_url=https://work.example.org:8443/base"));
}

TEST(Settings, TypedValuesKeepTheirKind) {
    QTemporaryDir dir;
    Settings settings(dir.path(), Settings::Kind::app);
    // The explicit length keeps the bytes after the zero: 12 of JSON, then 0x00, 0xff and the
    // literal's own terminator make 15.
    const QByteArray blob("[{\"url\":\"\"}]\x00\xff", 15);
    settings.setData(QStringLiteral("blob"), blob);
    settings.setText(QStringLiteral("text"), QStringLiteral("[1,2]"));
    // This is -(2^53 + 1), which a double cannot hold; a detour through one would give back a
    // number that ends in 992.
    settings.setInteger(QStringLiteral("int"), -9007199254740993LL);
    settings.setNumber(QStringLiteral("num"), 0.1);
    settings.setFlag(QStringLiteral("flag"), true);

    QObject owner;
    // The same checks run on the object that wrote the values and on one that parsed them from
    // disk, where the kind of each value has to be recovered from the file's text. The casts give
    // the braced list a single element type.
    for (const Settings* s : {static_cast<const Settings*>(&settings),
                              static_cast<const Settings*>(freshCopy(settings, dir, &owner))}) {
        SCOPED_TRACE(s == &settings ? "same process" : "from disk");
        EXPECT_EQ(s->data(QStringLiteral("blob")), blob);
        EXPECT_EQ(s->text(QStringLiteral("blob")), std::nullopt) << "data is not text";
        EXPECT_EQ(s->data(QStringLiteral("text")), std::nullopt) << "text is not data";
        EXPECT_EQ(s->text(QStringLiteral("text")), QStringLiteral("[1,2]"));
        EXPECT_EQ(s->integer(QStringLiteral("int")), -9007199254740993LL);
        EXPECT_EQ(s->number(QStringLiteral("num")), 0.1);
        // A number with a fraction is refused as an integer, not cut to 0.
        EXPECT_EQ(s->integer(QStringLiteral("num")), std::nullopt);
        EXPECT_EQ(s->flag(QStringLiteral("flag")), true);
        EXPECT_EQ(s->integer(QStringLiteral("text")), std::nullopt);
        EXPECT_EQ(s->text(QStringLiteral("missing")), std::nullopt);
        EXPECT_FALSE(s->contains(QStringLiteral("missing")));
        EXPECT_TRUE(s->contains(QStringLiteral("blob")));
    }
}

TEST(Settings, RemoveAndChangeSignals) {
    QTemporaryDir dir;
    Settings settings(dir.path(), Settings::Kind::shared);
    QStringList changed;
    QObject::connect(&settings, &Settings::keyChanged, [&](const QString& key) { changed.append(key); });

    settings.setText(QStringLiteral("a/b"), QStringLiteral("1"));
    settings.setData(QStringLiteral("d"), QByteArray("x"));
    settings.remove(QStringLiteral("a/b"));
    // The signals arrive in the order of the writes, and removing a key announces it again, so
    // "a/b" stands at both ends.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("a/b"), QStringLiteral("d"), QStringLiteral("a/b")}));
    EXPECT_FALSE(settings.contains(QStringLiteral("a/b")));
    EXPECT_TRUE(settings.contains(QStringLiteral("d")));

    // Empty keys are never written.
    settings.setText(QString(), QStringLiteral("x"));
    EXPECT_EQ(settings.keys(), QStringList{QStringLiteral("d")});
}

TEST(Settings, AWriteOnAnotherThreadIsAnnouncedOnTheObjectsThread) {
    QTemporaryDir dir;
    Settings settings(dir.path(), Settings::Kind::shared);
    QStringList changed;
    QList<QThread*> threads;
    // No context object: the receiver runs on whatever thread the signal is emitted on.
    QObject::connect(&settings, &Settings::keyChanged, [&](const QString& key) {
        changed.append(key);
        threads.append(QThread::currentThread());
    });
    std::unique_ptr<QThread> writer(
        QThread::create([&settings] { settings.setText(QStringLiteral("k"), QStringLiteral("v")); }));
    writer->start();
    // Once the writer has ended, this thread can read the lists without a race, and a signal
    // emitted on the wrong thread would already be in them.
    writer->wait();
    EXPECT_TRUE(changed.isEmpty()) << "not on the writer's thread";
    EXPECT_EQ(settings.text(QStringLiteral("k")), QStringLiteral("v")) << "the value is in place first";
    // The announcement waits in this thread's event queue until events are processed here.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed, QStringList{QStringLiteral("k")});
    EXPECT_EQ(threads, QList<QThread*>{QThread::currentThread()});
}

TEST(Settings, SeesWhatAnotherProgramWrote) {
    QTemporaryDir dir;
    Settings settings(dir.path(), Settings::Kind::shared);
    settings.setText(QStringLiteral("tarvik_active_server_url"), QStringLiteral("https://one.example"));
    settings.setInteger(QStringLiteral("count"), 3);
    settings.setText(QStringLiteral("gone"), QStringLiteral("soon"));
    EXPECT_EQ(settings.text(QStringLiteral("tarvik_active_server_url")),
              QStringLiteral("https://one.example"));

    // Connected only now, so the object's own three writes are not among the recorded changes.
    QStringList changed;
    QObject::connect(&settings, &Settings::keyChanged, [&](const QString& key) { changed.append(key); });

    // The other program rewrites the file in place: one key changed, one unchanged, one removed.
    writeFile(settings.filePath(),
              "[General]\ntarvik_active_server_url=https://two.other.example\ncount=3\n");
    // The new value is read without a reload: a plain read has to notice that the file was
    // rewritten.
    EXPECT_EQ(settings.text(QStringLiteral("tarvik_active_server_url")),
              QStringLiteral("https://two.other.example"));
    EXPECT_FALSE(settings.contains(QStringLiteral("gone")));

    settings.reload();
    changed.sort();
    // The reads above have already returned the new state, yet by the end of the reload each
    // changed key must have been announced exactly once. The unchanged "count" stays silent.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("gone"), QStringLiteral("tarvik_active_server_url")}));

    changed.clear();
    settings.reload();
    EXPECT_TRUE(changed.isEmpty()) << "nothing changed since the last re-read";

    // A rewrite that leaves the length and the modification time as they were is heard too.
    writeFileUnseen(settings.filePath(),
                    "[General]\ntarvik_active_server_url=https://two.other.elpmaxe\ncount=3\n");
    // Both host names have the same length, and the modification time was put back, so comparing
    // those two alone would miss this rewrite.
    settings.reload();
    EXPECT_EQ(changed, QStringList{QStringLiteral("tarvik_active_server_url")});
    EXPECT_EQ(settings.text(QStringLiteral("tarvik_active_server_url")),
              QStringLiteral("https://two.other.elpmaxe"));
}

// Every write of the file is a new file put in place (a new inode); one that would change nothing
// is not made, but a value another program changed on disk since is written back.
TEST(Settings, AWriteThatChangesNothingLeavesTheFileAlone) {
    QTemporaryDir dir;
    Settings settings(dir.path(), Settings::Kind::shared);
    // Gives the file's inode, or 0 when there is no file. Comparing it before and after a write
    // tells whether the file was replaced.
    const auto inode = [&settings] {
        struct stat st {};
        return ::stat(settings.filePath().toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    settings.setText(QStringLiteral("k"), QStringLiteral("v"));
    settings.setInteger(QStringLiteral("n"), 3);
    settings.setData(QStringLiteral("d"), QByteArray("x"));
    QStringList changed;
    QObject::connect(&settings, &Settings::keyChanged, [&](const QString& key) { changed.append(key); });

    struct Case {
        const char* what;
        std::function<void()> write;
        bool rewrites;
    };
    // The cases run in order on one object and build on each other. "text over data" stores the
    // same character "x" but changes the kind of the value, which counts as a change.
    const Case cases[] = {
        {"the same text", [&] { settings.setText(QStringLiteral("k"), QStringLiteral("v")); }, false},
        {"the same number", [&] { settings.setInteger(QStringLiteral("n"), 3); }, false},
        {"the same data", [&] { settings.setData(QStringLiteral("d"), QByteArray("x")); }, false},
        {"a key that is not there removed", [&] { settings.remove(QStringLiteral("none")); }, false},
        {"another text", [&] { settings.setText(QStringLiteral("k"), QStringLiteral("w")); }, true},
        {"text over data", [&] { settings.setText(QStringLiteral("d"), QStringLiteral("x")); }, true},
        {"a key removed", [&] { settings.remove(QStringLiteral("n")); }, true},
    };
    for (const Case& c : cases) {
        const ino_t before = inode();
        c.write();
        EXPECT_EQ(inode() != before, c.rewrites) << c.what;
    }
    EXPECT_EQ(settings.text(QStringLiteral("k")), QStringLiteral("w"));
    EXPECT_EQ(settings.text(QStringLiteral("d")), QStringLiteral("x"));
    EXPECT_FALSE(settings.contains(QStringLiteral("n")));
    // Every write is announced, whether the file changed or not.
    EXPECT_EQ(changed.size(), qsizetype(std::size(cases)));

    // What another program wrote since is compared, not what this object last wrote, also when its
    // write left the file's length and modification time as they were.
    std::unique_ptr<QObject> owner(new QObject);
    writeFile(settings.filePath(), "[General]\nk=other\n");
    // The object itself last wrote "w", so comparing with its own memory would skip this write and
    // leave "other" on disk.
    settings.setText(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(freshCopy(settings, dir, owner.get())->text(QStringLiteral("k")), QStringLiteral("w"));
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray other = file.readAll();
    file.close();
    // Makes sure that the byte replaced next is the value of "k": with "k=w" and a newline at the
    // end, the w is the second byte from the end.
    ASSERT_TRUE(other.endsWith("k=w\n")) << other.constData();
    other.replace(other.size() - 2, 1, "o");
    writeFileUnseen(settings.filePath(), other);
    settings.setText(QStringLiteral("k"), QStringLiteral("w"));
    EXPECT_EQ(freshCopy(settings, dir, owner.get())->text(QStringLiteral("k")), QStringLiteral("w"));
}
