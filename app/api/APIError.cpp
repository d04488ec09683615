/*
 * Builds the client's errors and turns failures into text in two forms: sentences for people, and
 * a compact case with its payload for logs. The functions that take an exception_ptr rethrow it to
 * find its type, since the pointer itself can't be inspected. The order of casts and catch clauses
 * therefore decides the result: a derived type has to come before its base. A null pointer counts
 * as no failure and gives an empty text or false.
 */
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
    // Reached only when m_kind holds a value outside the enum. The switch has no default label, so
    // a compiler can warn when a new kind lacks its text.
    return {};
}

// The body is handed over as raw bytes together with the status, because the fallback text needs
// the number when the body gives no reason.
Refusal Refusal::of(const QByteArray& body, int status) {
    return Refusal(model::refusalMessage(body, status));
}

QString describeError(const std::exception& error) {
    // A transfer that gave no answer reads as the client's own network case, so every screen's
    // prefix ("Save Failed: ", "Upload failed: ") is followed by the same "Network error: " text.
    if (const auto* transfer = dynamic_cast<const TransferError*>(&error))
        return APIError::networkError(transfer->errorDescription()).errorDescription();
    // Has to follow the TransferError test: a TransferError is a DescribedError too and would
    // match here, losing its "Network error: " prefix.
    if (const auto* described = dynamic_cast<const DescribedError*>(&error))
        return described->errorDescription();
    if (const auto* decoding = dynamic_cast<const model::DecodingError*>(&error))
        return decoding->descriptionText();
    return QString::fromUtf8(error.what());
}

// Gives an empty text for a null pointer. Otherwise it rethrows and passes the caught reference to
// the overload above, whose dynamic_casts need the object's real type.
QString describeError(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describeError(e);
    } catch (...) {
        // Something other than a std::exception was thrown, so there is no what() to read.
        return QStringLiteral("unknown error");
    }
}

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString withPayload(const char* name, const QString& payload) {
    return QString::fromLatin1(name) + QLatin1Char('(') + payload + QLatin1Char(')');
}

const char* kindName(APIError::Kind kind) {
    switch (kind) {
    case APIError::Kind::networkError:
        return "networkError";
    case APIError::Kind::serverError:
        return "serverError";
    case APIError::Kind::invalidURL:
        return "invalidURL";
    case APIError::Kind::invalidResponse:
        return "invalidResponse";
    case APIError::Kind::unauthorized:
        return "unauthorized";
    }
    return "apiError";
}

const char* kindName(TransferError::Kind kind) {
    switch (kind) {
    case TransferError::Kind::cancelled:
        return "cancelled";
    case TransferError::Kind::timedOut:
        return "timedOut";
    case TransferError::Kind::failed:
        return "failed";
    }
    return "transferError";
}

const char* kindName(model::DecodingError::Kind kind) {
    switch (kind) {
    case model::DecodingError::Kind::keyNotFound:
        return "keyNotFound";
    case model::DecodingError::Kind::valueNotFound:
        return "valueNotFound";
    case model::DecodingError::Kind::typeMismatch:
        return "typeMismatch";
    case model::DecodingError::Kind::dataCorrupted:
        return "dataCorrupted";
    }
    return "decodingError";
}

} // namespace

// Catches by concrete type, because each case has its own payload. A serverError with the message
// Down becomes serverError("Down"), while invalidURL stays a bare name.
QString errorCaseText(const std::exception_ptr& error) {
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const APIError& e) {
        // The other three kinds are created with an empty message, so printing a payload for them
        // would only add empty quotes.
        const bool carriesText =
            e.kind() == APIError::Kind::serverError || e.kind() == APIError::Kind::networkError;
        return carriesText ? withPayload(kindName(e.kind()), quoted(e.message()))
                           : QString::fromLatin1(kindName(e.kind()));
    } catch (const TransferError& e) {
        // The number is Qt's NetworkError value. A caller's cancel has OperationCanceledError,
        // which is 5, and reads cancelled(5, "The request was cancelled.").
        return withPayload(kindName(e.kind()), QString::number(int(e.code())) + QStringLiteral(", ") +
                                                   quoted(e.errorDescription()));
    } catch (const Refusal& e) {
        return withPayload("refusal", quoted(e.reason()));
    } catch (const SettingsCallError& e) {
        // The status comes first; 0 stands for an answer that was not HTTP.
        return withPayload("settingsCall",
                           QString::number(e.status()) + QStringLiteral(", ") + quoted(e.message()));
    } catch (const model::DecodingError& e) {
        return withPayload(kindName(e.kind()), quoted(QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Looks at the type and then the kind, never at the text. Null and foreign exceptions give false,
// so they are reported rather than dropped.
bool isCancellation(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const TransferError& transfer) {
        // A time-out arrives as a TransferError as well, so the type alone would not be enough.
        return transfer.kind() == TransferError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}

} // namespace tarvik::api
