#pragma once

#include "model/core/DescribedError.h"

#include <QString>

namespace tarvik::share {

// The share program's own failures. Transport and JSON errors are passed on as they come, never
// wrapped in this type.
class ShareError final : public model::DescribedError {
  public:
    enum class Kind { uploadFailed, requestFailed, notAuthenticated };

    static ShareError uploadFailed(QString text) { return ShareError(Kind::uploadFailed, std::move(text)); }
    static ShareError requestFailed(QString text) { return ShareError(Kind::requestFailed, std::move(text)); }
    static ShareError notAuthenticated() { return ShareError(Kind::notAuthenticated, {}); }

    Kind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    QString errorDescription() const override;

  private:
    ShareError(Kind kind, QString text)
        : m_kind(kind)
        , m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};

} // namespace tarvik::share
