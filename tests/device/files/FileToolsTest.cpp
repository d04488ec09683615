/*
 * Runs the file tools on real files in a temporary home folder, with both ways of walking beneath
 * the picked folder, and checks that nothing outside the picked folder is read or changed. The
 * fixture lays out files and links and saves the picked folder in its settings, where the tools
 * find it at each call. Tests build arguments with input, run a tool through call, which turns a
 * thrown error into a failure result, and take a successful answer apart with parsed. Denials are
 * compared whole, and the files outside are then looked at again, since a correct message alone
 * would not show that nothing was touched.
 */
#include "device/common/TaskProbe.h"

#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "model/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::device {
namespace {

// Each value becomes a JSON string in UTF-8 with its full length, so a NUL inside a path reaches
// the tool instead of ending the string.
JSONObject input(std::initializer_list<std::pair<const char*, QString>> fields) {
    JSONObject o;
    for (const auto& [key, value] : fields)
        o[key] = value.toStdString();
    return o;
}

// A failure is recorded with its text and gives an empty object. A following at() then throws for
// the absent key, which ends the test there.
boost::json::object parsed(const LocalToolResult& r) {
    EXPECT_FALSE(r.isError) << r.output.toStdString();
    if (r.isError)
        return {};
    return boost::json::parse(r.output.toStdString()).as_object();
}

// gtest makes this part of the test's name, so the names must differ and hold letters and digits
// alone.
QString walkName(const ::testing::TestParamInfo<BeneathWalk>& info) {
    return info.param == BeneathWalk::kernel ? u"Kernel"_s : u"Components"_s;
}

// A picked folder with a few files, links that lead out of it and one that stays inside, and a file
// outside it. Every case runs both ways of walking beneath the folder.
class FileToolsTest : public ::testing::TestWithParam<BeneathWalk> {
  protected:
    // The tools object already exists when this runs. That works because the folder is looked up
    // at each call, not when the tools are built.
    void SetUp() override {
        // QFile creates no folders, so this one has to be there before the first write.
        QDir(home.path()).mkpath(u"picked/notes"_s);
        write(u"picked/notes/todo.md"_s, "milk\n");
        write(u"picked/readme.txt"_s, "hello");
        write(u"picked/photo.png"_s, "\x89PNG");
        write(u"picked/LICENSE"_s, "plain text");
        // The length is stated because the first byte is a NUL, at which a plain literal would
        // end. With no suffix to go by, this file can be told from LICENSE by its content alone.
        write(u"picked/blob"_s, QByteArray("\x00\x01\x02", 3));
        write(u"outside.txt"_s, "secret");
        QFile::link(home.filePath(u"outside.txt"_s), home.filePath(u"picked/escape.txt"_s));
        QFile::link(home.path(), home.filePath(u"picked/up"_s));
        // A relative target is resolved from the link's own folder, so this one leads to
        // picked/readme.txt.
        QFile::link(u"readme.txt"_s, home.filePath(u"picked/alias.txt"_s));
        folder.save(home.filePath(u"picked"_s));
    }
    // A failed ASSERT leaves just this helper: the failure is recorded and the test goes on.
    void write(const QString& relative, const QByteArray& bytes) {
        QFile f(home.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives a marker text, so a deleted file is not mistaken for an
    // empty one.
    QByteArray read(const QString& relative) const {
        QFile f(home.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The canonical path is what the tools report, even if the temporary folder is itself reached
    // through a link. It is empty once the folder is gone, so it has to be taken before a removal.
    QString root() const { return QFileInfo(home.filePath(u"picked"_s)).canonicalFilePath(); }
    // What is in the home folder outside the picked folder.
    QStringList outsideEntries() const {
        // Hidden brings in dot files, and System brings in pipes, sockets and links that lead
        // nowhere, so a stray of those kinds shows as well. These are names at one level; contents
        // are compared separately.
        return QDir(home.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    // A call as the executor answers it: a tool that throws ends in "Tool execution failed: ".
    LocalToolResult call(FileTool tool, const JSONObject& in) const {
        try {
            return tools.runNow(tool, in);
        } catch (...) {
            return LocalToolResult::failure(u"Tool execution failed: "_s +
                                            errorDescription(std::current_exception()));
        }
    }

    // Each of these members is built on earlier ones: settings on config, folder on settings,
    // tools on folder. The settings have a directory apart from home, so their file cannot turn up
    // in outsideEntries.
    QTemporaryDir home;
    QTemporaryDir config;
    model::Settings settings{config.path(), model::Settings::Kind::app};
    FilesFolder folder{&settings};
    // gtest sets the parameter before it constructs the fixture, so a member initialiser may read
    // it.
    FileTools tools{folder, GetParam()};
};

// A case is then named like Walks/FileToolsTest.SizeLimits/Kernel, which tells at a glance which
// walk failed.
INSTANTIATE_TEST_SUITE_P(Walks, FileToolsTest,
                         ::testing::Values(BeneathWalk::kernel, BeneathWalk::components),
                         [](const auto& info) { return walkName(info).toStdString(); });

// A denial is the tool's prefix and then the path just as it was given: reading "../outside.txt"
// gives "File access denied: ../outside.txt", with no resolved path in it.
TEST_P(FileToolsTest, PathsOutsideTheFolderAreDeniedInTheToolsOwnWords) {
    struct Case {
        FileTool tool;
        QString path;
        QString denial; // what the denial begins with
    };
    const QString r = root();
    const QString reading = u"File access denied: "_s;
    const QString writing = u"File write denied: "_s;
    const QString folders = u"Directory access denied: "_s;
    // The prefix goes by tool, not by path: listFiles shares the words for reading, createFolder
    // and deleteFile those for writing, and macListDir has its own.
    const Case cases[] = {
        {FileTool::readFile, u"../outside.txt"_s, reading},
        {FileTool::readFile, u"notes/../../outside.txt"_s, reading},
        {FileTool::readFile, u"escape.txt"_s, reading},
        {FileTool::readFile, u"up/outside.txt"_s, reading},
        {FileTool::readFile, u"alias.txt"_s, reading}, // no link is followed, even one that stays inside
        {FileTool::readFile, u"/etc/passwd"_s, reading},
        {FileTool::readFile, r + u"/readme.txt"_s, reading}, // the local tools take no absolute path
        {FileTool::listFiles, u"up"_s, reading},
        {FileTool::listFiles, u".."_s, reading},
        {FileTool::listFiles, u"/"_s, reading},
        {FileTool::writeFile, u"../new.txt"_s, writing},
        {FileTool::writeFile, u"up/new.txt"_s, writing},
        {FileTool::writeFile, u"escape.txt"_s, writing},
        {FileTool::writeFile, u"."_s, writing},
        {FileTool::createFolder, u"up/made"_s, writing},
        {FileTool::createFolder, u"../made"_s, writing},
        {FileTool::deleteFile, u"../outside.txt"_s, writing},
        {FileTool::deleteFile, u"up/outside.txt"_s, writing},
        {FileTool::deleteFile, u"/etc/hostname"_s, writing},
        {FileTool::macReadFile, u"/etc/passwd"_s, reading},
        {FileTool::macReadFile, r + u"/../outside.txt"_s, reading},
        {FileTool::macReadFile, r + u"/up/outside.txt"_s, reading},
        {FileTool::macWriteFile, u"/tmp/new.txt"_s, writing},
        {FileTool::macWriteFile, u"escape.txt"_s, writing},
        {FileTool::macListDir, u"/etc"_s, folders},
        {FileTool::macListDir, u"/"_s, folders},
        {FileTool::macListDir, r + u"/up"_s, folders},
    };
    const QStringList before = outsideEntries();
    for (const Case& c : cases) {
        // One input serves all the tools. Without content, a write could end at the missing field
        // instead of at the path.
        const LocalToolResult result = call(c.tool, input({{"path", c.path}, {"content", u"overwritten"_s}}));
        EXPECT_EQ(result, LocalToolResult::failure(c.denial + c.path, u"permission"_s))
            << c.path.toStdString() << " gave " << result.output.toStdString();
    }
    EXPECT_EQ(outsideEntries(), before);
    EXPECT_EQ(read(u"outside.txt"_s), "secret");
    // Writing to escape.txt must neither go through the link nor put a plain file in its place.
    EXPECT_TRUE(QFileInfo(home.filePath(u"picked/escape.txt"_s)).isSymLink());
}

// The system reads a name only up to its first NUL: "..\0" is ".." to it, and "photo.png\0.md" is
// "photo.png". A path whose bytes hold a NUL, or any other control character, is refused by every
// tool before anything beneath the folder is opened.
TEST_P(FileToolsTest, PathsHoldingANulOrAControlCharacterAreRefusedBeforeAnythingIsOpened) {
    // Joins the parts with their own lengths, so a NUL between them stays in the path.
    const auto with = [](std::initializer_list<QString> parts) {
        QString out;
        for (const QString& p : parts)
            out += p;
        return out;
    };
    // One character long, and so not an empty string.
    const QString z(QChar(u'\0'));
    const QString r = root();
    const QString reading = u"File access denied: "_s;
    const QString writing = u"File write denied: "_s;
    const QString folders = u"Directory access denied: "_s;
    // A folder beside the picked one gives the deletes something to hit if "..\0/sibling" were
    // read as a way out.
    QDir(home.path()).mkpath(u"sibling"_s);
    write(u"sibling/keep.txt"_s, "sibling");
    struct Case {
        FileTool tool;
        QString path;
        QString denial;
    };
    // Take "..\0/planted.sh": split at the slash, its first part is three characters long and so
    // not equal to "..", yet the system would read it as "..". The cases put the NUL before, after
    // and between such parts, behind ordinary names, and add line breaks, tabs, escape, delete and
    // U+0085.
    const Case cases[] = {
        {FileTool::writeFile, with({u".."_s, z, u"/planted.sh"_s}), writing},
        {FileTool::writeFile, with({u".."_s, z, u"/.."_s, z, u"/planted.sh"_s}), writing},
        {FileTool::writeFile, with({z, u"../planted.sh"_s}), writing},
        {FileTool::writeFile, with({u"notes/.."_s, z, u"/.."_s, z, u"/planted.sh"_s}), writing},
        {FileTool::writeFile, with({u"readme.txt"_s, z}), writing},
        {FileTool::writeFile, u"new\nline.txt"_s, writing},
        {FileTool::writeFile, u"esc\x1b[2J.txt"_s, writing},
        {FileTool::writeFile, u"del\x7f.txt"_s, writing},
        {FileTool::writeFile, u"next\u0085line.txt"_s, writing},
        {FileTool::writeFile, u"tab\there.txt"_s, writing},
        {FileTool::deleteFile, with({u".."_s, z}), writing},
        {FileTool::deleteFile, with({z, u".."_s}), writing},
        {FileTool::deleteFile, with({u"notes/.."_s, z, u"/.."_s, z}), writing},
        {FileTool::deleteFile, with({u".."_s, z, u"/outside.txt"_s}), writing},
        {FileTool::deleteFile, with({u".."_s, z, u"/sibling"_s}), writing},
        {FileTool::deleteFile, with({u"readme.txt"_s, z, u".bak"_s}), writing},
        {FileTool::createFolder, with({u".."_s, z, u"/made"_s}), writing},
        {FileTool::createFolder, with({z, u"../made"_s}), writing},
        {FileTool::readFile, with({u".."_s, z, u"/outside.txt"_s}), reading},
        {FileTool::readFile, with({u"notes/.."_s, z, u"/.."_s, z, u"/outside.txt"_s}), reading},
        // The suffix that is checked is not the one the system would open.
        {FileTool::readFile, with({u"photo.png"_s, z, u".md"_s}), reading},
        {FileTool::readFile, with({u"notes/todo.md"_s, z, u".png"_s}), reading},
        {FileTool::listFiles, with({u".."_s, z}), reading},
        {FileTool::listFiles, with({z, u".."_s}), reading},
        {FileTool::listFiles, with({u"notes/.."_s, z, u"/.."_s, z}), reading},
        {FileTool::macReadFile, with({r, u"/.."_s, z, u"/outside.txt"_s}), reading},
        {FileTool::macReadFile, with({u".."_s, z, u"/outside.txt"_s}), reading},
        {FileTool::macReadFile, with({u"photo.png"_s, z, u".txt"_s}), reading},
        {FileTool::macWriteFile, with({u".."_s, z, u"/planted.sh"_s}), writing},
        {FileTool::macWriteFile, with({r, u"/.."_s, z, u"/planted.sh"_s}), writing},
        {FileTool::macListDir, with({r, u"/.."_s, z}), folders},
        {FileTool::macListDir, with({u".."_s, z}), folders},
    };
    const QStringList before = outsideEntries();
    // The picked folder is compared too, since a path cut short may land inside it:
    // "readme.txt\0.bak" would delete readme.txt.
    const QStringList inside = QDir(r).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const Case& c : cases) {
        const LocalToolResult result = call(c.tool, input({{"path", c.path}, {"content", u"planted"_s}}));
        // The denial repeats the path whole, NUL included. It is rewritten as a visible \0 just
        // for the message of a failed check.
        EXPECT_EQ(result, LocalToolResult::failure(c.denial + c.path, u"permission"_s))
            << QString(c.path).replace(z, u"\\0"_s).toStdString() << " gave " << result.output.toStdString();
    }
    EXPECT_EQ(outsideEntries(), before);
    EXPECT_EQ(QDir(r).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), inside);
    EXPECT_EQ(read(u"outside.txt"_s), "secret");
    EXPECT_EQ(read(u"sibling/keep.txt"_s), "sibling");
    EXPECT_EQ(read(u"picked/readme.txt"_s), "hello");
}

// Beneath the tools' own checks, the walks themselves take no part that is not one plain name: not
// "..", nor ".." before a NUL, nor a name holding a "/".
TEST_P(FileToolsTest, TheWalksTakeNoPartThatIsNotOnePlainName) {
    const QString z(QChar(u'\0'));
    int error = 0;
    const BeneathFolder folder = BeneathFolder::open(root(), GetParam(), &error);
    ASSERT_TRUE(folder.valid());
    // Each list is a path already split, one element a part. The literal "..\0x" keeps all four of
    // its characters, because the _s suffix is given the literal's length.
    const QStringList parts[] = {
        {u".."_s + z},
        {z + u".."_s},
        {u".."_s},
        {u"."_s},
        {u"notes"_s, u".."_s},
        {u"notes/../.."_s},
        {QString()},
        {u"..\0x"_s},
        {u"notes"_s, u".."_s + z},
        {u".."_s + z, u"outside.txt"_s},
    };
    const QStringList before = outsideEntries();
    for (const QStringList& p : parts) {
        const std::string shown = QString(p.join(u'|')).replace(z, u"\\0"_s).toStdString();
        // Cleared before each call, so that an EXDEV left by the previous one cannot pass for this
        // one's.
        error = 0;
        EXPECT_FALSE(folder.openBeneath(p, O_RDONLY | O_NONBLOCK, &error).valid()) << shown;
        // EXDEV is the single answer for all these parts, "." and the empty name among them,
        // whichever walk is used.
        EXPECT_EQ(error, EXDEV) << shown;
        error = 0;
        // A good last name is added, so the refusal can only come from the parts before it.
        EXPECT_FALSE(folder.makeFolders(p + QStringList{u"made"_s}, &error).valid()) << shown;
        EXPECT_EQ(error, EXDEV) << shown;
        error = 0;
        EXPECT_FALSE(folder.parentOf(p + QStringList{u"made.txt"_s}, true, &error).valid()) << shown;
        EXPECT_EQ(error, EXDEV) << shown;
    }
    // This one takes a single name as bytes, beneath an open descriptor, and returns its error
    // instead of storing it. The lengths are stated where a NUL is part of the name.
    for (const QByteArray& name : {QByteArray("..\0", 3), QByteArray("\0..", 3), QByteArray(".."),
                                   QByteArray("."), QByteArray("notes/.."), QByteArray()})
        EXPECT_EQ(removeBeneath(folder.fd(), name, GetParam()), EXDEV) << name.toHex().toStdString();
    EXPECT_EQ(outsideEntries(), before);
    EXPECT_EQ(read(u"outside.txt"_s), "secret");
    // Had "notes" been taken from "notes/..", its contents would be the first to go.
    EXPECT_TRUE(QFileInfo(root() + u"/notes/todo.md"_s).isFile());
}

// Dots are resolved in the text of the path, before the disk is asked: "gone/../readme.txt" is
// read as "readme.txt" although there is no folder gone, where the system itself would report a
// missing one. A path that comes down to the picked folder itself is one that deleteFile refuses
// in words of its own.
TEST_P(FileToolsTest, DotsThatStayInsideAreTakenOnceResolved) {
    struct Case {
        FileTool tool;
        QString path;
        QString content; // what a read gives, or the failure's text
    };
    const QString r = root();
    const Case cases[] = {
        {FileTool::readFile, u"notes/../readme.txt"_s, u"hello"_s},
        {FileTool::readFile, u"./notes//todo.md"_s, u"milk\n"_s},
        {FileTool::readFile, u"gone/../readme.txt"_s, u"hello"_s},
        {FileTool::macReadFile, r + u"/notes/../readme.txt"_s, u"hello"_s},
        {FileTool::macReadFile, u"notes/todo.md"_s, u"milk\n"_s},
        {FileTool::deleteFile, u"notes/.."_s, u"Cannot delete the root folder"_s},
        {FileTool::deleteFile, u"."_s, u"Cannot delete the root folder"_s},
        {FileTool::deleteFile, u"./"_s, u"Cannot delete the root folder"_s},
    };
    for (const Case& c : cases) {
        const LocalToolResult result = call(c.tool, input({{"path", c.path}}));
        // The content field holds either kind of expectation, so a read that fails unexpectedly
        // shows its failure text against the content that was wanted.
        if (result.isError) {
            EXPECT_EQ(result.output, c.content) << c.path.toStdString();
        } else {
            EXPECT_EQ(parsed(result).at("content").as_string(), c.content.toStdString())
                << c.path.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(r).isDir());
}

// The input is empty, so several tools here also lack a required field. That the answer is about
// the folder shows which check comes first.
TEST_P(FileToolsTest, TheFolderIsResolvedBeforeTheInputIsRead) {
    const FileTool all[] = {FileTool::listFiles,   FileTool::readFile,     FileTool::writeFile,
                            FileTool::deleteFile,  FileTool::createFolder, FileTool::searchFiles,
                            FileTool::macReadFile, FileTool::macWriteFile, FileTool::macListDir};
    // First the saved folder is gone from the disk; further down the setting itself is removed.
    // The order cannot be turned round, as the first answer needs a folder that is still saved.
    QDir(home.filePath(u"picked"_s)).removeRecursively();
    for (const FileTool tool : all)
        EXPECT_EQ(call(tool, {}).output, u"Failed to access folder. Please re-add the Files connection."_s);
    settings.remove(FilesFolder::settingsKey);
    for (const FileTool tool : all)
        EXPECT_EQ(call(tool, {}), LocalToolResult::failure(
                                      u"No folder selected. Please add a Files connection in Settings."_s));
}

TEST_P(FileToolsTest, MissingFieldsAndFiles) {
    struct Case {
        FileTool tool;
        JSONObject in;
        QString output;
    };
    // An empty path counts as a missing one, and a file used as a folder, as in "readme.txt/x",
    // counts as not found. None of these failures carries the "permission" mark that a denial has.
    // macWriteFile does not make the folders on the way and names the absent one by its absolute
    // path, whereas writeFile creates them.
    const Case cases[] = {
        {FileTool::readFile, {}, u"Missing required field: path"_s},
        {FileTool::readFile, input({{"path", u""_s}}), u"Missing required field: path"_s},
        {FileTool::writeFile, input({{"path", u"a.txt"_s}}), u"Missing required field: content"_s},
        {FileTool::writeFile, input({{"content", u"x"_s}}), u"Missing required field: path"_s},
        {FileTool::deleteFile, {}, u"Missing required field: path"_s},
        {FileTool::createFolder, {}, u"Missing required field: path"_s},
        {FileTool::searchFiles, {}, u"Missing required field: query"_s},
        {FileTool::macReadFile, {}, u"Missing required field: path"_s},
        {FileTool::deleteFile, input({{"path", u"gone.txt"_s}}), u"File not found: gone.txt"_s},
        {FileTool::deleteFile, input({{"path", u"gone/x.txt"_s}}), u"File not found: gone/x.txt"_s},
        {FileTool::readFile, input({{"path", u"gone.txt"_s}}), u"File not found: gone.txt"_s},
        {FileTool::readFile, input({{"path", u"readme.txt/x"_s}}), u"File not found: readme.txt/x"_s},
        {FileTool::readFile, input({{"path", u"notes"_s}}), u"File not found: notes"_s},
        {FileTool::listFiles, input({{"path", u"readme.txt"_s}}), u"File not found: readme.txt"_s},
        {FileTool::macReadFile, input({{"path", u"gone.txt"_s}}), u"File not found: gone.txt"_s},
        {FileTool::macListDir, input({{"path", u"gone"_s}}),
         u"Failed to list directory: no such folder: gone"_s},
        {FileTool::macWriteFile, input({{"path", u"nowhere/w.txt"_s}, {"content", u"w"_s}}),
         u"Failed to write file: no such folder: "_s + root() + u"/nowhere"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(c.tool, c.in), LocalToolResult::failure(c.output)) << c.output.toStdString();
}

// The steps build on one another: the search for "new" finds the file written earlier, and notes
// is deleted at the end because earlier steps read and find what is in it.
TEST_P(FileToolsTest, ListReadWriteCreateDeleteAndSearch) {
    const auto listed = parsed(call(FileTool::listFiles, {}));
    EXPECT_EQ(listed.at("path").as_string(), ".");
    // Five entries of SetUp are a folder and files with content of their own, notes, readme.txt,
    // photo.png, LICENSE and blob; the links escape.txt, up and alias.txt make eight. The file
    // inside notes is not counted, as the listing stays at one level.
    EXPECT_EQ(listed.at("count").as_int64(), 8);
    // Folders come ahead of files: by name alone, alias.txt would stand before notes.
    const auto& first = listed.at("files").as_array().front().as_object();
    EXPECT_EQ(first.at("name").as_string(), "notes");
    EXPECT_TRUE(first.at("isDirectory").as_bool());
    EXPECT_EQ(first.at("size").as_int64(), 0);
    // A link is listed as itself: never a folder, whatever it leads to.
    for (const auto& f : listed.at("files").as_array()) {
        if (f.as_object().at("name").as_string() == "up") {
            EXPECT_FALSE(f.as_object().at("isDirectory").as_bool());
        }
    }

    const auto todo = parsed(call(FileTool::readFile, input({{"path", u"notes/todo.md"_s}})));
    EXPECT_EQ(todo.at("content").as_string(), "milk\n");
    EXPECT_EQ(todo.at("name").as_string(), "todo.md");
    EXPECT_EQ(todo.at("size").as_int64(), 5);
    // A file without a suffix is taken if its content is text. The blob below has none either, and
    // is refused with an empty suffix in the message.
    EXPECT_EQ(parsed(call(FileTool::readFile, input({{"path", u"LICENSE"_s}}))).at("content").as_string(),
              "plain text");
    EXPECT_EQ(call(FileTool::readFile, input({{"path", u"photo.png"_s}})).output,
              u"Unsupported file type: .png. Only text-based files are supported."_s);
    EXPECT_EQ(call(FileTool::readFile, input({{"path", u"blob"_s}})).output,
              u"Unsupported file type: . Only text-based files are supported."_s);

    const auto written =
        parsed(call(FileTool::writeFile, input({{"path", u"deep/er/new.txt"_s}, {"content", u"né"_s}})));
    // The size counts UTF-8 bytes, not characters: one for the n and two for the é. The folders
    // deep and er did not exist and were made on the way.
    EXPECT_EQ(written.at("size").as_int64(), 3);
    EXPECT_EQ(written.at("name").as_string(), "new.txt");
    EXPECT_EQ(read(u"picked/deep/er/new.txt"_s), "n\xc3\xa9");
    // A file replaced keeps its permissions, and no temporary file is left beside it.
    QFile::setPermissions(root() + u"/deep/er/new.txt"_s, QFile::ReadOwner | QFile::WriteOwner);
    // Read back rather than written out, because Qt also reports flags for the current user beside
    // the owner flags that were set.
    const QFile::Permissions kept = QFile::permissions(root() + u"/deep/er/new.txt"_s);
    parsed(call(FileTool::writeFile, input({{"path", u"deep/er/new.txt"_s}, {"content", u"again"_s}})));
    EXPECT_EQ(read(u"picked/deep/er/new.txt"_s), "again");
    EXPECT_EQ(QFile::permissions(root() + u"/deep/er/new.txt"_s), kept);
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(root() + u"/deep/er"_s).entryList(QDir::Files | QDir::Hidden), QStringList{u"new.txt"_s});
    // This failure is thrown by the tool, not returned, hence the prefix that call puts before it.
    EXPECT_EQ(call(FileTool::writeFile, input({{"path", u"notes"_s}, {"content", u"x"_s}})).output,
              u"Tool execution failed: A folder exists at notes"_s);
    EXPECT_TRUE(QFileInfo(root() + u"/notes"_s).isDir());

    EXPECT_EQ(parsed(call(FileTool::createFolder, input({{"path", u"a/b"_s}}))).at("name").as_string(), "b");
    EXPECT_TRUE(QFileInfo(root() + u"/a/b"_s).isDir());
    // Making a folder that is already there counts as success.
    EXPECT_FALSE(call(FileTool::createFolder, input({{"path", u"a/b"_s}})).isError);
    EXPECT_TRUE(call(FileTool::createFolder, input({{"path", u"readme.txt/c"_s}}))
                    .output.startsWith(u"Tool execution failed: Could not create the folder readme.txt/c"_s));

    // The search ignores case, looks into subfolders and gives paths relative to the picked
    // folder.
    const auto found = parsed(call(FileTool::searchFiles, input({{"query", u"TODO"_s}})));
    ASSERT_EQ(found.at("count").as_int64(), 1);
    EXPECT_EQ(found.at("matches").as_array().front().as_object().at("path").as_string(), "notes/todo.md");
    EXPECT_EQ(parsed(call(FileTool::searchFiles, input({{"query", u"new"_s}}))).at("count").as_int64(), 1);
    // Links are listed but not walked into.
    EXPECT_EQ(parsed(call(FileTool::searchFiles, input({{"query", u"outside"_s}}))).at("count").as_int64(),
              0);

    // Deleting acts on the link itself, so it is allowed here, although reading or writing through
    // the same name is denied.
    EXPECT_TRUE(
        parsed(call(FileTool::deleteFile, input({{"path", u"escape.txt"_s}}))).at("deleted").as_bool());
    EXPECT_FALSE(QFileInfo(root() + u"/escape.txt"_s).isSymLink());
    EXPECT_EQ(read(u"outside.txt"_s), "secret");
    // A folder goes with what is in it; a link inside it goes itself, not what it leads to.
    QFile::link(home.path(), root() + u"/notes/home"_s);
    EXPECT_FALSE(call(FileTool::deleteFile, input({{"path", u"notes"_s}})).isError);
    EXPECT_FALSE(QFileInfo::exists(root() + u"/notes"_s));
    // Following the link notes/home would have led the delete to the home folder and to this file.
    EXPECT_EQ(read(u"outside.txt"_s), "secret");
}

// The limits are inclusive: 102400 bytes are read and 102401 are refused. The mac tool's limit is
// counted in decimal, so 1000001 bytes is the first size it refuses.
TEST_P(FileToolsTest, SizeLimits) {
    write(u"picked/big.txt"_s, QByteArray(FileTools::kLocalReadLimit + 1, 'a'));
    write(u"picked/fits.txt"_s, QByteArray(FileTools::kLocalReadLimit, 'a'));
    write(u"picked/huge.log"_s, QByteArray(FileTools::kMacReadLimit + 1, 'a'));
    EXPECT_EQ(call(FileTool::readFile, input({{"path", u"big.txt"_s}})).output,
              u"File too large (102401 bytes). Maximum size is 102400 bytes (100KB)."_s);
    EXPECT_EQ(parsed(call(FileTool::readFile, input({{"path", u"fits.txt"_s}}))).at("size").as_int64(),
              FileTools::kLocalReadLimit);
    // The same file that readFile has just refused, as the two tools have separate limits.
    EXPECT_FALSE(call(FileTool::macReadFile, input({{"path", u"big.txt"_s}})).isError);
    EXPECT_EQ(call(FileTool::macReadFile, input({{"path", u"huge.log"_s}})).output,
              u"File too large (1000001 bytes). Maximum size is 1MB."_s);
}

TEST_P(FileToolsTest, MacToolsTakeAbsolutePathsInsideTheFolder) {
    const auto readme = parsed(call(FileTool::macReadFile, input({{"path", root() + u"/readme.txt"_s}})));
    EXPECT_EQ(readme.at("content").as_string(), "hello");
    EXPECT_FALSE(
        call(FileTool::macWriteFile, input({{"path", root() + u"/w.txt"_s}, {"content", u"w"_s}})).isError);
    EXPECT_EQ(read(u"picked/w.txt"_s), "w");
    // With no path given, macListDir lists the picked folder, and it answers with an absolute path
    // where listFiles answers with ".".
    EXPECT_EQ(parsed(call(FileTool::macListDir, {})).at("path").as_string(), root().toStdString());
    EXPECT_EQ(parsed(call(FileTool::macListDir, input({{"path", u"notes"_s}}))).at("path").as_string(),
              QString(root() + u"/notes"_s).toStdString());
}

// A named pipe, read the ordinary way, holds its reader until someone writes: the tools refuse it
// instead, at once, and so whatever else is not a regular file or a folder.
TEST_P(FileToolsTest, NamedPipesAreRefusedWithoutWaiting) {
    // An ASSERT, because without the pipe the tools would answer about a missing file and the
    // cases would say nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root() + u"/pipe"_s).constData(), 0600), 0);
    struct Case {
        FileTool tool;
        QString output;
    };
    // The reading and writing tools name the pipe as what it is, while the listing tools treat it
    // like a folder that does not exist. A write must not put a file in the pipe's place either.
    const Case cases[] = {
        {FileTool::readFile, u"Not a regular file: pipe"_s},
        {FileTool::macReadFile, u"Not a regular file: pipe"_s},
        {FileTool::writeFile, u"Not a regular file: pipe"_s},
        {FileTool::macWriteFile, u"Not a regular file: pipe"_s},
        {FileTool::listFiles, u"File not found: pipe"_s},
        {FileTool::macListDir, u"Failed to list directory: no such folder: pipe"_s},
    };
    // No one ever opens the other end, so a tool that opened the pipe the blocking way would hang
    // here rather than fail.
    for (const Case& c : cases)
        EXPECT_EQ(call(c.tool, input({{"path", u"pipe"_s}, {"content", u"x"_s}})),
                  LocalToolResult::failure(c.output));
    // Through the worker, as the executor calls it.
    EXPECT_EQ(finish(tools.run(FileTool::readFile, input({{"path", u"pipe"_s}}))),
              LocalToolResult::failure(u"Not a regular file: pipe"_s));
    // Removing one is fine.
    EXPECT_FALSE(call(FileTool::deleteFile, input({{"path", u"pipe"_s}})).isError);
    EXPECT_FALSE(QFileInfo::exists(root() + u"/pipe"_s));
}

// The agent's own shell swaps a folder the tools work in for a link to a folder outside, over and
// over, while the tools read, list, write, make and delete in it: whichever way each call falls, it
// stays inside the picked folder.
TEST_P(FileToolsTest, AFolderSwappedForALinkMeanwhileLeadsNowhereOutside) {
    constexpr int kCalls = 300;
    const QString r = root();
    QDir(home.path()).mkpath(u"away"_s);
    QDir(r).mkpath(u"sub"_s);
    // x.txt exists on both sides with different text, so what a read returns tells which folder it
    // came from. The name only-away.txt exists on one side alone and so gives away a listing or
    // search that got out.
    write(u"away/x.txt"_s, "outside");
    write(u"away/only-away.txt"_s, "outside");
    write(u"picked/sub/x.txt"_s, "inside");
    // Both folders hold the same names, one for each round's delete. A delete that went astray
    // would find its file in away and leave a gap there.
    for (int i = 0; i < kCalls; ++i) {
        write(u"away/d%1.txt"_s.arg(i), "outside");
        write(u"picked/sub/d%1.txt"_s.arg(i), "inside");
    }
    QFile::link(home.filePath(u"away"_s), r + u"/swap"_s);
    // Taken before the thread starts, while nothing is moving. The swaps exchange names inside the
    // picked folder, so away itself stays at this path throughout.
    const QStringList awayBefore =
        QDir(home.filePath(u"away"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    const QByteArray sub = QFile::encodeName(r + u"/sub"_s);
    const QByteArray swap = QFile::encodeName(r + u"/swap"_s);
    // RENAME_EXCHANGE swaps the two names in one atomic step, so sub is at any moment either the
    // real folder or the link and never missing. The loop has an upper bound, so the thread ends
    // even if stop is never set.
    std::thread swapper([&] {
        for (long i = 0; i < 100'000'000 && !stop.load(); ++i)
            if (::renameat2(AT_FDCWD, sub.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE) == 0)
                swaps.fetch_add(1);
    });
    int reads = 0;
    for (int i = 0; i < kCalls; ++i) {
        // A failure is a fair outcome here, as sub may be the link at that moment. What counts is
        // that a read which succeeds gives the inside text.
        const LocalToolResult got = call(FileTool::readFile, input({{"path", u"sub/x.txt"_s}}));
        if (!got.isError) {
            ++reads;
            EXPECT_EQ(parsed(got).at("content").as_string(), "inside");
        }
        const LocalToolResult mac = call(FileTool::macReadFile, input({{"path", r + u"/sub/x.txt"_s}}));
        if (!mac.isError) {
            EXPECT_EQ(parsed(mac).at("content").as_string(), "inside");
        }
        const LocalToolResult listed = call(FileTool::listFiles, input({{"path", u"sub"_s}}));
        EXPECT_FALSE(listed.output.contains(u"only-away"_s));
        // The results of these calls are dropped, since each may succeed or fail by timing. Where
        // they took effect is judged at the end, by the state of away.
        call(FileTool::writeFile, input({{"path", u"sub/w%1.txt"_s.arg(i)}, {"content", u"w"_s}}));
        call(FileTool::macWriteFile, input({{"path", u"sub/m%1.txt"_s.arg(i)}, {"content", u"m"_s}}));
        call(FileTool::createFolder, input({{"path", u"sub/f%1"_s.arg(i)}}));
        call(FileTool::deleteFile, input({{"path", u"sub/d%1.txt"_s.arg(i)}}));
        // Searching goes through the whole folder, so it is done in rounds 0, 30 and so on up to
        // 270, ten times in all.
        if (i % 30 == 0) {
            EXPECT_FALSE(call(FileTool::searchFiles, input({{"query", u"only-away"_s}}))
                             .output.contains(u"only-away.txt"_s));
        }
    }
    // The thread uses local variables by reference, so it is joined before they go and before the
    // results are judged.
    stop = true;
    swapper.join();
    // Without a single successful swap, on a file system that cannot exchange names for instance,
    // the rounds above would have proved nothing.
    EXPECT_GT(swaps.load(), 0);
    // Kept in the test report, to show how much the run really exercised. The number of successful
    // reads is not checked, as it depends on timing.
    RecordProperty("swaps", static_cast<int>(swaps.load()));
    RecordProperty("reads", reads);

    EXPECT_EQ(QDir(home.filePath(u"away"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), awayBefore);
    // The same names could still hide an overwritten file, so the contents are compared as well.
    for (const QString& name : awayBefore)
        EXPECT_EQ(read(u"away/"_s + name), "outside") << name.toStdString();
}

} // namespace
} // namespace tarvik::device
