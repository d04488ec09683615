/*
 * Turns a failure into its message: a prefix and the stored text, or fixed wording when nobody is
 * signed in.
 */
#include "ShareError.h"

namespace tarvik::share {

QString ShareError::errorDescription() const {
    switch (m_kind) {
    case Kind::uploadFailed:
        return QStringLiteral("Upload: ") + m_text;
    case Kind::requestFailed:
        return QStringLiteral("Request: ") + m_text;
    case Kind::notAuthenticated:
        return QStringLiteral("Please sign in to Tarvik first");
    }
    return {};
}

} // namespace tarvik::share
