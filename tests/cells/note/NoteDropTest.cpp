/*
 * Drops files on a note and checks what reaches the test server: one presign request, then a PATCH
 * whose content is the note's text with a link at its end. The fixture hands the drop an upload
 * service, a save queue, a token source and a failure callback. A true result says that the drop
 * was taken, not that it worked: upload and save run on afterwards, so the tests wait for a
 * request or a log line before they check anything. Gates hold a request open where the order of
 * events matters.
 */
#include "cells/note/NoteDrop.h"
#include "cells/note/NoteSaveQueue.h"

#include "model/async/Launch.h"
#include "services/upload/UploadService.h"
#include "support/WaitUntil.h"
#include "support/routes/CellRoutes.h"
#include "support/routes/ServiceTestFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using tarvik::testing::CellRoutes;
using namespace Qt::Literals::StringLiterals;

namespace {

class NoteDrop : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        cells.install(server);
        uploads = std::make_unique<services::UploadService>(*api);
        // No draft folder and no error log are set, so whatever lands in logLines came through the
        // drop's own fail callback.
        NoteSaveQueue::Services s;
        s.api = api.get();
        s.clock = &clock;
        queue = std::make_unique<NoteSaveQueue>(std::move(s));
        ASSERT_TRUE(files.isValid());
    }
    // The queue holds a raw pointer to api and the upload service was built on it, so both go
    // before the base fixture is torn down.
    void TearDown() override {
        queue.reset();
        uploads.reset();
        ServiceFixture::TearDown();
    }
    // The QFile closes on return, so the bytes are on disk before the caller uses the URL. A name
    // used twice in one test would overwrite the first file.
    QUrl file(const QString& name, const QByteArray& bytes = "bytes") {
        QFile f(files.path() + u"/"_s + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QUrl::fromLocalFile(f.fileName());
    }
    NoteDropServices services() {
        NoteDropServices s;
        s.saves = queue.get();
        s.uploads = uploads.get();
        // Reads env.token at the moment of the call, so a test can clear or restore it after
        // building the services.
        s.token = [this] { return env.token; };
        // Both vectors grow together: the same index in logLines and messages belongs to the same
        // failure.
        s.fail = [this](const QString& line, const QString& message) {
            logLines.push_back(line);
            messages.push_back(message);
        };
        s.owner = &owner;
        return s;
    }
    // nullopt leaves the content key out altogether, which is a different case from an empty
    // string. The mood field stands for data that a drop must hand back untouched.
    static model::Asset noteWith(std::optional<QString> content) {
        model::Asset a;
        a.id = u"n1"_s;
        a.name = u"Note"_s;
        a.type = u"tarvik/note"_s;
        model::AnyCodableMap fields{{u"mood"_s, model::AnyCodable(u"calm"_s)}};
        if (content)
            fields.insert_or_assign(u"content"_s, model::AnyCodable(*content));
        a.fields = fields;
        return a;
    }
    std::optional<tarvik::testing::Request> waitForSave() {
        return server.waitForRequest("PATCH", u"/api/scenes/:scene/assets/:asset"_s);
    }

    CellRoutes cells;
    std::unique_ptr<services::UploadService> uploads;
    std::unique_ptr<NoteSaveQueue> queue;
    QTemporaryDir files;
    QObject owner;
    std::vector<QString> logLines;
    std::vector<QString> messages;
};

} // namespace

TEST_F(NoteDrop, TheFirstFileIsLinkedAtTheEndAndEveryOtherFieldStays) {
    const QList<QUrl> urls{file(u"photo.png"_s), file(u"second.pdf"_s), file(u"third.txt"_s)};
    ASSERT_TRUE(dropFileOnNote(urls, noteWith(u"Shopping"_s), u"s1"_s, services()));
    const auto save = waitForSave();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->path, u"/api/scenes/s1/assets/n1"_s);
    const auto body = bodyOf(*save);
    // A drop leaves the commit key out, whereas an editor's draft sends it as false.
    EXPECT_FALSE(body.contains("commit"));
    EXPECT_FALSE(body.contains("name"));
    const auto& fields = body.at("fields").as_object();
    EXPECT_EQ(fields.at("mood"), boost::json::value("calm"));
    EXPECT_TRUE(fields.contains("content_updated_at"));
    const QString content = QString::fromUtf8(fields.at("content").as_string().c_str());
    const auto presign = server.requestsTo("POST", u"/api/uploads/presign"_s);
    ASSERT_EQ(presign.size(), 1);
    EXPECT_EQ(bodyOf(presign[0]).at("filename"), boost::json::value("photo.png"));
    // An image becomes an embed with no label: "Shopping", two line feeds, "![](", the address,
    // then ")" and a line feed.
    EXPECT_TRUE(content.startsWith(u"Shopping\n\n![]("_s)) << content.toStdString();
    EXPECT_TRUE(content.endsWith(u")\n"_s));
    EXPECT_TRUE(logLines.empty());
}

// The two line feeds come even when no text precedes them, unlike uploadBlock, which adds none at
// the start of an empty text. Without an extension the file is sent as a plain byte stream and
// linked under its name.
TEST_F(NoteDrop, ALinkForOtherFilesAndAnEmptyNoteStartsWithTheLineFeeds) {
    ASSERT_TRUE(dropFileOnNote({file(u"README"_s)}, noteWith(std::nullopt), u"s1"_s, services()));
    const auto save = waitForSave();
    ASSERT_TRUE(save);
    const auto presign = server.requestsTo("POST", u"/api/uploads/presign"_s);
    ASSERT_EQ(presign.size(), 1);
    EXPECT_EQ(bodyOf(presign[0]).at("contentType"), boost::json::value("application/octet-stream"));
    const QString content =
        QString::fromUtf8(bodyOf(*save).at("fields").as_object().at("content").as_string().c_str());
    EXPECT_TRUE(content.startsWith(u"\n\n[README]("_s)) << content.toStdString();
}

TEST_F(NoteDrop, OnlyLocalFilesAreTaken) {
    EXPECT_FALSE(dropFileOnNote({}, noteWith(u""_s), u"s1"_s, services()));
    EXPECT_FALSE(
        dropFileOnNote({QUrl(u"https://example.org/page.html"_s)}, noteWith(u""_s), u"s1"_s, services()));
    // Gives queued work a chance to run, so a count of zero means more than "not yet".
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(NoteDrop, TheLinkGoesAfterTheNewestTextOnItsWay) {
    auto gate = server.gate();
    cells.holdUpdates(gate);
    queue->submit(NoteSave{u"s1"_s, u"n1"_s, {}, u"typed meanwhile"_s, std::nullopt, false});
    // The first save must be in flight before the drop starts. The asset passed to the drop still
    // says "old", so a link after "typed meanwhile" shows that the queue's text won.
    ASSERT_TRUE(gate->waitForWaiters(1));
    ASSERT_TRUE(dropFileOnNote({file(u"a.pdf"_s)}, noteWith(u"old"_s), u"s1"_s, services()));
    // The text changes once the drop has submitted its save. Opening the gate earlier could let
    // the first save finish before that.
    ASSERT_TRUE(
        tarvik::testing::waitUntil([&] { return queue->latestText(u"n1"_s) != u"typed meanwhile"_s; }));
    // New updates must stop being held before the gate opens, so that the second PATCH passes
    // freely.
    cells.holdUpdates(nullptr);
    gate->open();
    const auto saves = server.waitForRequests("PATCH", u"/api/scenes/:scene/assets/:asset"_s, 2);
    ASSERT_EQ(saves.size(), 2);
    const QString content =
        QString::fromUtf8(bodyOf(saves[1]).at("fields").as_object().at("content").as_string().c_str());
    EXPECT_TRUE(content.startsWith(u"typed meanwhile\n\n[a.pdf]("_s)) << content.toStdString();
}

TEST_F(NoteDrop, FailuresAreLoggedAndShown) {
    const QString signedIn = token();
    env.token.reset();
    ASSERT_TRUE(dropFileOnNote({file(u"a.pdf"_s)}, noteWith(u""_s), u"s1"_s, services()));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !logLines.empty(); }));
    EXPECT_EQ(logLines[0], u"Note drop failed for n1: Not authenticated"_s);
    EXPECT_EQ(messages[0], u"Couldn\u2019t add a.pdf to the note"_s);
    EXPECT_TRUE(server.requestsTo("PATCH", u"/api/scenes/:scene/assets/:asset"_s).isEmpty());

    env.token = signedIn;
    // This time the upload works and the save gets the error, so both stages end in the same
    // callback.
    cells.failUpdates(500, 1);
    ASSERT_TRUE(dropFileOnNote({file(u"b.pdf"_s)}, noteWith(u""_s), u"s1"_s, services()));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return logLines.size() == 2; }));
    EXPECT_TRUE(logLines[1].startsWith(u"Note drop failed for n1: Server error: "_s))
        << logLines[1].toStdString();
    EXPECT_EQ(messages[1], u"Couldn\u2019t add b.pdf to the note"_s);
}

TEST_F(NoteDrop, AnUploadStillRunningWhenItsOwnerGoesEndsWithoutAWord) {
    auto gate = server.gate();
    server.route("POST", u"/api/uploads/presign"_s, [gate](const tarvik::testing::Request&) {
        gate->wait();
        return tarvik::testing::Response::error(503, u"Gone"_s);
    });
    auto early = std::make_unique<QObject>();
    NoteDropServices s = services();
    s.owner = early.get();
    ASSERT_TRUE(dropFileOnNote({file(u"a.pdf"_s)}, noteWith(u""_s), u"s1"_s, std::move(s)));
    ASSERT_TRUE(gate->waitForWaiters());
    // Counted while the presign request hangs in the gate, so a lower number later means that this
    // upload has ended. The 503 makes it end in failure, so the silence is not that of a success.
    const std::size_t running = model::runningLaunches();
    early.reset();
    gate->open();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return model::runningLaunches() < running; }));
    EXPECT_TRUE(messages.empty()) << "nobody is left to tell";
    EXPECT_TRUE(logLines.empty());
}
