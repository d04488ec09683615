#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "model/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {
namespace {

JSONObject input(std::initializer_list<std::pair<const char*, QString>> fields) {
    JSONObject o;
    for (const auto& [key, value] : fields)
        o[key] = value.toStdString();
    return o;
}

boost::json::object parsed(const LocalToolResult& r) {
    EXPECT_FALSE(r.isError) << r.output.toStdString();
    return boost::json::parse(r.output.toStdString()).as_object();
}

// A picked folder with a few files, a link that leads out of it and a file outside it.
class FileToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir(home.path()).mkpath(u"picked/notes"_s);
        write(u"picked/notes/todo.md"_s, "milk\n");
        write(u"picked/readme.txt"_s, "hello");
        write(u"picked/photo.png"_s, "\x89PNG");
        write(u"picked/LICENSE"_s, "plain text");
        write(u"picked/blob"_s, QByteArray("\x00\x01\x02", 3));
        write(u"outside.txt"_s, "secret");
        QFile::link(home.filePath(u"outside.txt"_s), home.filePath(u"picked/escape.txt"_s));
        QFile::link(home.path(), home.filePath(u"picked/up"_s));
        folder.save(home.filePath(u"picked"_s));
    }
    void write(const QString& relative, const QByteArray& bytes) {
        QFile f(home.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString root() const { return QFileInfo(home.filePath(u"picked"_s)).canonicalFilePath(); }

    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    FilesFolder folder{&settings};
    FileTools tools{folder};
};

TEST_F(FileToolsTest, PathsThatLeaveTheFolderAreRefused) {
    struct Case {
        QString path;
        bool inside;
    };
    const QString r = root();
    for (const Case& c :
         {Case{u"readme.txt"_s, true}, Case{u"./notes/todo.md"_s, true}, Case{u"new/file.txt"_s, true},
          Case{u"../outside.txt"_s, false}, Case{u"notes/../../outside.txt"_s, false},
          Case{u"notes/.."_s, false}, Case{u"/etc/passwd"_s, false}, Case{u"escape.txt"_s, false},
          Case{u"up/outside.txt"_s, false}, Case{u"up/new.txt"_s, false}}) {
        EXPECT_EQ(confine(r, c.path, false).status == ConfinedPath::Status::inside, c.inside)
            << c.path.toStdString();
    }
    // Absolute paths are taken only where they are allowed, and only inside.
    EXPECT_EQ(confine(r, r + u"/readme.txt"_s, true).status, ConfinedPath::Status::inside);
    EXPECT_EQ(confine(r, r + u"/readme.txt"_s, false).status, ConfinedPath::Status::outside);
    EXPECT_EQ(confine(r, u"/etc/passwd"_s, true).status, ConfinedPath::Status::outside);
    EXPECT_EQ(confine(r, r + u"/escape.txt"_s, true).status, ConfinedPath::Status::outside);
    // Deleting a link that leads out removes the link, so it is resolved no further.
    EXPECT_EQ(confine(r, u"escape.txt"_s, false, false).status, ConfinedPath::Status::inside);
}

TEST_F(FileToolsTest, EveryToolRefusesTheWayOut) {
    for (const QString& path : {u"../outside.txt"_s, u"/etc/passwd"_s, u"escape.txt"_s}) {
        const LocalToolResult read = tools.readFile(input({{"path", path}}));
        EXPECT_EQ(read,
                  LocalToolResult::failure(u"Access denied: "_s + path + u" is outside the selected folder"_s,
                                           u"permission"_s));
        EXPECT_EQ(tools.writeFile(input({{"path", path}, {"content", u"x"_s}})).errorType, u"permission"_s);
        EXPECT_EQ(tools.macReadFile(input({{"path", path}})),
                  LocalToolResult::failure(u"File access denied: "_s + path, u"permission"_s));
        EXPECT_EQ(tools.macWriteFile(input({{"path", path}, {"content", u"x"_s}})),
                  LocalToolResult::failure(u"File write denied: "_s + path, u"permission"_s));
    }
    EXPECT_EQ(tools.macListDir(input({{"path", u"/etc"_s}})),
              LocalToolResult::failure(u"Directory access denied: /etc"_s, u"permission"_s));
    EXPECT_EQ(tools.listFiles(input({{"path", u"up"_s}})).errorType, u"permission"_s);
    QFile outside(home.filePath(u"outside.txt"_s));
    ASSERT_TRUE(outside.open(QIODevice::ReadOnly));
    EXPECT_EQ(outside.readAll(), "secret");
}

TEST_F(FileToolsTest, MissingFieldsAndFolders) {
    EXPECT_EQ(tools.readFile({}).output, u"Missing required field: path"_s);
    EXPECT_EQ(tools.writeFile(input({{"path", u"a.txt"_s}})).output, u"Missing required field: content"_s);
    EXPECT_EQ(tools.searchFiles({}).output, u"Missing required field: query"_s);
    EXPECT_EQ(tools.deleteFile(input({{"path", u"."_s}})).output, u"Cannot delete the root folder"_s);
    EXPECT_EQ(tools.deleteFile(input({{"path", u"gone.txt"_s}})).output, u"File not found: gone.txt"_s);
    EXPECT_EQ(tools.readFile(input({{"path", u"gone.txt"_s}})).output, u"File not found: gone.txt"_s);

    QDir(home.filePath(u"picked"_s)).removeRecursively();
    EXPECT_EQ(tools.listFiles({}).output, u"Failed to access folder. Please re-add the Files connection."_s);
    settings.remove(FilesFolder::settingsKey);
    EXPECT_EQ(tools.macListDir({}).output,
              u"No folder selected. Please add a Files connection in Settings."_s);
}

TEST_F(FileToolsTest, ListReadWriteCreateDeleteAndSearch) {
    const auto listed = parsed(tools.listFiles({}));
    EXPECT_EQ(listed.at("count").as_int64(), 7);
    EXPECT_EQ(listed.at("files").as_array().front().as_object().at("name").as_string(), "notes");
    EXPECT_TRUE(listed.at("files").as_array().front().as_object().at("isDirectory").as_bool());

    const auto read = parsed(tools.readFile(input({{"path", u"notes/todo.md"_s}})));
    EXPECT_EQ(read.at("content").as_string(), "milk\n");
    EXPECT_EQ(read.at("size").as_int64(), 5);
    EXPECT_EQ(parsed(tools.readFile(input({{"path", u"LICENSE"_s}}))).at("content").as_string(),
              "plain text");
    EXPECT_EQ(tools.readFile(input({{"path", u"photo.png"_s}})).output,
              u"Unsupported file type: .png. Only text-based files are supported."_s);
    EXPECT_TRUE(tools.readFile(input({{"path", u"blob"_s}})).isError);

    const auto written = parsed(tools.writeFile(input({{"path", u"deep/new.txt"_s}, {"content", u"né"_s}})));
    EXPECT_EQ(written.at("size").as_int64(), 3);
    EXPECT_EQ(written.at("name").as_string(), "new.txt");
    EXPECT_TRUE(QFile::exists(root() + u"/deep/new.txt"_s));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(root() + u"/deep"_s).entryList(QDir::Files | QDir::Hidden).size(), 1);

    EXPECT_EQ(parsed(tools.createFolder(input({{"path", u"a/b"_s}}))).at("name").as_string(), "b");
    EXPECT_TRUE(QFileInfo(root() + u"/a/b"_s).isDir());

    const auto found = parsed(tools.searchFiles(input({{"query", u"TODO"_s}})));
    ASSERT_EQ(found.at("count").as_int64(), 1);
    EXPECT_EQ(found.at("matches").as_array().front().as_object().at("path").as_string(), "notes/todo.md");
    // Links are listed but not walked into.
    EXPECT_EQ(parsed(tools.searchFiles(input({{"query", u"outside"_s}}))).at("count").as_int64(), 0);

    EXPECT_TRUE(parsed(tools.deleteFile(input({{"path", u"escape.txt"_s}}))).at("deleted").as_bool());
    EXPECT_TRUE(QFile::exists(home.filePath(u"outside.txt"_s)));
    EXPECT_FALSE(tools.deleteFile(input({{"path", u"notes"_s}})).isError);
    EXPECT_FALSE(QFileInfo::exists(root() + u"/notes"_s));
}

TEST_F(FileToolsTest, SizeLimits) {
    write(u"picked/big.txt"_s, QByteArray(FileTools::kLocalReadLimit + 1, 'a'));
    write(u"picked/fits.txt"_s, QByteArray(FileTools::kLocalReadLimit, 'a'));
    write(u"picked/huge.log"_s, QByteArray(FileTools::kMacReadLimit + 1, 'a'));
    EXPECT_EQ(tools.readFile(input({{"path", u"big.txt"_s}})).output,
              u"File too large (102401 bytes). Maximum size is 102400 bytes (100KB)."_s);
    EXPECT_FALSE(tools.readFile(input({{"path", u"fits.txt"_s}})).isError);
    EXPECT_FALSE(tools.macReadFile(input({{"path", u"big.txt"_s}})).isError);
    EXPECT_EQ(tools.macReadFile(input({{"path", u"huge.log"_s}})).output,
              u"File too large (1000001 bytes). Maximum size is 1MB."_s);
}

TEST_F(FileToolsTest, MacToolsTakeAbsolutePathsInsideTheFolder) {
    const auto read = parsed(tools.macReadFile(input({{"path", root() + u"/readme.txt"_s}})));
    EXPECT_EQ(read.at("content").as_string(), "hello");
    EXPECT_FALSE(tools.macWriteFile(input({{"path", root() + u"/w.txt"_s}, {"content", u"w"_s}})).isError);
    EXPECT_EQ(tools.macWriteFile(input({{"path", u"nowhere/w.txt"_s}, {"content", u"w"_s}})).output,
              u"Failed to write file: no such folder: "_s + root() + u"/nowhere"_s);
    const auto listed = parsed(tools.macListDir({}));
    EXPECT_EQ(listed.at("path").as_string(), root().toStdString());
}

TEST_F(FileToolsTest, SavingAFolderThatCannotBeEnteredFails) {
    try {
        folder.save(home.filePath(u"missing"_s));
        FAIL() << "saved a folder that does not exist";
    } catch (const LocalToolError& e) {
        EXPECT_EQ(e.domain(), u"LocalToolExecutor"_s);
        EXPECT_EQ(e.code(), 1);
        EXPECT_EQ(e.errorDescription(), u"Failed to access security-scoped resource"_s);
    }
    EXPECT_EQ(folder.stored(), root());
}

} // namespace
} // namespace tarvik::device
