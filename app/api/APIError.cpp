#include "APIError.h"

#include "model/coding/DecodingError.h"
#include "model/coding/WireHelpers.h"

namespace tarvik::api {

TransferError::TransferError(Kind kind, QNetworkReply::NetworkError code, QString description)
    : m_kind(kind)
    , m_code(code)
    , m_description(std::move(description)) {}

APIError APIError::networkError(QString underlyingDescription) {
    return APIError(Kind::networkError, std::move(underlyingDescription));
}

APIError APIError::serverError(QString message) {
    return APIError(Kind::serverError, std::move(message));
}

QString APIError::errorDescription() const {
    switch (m_kind) {
    case Kind::networkError:
        return QStringLiteral("Network error: ") + m_message;
    case Kind::serverError:
        return QStringLiteral("Server error: ") + m_message;
    case Kind::invalidURL:
        return QStringLiteral("Invalid server URL");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response from server");
    case Kind::unauthorized:
        return QStringLiteral("Session expired. Please sign in again.");
    }
    return {};
}

Refusal Refusal::of(const QByteArray& body, int status) {
    return Refusal(model::refusalMessage(body, status));
}

QString describeError(const std::exception& error) {
    if (const auto* described = dynamic_cast<const DescribedError*>(&error))
        return described->errorDescription();
    if (const auto* decoding = dynamic_cast<const model::DecodingError*>(&error))
        return decoding->descriptionText();
    return QString::fromUtf8(error.what());
}

QString describeError(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describeError(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool isCancellation(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const TransferError& transfer) {
        return transfer.kind() == TransferError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}

} // namespace tarvik::api
