#pragma once

#include "api/APIService.h"
#include "api/wire/CredentialRequestDescription.h"
#include "model/assets/AnyCodable.h"
#include "model/coding/Record.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {

// What a tool that ran here hands back for a call the server issued; each key is sent only when set.
struct ToolCallResult {
    std::optional<model::AnyCodableMap> output;
    std::optional<QString> error;
    std::optional<QString> errorType;
    std::optional<QString> helpURL;
    std::optional<qint64> durationMs;

    TK_RECORD(ToolCallResult, TK_FIELD(output, optional), TK_FIELD(error, optional),
              TK_FIELD_AS(errorType, "error_type", optional), TK_FIELD_AS(helpURL, "help_url", optional),
              TK_FIELD_AS(durationMs, "duration_ms", optional))
};

// POST "/api/jobs/<job>/calls/<call>/result", sent directly (no renewal). 200 only; otherwise
// serverError with the reply's "error" text or "HTTP <status>". Logs one line on success.
QCoro::Task<void> submitToolCallResult(APIService& api, QString jobId, QString callId, ToolCallResult result);

// The active server + "/api/credential-requests/<id>", the id as one encoded path segment; throws
// invalidURL.
QUrl credentialRequestURL(const APIService& api, const QString& requestId);

// GET the credential request through the standard road; any status but 200 is serverError with the
// reply's "error" text or "Could not load this request (status N)".
QCoro::Task<CredentialRequestDescription> fetchCredentialRequest(APIService& api, QString requestId);

// POST {"values", "audiences"} (an absent audience as null) through the standard road; any status but
// 200 is serverError with the reply's "error" text or "Could not save (status N)".
QCoro::Task<void> submitCredentialRequest(APIService& api, QString requestId,
                                          std::vector<std::map<QString, QString>> values,
                                          std::vector<std::optional<QString>> audiences);

} // namespace tarvik::api
