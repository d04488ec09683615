#pragma once

#include "api/APIEnvironment.h"
#include "api/APIError.h"
#include "api/APIRequest.h"
#include "api/AssetExperienceManifest.h"
#include "api/Multipart.h"
#include "model/async/SharedFlight.h"
#include "model/coding/Coding.h"
#include "model/core/Cancellation.h"
#include "model/core/Clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace tarvik::api {

// The client of the workspace server's REST interface: an actor on the GUI thread whose state only
// its own coroutines touch. Calls are tasks; any number of them may be in flight at once.
//
// A call takes one of five roads:
//  1. makeRequest + perform: client, time-zone and bearer headers; one log line per call, a line
//     when it is still pending after 10 s, and one sign-in renewal and retry after a 401;
//  2. makeRequest + send: the same headers, no log line, no renewal (a 401 is a status like any);
//  3. sendWithCredentials: the server address and token of a named account, 2xx only;
//  4. makeSettingsRequest + sendSettingsRequest / postMultipart: time-zone and bearer headers only,
//     failures as SettingsCallError;
//  5. makeServiceRequest + send: the bearer token and a 60 s time-out, nothing else.
// The bearer token of the active account is only ever attached for the origin of its own server.
class APIService final : public QObject {
    Q_OBJECT

  public:
    using APIError = api::APIError;
    using Refusal = api::Refusal;
    using Cancel = std::optional<model::CancellationToken>;

    // How long perform() waits before it logs that a call is still pending.
    static constexpr std::chrono::seconds kPendingAfter{10};
    // Redirects followed per transfer.
    static constexpr int kMaxRedirects = 20;

    explicit APIService(APIEnvironment& environment, model::Clock& clock = model::Clock::system(),
                        QObject* parent = nullptr);
    ~APIService() override;

    // The instance the application installed at start-up (nullptr before).
    static APIService* shared();
    static void setShared(APIService* service);

    // "ios/<version>" from the application version, "ios/unknown" without one; computed once.
    static QString clientVersion();
    // The IANA name of the system's time zone.
    static QString timeZoneIdentifier();

    APIEnvironment& environment() const { return m_environment; }
    // The clock its waits and time-outs run on.
    model::Clock& clock() const { return m_clock; }

    // --- the standard road --------------------------------------------------------------------
    // A GET with a 60 s time-out, "X-Tarvik-Client", "X-Tarvik-Timezone" and, when a token is stored
    // and the URL is on the active server's origin, "Authorization: Bearer <token>". Any thread.
    APIRequest makeRequest(const QUrl& url) const;
    // An absolute http(s) URL as it is, or a path resolved against the active server address ("/"
    // put between them unless the text starts with one). Nothing when no http(s) URL results.
    std::optional<QUrl> resolveURL(const QString& text) const;
    // The active server address followed by `pathAndQuery` (already encoded); throws invalidURL.
    QUrl serverURL(const QString& pathAndQuery) const;
    // Runs the request and returns the reply for every status. Throws the TransferError unchanged,
    // APIError::invalidResponse when the reply is not HTTP, APIError::unauthorized when a 401 cannot
    // be cured by one renewal of the sign-in and one retry.
    QCoro::Task<HTTPReply> perform(APIRequest request, Cancel cancel = std::nullopt);
    // GET of a resolved URL; the body of a 200, invalidResponse for any other status.
    QCoro::Task<QByteArray> downloadData(QString text, Cancel cancel = std::nullopt);
    // "/api/asset-experiences/<id>/manifest", each "/"-separated part of the id encoded.
    QCoro::Task<AssetExperienceManifest> fetchExperienceManifest(QString experienceId,
                                                                 Cancel cancel = std::nullopt);
    // The label under which a request is logged (secret-looking query values masked).
    QString requestLabel(const APIRequest& request) const;

    // --- the other roads ----------------------------------------------------------------------
    // Sends on the shared session: no log line, no renewal. Throws TransferError, or invalidResponse
    // when the reply is not HTTP.
    QCoro::Task<HTTPReply> send(APIRequest request, Cancel cancel = std::nullopt);
    // The same for clients with error types of their own: nothing when the reply is not HTTP, for
    // the client to throw its own invalid-response error. Throws TransferError.
    QCoro::Task<std::optional<HTTPReply>> sendHTTP(APIRequest request, Cancel cancel = std::nullopt);
    // For large uploads: 120 s without progress or 300 s in all end the transfer.
    QCoro::Task<HTTPReply> sendLongTimeout(APIRequest request, Cancel cancel = std::nullopt);

    // `serverBaseURL` + `path` with the given account's token. The body of a 2xx; unauthorized for
    // 401; serverError "<method> <path> → <status>" for any other status.
    QCoro::Task<QByteArray> sendWithCredentials(QByteArray method, QString path, QString serverBaseURL,
                                                QString token, std::optional<QByteArray> body = std::nullopt);

    // The active server address + `path` with the method, a 60 s time-out, "X-Tarvik-Timezone" and
    // the bearer token; throws invalidURL.
    APIRequest makeSettingsRequest(const QByteArray& method, const QString& path) const;
    // The body of a 2xx answer; otherwise SettingsCallError with the body's "error" text or "The
    // server answered <status>." (status 0 when the answer was not HTTP). Transfer failures pass.
    QCoro::Task<QByteArray> sendSettingsRequestBody(APIRequest request);
    template <class Answer> QCoro::Task<Answer> sendSettingsRequest(APIRequest request) {
        const QByteArray body = co_await sendSettingsRequestBody(std::move(request));
        co_return model::plainJSONDecoder().decode<Answer>(body);
    }
    // A POST of a multipart form with a new boundary.
    APIRequest makeMultipartRequest(const QString& path, const std::vector<MultipartPart>& parts) const;
    template <class Answer>
    QCoro::Task<Answer> postMultipart(QString path, std::vector<MultipartPart> parts) {
        Answer answer = co_await sendSettingsRequest<Answer>(makeMultipartRequest(path, parts));
        co_return answer;
    }

    // The request of a small service client: "Authorization: Bearer <token>" when one is given and a
    // 60 s time-out; no client or time-zone header.
    static APIRequest makeServiceRequest(const QUrl& url, const std::optional<QString>& token);

  private:
    struct Transfer {
        bool isHTTP = false;
        HTTPReply reply;
    };
    QCoro::Task<Transfer> transfer(APIRequest request, Cancel cancel,
                                   std::optional<std::chrono::milliseconds> total);
    QCoro::Task<Transfer> sendOnce(APIRequest request, Cancel cancel,
                                   std::optional<std::chrono::milliseconds> total);
    QCoro::Task<bool> renewSignIn(std::optional<QByteArray> sentAuthorization);
    std::optional<QUrl> activeServer() const;
    bool isOwnOrigin(const QUrl& url) const;
    void attachToken(APIRequest& request) const;
    qint64 elapsedSince(std::chrono::milliseconds start) const;

    APIEnvironment& m_environment;
    model::Clock& m_clock;
    QNetworkAccessManager* m_network;
    model::SharedFlight<bool> m_renewal; // the renewal running now, shared by every 401 meanwhile
};

} // namespace tarvik::api
