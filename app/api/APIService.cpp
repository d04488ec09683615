/*
 * Builds requests, sends them through one QNetworkAccessManager and judges the answers. One
 * network exchange is made by sendOnce; transfer repeats it for redirects, and the public sending
 * methods differ in what they make of the result. The fullest path is perform, which adds log
 * lines, a watchdog and a single retry after a 401, with concurrent renewals joined through
 * m_renewal. Server address and token are read from the environment when needed, not kept here.
 * The service can be destroyed while a coroutine is suspended, so code after a co_await must check
 * before it touches members.
 */
#include "APIService.h"

#include "api/ReplyHandling.h"
#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "model/async/Signals.h"
#include "model/coding/WireHelpers.h"
#include "model/core/Log.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimeZone>
#include <QTimer>

#include <atomic>

namespace tarvik::api {

using namespace std::chrono_literals;

namespace {

// Not owned: setShared stores the pointer as given, and the destructor clears it if it still
// points to that object.
APIService* g_shared = nullptr;

const QByteArray kAuthorization = QByteArrayLiteral("Authorization");
const QString kArrow = QStringLiteral(" \u2192 ");

void logLine(model::LogLevel level, const QString& text) {
    model::log({level, QStringLiteral("[APIService] ") + text, QStringLiteral("API"), {}, {}});
}

// Warns when a call is still pending after a while; the call's end cuts its sleep short, so the
// watchdog never outlives its call.
QCoro::Task<void> watchdog(model::Clock& clock, model::CancellationToken finished, QString prefix) {
    bool pending = false;
    try {
        // True means the whole wait passed while the call was still running; false means the call
        // ended first and there is nothing to report.
        pending = co_await clock.sleepUnlessCancelled(APIService::kPendingAfter, std::move(finished));
    } catch (...) {
        co_return; // the clock stopped: the application is ending
    }
    if (!pending)
        co_return;
    logLine(model::LogLevel::warn,
            prefix + kArrow +
                QStringLiteral("still pending after %1s").arg(APIService::kPendingAfter.count()));
}

// Marks the call finished on every way out of perform().
struct FinishOnExit {
    // The watchdog receives a copy of this token, and cancelling here ends its sleep. A destructor
    // does it because perform leaves by several returns and throws.
    model::CancellationToken finished;
    ~FinishOnExit() { finished.cancel(); }
};

QString withoutQuery(const QString& text, const QUrl& url) {
    if (!url.hasQuery())
        return text;
    QUrl bare = url;
    bare.setQuery(QString());
    QString out = text;
    out.replace(url.toString(QUrl::FullyEncoded), bare.toString(QUrl::FullyEncoded));
    out.replace(url.toString(), bare.toString());
    return out;
}

// What a call of a service that was destroyed meanwhile ends with: it was cancelled.
[[noreturn]] void throwServiceGone() {
    throw TransferError(TransferError::Kind::cancelled, QNetworkReply::OperationCanceledError,
                        QStringLiteral("The request was cancelled."));
}

// A reply past the bound of its kind of call.
[[noreturn]] void throwTooLarge(qint64 limit) {
    // Uses the kind failed although the client aborts the transfer itself: isCancellation must
    // stay false, or the failure would be dropped silently.
    throw TransferError(TransferError::Kind::failed, QNetworkReply::UnknownContentError,
                        QStringLiteral("The reply was too large (more than %1 bytes).").arg(limit));
}

} // namespace

APIService::APIService(APIEnvironment& environment, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
    , m_clock(clock)
    , m_network(new QNetworkAccessManager(this)) {
    // Qt must not follow redirects by itself: transfer() has to see each 3xx to decide about the
    // token, the method and the scheme.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

APIService::~APIService() {
    // Another service may have been made the shared one since, and its pointer must survive this
    // destructor.
    if (g_shared == this)
        g_shared = nullptr;
}

APIService* APIService::shared() {
    return g_shared;
}
void APIService::setShared(APIService* service) {
    g_shared = service;
}

QString APIService::clientVersion() {
    // The program's own version when it has set one, else the version this library was built as, so
    // that the header does not depend on whether a request runs before start-up sets the version.
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty())
        v = QStringLiteral(TARVIK_VERSION);
    return QStringLiteral("ios/") + (v.isEmpty() ? QStringLiteral("unknown") : v);
}

// Falls back to UTC so that the time zone header always has a value.
QString APIService::timeZoneIdentifier() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

std::optional<QUrl> APIService::activeServer() const {
    const QUrl server(m_environment.currentServerURL(), QUrl::StrictMode);
    if (!isWebURL(server))
        return std::nullopt;
    return server;
}

// Without a usable server address no URL counts as our own, so no token is attached and no 401
// starts a renewal.
bool APIService::isOwnOrigin(const QUrl& url) const {
    const auto server = activeServer();
    return server && sameOrigin(*server, url);
}

// The origin check comes first, so the token goes to the configured server alone. setHeader
// replaces an older Authorization, which lets perform reuse this for its retry. With no token
// stored, the request is left as it was.
void APIService::attachToken(APIRequest& request) const {
    if (!isOwnOrigin(request.url))
        return;
    if (const auto token = m_environment.currentToken(); token && !token->isEmpty())
        request.setHeader(kAuthorization, QByteArrayLiteral("Bearer ") + token->toUtf8());
}

// Uses the monotonic clock, so a change of the wall clock cannot distort the durations in the log.
qint64 APIService::elapsedSince(std::chrono::milliseconds start) const {
    return static_cast<qint64>((m_clock.monotonicNow() - start).count());
}

APIRequest APIService::makeRequest(const QUrl& url) const {
    APIRequest request;
    request.url = url;
    request.timeout = 60s;
    request.setHeader(QByteArrayLiteral("X-Tarvik-Client"), clientVersion().toUtf8());
    request.setHeader(QByteArrayLiteral("X-Tarvik-Timezone"), timeZoneIdentifier().toUtf8());
    // Has to come after the URL is set, because attachToken compares the request's own URL with
    // the server's origin.
    attachToken(request);
    return request;
}

// Accepts an absolute web URL or a path on the active server. An absolute URL may point to another
// origin; makeRequest then leaves the token out.
std::optional<QUrl> APIService::resolveURL(const QString& text) const {
    const QUrl direct(text, QUrl::StrictMode);
    if (direct.isValid() && !direct.scheme().isEmpty())
        return isWebURL(direct) ? std::optional<QUrl>(direct) : std::nullopt;
    QString joined = m_environment.currentServerURL();
    if (!text.startsWith(u'/'))
        joined += u'/';
    joined += text;
    const QUrl resolved(joined, QUrl::StrictMode);
    if (!isWebURL(resolved))
        return std::nullopt;
    return resolved;
}

// Adds no separator, so the path must begin with a slash. Throws invalidURL when the joined text
// is not a web URL.
QUrl APIService::serverURL(const QString& pathAndQuery) const {
    const QUrl url(m_environment.currentServerURL() + pathAndQuery, QUrl::StrictMode);
    if (!isWebURL(url))
        throw APIError::invalidURL();
    return url;
}

// Masking is the last step, applied to the finished label, because the label goes into log lines.
QString APIService::requestLabel(const APIRequest& request) const {
    const std::optional<QUrl> url = request.url.isEmpty() ? std::nullopt : std::optional<QUrl>(request.url);
    return maskSecretQueryValues(model::requestLabel(url, m_environment.currentServerURL()));
}

// --- transfer ----------------------------------------------------------------------------------

QCoro::Task<APIService::Transfer> APIService::sendOnce(APIRequest request, Cancel cancel,
                                                       std::optional<std::chrono::milliseconds> total) {
    if (!isWebURL(request.url))
        co_return Transfer{}; // never hand file:, data: or other schemes to the network layer
    // A token cancelled beforehand ends the call before any traffic.
    if (cancel && cancel->isCancelled())
        throw TransferError(TransferError::Kind::cancelled, QNetworkReply::OperationCanceledError,
                            QStringLiteral("The request was cancelled."));

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // This limit counts time without progress, and Qt starts it anew whenever bytes move: 60 s is
    // passed as 60000 ms. The overall deadline is the separate timer below.
    networkRequest.setTransferTimeout(static_cast<int>(request.timeout.count()));
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);

    const QByteArray method = request.effectiveMethod();
    // A HEAD request goes out without request.body, even when one is set.
    QNetworkReply* raw = method == "HEAD"
                             ? m_network->head(networkRequest)
                             : m_network->sendCustomRequest(networkRequest, method, request.body);
    // The reply belongs to the network manager and can be deleted during the co_await. The raw
    // pointer would then dangle, while this one turns null.
    QPointer<QNetworkReply> guard(raw);
    if (request.onUploadProgress)
        QObject::connect(raw, &QNetworkReply::uploadProgress, raw, request.onUploadProgress);
    // Runs on every way out, exceptions included. It uses deleteLater because the coroutine may be
    // resumed from inside the reply's own finished signal, where deleting the reply at once would
    // crash.
    const auto release = qScopeGuard([&guard] {
        if (guard)
            guard->deleteLater();
    });

    // Atomic because the cancel callback may run on another thread; the two flags below are set by
    // slots on the reply's thread. The flags record who ended the transfer, as Qt reports an abort
    // in the same way whatever its cause.
    std::atomic<bool> cancelledByCaller = false;
    bool totalExpired = false;
    bool tooLarge = false;
    const qint64 bodyLimit = request.bodyLimit();
    // A declared length past the bound ends the call before its body arrives; bytes as they arrive
    // end it as soon as they pass the bound (a length can be missing or lie).
    const auto overLimit = [&tooLarge, raw] {
        // A signal that arrives after the end must not turn a complete reply into a failure, and
        // one abort is enough.
        if (!tooLarge && !raw->isFinished()) {
            tooLarge = true;
            abortLater(raw);
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, bodyLimit, overLimit] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        // The bound itself is allowed: with a limit of 1,048,576 bytes, a declared length of
        // 1,048,576 passes and 1,048,577 is stopped.
        if (length.isValid() && length.toLongLong() > bodyLimit)
            overLimit();
    });
    // Every arrival, not the progress signal: the network layer leaves out progress reports of
    // bytes that come in quick succession. Nothing is read before the end, so all of it is there.
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, bodyLimit, overLimit] {
        if (raw->bytesAvailable() > bodyLimit)
            overLimit();
    });
    QTimer totalTimer;
    // Declared outside the if so that the subscription lasts through the co_await below.
    model::CancellationToken::Subscription onCancel;
    if (cancel) {
        // Told at once when the caller cancels, on the caller's thread: the abort itself is queued
        // to the reply's thread. The subscription ends before the reply goes.
        onCancel = cancel->subscribe([&cancelledByCaller, raw] {
            // Set before the abort is queued, so the code after the co_await finds it when the
            // abort finishes the reply.
            cancelledByCaller = true;
            abortLater(raw);
        });
    }
    // Every transfer has an overall deadline besides the time-out without progress: a reply that
    // trickles in a byte at a time still ends.
    totalTimer.setSingleShot(true);
    QObject::connect(&totalTimer, &QTimer::timeout, raw, [&totalExpired, raw] {
        // The timer can fire when the reply has just finished; that reply still counts as in time.
        if (!raw->isFinished()) {
            totalExpired = true;
            abortLater(raw);
        }
    });
    // A total passed by the caller takes precedence over the request's own deadline.
    totalTimer.start(total.value_or(request.totalDeadline()));

    // Resumes also when the reply goes away with the network manager (this service destroyed).
    auto finished = model::signalOrGone(raw, &QNetworkReply::finished);
    co_await finished;
    // The callback refers to a local variable of this coroutine and to the reply, so it is ended
    // before either can go away.
    onCancel.reset();
    totalTimer.stop();
    // This test must stay ahead of the first use of raw after the wait.
    if (!guard) // the manager went away with the reply
        throw TransferError(TransferError::Kind::failed, QNetworkReply::UnknownNetworkError,
                            QStringLiteral("The connection was closed."));

    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = raw->error();
    // These flags are tested before Qt's error code, which says only "cancelled" for any of the
    // aborts. The caller's cancel comes first and wins even when a limit was passed or the reply
    // was already complete.
    if (cancelledByCaller)
        throw TransferError(TransferError::Kind::cancelled, error,
                            QStringLiteral("The request was cancelled."));
    if (tooLarge)
        throwTooLarge(bodyLimit);
    if (totalExpired)
        throw TransferError(TransferError::Kind::timedOut, QNetworkReply::TimeoutError,
                            QStringLiteral("The request timed out."));
    // Qt also sets an error for HTTP statuses, such as ContentNotFoundError for a 404. The error
    // code alone therefore cannot tell that no answer came, and the presence of a status is passed
    // along.
    if (isTransportFailure(error, statusAttribute.isValid())) {
        // The transfer time-out aborts the reply, which reads as a cancel; only ours is a cancel.
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw TransferError(TransferError::Kind::timedOut, QNetworkReply::TimeoutError,
                                QStringLiteral("The request timed out."));
        throw TransferError(TransferError::Kind::failed, error,
                            withoutQuery(raw->errorString(), request.url));
    }

    Transfer out;
    out.isHTTP = statusAttribute.isValid();
    // An absent status converts to 0, so isHTTP is what tells the two cases apart.
    out.reply.status = statusAttribute.toInt();
    out.reply.url = raw->url();
    out.reply.headers = raw->rawHeaderPairs();
    out.reply.body = raw->readAll();
    if (out.reply.body.size() > bodyLimit) // the last bytes came with the end of the transfer
        throwTooLarge(bodyLimit);
    model::padForReading(out.reply.body); // decoded where it lies, however large
    co_return out;
}

QCoro::Task<APIService::Transfer> APIService::transfer(APIRequest request, Cancel cancel,
                                                       std::optional<std::chrono::milliseconds> total) {
    // The first request is hop 0, so up to kMaxRedirects redirects are followed with one request
    // more than that. A further 3xx is returned to the caller as the answer.
    for (int hop = 0;; ++hop) {
        // Sends a copy, because the next hop needs the same headers and perhaps the same body. The
        // limits start afresh with each hop.
        Transfer result = co_await sendOnce(request, cancel, total);
        const int status = result.reply.status;
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!result.isHTTP || !redirect || hop >= kMaxRedirects)
            co_return result;
        const auto location = result.reply.header(QByteArrayLiteral("Location"));
        if (!location || location->isEmpty())
            co_return result;
        const QUrl next = request.url.resolved(QUrl::fromEncoded(*location, QUrl::StrictMode));
        // No redirect to another scheme, and none from https down to http: the 3xx is the answer.
        if (!isWebURL(next) || (request.url.scheme() == u"https" && next.scheme() != u"https"))
            co_return result;
        // Once removed, the token is not put back, even if a later hop returns to the first
        // origin.
        if (!sameOrigin(request.url, next))
            request.removeHeader(kAuthorization);
        const QByteArray method = request.effectiveMethod();
        // After a 303, any method but HEAD becomes GET; after a 301 or 302, only POST does. A PUT
        // answered with 302 is repeated as PUT with its body, and 307 and 308 change nothing.
        if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
            request.method = QByteArrayLiteral("GET");
            request.body.clear();
            // This header described the body that was just dropped.
            request.removeHeader(QByteArrayLiteral("Content-Type"));
        }
        request.url = next;
    }
}

// Does no logging and no renewal: a 401 comes back like any other status. An answer that is not
// HTTP throws here, where sendHTTP returns nothing.
QCoro::Task<HTTPReply> APIService::send(APIRequest request, Cancel cancel) {
    std::optional<HTTPReply> reply = co_await sendHTTP(std::move(request), std::move(cancel));
    if (!reply)
        throw APIError::invalidResponse();
    co_return std::move(*reply);
}

QCoro::Task<std::optional<HTTPReply>> APIService::sendHTTP(APIRequest request, Cancel cancel) {
    Transfer result = co_await transfer(std::move(request), std::move(cancel), std::nullopt);
    if (!result.isHTTP)
        co_return std::nullopt;
    co_return std::move(result.reply);
}

QCoro::Task<HTTPReply> APIService::sendLongTimeout(APIRequest request, Cancel cancel) {
    // Both limits replace what the request carried, whatever its kind: 120 s without progress and
    // 300 s in all for each hop.
    request.timeout = 120s;
    request.deadline = 300s;
    Transfer result = co_await transfer(std::move(request), std::move(cancel), std::nullopt);
    if (!result.isHTTP)
        throw APIError::invalidResponse();
    co_return std::move(result.reply);
}

// --- perform -----------------------------------------------------------------------------------

namespace {

// The environment's renewal, its own failure read as "not renewed" (it is not the caller's concern).
QCoro::Task<bool> renewQuietly(APIEnvironment& environment) {
    try {
        const bool renewed = co_await environment.renewSignIn();
        co_return renewed;
    } catch (...) {
        // A failed renewal becomes false, so calls sharing it end as unauthorized instead of with
        // an exception from the sign-in code.
        co_return false;
    }
}

} // namespace

QCoro::Task<bool> APIService::renewSignIn(std::optional<QByteArray> sentAuthorization) {
    // Another call renewed the token after this request was sent: retry with it, renew nothing.
    if (!m_renewal.isRunning()) {
        if (const auto token = m_environment.currentToken(); token && !token->isEmpty()) {
            const QByteArray current = QByteArrayLiteral("Bearer ") + token->toUtf8();
            // Suppose two calls were sent with token A and both got a 401. The first renews to B;
            // the second arrives later, sees that "Bearer A" differs from "Bearer B", and retries
            // without renewing again. A request sent without a token differs as well and is
            // retried with the stored one.
            if (sentAuthorization != current)
                co_return true;
        }
    }
    // The lambda captures the environment instead of this, so a renewal under way does not depend
    // on the service. The environment has to outlive it.
    APIEnvironment& environment = m_environment;
    auto renew = [&environment] { return renewQuietly(environment); };
    const bool renewed = co_await m_renewal.share(renew);
    co_return renewed;
}

QCoro::Task<HTTPReply> APIService::perform(APIRequest request, Cancel cancel) {
    const QByteArray method = request.effectiveMethod();
    // The two-argument arg() fills both places in one pass, so a percent sequence in the label,
    // such as "%20", is not mistaken for a place marker.
    const QString prefix = QStringLiteral("[%1] %2").arg(QString::fromLatin1(method), requestLabel(request));
    const auto start = m_clock.monotonicNow();
    // Declared before the watchdog starts, so every way out from here on ends the watchdog's wait.
    const FinishOnExit finishOnExit;
    model::launch(this, watchdog(m_clock, finishOnExit.finished, prefix), QStringLiteral("request watchdog"));

    // The service may be destroyed while a call waits: from then on nothing of it is touched.
    const QPointer<APIService> self(this);
    Transfer first;
    try {
        // The request is copied, not moved, because the retry after a 401 needs it again.
        first = co_await transfer(request, cancel, std::nullopt);
    } catch (const TransferError& failure) {
        // elapsedSince would read the clock through a member, so without the service the failure
        // is passed on unlogged.
        if (!self)
            throw;
        const QString outcome = failure.kind() == TransferError::Kind::cancelled ? QStringLiteral("cancelled")
                                                                                 : QStringLiteral("failed");
        // The description is filled in last; percent signs in it can then not be taken for one of
        // the earlier places.
        logLine(model::LogLevel::warn, prefix + kArrow +
                                           QStringLiteral("%1 after %2ms: %3")
                                               .arg(outcome)
                                               .arg(elapsedSince(start))
                                               .arg(failure.errorDescription()));
        throw;
    }
    // The transfer may have completed although the service is gone; the call then ends as
    // cancelled.
    if (!self)
        throwServiceGone();
    if (!first.isHTTP) {
        logLine(model::LogLevel::debug,
                prefix + kArrow + QStringLiteral("ERR (not HTTP) %1ms").arg(elapsedSince(start)));
        throw APIError::invalidResponse();
    }
    const int status = first.reply.status;
    // A 401 from another origin says nothing about our sign-in: it is returned like any status. The
    // origin is the one that answered, which a redirect may have changed.
    if (status != 401 || !isOwnOrigin(first.reply.url)) {
        // Statuses from 400 up are logged as warnings but still returned: judging them is left to
        // the caller.
        logLine(status >= 400 ? model::LogLevel::warn : model::LogLevel::debug,
                prefix + kArrow + QStringLiteral("%1 %2ms").arg(status).arg(elapsedSince(start)));
        co_return std::move(first.reply);
    }

    logLine(model::LogLevel::debug, prefix + kArrow + QStringLiteral("401, refreshing token..."));
    // Passes the Authorization this request was sent with, so that renewSignIn can see whether the
    // token has changed since.
    const bool renewed = co_await renewSignIn(request.header(kAuthorization));
    if (!self)
        throwServiceGone();
    if (!renewed)
        throw APIError::unauthorized();

    APIRequest retry = request;
    // Replaces the refused token with the current one; the other headers and the body stay as they
    // were.
    attachToken(retry);
    // A second start time, so the retry's log line leaves out the first attempt and the renewal.
    const auto start2 = m_clock.monotonicNow();
    Transfer second;
    try {
        second = co_await transfer(std::move(retry), cancel, std::nullopt);
    } catch (const TransferError& failure) {
        // A cancel keeps its type so that isCancellation still recognises it. Other transport
        // failures of the retry, a time-out included, end as unauthorized.
        if (failure.kind() == TransferError::Kind::cancelled)
            throw;
        throw APIError::unauthorized();
    }
    if (!self)
        throwServiceGone();
    if (!second.isHTTP)
        throw APIError::unauthorized();
    logLine(model::LogLevel::debug,
            prefix + kArrow +
                QStringLiteral("%1 (retry) %2ms").arg(second.reply.status).arg(elapsedSince(start2)));
    // A second 401 is final. Without this end, a server that refuses renewed tokens could keep the
    // call renewing for ever.
    if (second.reply.status == 401)
        throw APIError::unauthorized();
    co_return std::move(second.reply);
}

// Takes a path on the server or a full URL, and the origin decides whether the token goes along.
// Success is 200 alone, so an empty 204 or a partial 206 throws invalidResponse.
QCoro::Task<QByteArray> APIService::downloadData(QString text, Cancel cancel) {
    const auto url = resolveURL(text);
    if (!url)
        throw APIError::invalidURL();
    APIRequest request = makeRequest(*url);
    request.kind = ReplyKind::file;
    const HTTPReply reply = co_await perform(std::move(request), std::move(cancel));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return reply.body;
}

QCoro::Task<AssetExperienceManifest> APIService::fetchExperienceManifest(QString experienceId,
                                                                         Cancel cancel) {
    const auto segments = idPathSegments(experienceId);
    // Both a refused id and an empty one stop here; an empty one would give
    // "/api/asset-experiences//manifest".
    if (!segments || segments->isEmpty())
        throw APIError::invalidURL();
    const QUrl url =
        serverURL(QStringLiteral("/api/asset-experiences/") + *segments + QStringLiteral("/manifest"));
    const HTTPReply reply = co_await perform(makeRequest(url), std::move(cancel));
    if (reply.status != 200)
        throw APIError::invalidResponse();
    co_return model::sharedJSONDecoder().decode<AssetExperienceManifest>(reply.body);
}

// --- account-scoped calls ----------------------------------------------------------------------

QCoro::Task<QByteArray> APIService::sendWithCredentials(QByteArray method, QString path,
                                                        QString serverBaseURL, QString token,
                                                        std::optional<QByteArray> body) {
    // Address and token come from the caller as a pair, not from the environment, so an account
    // that is not the active one can be addressed.
    const QUrl url(serverBaseURL + path, QUrl::StrictMode);
    if (!isWebURL(url))
        throw APIError::invalidURL();
    APIRequest request;
    request.url = url;
    request.method = method;
    request.timeout = 60s;
    request.setHeader(kAuthorization, QByteArrayLiteral("Bearer ") + token.toUtf8());
    request.setHeader(QByteArrayLiteral("X-Tarvik-Client"), clientVersion().toUtf8());
    request.setHeader(QByteArrayLiteral("X-Tarvik-Timezone"), timeZoneIdentifier().toUtf8());
    if (body)
        request.setJSONBody(*body);
    // Goes through send rather than perform: a 401 here must not renew the active account's token,
    // which may belong to someone else.
    const HTTPReply reply = co_await send(std::move(request));
    if (reply.status == 401)
        throw APIError::unauthorized();
    if (!isSuccess(SuccessStatus::anySuccess, reply.status))
        throw APIError::serverError(QString::fromLatin1(method) + u' ' + path + kArrow +
                                    QString::number(reply.status));
    co_return reply.body;
}

// --- settings calls ----------------------------------------------------------------------------

APIRequest APIService::makeSettingsRequest(const QByteArray& method, const QString& path) const {
    APIRequest request;
    request.url = serverURL(path);
    request.method = method;
    request.timeout = 60s;
    request.setHeader(QByteArrayLiteral("X-Tarvik-Timezone"), timeZoneIdentifier().toUtf8());
    // As in makeRequest, this relies on the URL being set already.
    attachToken(request);
    return request;
}

QCoro::Task<QByteArray> APIService::sendSettingsRequestBody(APIRequest request) {
    // Runs without log lines, renewal or a way to cancel: a 401 reaches the caller as a
    // SettingsCallError with status 401.
    const Transfer result = co_await transfer(std::move(request), std::nullopt, std::nullopt);
    // An answer that is not HTTP becomes status 0, which lies outside 200 to 299 and so takes the
    // failure path.
    const int status = result.isHTTP ? result.reply.status : 0;
    if (isSuccess(SuccessStatus::anySuccess, status))
        co_return result.reply.body;
    // The server's own message is preferred; without one, a 503 reads "The server answered 503."
    throw SettingsCallError(status, model::serverErrorMessage(result.reply.body)
                                        .value_or(QStringLiteral("The server answered %1.").arg(status)));
}

APIRequest APIService::makeMultipartRequest(const QString& path,
                                            const std::vector<MultipartPart>& parts) const {
    APIRequest request = makeSettingsRequest(QByteArrayLiteral("POST"), path);
    // The same boundary has to stand in the header and in the body, or the server cannot split the
    // parts. It is therefore made once and passed to both.
    const QString boundary = newMultipartBoundary();
    request.setHeader(QByteArrayLiteral("Content-Type"),
                      QByteArrayLiteral("multipart/form-data; boundary=") + boundary.toUtf8());
    request.body = multipartBody(parts, boundary);
    return request;
}

// --- small service clients ---------------------------------------------------------------------

APIRequest APIService::makeServiceRequest(const QUrl& url, const std::optional<QString>& token) {
    APIRequest request;
    request.url = url;
    request.timeout = 60s;
    // The caller's token is used, not the environment's. An empty one counts as none, so no bare
    // "Bearer " is sent.
    if (token && !token->isEmpty())
        request.setHeader(kAuthorization, QByteArrayLiteral("Bearer ") + token->toUtf8());
    return request;
}

} // namespace tarvik::api
