// Downloads and file inputs of embedded pages.
#include "WebTestSupport.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "widgets/web/bridge/DownloadAnnouncer.h"
#include "widgets/web/bridge/DownloadList.h"
#include "widgets/web/bridge/FileTransferWebDelegate.h"
#include "widgets/web/bridge/WebFileTransfer.h"

#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::widgets::web::DownloadAnnouncer;
using tarvik::widgets::web::FilePanels;
using tarvik::widgets::web::FileTransferWebDelegate;
using tarvik::widgets::web::OpenPanelOptions;
using tarvik::widgets::web::WebFileTransfer;

namespace {

// Answers panels from queues; with `hold` set, a save panel waits for release().
class ScriptedPanels : public QObject, public FilePanels {
    Q_OBJECT
  public:
    // Answers are taken from the front, one per panel. An empty entry stands for a cancelled
    // panel, and a panel that finds the queue empty counts as cancelled too.
    std::deque<std::optional<QString>> saveAnswers;
    std::optional<QStringList> openAnswer;
    QStringList suggestedNames;
    std::vector<OpenPanelOptions> openOptions;
    bool hold = false;

    QCoro::Task<std::optional<QString>> chooseSaveFile(QString suggestedName, QString,
                                                       QPointer<QObject>) override {
        // The name is noted before any waiting, so a growing list tells a test that a panel has
        // opened even while it is held.
        suggestedNames << suggestedName;
        // Each held panel waits for the next release() after it opened. A release with no panel
        // waiting is lost, so tests first wait until the suggested name shows up.
        if (hold)
            co_await qCoro(this, &ScriptedPanels::released);
        if (saveAnswers.empty())
            co_return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        co_return answer;
    }
    QCoro::Task<std::optional<QStringList>> chooseOpenFiles(OpenPanelOptions options,
                                                            QPointer<QObject>) override {
        openOptions.push_back(options);
        // Unlike the save answers this one is not used up: it serves each open panel until a test
        // sets another.
        co_return openAnswer;
    }
    void release() { Q_EMIT released(); }

  Q_SIGNALS:
    void released();
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, so a lost file shows
    // up clearly in a comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Downloads : ::testing::Test {
    FakeServer server;
    QTemporaryDir folder;
    QTemporaryDir staging;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    QWebEnginePage page{&tarvik::testing::web::sharedProfile()};
    // The transfer is shared by the whole program and outlives the fixture. SetUp() therefore
    // gives it this test's panels and staging folder, and TearDown() cancels what still runs and
    // takes the panels away again.
    WebFileTransfer& transfer = WebFileTransfer::shared();
    std::shared_ptr<tarvik::testing::EventStream> broken;

    void SetUp() override {
        ASSERT_TRUE(server.start());
        transfer.setPanels(panels);
        transfer.setStagingFolder(staging.path());
        // The disposition is written with a capital A on purpose of the check: its case must not
        // decide whether the response is downloaded.
        server.respond("GET", u"/dl/attachment"_s,
                       Response::text(200, "new body")
                           .withHeader("Content-Disposition", "Attachment; filename=\"report.txt\""));
        // Marked inline, but of a type the engine cannot display, so it has to become a download
        // through its type alone.
        server.respond("GET", u"/dl/binary"_s,
                       Response::bytes(200, "\x01\x02", "application/octet-stream")
                           .withHeader("Content-Disposition", "inline"));
        server.respond("GET", u"/dl/shown"_s, Response::text(200, "shown text"));
        // The stream is created under a path the tests do not load. The route below serves the
        // same stream with an attachment header, and the tests steer it through `broken`.
        broken = server.eventStream(u"/dl/broken-unused"_s);
        server.route("GET", u"/dl/broken"_s, [this](const Request&) {
            return Response::eventStream(broken).withHeader("Content-Disposition",
                                                            "attachment; filename=\"report.txt\"");
        });
        writeOld();
    }
    void TearDown() override {
        for (const auto& running : transfer.progress())
            transfer.cancel(running.id);
        transfer.setPanels(nullptr);
    }

    QString destination() const { return folder.filePath(u"report.txt"_s); }
    // Every test starts with "old" at the destination, so a replaced file and an untouched one can
    // be told apart by content.
    void writeOld() {
        QFile f(destination());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    void startDownload(const QString& path) { page.load(server.url(path)); }
    // Hidden files are listed as well, since a leftover part whose name starts with a dot would
    // otherwise go unnoticed.
    bool stagingEmpty() const { return QDir(staging.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }
};

TEST_F(Downloads, AttachmentReplacesTheChosenFileWhenComplete) {
    panels->saveAnswers = {destination()};
    QSignalSpy finished(&transfer, &WebFileTransfer::finished);
    startDownload(u"/dl/attachment"_s);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toString(), destination());
    EXPECT_EQ(readAll(destination()), QByteArray("new body"));
    EXPECT_EQ(panels->suggestedNames, QStringList{u"report.txt"_s});
    // Staging being empty shows that the finished file was moved out and not left there as a
    // second copy.
    EXPECT_TRUE(stagingEmpty());
    EXPECT_EQ(transfer.runningCount(), 0);
}

TEST_F(Downloads, ATypeThePageCannotShowIsDownloadedAfterTheUserChose) {
    // The panel answers only after the bytes are in.
    panels->hold = true;
    panels->saveAnswers = {folder.filePath(u"data.bin"_s)};
    QSignalSpy finished(&transfer, &WebFileTransfer::finished);
    startDownload(u"/dl/binary"_s);
    // The suggested name appears once the panel is open and held. From then until release() the
    // download must not count as finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panels->suggestedNames.isEmpty(); }, 20000));
    EXPECT_EQ(finished.count(), 0);
    panels->release();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(readAll(folder.filePath(u"data.bin"_s)), QByteArray("\x01\x02"));
}

// A page that names its file "../../.bashrc" and sends it slowly: the panel proposes "bashrc", the
// download waits paused while the panel is open, goes on once the person chose, and can be cancelled
// at any time with the chosen file left as it was.
TEST_F(Downloads, NothingComesInBeforeThePersonChoseAndTheNameKeepsNoFolderNorLeadingDot) {
    const auto stream = server.eventStream(u"/dl/dotted-unused"_s);
    server.route("GET", u"/dl/dotted"_s, [stream](const Request&) {
        return Response::eventStream(stream).withHeader("Content-Disposition",
                                                        "attachment; filename=\"../../.bashrc\"");
    });
    panels->hold = true;
    panels->saveAnswers = {destination()};
    QSignalSpy finished(&transfer, &WebFileTransfer::finished);
    // The window's list of downloads follows along.
    tarvik::widgets::web::DownloadList list(&transfer);
    // Checks the model at each change it announces and aborts the program on an inconsistency,
    // such as a row count that does not fit the signals.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    startDownload(u"/dl/dotted"_s);
    ASSERT_TRUE(stream->waitForClient());
    // Six bytes are sent on the first connection, yet the received count below must still be 0,
    // because nothing is taken in before a place is chosen.
    stream->sendRaw("first ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels->suggestedNames.size() == 1; }, 20000));
    EXPECT_EQ(panels->suggestedNames, QStringList{u"bashrc"_s});
    ASSERT_EQ(transfer.progress().size(), 1u);
    EXPECT_TRUE(transfer.progress().front().paused);
    EXPECT_FALSE(transfer.progress().front().placed);
    EXPECT_EQ(transfer.progress().front().received, 0);
    EXPECT_EQ(transfer.progress().front().name, u"bashrc"_s);
    EXPECT_TRUE(stagingEmpty());
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.index(0).data(tarvik::widgets::web::DownloadList::NameRole), QVariant(u"bashrc"_s));
    EXPECT_EQ(list.index(0).data(tarvik::widgets::web::DownloadList::PlacedRole), QVariant(false));

    // Chosen: the page is asked for the file again, and that download goes on.
    panels->release();
    // The second connection is a new request for the same address, so the body starts over and
    // "first " has to be sent again.
    ASSERT_TRUE(stream->waitForConnections(2));
    stream->sendRaw("first ");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The size is checked before front() is read, since the list may be empty for a moment
            // between the first offer and the second. The count of 6 is "first " from the new
            // connection alone.
            const auto p = transfer.progress();
            return p.size() == 1 && p.front().placed && !p.front().paused && p.front().received == 6;
        },
        20000));
    // Once placed, the download goes by the chosen file's name and no longer by the proposed one.
    EXPECT_EQ(transfer.progress().front().name, u"report.txt"_s);
    stream->sendRaw("second");
    // "first " and "second" are six bytes each, which makes 12.
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfer.progress().front().received == 12; }, 20000));
    EXPECT_EQ(list.index(0).data(tarvik::widgets::web::DownloadList::ReceivedRole), QVariant(qint64(12)));
    EXPECT_EQ(list.index(0).data(tarvik::widgets::web::DownloadList::NameRole), QVariant(u"report.txt"_s));
    // Cancelled by the person: nothing replaces the old file, nothing stays behind.
    list.cancel(0);
    EXPECT_TRUE(transfer.progress().empty());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(readAll(destination()), QByteArray("old"));
    // The row disappears at once, but the engine removes its partial file a little later, so this
    // check has to wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stagingEmpty(); }, 5000));
    EXPECT_EQ(finished.count(), 0);
}

TEST(DownloadNames, AProposedNameKeepsNoFolderNorLeadingDot) {
    struct Case {
        const char* suggested;
        const char* proposed;
    };
    // Only the part after the last slash or backslash counts, then control characters, outer
    // spaces and leading dots go. So "../../.bashrc" becomes ".bashrc" and then "bashrc", while
    // "...", "dir/" and an empty name leave nothing and fall back to "download".
    for (const Case& c : {Case{"report.txt", "report.txt"}, Case{"../../.bashrc", "bashrc"},
                          Case{"..\\..\\evil.exe", "evil.exe"}, Case{"/etc/passwd", "passwd"},
                          Case{"...", "download"}, Case{"", "download"}, Case{" .hidden ", "hidden"},
                          Case{"a\nb\tc.txt", "abc.txt"}, Case{"dir/", "download"}})
        EXPECT_EQ(tarvik::widgets::web::proposedDownloadName(QString::fromUtf8(c.suggested)),
                  QString::fromUtf8(c.proposed))
            << c.suggested;
}

TEST_F(Downloads, ShowableInlineResponsesAreShown) {
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, server.url(u"/dl/shown"_s)));
    // No panel was asked for a name, so the response was displayed and not taken as a download.
    EXPECT_TRUE(panels->suggestedNames.isEmpty());
}

TEST_F(Downloads, AFailedDownloadKeepsTheOldFile) {
    panels->saveAnswers = {destination()};
    QSignalSpy failed(&transfer, &WebFileTransfer::failed);
    startDownload(u"/dl/broken"_s);
    // The page's second offer, once the place was chosen, is the download that breaks.
    ASSERT_TRUE(broken->waitForConnections(2));
    // "partial" is seven bytes. The test waits for all seven, so the connection breaks in the
    // middle of a placed download and not before it has begun.
    broken->sendRaw("partial");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return transfer.progress().size() == 1 && transfer.progress().front().received == 7; }, 20000));
    broken->breakConnection();
    ASSERT_TRUE(failed.wait(20000));
    // Only the beginning is compared, because the reason after the colon comes from the failure
    // itself.
    EXPECT_TRUE(failed.first().at(0).toString().startsWith(u"Download report.txt failed: "_s))
        << failed.first().at(0).toString().toStdString();
    EXPECT_EQ(readAll(destination()), QByteArray("old"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stagingEmpty(); }, 5000)); // the engine lets go of its part
}

TEST_F(Downloads, AFolderAtTheChosenPlaceIsNeverReplaced) {
    const QString folderInTheWay = folder.filePath(u"keep"_s);
    // The folder gets a subfolder so that it is not empty, and the check at the end can tell
    // whether its contents survived.
    ASSERT_TRUE(QDir().mkpath(folderInTheWay + u"/inside"_s));
    panels->saveAnswers = {folderInTheWay};
    QSignalSpy failed(&transfer, &WebFileTransfer::failed);
    startDownload(u"/dl/attachment"_s);
    ASSERT_TRUE(failed.wait(20000));
    // The message names the chosen place, "keep", and not the "report.txt" the server suggested.
    EXPECT_TRUE(failed.first().at(0).toString().startsWith(u"Download keep failed: "_s));
    EXPECT_TRUE(QDir(folderInTheWay + u"/inside"_s).exists());
    EXPECT_TRUE(stagingEmpty());
}

TEST_F(Downloads, ACancelledPanelCancelsTheDownload) {
    panels->saveAnswers = {std::nullopt};
    startDownload(u"/dl/attachment"_s);
    // The panel must have opened first. The running count is also 0 before the download begins, so
    // without this wait the next one would pass at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panels->suggestedNames.isEmpty(); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfer.runningCount() == 0; }, 20000));
    EXPECT_EQ(readAll(destination()), QByteArray("old"));
    EXPECT_TRUE(stagingEmpty());
}

// A session bus of the test's own (a private dbus-daemon), and a listener on it that keeps the
// paths of every "download finished" broadcast.
class DownloadListener : public QObject {
    Q_OBJECT
  public:
    QStringList paths;
  public Q_SLOTS:
    // The D-Bus connection finds this slot by its text signature, so its name and QString
    // parameter have to match the SLOT() in the test below.
    void take(const QString& path) { paths << path; }
};

struct PrivateBus {
    QProcess daemon;
    QString address;
    // Returns false when the daemon is not installed, does not start or prints no address in time.
    // The test then skips itself, since a missing tool says nothing about downloads.
    bool start() {
        if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
            return false;
        // Without forking, the daemon stays this process's direct child and can be ended by the
        // destructor. It prints its address on standard output, from where it is read below.
        daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!daemon.waitForStarted(5000) ||
            !tarvik::testing::waitUntil([this] { return daemon.canReadLine(); }, std::chrono::seconds(10)))
            return false;
        address = QString::fromUtf8(daemon.readLine().trimmed());
        return !address.isEmpty();
    }
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address, name); }
    ~PrivateBus() {
        // These names must match the ones the test passes to connect(). Qt keeps named connections
        // in a global table until they are disconnected by name.
        QDBusConnection::disconnectFromBus(u"tarvik-downloads"_s);
        QDBusConnection::disconnectFromBus(u"tarvik-listener"_s);
        // Asks the daemon to stop and gives it 3 s. If start() gave up before launching it, there
        // is nothing to end.
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(3000);
        }
    }
};

// Only a download that is in place is broadcast, with its path; a failed one is not. Without a bus
// nothing is sent and the download is unaffected.
TEST_F(Downloads, AFinishedDownloadIsBroadcastOnTheSessionBus) {
    // Declared first and so destroyed last: the announcers and the listener are gone before the
    // connections close and the daemon stops.
    PrivateBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon to run a session bus";
    DownloadAnnouncer announcer(bus.connect(u"tarvik-downloads"_s));
    announcer.follow(transfer);
    // No connection was opened under this name, so the object is valid to use but not connected.
    // This announcer follows the same downloads and must not disturb them.
    DownloadAnnouncer busless(QDBusConnection(u"tarvik-no-bus"_s));
    busless.follow(transfer);
    DownloadListener listener;
    // Listening on a second connection makes the signal travel through the daemon, as it would to
    // another program.
    QDBusConnection listening = bus.connect(u"tarvik-listener"_s);
    ASSERT_TRUE(listening.isConnected());
    // The empty service name accepts the signal from whichever sender, so the announcer's bus name
    // need not be known.
    ASSERT_TRUE(listening.connect(QString(), DownloadAnnouncer::path, DownloadAnnouncer::interface,
                                  DownloadAnnouncer::signal, &listener, SLOT(take(QString))));

    const QString folderInTheWay = folder.filePath(u"keep"_s);
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));
    // The first download meets a folder and fails, the second takes the ordinary path. The test
    // waits for the failure before starting the second, so each gets its intended answer.
    panels->saveAnswers = {folderInTheWay, destination()};
    QSignalSpy failed(&transfer, &WebFileTransfer::failed);
    QSignalSpy finished(&transfer, &WebFileTransfer::finished);
    startDownload(u"/dl/attachment"_s);
    ASSERT_TRUE(failed.wait(20000));
    startDownload(u"/dl/attachment"_s);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(readAll(destination()), QByteArray("new body"));
    // Signals of one sender arrive in order: one for the failed download would have come first.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !listener.paths.isEmpty(); }));
    // Exactly one path, that of the second download. The failed one left no entry.
    EXPECT_EQ(listener.paths, QStringList{destination()}) << listener.paths.join(u", "_s).toStdString();
    EXPECT_FALSE(busless.announce(destination()));
}

// Stands in for WebEngine's file dialog request.
class FakeFileRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mode MEMBER mode)
    Q_PROPERTY(QStringList acceptedMimeTypes MEMBER mimeTypes)
    Q_PROPERTY(bool accepted MEMBER accepted)
  public:
    // The delegate gets a plain QObject, so it depends on these property names and on the two
    // invokable methods below.
    int mode = 0;
    QStringList mimeTypes;
    bool accepted = false;
    // An answer and a rejection are kept apart, so a test can tell an accepted list from a
    // cancelled panel and from no reply yet.
    std::optional<QStringList> answer;
    bool rejected = false;
    Q_INVOKABLE void dialogAccept(const QStringList& files) { answer = files; }
    Q_INVOKABLE void dialogReject() { rejected = true; }
};

TEST(FileInputs, PanelFollowsTheRequestAndAnswersThePage) {
    auto panels = std::make_shared<ScriptedPanels>();
    WebFileTransfer::shared().setPanels(panels);
    FileTransferWebDelegate delegate;
    // The table maps mode 0 to a single file, 1 to several files and 2 to a folder. The last row
    // repeats mode 0 with a cancelled panel, which must reject the request and not accept an empty
    // list.
    struct Case {
        int mode;
        std::optional<QStringList> chosen;
        bool folders;
        bool multiple;
    } cases[] = {
        {0, QStringList{u"/tmp/a.txt"_s}, false, false},
        {1, QStringList{u"/tmp/a.txt"_s, u"/tmp/b.txt"_s}, false, true},
        {2, QStringList{u"/tmp/folder"_s}, true, false},
        {0, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        panels->openAnswer = c.chosen;
        FakeFileRequest request;
        request.mode = c.mode;
        request.mimeTypes = {u"image/png"_s};
        delegate.answerFileDialog(&request);
        // Checked straight after the call, before the event loop runs again: the request has to be
        // marked as handled at once, although the answer comes later.
        EXPECT_TRUE(request.accepted); // the engine shows no panel of its own
        ASSERT_TRUE(QTest::qWaitFor([&] { return request.answer || request.rejected; }, 5000));
        EXPECT_EQ(request.answer, c.chosen);
        EXPECT_EQ(request.rejected, !c.chosen);
        // Each round opens one panel, so the last recorded options belong to this request.
        const auto& options = panels->openOptions.back();
        EXPECT_EQ(options.canChooseFolders, c.folders);
        EXPECT_EQ(options.allowsMultipleSelection, c.multiple);
        EXPECT_EQ(options.mimeTypes, QStringList{u"image/png"_s});
    }
    // The shared transfer would otherwise keep these scripted panels for whatever test runs next.
    WebFileTransfer::shared().setPanels(nullptr);
}

} // namespace

#include "FileTransferTest.moc"

// A page that starts several large downloads at once, with no press of the person's: one save panel
// asks at a time, oldest first, nothing of any download is written before its panel is answered, and a
// download that was placed comes in whole while the next question waits.
TEST_F(Downloads, APageAsksOneQuestionAtATimeAndNothingIsWrittenBeforeTheAnswer) {
    const QByteArray large(4 * 1024 * 1024, 'x');
    QByteArray html = "<!doctype html><title>Many</title><body><script>";
    // The frames are added at 0, 50 and 100 ms, so the downloads are offered in a known order and
    // "oldest first" can be checked by name.
    for (int i = 0; i < 3; ++i) {
        server.respond("GET", u"/dl/large-"_s + QString::number(i),
                       Response::bytes(200, large, "application/octet-stream")
                           .withHeader("Content-Disposition",
                                       "attachment; filename=\"part-" + QByteArray::number(i) + ".bin\""));
        html += "setTimeout(() => { const f = document.createElement('iframe'); f.src = '/dl/large-" +
                QByteArray::number(i) + "'; document.body.append(f); }, " + QByteArray::number(50 * i) + ");";
    }
    server.respond("GET", u"/dl/many"_s, Response::html(200, html + "</script></body>"));
    // It stays set for the whole test, so each of the three panels needs a release() of its own.
    panels->hold = true;
    // The answers are place, decline, place. The declined one in the middle shows that the queue
    // moves on after a refusal as well as after a finished download.
    panels->saveAnswers = {folder.filePath(u"first.bin"_s), std::nullopt, folder.filePath(u"third.bin"_s)};
    QSignalSpy finished(&transfer, &WebFileTransfer::finished);
    startDownload(u"/dl/many"_s);
    // All three downloads are known to the transfer before the first answer, yet only part-0.bin
    // has led to a question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return transfer.progress().size() == 3; }, 20000));
    EXPECT_EQ(panels->suggestedNames, QStringList{u"part-0.bin"_s});
    for (const auto& p : transfer.progress())
        EXPECT_TRUE(p.paused && p.received == 0 && !p.placed) << p.name.toStdString();
    EXPECT_TRUE(stagingEmpty());

    // The first is placed and comes in; the second question opens only now, and is declined.
    panels->release();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(QFileInfo(folder.filePath(u"first.bin"_s)).size(), large.size());
    // The second panel has to be open before the next release(), or that signal would reach
    // nobody. The two downloads left are part-1 and part-2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels->suggestedNames.size() == 2; }, 20000));
    EXPECT_EQ(panels->suggestedNames.back(), u"part-1.bin"_s);
    EXPECT_EQ(transfer.progress().size(), 2u);
    panels->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels->suggestedNames.size() == 3; }, 20000));
    // Declining removed part-1 from the list, so only part-2 remains and its panel is now open.
    EXPECT_EQ(transfer.progress().size(), 1u);
    panels->release();
    // The spy has already recorded the first download, but wait() returns only for a new signal,
    // so this one belongs to the third.
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.last().at(0).toString(), folder.filePath(u"third.bin"_s));
    EXPECT_TRUE(transfer.progress().empty());
}
