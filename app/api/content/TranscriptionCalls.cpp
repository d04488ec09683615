/*
 * Sends a recording, or the address of one, to be turned into text. For a recording,
 * transcribeAudio reads the file, builds one multipart request and loops over attemptUpload;
 * retryOf judges each failure, and waitUnlessCancelled spaces out the attempts. An address is
 * small and goes out in a single attempt with no retry. The attempts depend on each other's
 * details: the error text thrown by attemptUpload is what retryOf looks for, and a cancel during a
 * wait is reported by the loop's next round.
 */
#include "TranscriptionCalls.h"

#include "model/coding/CodingJSON.h"

#include "ContentRequest.h"
#include "UploadProgressDelegate.h"

#include "api/Multipart.h"
#include "api/wire/PlaceRecords.h"
#include "model/core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <exception>

namespace tarvik::api {

using namespace content;
using namespace std::chrono_literals;

namespace {

void logLine(model::LogLevel level, const QString& message) {
    model::log({level, message, QStringLiteral("APIService"), {}, {}});
}

// Rounded to one decimal for the log: 1540 ms reads "1.5".
QString seconds(std::chrono::milliseconds elapsed) {
    return QString::number(static_cast<double>(elapsed.count()) / 1000.0, 'f', 1);
}

QString attemptOf(int n) {
    return QStringLiteral("(attempt %1/%2)").arg(n).arg(kTranscriptionAttempts);
}

APIRequest transcriptionRequest(APIService& api, const QString& path, const QByteArray& contentType,
                                QByteArray body) {
    APIRequest request =
        APIService::makeServiceRequest(api.serverURL(path), api.environment().currentToken());
    request.method = QByteArrayLiteral("POST");
    request.setHeader(QByteArrayLiteral("Content-Type"), contentType);
    request.body = std::move(body);
    return request;
}

// A failure worth another attempt; `network` picks the retry line of a time-out or lost connection.
struct Retry {
    bool network = false;
};

// Sorts a stored failure by rethrowing it, as an exception_ptr gives no other access to its type.
// An empty result means the failure goes to the caller at once.
std::optional<Retry> retryOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        // Besides replies that made no sense, this covers what attemptUpload throws for a status
        // below 500, other than 200, without readable error text.
        if (error.kind() == APIError::Kind::invalidResponse)
            return Retry{};
        // The match is on the text attemptUpload builds, such as "Server error 503". Rewording
        // that message without changing this line would end the retries for 5xx answers.
        if (error.kind() == APIError::Kind::serverError &&
            error.message().contains(QStringLiteral("Server error 5")))
            return Retry{};
    } catch (const TransferError& error) {
        if (error.kind() == TransferError::Kind::timedOut)
            return Retry{true};
        switch (error.code()) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            // The codes above count only for a transfer that failed; a cancelled one is not
            // retried, whatever its code.
            if (error.kind() == TransferError::Kind::failed)
                return Retry{true};
            break;
        default:
            break;
        }
    } catch (...) {
    }
    return std::nullopt;
}

// Sleeps on the clock in short steps so that a cancel ends the wait early.
QCoro::Task<void> waitUnlessCancelled(model::Clock& clock, std::chrono::milliseconds wait,
                                      APIService::Cancel cancel) {
    constexpr std::chrono::milliseconds kStep = 100ms;
    while (wait > 0ms) {
        // Returns normally instead of throwing. The check at the top of the loop in
        // transcribeAudio then raises the cancelled error.
        if (cancel && cancel->isCancelled())
            co_return;
        // The last step is cut to what remains: a wait of 250 ms sleeps 100, 100 and 50.
        const auto step = std::min(wait, kStep);
        co_await clock.sleep(step);
        wait -= step;
    }
}

// One attempt: the transcript, or the attempt's failure thrown after its log line.
QCoro::Task<QString> attemptUpload(APIService& api, APIRequest request, int n, APIService::Cancel cancel) {
    model::Clock& clock = api.clock();
    // Measured on the monotonic clock, so a change of the system time cannot distort the logged
    // durations.
    const auto start = clock.monotonicNow();
    HTTPReply reply;
    try {
        reply = co_await api.sendLongTimeout(std::move(request), cancel);
    } catch (const APIError& error) {
        // Only this kind gets a log line here. Other failures of the transfer pass through
        // unlogged, and the bare throw keeps the exception as it was.
        if (error.kind() == APIError::Kind::invalidResponse)
            logLine(model::LogLevel::error, QStringLiteral("[Transcribe] Invalid response after %1s %2")
                                                .arg(seconds(clock.monotonicNow() - start), attemptOf(n)));
        throw;
    }
    const QString elapsed = seconds(clock.monotonicNow() - start);
    // Checked before the body is looked at, so a 5xx always yields the status text that retryOf
    // knows, even when the server sent its own message.
    if (reply.status >= 500) {
        logLine(model::LogLevel::error, QStringLiteral("[Transcribe] Server error %1 after %2s %3")
                                            .arg(QString::number(reply.status), elapsed, attemptOf(n)));
        throw APIError::serverError(QStringLiteral("Server error ") + QString::number(reply.status));
    }
    if (reply.status == 200) {
        QString transcript = model::sharedJSONDecoder().decode<TranscriptionResponse>(reply.body).transcript;
        logLine(model::LogLevel::info,
                QStringLiteral("[Transcribe] Success in %1s, %2 chars").arg(elapsed).arg(transcript.size()));
        co_return transcript;
    }
    // The server's own explanation ends the upload unless retryOf finds its marker text in it,
    // since repeating the same request would normally meet the same refusal.
    if (const auto message = textMapError(reply.body)) {
        logLine(model::LogLevel::error,
                QStringLiteral("[Transcribe] Client error after %1s: %2").arg(elapsed, *message));
        throw APIError::serverError(*message);
    }
    logLine(model::LogLevel::error,
            QStringLiteral("[Transcribe] HTTP %1 after %2s").arg(QString::number(reply.status), elapsed));
    throw APIError::invalidResponse();
}

} // namespace

QCoro::Task<QString> transcribeAudio(APIService& api, QString filePath, std::optional<QString> orgId,
                                     std::function<void(double)> onProgress, APIService::Cancel cancel) {
    const QUrl probe = api.serverURL(QStringLiteral("/api/transcribe")); // invalidURL before the file is read
    Q_UNUSED(probe);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw RecordingReadError(QStringLiteral("Couldn't read the recording: ") + file.errorString());
    const QByteArray audio = file.readAll();
    // readAll returns whatever it got and has no error result of its own, so a read that broke off
    // shows only in the file's error state. Without this check a truncated recording could be
    // uploaded.
    if (file.error() != QFileDevice::NoError)
        throw RecordingReadError(QStringLiteral("Couldn't read the recording: ") + file.errorString());
    file.close();
    logLine(model::LogLevel::info,
            QStringLiteral("[Transcribe] Starting upload: %1MB")
                .arg(QString::number(static_cast<double>(audio.size()) / 1048576.0, 'f', 2)));

    // The same boundary has to go into the body and the Content-Type header, or the server cannot
    // split the parts. A fresh UUID makes a clash with the audio bytes practically impossible.
    const QString boundary = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::vector<MultipartPart> parts{MultipartFile{QStringLiteral("audio"), QFileInfo(filePath).fileName(),
                                                   QStringLiteral("audio/mp4"), audio}};
    if (orgId)
        parts.emplace_back(MultipartField{QStringLiteral("orgId"), *orgId});
    const QByteArray body = multipartBody(parts, boundary);
    const APIRequest request =
        transcriptionRequest(api, QStringLiteral("/api/transcribe"),
                             QByteArrayLiteral("multipart/form-data; boundary=") + boundary.toUtf8(), body);

    std::exception_ptr lastFailure;
    for (int n = 1; n <= kTranscriptionAttempts; ++n) {
        // Catches a cancel made before the first attempt as well as one that cut a wait short.
        if (cancel && cancel->isCancelled())
            throw TransferError(TransferError::Kind::cancelled, QNetworkReply::OperationCanceledError,
                                QStringLiteral("The request was cancelled."));
        // attemptUpload consumes its request, so each round works on a copy. QByteArray shares its
        // data implicitly, so the copy does not duplicate the audio.
        APIRequest attempt = request;
        // A new delegate per attempt starts without the state of the previous one. Its total is
        // the size of the whole multipart body, not of the audio alone.
        if (onProgress)
            attempt.onUploadProgress =
                std::make_shared<UploadProgressDelegate>(body.size(), onProgress)->progressCallback();
        std::exception_ptr failure;
        try {
            QString transcript = co_await attemptUpload(api, std::move(attempt), n, cancel);
            co_return transcript;
        } catch (...) {
            // The failure is only stored here because C++ does not allow co_await inside a catch
            // handler, and the retry path has to wait.
            failure = std::current_exception();
        }
        const auto retry = retryOf(failure);
        if (!retry)
            std::rethrow_exception(failure);
        lastFailure = failure;
        // No wait follows the final attempt.
        if (n == kTranscriptionAttempts)
            break;
        // The wait doubles with each failure: 1 s after attempt 1, 2 s after attempt 2, and so on
        // while attempts remain.
        const std::chrono::seconds wait{1 << (n - 1)};
        logLine(model::LogLevel::info,
                retry->network
                    ? QStringLiteral("[Transcribe] Network error, retrying in %1s...").arg(wait.count())
                    : QStringLiteral("[Transcribe] Retrying in %1s...").arg(wait.count()));
        co_await waitUnlessCancelled(api.clock(), wait, cancel);
    }
    logLine(model::LogLevel::error,
            QStringLiteral("[Transcribe] All %1 retries exhausted").arg(kTranscriptionAttempts));
    // The loop gets here through its break, with lastFailure set. That relies on
    // kTranscriptionAttempts being at least 1, as rethrow_exception needs a non-null pointer.
    std::rethrow_exception(lastFailure);
}

// Takes no cancel and reports no progress. Unlike in attemptUpload, a 5xx has no branch of its
// own, so its error text, when there is one, reaches the caller.
QCoro::Task<QString> transcribeURL(APIService& api, QString url, std::optional<QString> orgId) {
    boost::json::object body{{"url", url.toStdString()}};
    if (orgId)
        body["orgId"] = orgId->toStdString();
    APIRequest request = transcriptionRequest(api, QStringLiteral("/api/transcribe/url"),
                                              QByteArrayLiteral("application/json"), jsonBytes(body));
    logLine(model::LogLevel::info, QStringLiteral("[Transcribe/URL] Starting transcription from URL"));
    const HTTPReply reply = co_await api.sendLongTimeout(std::move(request));
    if (reply.status == 200) {
        QString transcript = model::sharedJSONDecoder().decode<TranscriptionResponse>(reply.body).transcript;
        logLine(model::LogLevel::info,
                QStringLiteral("[Transcribe/URL] Complete: %1 chars").arg(transcript.size()));
        co_return transcript;
    }
    if (const auto message = textMapError(reply.body)) {
        logLine(model::LogLevel::error, QStringLiteral("[Transcribe/URL] Error: ") + *message);
        throw APIError::serverError(*message);
    }
    logLine(model::LogLevel::error, QStringLiteral("[Transcribe/URL] HTTP ") + QString::number(reply.status));
    throw APIError::invalidResponse();
}

} // namespace tarvik::api
