// Recording through the desktop's screen sharing, against a stand-in desktop portal on a private
// session bus and a stand-in for gst-launch-1.0: the requests and their answers, the stream handed
// to the pipeline as its descriptor 3, the person's refusal, the session closed, no portal at all.
#include "device/common/TaskProbe.h"

#include "device/media/PortalScreenCapture.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tarvik::device {
namespace {

using namespace Qt::Literals::StringLiterals;

// The portal's requests answer with a Response signal on a path made of the caller and its token.
class FakeScreenCast : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
  public:
    // The bus is the desktop's connection, on which the Response signals go out. The stream file
    // is what OpenPipeWireRemote() opens in place of a real PipeWire socket.
    explicit FakeScreenCast(QDBusConnection bus, QString streamFile)
        : m_bus(std::move(bus))
        , m_streamFile(std::move(streamFile)) {}
    uint startAnswer = 0;   // 1: the person refused
    bool holdStart = false; // the person takes their time: the answer waits for answerStart()
    // The methods called, in the order they arrived, so a test can check both the sequence and
    // where it stopped.
    QStringList calls;
    QVariantMap lastSources;

  public Q_SLOTS:
    // Qt D-Bus fills in the trailing QDBusMessage itself; it is not part of the method's D-Bus
    // signature. It gives the caller's unique name, from which the session path is made: caller
    // ":1.5" with token "tarvik_session1" gives ".../session/1_5/tarvik_session1". Tests must
    // register the session object on that same path.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message) {
        calls << u"CreateSession"_s;
        const QString session = u"/org/freedesktop/portal/desktop/session/"_s + escaped(message.service()) +
                                u"/"_s + options.value(u"session_handle_token"_s).toString();
        return answer(message, options, 0, {{u"session_handle"_s, session}});
    }
    QDBusObjectPath SelectSources(const QDBusObjectPath&, const QVariantMap& options,
                                  const QDBusMessage& message) {
        calls << u"SelectSources"_s;
        lastSources = options;
        return answer(message, options, 0, {});
    }
    // Offers one stream with node 42, which the pipeline later gets as "path=42". The stream is
    // sent even when startAnswer is 1, so a capture has to go by the response code and not by the
    // presence of streams.
    QDBusObjectPath Start(const QDBusObjectPath&, const QString&, const QVariantMap& options,
                          const QDBusMessage& message) {
        calls << u"Start"_s;
        QVariantMap results;
        results.insert(u"streams"_s, QVariant::fromValue(QList<PortalStream>{{42, {}}}));
        return answer(message, options, startAnswer, results, holdStart);
    }
    // The held answer is taken out before it is sent, so it goes out at most once, and a call with
    // nothing held does nothing.
    void answerStart() {
        if (m_held)
            std::exchange(m_held, nullptr)();
    }
    // Unlike the other three methods this one answers directly with the descriptor, without a
    // request path or a Response signal.
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath&, const QVariantMap&) {
        calls << u"OpenPipeWireRemote"_s;
        const int fd = ::open(QFile::encodeName(m_streamFile).constData(), O_RDONLY | O_CLOEXEC);
        // QDBusUnixFileDescriptor keeps a duplicate, so the original is still ours to close.
        QDBusUnixFileDescriptor out(fd);
        ::close(fd);
        return out;
    }

  private:
    // Turns a unique bus name into a path element: ":1.42" loses its colon and becomes "1_42". It
    // expects a unique name, as the first character is dropped unseen.
    static QString escaped(QString name) {
        name.remove(0, 1);
        return name.replace(u'.', u'_');
    }
    // Returns the request's path at once and sends the result later as a Response signal on that
    // path. The path is made of the caller's name and its handle_token, so a caller can work it
    // out and listen before it calls.
    QDBusObjectPath answer(const QDBusMessage& message, const QVariantMap& options, uint code,
                           QVariantMap results, bool held = false) {
        const QString path = u"/org/freedesktop/portal/desktop/request/"_s + escaped(message.service()) +
                             u"/"_s + options.value(u"handle_token"_s).toString();
        // Path, code and results are copied, because the lambda runs after this method has
        // returned.
        auto send = [this, path, code, results] {
            QDBusMessage signal =
                QDBusMessage::createSignal(path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
            signal << code << results;
            m_bus.send(signal);
        };
        // A held answer waits for answerStart(). Otherwise a zero timer sends it from the next
        // turn of the event loop, so that the method's reply leaves before the signal.
        if (held)
            m_held = send;
        else
            QTimer::singleShot(0, this, send);
        return QDBusObjectPath(path);
    }
    QDBusConnection m_bus;
    QString m_streamFile;
    std::function<void()> m_held;
};

// Stands for the portal's session object and counts how often it is closed. Once is right: zero
// would leave the share open on the desktop.
class FakeSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
  public:
    int closes = 0;
  public Q_SLOTS:
    void Close() { ++closes; }
};

class PortalScreenCaptureTest : public ::testing::Test {
  protected:
    // Each test gets a bus daemon of its own, so the machine's real session bus and portal play no
    // part. TearDown() runs after a skip here too and therefore checks whether the daemon is
    // running.
    void SetUp() override {
        if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(dir.isValid());
        // The daemon prints its address on standard output, from where it is read below. Without
        // forking it stays this QProcess's child, so TearDown() can end it.
        daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(testing::waitUntil([this] { return daemon.canReadLine(); }, std::chrono::seconds(10)));
        address = QString::fromUtf8(daemon.readLine().trimmed());
        // Registers the types before the stand-in marshals them.
        PortalScreenCapture probe(QDBusConnection::connectToBus(address, u"tarvik-probe"_s));
        // Client and desktop are separate connections with names of their own, so calls between
        // them really cross the bus although both live in this process.
        client =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, u"tarvik-client"_s));
        desktop =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, u"tarvik-desktop"_s));
        ASSERT_TRUE(client->isConnected() && desktop->isConnected());
        streamFile = dir.filePath(u"pipewire-stream"_s);
        // The file can stay empty: only its path is compared, to recognise the descriptor that
        // reached the pipeline.
        QFile(streamFile).open(QIODevice::WriteOnly);
        screenCast = std::make_unique<FakeScreenCast>(*desktop, streamFile);
        writeGstStandIn();
    }
    void TearDown() override {
        client.reset();
        desktop.reset();
        QDBusConnection::disconnectFromBus(u"tarvik-client"_s);
        QDBusConnection::disconnectFromBus(u"tarvik-desktop"_s);
        QDBusConnection::disconnectFromBus(u"tarvik-probe"_s);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            daemon.waitForFinished(3000);
        }
    }
    // The object is registered before the service name, so whoever sees the name finds the object
    // behind it.
    void offerPortal() {
        ASSERT_TRUE(desktop->registerObject(u"/org/freedesktop/portal/desktop"_s, screenCast.get(),
                                            QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(desktop->registerService(QString::fromLatin1(PortalScreenCapture::service)));
    }
    void offerSession(const QString& path) {
        desktop->registerObject(path, &session, QDBusConnection::ExportAllSlots);
    }
    // Writes its arguments and what its descriptor 3 is to a file, says it plays, and writes the
    // movie when asked to end its stream.
    void writeGstStandIn() {
        // The script writes one argument per line and then the target of descriptor 3, so that
        // target is the last line. Both are written before the PLAYING line, so whoever has seen
        // that line finds the file complete. On SIGINT it looks for the "location=" argument,
        // strips the prefix and writes the movie there. The short sleep matters because a shell
        // runs its trap only after the current command ends.
        gst = dir.filePath(u"gst-launch-1.0"_s);
        QFile script(gst);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(dir.filePath(u"args"_s)) +
            "'\nreadlink /proc/$$/fd/3 >> '" + QFile::encodeName(dir.filePath(u"args"_s)) +
            "'\ntrap 'for a in \"$@\"; do case \"$a\" in location=*) printf movie > \"${a#location=}\";; "
            "esac; done; exit 0' INT\necho 'Setting pipeline to PLAYING ...'\nwhile :; do sleep 0.02; "
            "done\n");
        script.close();
        QFile::setPermissions(gst, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList pipelineArguments() const {
        QFile file(dir.filePath(u"args"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
    // Pointers, because a QDBusConnection cannot be made before the daemon's address is known.
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<QDBusConnection> desktop;
    QString streamFile;
    QString gst;
    std::unique_ptr<FakeScreenCast> screenCast;
    FakeSession session;
};

TEST_F(PortalScreenCaptureTest, TheSharedDisplayIsRecordedFromItsStream) {
    offerPortal();
    PortalScreenCapture capture(*client, gst);
    // The same path as CreateSession() makes: the client's unique name without its colon, dots as
    // underscores, then the token of the capture's first session. On another path Close would not
    // reach the counter.
    offerSession(u"/org/freedesktop/portal/desktop/session/"_s +
                 client->baseService().mid(1).replace(u'.', u'_') + u"/tarvik_session1"_s);
    const QString movie = dir.filePath(u"tarvik-recording-1.mp4"_s);
    testing::finish(capture.start(movie), std::chrono::seconds(20));
    EXPECT_EQ(screenCast->calls,
              (QStringList{u"CreateSession"_s, u"SelectSources"_s, u"Start"_s, u"OpenPipeWireRemote"_s}));
    EXPECT_EQ(screenCast->lastSources.value(u"types"_s).toUInt(), 1u) << "a monitor";
    EXPECT_FALSE(screenCast->lastSources.value(u"multiple"_s).toBool());
    const QStringList args = pipelineArguments();
    // Four leading arguments and the descriptor's line are the least that the checks below need.
    ASSERT_GE(args.size(), 5);
    EXPECT_EQ(args.mid(0, 4), (QStringList{u"-e"_s, u"pipewiresrc"_s, u"fd=3"_s, u"path=42"_s}));
    EXPECT_TRUE(args.contains(u"location="_s + movie));
    EXPECT_EQ(args.last(), streamFile) << "the stream reaches the pipeline as its descriptor 3";

    EXPECT_TRUE(testing::finish(capture.stop(), std::chrono::seconds(20)));
    EXPECT_TRUE(QFile::exists(movie));
    // Close travels over the bus, so the event loop has to run before it is counted.
    EXPECT_TRUE(testing::waitUntil([this] { return session.closes == 1; }));
}

TEST_F(PortalScreenCaptureTest, ThePersonsRefusalStartsNothing) {
    offerPortal();
    screenCast->startAnswer = 1;
    PortalScreenCapture capture(*client, gst);
    offerSession(u"/org/freedesktop/portal/desktop/session/"_s +
                 client->baseService().mid(1).replace(u'.', u'_') + u"/tarvik_session1"_s);
    try {
        testing::finish(capture.start(dir.filePath(u"movie.mp4"_s)), std::chrono::seconds(20));
        FAIL() << "a refused share recorded";
    } catch (const ScreenCaptureError& e) {
        EXPECT_EQ(e.errorDescription(), u"Screen sharing was not allowed"_s);
    }
    // The refusal comes after a session was created, so the capture must stop before it opens the
    // stream and still close that session.
    EXPECT_FALSE(screenCast->calls.contains(u"OpenPipeWireRemote"_s));
    EXPECT_TRUE(pipelineArguments().isEmpty()) << "no pipeline ran";
    EXPECT_TRUE(testing::waitUntil([this] { return session.closes == 1; })) << "the session is closed";
    EXPECT_FALSE(testing::finish(capture.stop()));
}

TEST_F(PortalScreenCaptureTest, ACaptureThatGoesWhileThePersonDecidesEndsItsStartAndTouchesNothing) {
    offerPortal();
    screenCast->holdStart = true;
    auto capture = std::make_unique<PortalScreenCapture>(*client, gst);
    offerSession(u"/org/freedesktop/portal/desktop/session/"_s +
                 client->baseService().mid(1).replace(u'.', u'_') + u"/tarvik_session1"_s);
    // The start is launched without waiting for its end, as it would hang on the held answer.
    auto started = testing::probe(capture->start(dir.filePath(u"movie.mp4"_s)));
    ASSERT_TRUE(testing::waitUntil([this] { return screenCast->calls.contains(u"Start"_s); },
                                   std::chrono::seconds(20)));
    // Destroyed only once Start has reached the desktop, so the capture goes while its request is
    // open.
    capture.reset();
    // It ends as soon as the desktop has taken the question, without waiting for the person.
    ASSERT_TRUE(testing::waitUntil([&] { return started->done; })) << "the start waits for nobody";
    EXPECT_TRUE(started->error);
    // The person answers after all; nobody is listening.
    screenCast->answerStart();
    // The desktop's reply to a ping comes after its answer, which has arrived when the reply has.
    client->call(QDBusMessage::createMethodCall(desktop->baseService(), u"/"_s,
                                                u"org.freedesktop.DBus.Peer"_s, u"Ping"_s));
    // Delivers what the late answer may have queued on this side. That answer is a consent, so a
    // start still alive would go on to open the stream.
    QCoreApplication::processEvents();
    EXPECT_FALSE(screenCast->calls.contains(u"OpenPipeWireRemote"_s));
    EXPECT_TRUE(pipelineArguments().isEmpty()) << "no pipeline ran";
    EXPECT_TRUE(testing::waitUntil([this] { return session.closes == 1; })) << "the session is closed";
}

// offerPortal() is left out, so the bus runs but nobody owns the portal's name.
TEST_F(PortalScreenCaptureTest, WithoutAPortalItSaysSo) {
    EXPECT_FALSE(PortalScreenCapture::isAvailable(*client));
    PortalScreenCapture capture(*client, gst);
    try {
        testing::finish(capture.start(dir.filePath(u"movie.mp4"_s)));
        FAIL() << "recorded without a portal";
    } catch (const ScreenCaptureError& e) {
        EXPECT_EQ(e.errorDescription(), u"The desktop offers no screen sharing (xdg-desktop-portal)"_s);
    }
}

} // namespace
} // namespace tarvik::device

#include "PortalScreenCaptureTest.moc"
