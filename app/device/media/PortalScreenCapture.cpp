/*
 * Records one monitor through the desktop portal's ScreenCast interface on D-Bus. start() goes
 * through CreateSession, SelectSources, Start and OpenPipeWireRemote in that order, then hands the
 * PipeWire descriptor to the GStreamer recording. The first three go through request(), which
 * waits for a Response signal; the last is answered by its plain reply. m_session holds the open
 * session's path and is empty without one, while the shared m_alive flag tells a resumed coroutine
 * whether the capture still exists.
 */
#include "PortalScreenCapture.h"

#include "X11ScreenCapture.h"

#include "model/async/Signals.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

// Writes the stream as one D-Bus structure. The reading operator below must keep the same member
// order, node first.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalStream& stream) {
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalStream& stream) {
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

namespace {

const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kScreenCast = u"org.freedesktop.portal.ScreenCast"_s;

// Waits for the desktop's answer to one request (its Response signal).
class PortalAnswer final : public QObject {
    Q_OBJECT
  public:
    explicit PortalAnswer(QObject* parent)
        : QObject(parent) {}
    bool answered = false;
    // request() takes 0 as success and 1 as a refusal, so the starting value can never pass for
    // success.
    uint response = 2;
    QVariantMap results;
  public Q_SLOTS:
    void onResponse(uint code, const QVariantMap& values) {
        // Only the first answer counts; a repeated signal cannot replace results already being
        // read.
        if (answered)
            return;
        answered = true;
        response = code;
        results = values;
        Q_EMIT done();
    }
  Q_SIGNALS:
    void done();
};

void registerTypes() {
    // The static's initializer runs once per process, however many captures are made. Without the
    // registration QtDBus could not convert the stream list.
    static const bool once = [] {
        qDBusRegisterMetaType<PortalStream>();
        qDBusRegisterMetaType<QList<PortalStream>>();
        return true;
    }();
    Q_UNUSED(once);
}

// Waits for a pending call; the reply or error message.
QCoro::Task<QDBusMessage> reply(QDBusPendingCall call) {
    // The watcher does not belong to the capture, so this wait outlasts it; callers must therefore
    // test their alive flag afterwards. A D-Bus error is returned as an ErrorMessage, not thrown,
    // and is theirs to check too.
    auto* watcher = new QDBusPendingCallWatcher(call);
    if (!watcher->isFinished()) {
        auto finished = model::signalOrGone(watcher, &QDBusPendingCallWatcher::finished);
        co_await finished;
    }
    const QDBusMessage message = watcher->reply();
    // Deleted later, since this may be running inside the watcher's own finished() signal.
    watcher->deleteLater();
    co_return message;
}

// What a start or request still running when its capture goes ends with.
ScreenCaptureError calledOff() {
    return ScreenCaptureError(u"The screen recording was called off"_s);
}

} // namespace

PortalScreenCapture::PortalScreenCapture(QDBusConnection bus, QString gstTool)
    : m_bus(std::move(bus))
    , m_recording(std::move(gstTool)) {
    registerTypes();
}

// The flag is cleared first, so that a start() or request() still waiting finds it false when it
// resumes and leaves the members alone.
PortalScreenCapture::~PortalScreenCapture() {
    *m_alive = false;
    closeSession();
}

bool PortalScreenCapture::isAvailable(const QDBusConnection& bus) {
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(service)).value();
}

void PortalScreenCapture::closeSession() {
    // Without a session this does nothing, so a failed start(), stop() and the destructor can all
    // call it.
    if (m_session.isEmpty())
        return;
    // Sent without waiting for a reply, so the destructor is not held up by the desktop.
    m_bus.call(QDBusMessage::createMethodCall(QString::fromLatin1(service), m_session,
                                              u"org.freedesktop.portal.Session"_s, u"Close"_s),
               QDBus::NoBlock);
    m_session.clear();
}

QCoro::Task<QVariantMap> PortalScreenCapture::request(QString method, QList<QVariant> arguments,
                                                      QVariantMap options) {
    // The answer comes as a signal on a path made of our bus name and a token: listen there before
    // asking, so that it cannot come first.
    const QString token = u"tarvik%1_%2"_s.arg(++m_tokens).arg(QRandomGenerator::global()->generate());
    // The portal builds the request's path from this token. The counter tells this capture's
    // requests apart, the random number those of other captures on the same bus connection.
    options.insert(u"handle_token"_s, token);
    // The unique bus name becomes a path element: ":1.42" loses its colon and turns into "1_42",
    // giving ".../request/1_42/tarvik1_...".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    QString path = u"/org/freedesktop/portal/desktop/request/"_s + sender + u"/"_s + token;
    const std::shared_ptr<bool> alive = m_alive;
    const QPointer<PortalAnswer> answer = new PortalAnswer(&m_answers);
    // Drops the answer on every way out, thrown errors included. If m_answers has already deleted
    // it, the pointer is null and nothing happens.
    const auto dropAnswer = qScopeGuard([answer] { delete answer.data(); });
    const QString service = QString::fromLatin1(PortalScreenCapture::service);
    m_bus.connect(service, path, u"org.freedesktop.portal.Request"_s, u"Response"_s, answer.data(),
                  SLOT(onResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(service, kPath, kScreenCast, method);
    call.setArguments(arguments << QVariant(options));
    // The 30 seconds limit only the method's reply, which names the request's path. The person's
    // answer comes later by signal and has no limit.
    const QDBusMessage sent = co_await reply(m_bus.asyncCall(call, 30000));
    if (!*alive)
        throw calledOff();
    if (sent.type() == QDBusMessage::ErrorMessage) {
        m_bus.disconnect(service, path, u"org.freedesktop.portal.Request"_s, u"Response"_s, answer.data(),
                         SLOT(onResponse(uint, QVariantMap)));
        throw ScreenCaptureError(u"The desktop's screen sharing failed: "_s + sent.errorMessage());
    }
    // An older desktop may answer on a path of its own choosing.
    const QString given = sent.arguments().value(0).value<QDBusObjectPath>().path();
    // An empty path or the expected one leaves the subscription as it is.
    if (!given.isEmpty() && given != path) {
        m_bus.disconnect(service, path, u"org.freedesktop.portal.Request"_s, u"Response"_s, answer.data(),
                         SLOT(onResponse(uint, QVariantMap)));
        path = given;
        m_bus.connect(service, path, u"org.freedesktop.portal.Request"_s, u"Response"_s, answer.data(),
                      SLOT(onResponse(uint, QVariantMap)));
    }
    // The person may take their time over the desktop's question.
    if (!answer->answered) {
        // Reached only when no answer came during the wait for the reply; done() would otherwise
        // have passed already, and this wait would miss it.
        auto done = model::signalOrGone(answer.data(), &PortalAnswer::done);
        co_await done;
        // Tested before the answer is read again, because the answer is deleted together with the
        // capture.
        if (!*alive)
            throw calledOff();
    }
    m_bus.disconnect(service, path, u"org.freedesktop.portal.Request"_s, u"Response"_s, answer.data(),
                     SLOT(onResponse(uint, QVariantMap)));
    if (answer->response == 1)
        throw ScreenCaptureError(u"Screen sharing was not allowed"_s);
    if (answer->response != 0)
        throw ScreenCaptureError(u"The desktop's screen sharing failed"_s);
    co_return answer->results;
}

QCoro::Task<void> PortalScreenCapture::start(QString path) {
    const std::shared_ptr<bool> alive = m_alive;
    if (!m_session.isEmpty())
        throw ScreenCaptureError(u"A recording is already running"_s);
    if (!isAvailable(m_bus))
        throw ScreenCaptureError(u"The desktop offers no screen sharing (xdg-desktop-portal)"_s);
    // Any failure from here on closes the session if one was opened, which also empties m_session
    // so that a later start() is not turned away.
    try {
        // Arguments are named locals: GCC 12 miscompiles braced lists inside a co_await.
        QVariantMap sessionOptions;
        // request() raises the counter before using it, so both tokens carry the same number: on a
        // first start "tarvik_session1" and "tarvik1_...".
        sessionOptions.insert(u"session_handle_token"_s, u"tarvik_session%1"_s.arg(m_tokens + 1));
        const QVariantMap created = co_await request(u"CreateSession"_s, QList<QVariant>(), sessionOptions);
        m_session = created.value(u"session_handle"_s).toString();
        if (m_session.isEmpty())
            throw ScreenCaptureError(u"The desktop's screen sharing gave no session"_s);
        const QDBusObjectPath session(m_session);
        // One display (a monitor).
        QVariantMap sources;
        // The portal expects an unsigned value here; a plain int would be sent as another D-Bus
        // type.
        sources.insert(u"types"_s, QVariant::fromValue(uint(1)));
        sources.insert(u"multiple"_s, false);
        QList<QVariant> onSession;
        onSession << QVariant::fromValue(session);
        co_await request(u"SelectSources"_s, onSession, sources);
        QList<QVariant> startArguments = onSession;
        startArguments << QString();
        const QVariantMap started = co_await request(u"Start"_s, startArguments, QVariantMap());
        QList<PortalStream> streams;
        const QVariant value = started.value(u"streams"_s);
        // A nested D-Bus list usually arrives still packed in a QDBusArgument and is unpacked by
        // the operator above. A missing "streams" value leaves the list empty and is refused
        // below.
        if (value.canConvert<QDBusArgument>())
            value.value<QDBusArgument>() >> streams;
        else
            streams = value.value<QList<PortalStream>>();
        if (streams.isEmpty())
            throw ScreenCaptureError(u"The desktop shared no display"_s);
        QDBusMessage open = QDBusMessage::createMethodCall(QString::fromLatin1(service), kPath, kScreenCast,
                                                           u"OpenPipeWireRemote"_s);
        open.setArguments({QVariant::fromValue(session), QVariantMap()});
        const QDBusMessage opened = co_await reply(m_bus.asyncCall(open, 30000));
        if (!*alive)
            throw calledOff();
        // This object owns the descriptor and must live until the recording has started; the child
        // process gets its own copy as descriptor 3.
        const auto fd = opened.arguments().value(0).value<QDBusUnixFileDescriptor>();
        if (opened.type() == QDBusMessage::ErrorMessage || !fd.isValid())
            throw ScreenCaptureError(u"The desktop's screen stream could not be opened"_s);
        // A stream with node 57 gives "pipewiresrc fd=3 path=57 do-timestamp=true", followed by
        // the encoding part that writes the file.
        const QStringList pipeline =
            QStringList{u"pipewiresrc"_s, u"fd=3"_s, u"path=%1"_s.arg(streams.first().node),
                        u"do-timestamp=true"_s} +
            movieEncoding(path);
        co_await m_recording.start(pipeline, path, u"screen sharing"_s, fd.fileDescriptor());
    } catch (...) {
        // When the capture has gone, its destructor has already closed the session and m_session
        // may no longer be touched.
        if (*alive)
            closeSession();
        throw;
    }
}

QCoro::Task<bool> PortalScreenCapture::stop() {
    // The recording ends before the session: closing first would take the stream away while the
    // file is being finished. With nothing running this gives false.
    const bool written = co_await m_recording.stop();
    closeSession();
    co_return written;
}

} // namespace tarvik::device

#include "PortalScreenCapture.moc"
