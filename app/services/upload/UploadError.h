/*
 * Describes a failed upload as a kind plus at most one detail, either a reason text or an HTTP
 * status. Errors are made through the static factories, which keep kind and detail matched, and
 * are read through plain accessors.
 */
#pragma once

#include "api/APIError.h"

#include <QString>

namespace tarvik::services {

// A failed upload; the description is the text screens show.
class UploadError final : public api::DescribedError {
  public:
    enum class Kind { presignFailed, uploadFailed, noAuthToken, invalidResponse };

    static UploadError presignFailed(QString reason);
    static UploadError uploadFailed(int status);
    static UploadError noAuthToken() { return UploadError(Kind::noAuthToken); }
    static UploadError invalidResponse() { return UploadError(Kind::invalidResponse); }

    Kind kind() const { return m_kind; }
    const QString& reason() const { return m_reason; } // presignFailed
    int status() const { return m_status; }            // uploadFailed
    QString errorDescription() const override;

  private:
    // Private, so a kind that needs a detail cannot be built from outside without it.
    explicit UploadError(Kind kind)
        : m_kind(kind) {}
    Kind m_kind;
    QString m_reason;
    int m_status = 0;
};

} // namespace tarvik::services
