/*
 * Supplies store tests with ready-made records, file helpers and a fixture with a temporary
 * folder, a manual clock and a captured log. The record builders derive ids and texts from their
 * arguments and use fixed times, so a test sets only the fields it is about and can predict the
 * rest. In CacheTest, SetUp() installs the captured log, folder() creates the cache folder below
 * the temporary home, and TearDown() takes the log out again. Tests can then look at the disk with
 * readFile() and filesBelow(), and wait for coroutines with run().
 */
#pragma once

// Records, a folder and a log for the disk cache tests.

#include "store/cache/CacheFolder.h"

#include "../support/CapturedLog.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace tarvik::store::testing {

inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

using tarvik::testing::CapturedLog;

// The slug repeats the id and the description follows the name: "Plans" gives "About Plans". No
// parent, root or account is set here, so callers add those themselves.
inline model::TKScene scene(const char* id, const char* name = "Scene") {
    model::TKScene s;
    s.id = q(id);
    s.name = q(name);
    s.description = q("About ") + q(name);
    s.slug = q(id);
    s.createdAt = model::TKDate::fromReference(700000000.25);
    s.updatedAt = model::TKDate::fromReference(700000100.5);
    return s;
}

// Belongs to s1 until the caller changes sceneId. The user id is made from the member id, so m1
// becomes u-m1.
inline model::SceneMember member(const char* id) {
    model::SceneMember m;
    m.id = q(id);
    m.sceneId = q("s1");
    m.userId = q("u-") + q(id);
    m.role = model::MemberRole::admin;
    m.name = q("Member ") + q(id);
    m.invitedAt = model::TKDate::fromReference(700000000);
    m.joinedAt = model::TKDate::fromReference(700000500);
    m.email = q("m@mail.example");
    return m;
}

inline model::Job job(const char* id) {
    model::Job j;
    j.id = q(id);
    j.sceneId = q("s1");
    j.title = q("Job ") + q(id);
    j.status = model::JobStatus::done;
    j.messageCount = 3;
    j.isArchived = true;
    j.createdAt = model::TKDate::fromReference(700000000);
    j.updatedAt = model::TKDate::fromReference(700000001);
    return j;
}

inline model::Asset asset(const char* id, const char* name = "Cell") {
    model::Asset a;
    a.id = q(id);
    a.name = q(name);
    a.type = q("tarvik/note");
    a.createdAt = model::TKDate::fromReference(700000000);
    return a;
}

// id and agentId are different strings, so a test can tell which of the two a result was keyed by.
inline model::Agent agent(const char* id) {
    model::Agent a;
    a.id = q(id);
    a.agentId = q("handle-") + q(id);
    a.displayName = q("Agent ") + q(id);
    a.icon = q("sparkles");
    a.color = q("#ff8800");
    return a;
}

// The one message carries the same time as the conversation's updatedAt, so the two agree as they
// would after a last reply.
inline model::Conversation conversation(const char* id) {
    model::Conversation c;
    c.id = q(id);
    c.title = q("Plan the week");
    c.sceneId = q("s1");
    model::Message m;
    m.id = q("m1");
    m.role = model::MessageRole::assistant;
    m.content = q("Done.\nSee the list.");
    m.timestamp = model::TKDate::fromReference(700000400.5);
    m.fileUrls = {q("https://files.example/a.png")};
    m.serverMessageId = q("m1");
    c.messages = {m};
    c.createdAt = model::TKDate::fromReference(700000000);
    c.updatedAt = model::TKDate::fromReference(700000400.5);
    c.runStatus = q("completed");
    c.tokenUsage = model::TokenUsage{10, 20, 30, 0.0125};
    return c;
}

using IconGroup = services::IconsResponse::IconCategory;
using Tint = services::IconsResponse::TintColor;

inline std::vector<IconGroup> iconGroups(const char* name) {
    return {IconGroup{q(name), {q("house"), q("cube.fill")}}, IconGroup{q("Empty"), {}}};
}

// The record as the shared encoder writes it: two records are alike when these are equal.
template <class T> boost::json::value written(const T& record) {
    return model::sharedJSONEncoder().encodeValue(record);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that can't be opened reads as empty, so the result alone can't tell a missing file
    // from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    // Opening a file for writing doesn't make its folders, so they have to be there first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A fatal assertion returns from this function only, and needs it to be void. The calling test
    // goes on unless it checks for the failure itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file below a folder, relative to it.
inline QStringList filesBelow(const QString& folder) {
    QStringList out;
    // Without the Hidden flag, dot files would be missing from the list and a leftover one would
    // go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting lets a test compare with a fixed list.
    out.sort();
    return out;
}

// A temporary home for the cache folder ("<tmp>/tarvik/cache"), a manual clock and a captured log.
class CacheTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
    // Built from home.path(), so home must stay declared above it.
    QString directory = home.path() + QStringLiteral("/tarvik/cache");
    model::ManualClock clock;
    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        model::setLogSink(log);
    }
    // Takes the capture out again, so that what is logged after this test doesn't land in its log.
    void TearDown() override { model::setLogSink(nullptr); }

    CacheFolder folder(CacheFolder::ByteWriter writer = {}) const {
        CacheFolder f(directory, clock, std::move(writer));
        f.create();
        return f;
    }
};

// Blocks until the task is done while the Qt event loop keeps running, which lets work that comes
// back through the loop finish. An exception from the task is thrown on to the caller.
template <class T> T run(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

} // namespace tarvik::store::testing
