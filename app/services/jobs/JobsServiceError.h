#pragma once

#include "api/APIError.h"

#include <QByteArray>
#include <QString>

namespace tarvik::services {

// The error of the jobs service; its description is the text screens show. The service itself never
// raises networkError: transfer failures reach callers as api::TransferError.
class JobsServiceError final : public api::DescribedError {
  public:
    enum class Kind {
        networkError,
        serverError,
        usageLimitReached,
        invalidURL,
        unauthorized,
        notFound,
        invalidResponse
    };

    static JobsServiceError networkError(QString text);
    static JobsServiceError serverError(int status, QString body);
    static JobsServiceError usageLimitReached(QString plan, qint64 remainingCents, QString resetsAt);
    static JobsServiceError invalidURL() { return JobsServiceError(Kind::invalidURL); }
    static JobsServiceError unauthorized() { return JobsServiceError(Kind::unauthorized); }
    static JobsServiceError notFound() { return JobsServiceError(Kind::notFound); }
    static JobsServiceError invalidResponse() { return JobsServiceError(Kind::invalidResponse); }

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }               // serverError
    const QString& body() const { return m_text; }        // serverError: the body text
    const QString& networkText() const { return m_text; } // networkError
    const QString& plan() const { return m_plan; }        // usageLimitReached
    qint64 remainingCents() const { return m_remainingCents; }
    const QString& resetsAt() const { return m_resetsAt; }

    // The payload never shows in the description of usageLimitReached.
    QString errorDescription() const override;

    // A refusal's body as text: UTF-8, "no body" when it is not valid UTF-8, empty when empty.
    static QString bodyText(const QByteArray& body);

  private:
    explicit JobsServiceError(Kind kind)
        : m_kind(kind) {}
    Kind m_kind;
    int m_status = 0;
    QString m_text;
    QString m_plan;
    qint64 m_remainingCents = 0;
    QString m_resetsAt;
};

} // namespace tarvik::services
