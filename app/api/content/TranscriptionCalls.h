#pragma once

#include "api/APIError.h"
#include "api/APIService.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// Speech to text on the workspace server. Both calls build their own requests: "Content-Type" and,
// when a token is stored, "Authorization" only; no client or time-zone header and no renewal after a
// 401. They log their own lines ("[Transcribe] ...", "[Transcribe/URL] ...").
namespace tarvik::api {

// The recording could not be read; nothing was sent.
class RecordingReadError final : public DescribedError {
  public:
    explicit RecordingReadError(QString description)
        : m_description(std::move(description)) {}
    QString errorDescription() const override { return m_description; }

  private:
    QString m_description;
};

// How often an upload is tried, and the wait after failed attempt n (1 s, then 2 s).
inline constexpr int kTranscriptionAttempts = 3;

// POST "/api/transcribe": the file as the multipart part "audio" ("audio/mp4", its own file name),
// then "orgId" when one is given (an empty one too). Only 200 is a success: the transcript. Tried up
// to three times, waiting 1 s and then 2 s on the service's clock, when an attempt ends in an
// unusable answer (invalidResponse), a status of 500 or more (serverError "Server error N"), any
// serverError whose text holds "Server error 5", a time-out or a lost connection; anything else,
// a cancel included, is thrown at once. A refused attempt carries the answer's "error" text when the
// answer is an object of texts. `onProgress` gets the fraction of the body sent, on the event loop,
// starting again from 0 in every attempt. Cancelling ends a wait early; the next attempt then throws
// the cancel without sending.
QCoro::Task<QString> transcribeAudio(APIService& api, QString filePath, std::optional<QString> orgId,
                                     std::function<void(double)> onProgress = {},
                                     APIService::Cancel cancel = std::nullopt);

// POST "/api/transcribe/url" {"url", "orgId"?}, tried once. 200: the transcript; otherwise
// serverError with the answer's "error" text, else invalidResponse.
QCoro::Task<QString> transcribeURL(APIService& api, QString url, std::optional<QString> orgId);

} // namespace tarvik::api
