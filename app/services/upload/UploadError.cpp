/*
 * Builds upload errors that carry a detail and turns each kind into its display text. The
 * factories fill only the field their kind uses, and errorDescription() reads that same field.
 */
#include "UploadError.h"

namespace tarvik::services {

UploadError UploadError::presignFailed(QString reason) {
    UploadError e(Kind::presignFailed);
    e.m_reason = std::move(reason);
    return e;
}

UploadError UploadError::uploadFailed(int status) {
    UploadError e(Kind::uploadFailed);
    e.m_status = status;
    return e;
}

QString UploadError::errorDescription() const {
    switch (m_kind) {
    case Kind::presignFailed:
        return QStringLiteral("Failed to get upload URL: ") + m_reason;
    case Kind::uploadFailed:
        return QStringLiteral("Upload failed with status %1").arg(m_status);
    case Kind::noAuthToken:
        return QStringLiteral("Not authenticated");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid server response");
    }
    // Reached only if the kind holds a value outside the enumeration.
    return {};
}

} // namespace tarvik::services
