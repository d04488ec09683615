/*
 * Builds the jobs service's errors and turns each kind into one sentence for the user. A factory
 * sets the kind and fills only that kind's payload, so check kind() before reading one: m_text
 * holds the failure text for networkError but the reply's body for serverError.
 */
#include "JobsServiceError.h"

#include <QStringDecoder>

namespace tarvik::services {

JobsServiceError JobsServiceError::networkError(QString text) {
    JobsServiceError e(Kind::networkError);
    e.m_text = std::move(text);
    return e;
}

JobsServiceError JobsServiceError::serverError(int status, QString body) {
    JobsServiceError e(Kind::serverError);
    e.m_status = status;
    e.m_text = std::move(body);
    return e;
}

JobsServiceError JobsServiceError::usageLimitReached(QString plan, qint64 remainingCents, QString resetsAt) {
    JobsServiceError e(Kind::usageLimitReached);
    e.m_plan = std::move(plan);
    e.m_remainingCents = remainingCents;
    e.m_resetsAt = std::move(resetsAt);
    return e;
}

QString JobsServiceError::errorDescription() const {
    switch (m_kind) {
    case Kind::networkError:
        return QStringLiteral("Network error: ") + m_text;
    case Kind::serverError:
        // arg() runs before the body is appended, so a "%1" inside the body stays as it is: status
        // 500 with body "50%1" gives "Server error (500): 50%1".
        return QStringLiteral("Server error (%1): ").arg(m_status) + m_text;
    case Kind::usageLimitReached:
        return QStringLiteral("You've used your monthly compute allowance. Top up your balance to continue.");
    case Kind::invalidURL:
        return QStringLiteral("Invalid server URL");
    case Kind::unauthorized:
        return QStringLiteral("Please log in to use this feature");
    case Kind::notFound:
        return QStringLiteral("Job not found");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response from server");
    }
    return {};
}

QString JobsServiceError::bodyText(const QByteArray& body) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    // The conversion to QString is what runs the decoder, so hasError() must come after it.
    // Stateless makes a sequence cut off at the end count as an error too.
    if (decoder.hasError())
        return QStringLiteral("no body");
    return text;
}

} // namespace tarvik::services
